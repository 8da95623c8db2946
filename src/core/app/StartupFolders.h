#pragma once

#include <filesystem>
#include <string>

namespace morvane {

class GameLocator;

// The three folders Morvane works with while it runs.
struct RuntimeFolders {
    std::string gamePath;
    std::string profilesPath; // the profiles folder of the edition in use
    std::string profilesHOFPath;
};

// What the main window's first show decides before it lists any profile.
struct StartupDecision {
    RuntimeFolders folders;
    // The game folder or the original game's profiles folder is missing: the settings dialog
    // opens, and nothing below applies for the rest of the run.
    bool settingsDialogNeeded = false;
    bool addonSelected = false;  // [Main] Game names the add-on; profilesPath is then its folder
    bool addonAvailable = false; // the add-on's profiles folder exists
    bool addonRunnable = false;  // the game folder holds the add-on's bina1 folder
};

// Reads the three folders from the settings file; a folder stored empty is looked for with the
// locator (only then) and the result written back, even when nothing was found. Then the stored
// edition and what the folders hold decide the rest.
StartupDecision DecideStartupFolders(const std::filesystem::path& iniPath, const GameLocator& locator);

// The settings dialog's close check: which folder keeps it open, if any. The game folder and the
// profiles folder in use must exist; the add-on's may be empty but, when given, must exist.
enum class FolderProblem { None, GameFolder, ProfilesFolder };
FolderProblem CheckSettingsFolders(const RuntimeFolders& folders);

// What a closing settings dialog means for the edition. An empty add-on folder makes the original
// game the edition in use; the add-on's folder, when in use and present, becomes the folder listed.
struct EditionAfterSettings {
    bool addonAvailable = false;
    bool addonSelected = false;
    std::string profilesPath;
};
EditionAfterSettings DecideEditionAfterSettings(const RuntimeFolders& folders, bool addonSelected);

} // namespace morvane
