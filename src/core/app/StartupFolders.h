#pragma once

#include "core/edition/Editions.h"

#include <array>
#include <filesystem>
#include <string>

namespace morvane {

class GameLocator;

// Whether an edition can be edited and started with the folders given.
struct EditionReadiness {
    bool found = false;     // its install folder and its profiles folder both exist
    bool available = false; // its profiles folder exists: its profiles can be listed
    // Its start command is offered: its install folder is set and holds its executable's folder
    // (bin, bina1 for Hammers of Fate).
    bool startOffered = false;
};
EditionReadiness ReadinessOf(const EditionFolders& folders, const Edition& edition);

// What the main window's first show decides before it lists any profile.
struct StartupDecision {
    EditionFolders folders;
    // No edition has both its folders: the settings dialog opens, and nothing below applies for the
    // rest of the run.
    bool settingsDialogNeeded = false;
    // The stored edition (the original game when none is stored) when it is found, else the newest
    // edition found.
    const Edition* selected = &OriginalEdition();
    std::array<EditionReadiness, kEditionCount> editions{};
};

// Reads every folder from the settings file. A folder the file does not name is looked for with the
// locator and the result written back, even when nothing was found; a folder stored empty is looked
// for again only while no edition has both its folders. Then the stored edition and what the folders
// hold decide the rest.
StartupDecision DecideStartupFolders(const std::filesystem::path& iniPath, const GameLocator& locator);

// The edition whose files a folder holds when they are another edition's, so that Morvane never
// writes one edition's files into another's folder; nullptr when the folder is the row's own or
// tells nothing. An install tells by its profiles/autoexec*.cfg, a profiles folder by its
// global*.cfg and its profiles' user*.cfg.
const Edition* OtherEditionOfGameFolder(const std::string& folder, const GameInstall& install);
const Edition* OtherEditionOfProfilesFolder(const std::string& folder, const Edition& edition);

// The settings dialog's close check: which folder keeps it open, if any. Every folder given must
// exist and be of its own edition, and at least one edition must have both its install folder and
// its profiles folder; a player may own one edition only.
enum class FolderProblem {
    None,
    GameFolder,     // no edition is complete, and no install folder is given
    ProfilesFolder, // no edition is complete, though an install folder is given
    Missing,        // `setting`'s folder does not exist
    OtherEdition,   // `setting`'s folder is one of `found`, not of `expected`
};
struct FolderCheck {
    FolderProblem problem = FolderProblem::None;
    const TextSetting* setting = nullptr; // the row at fault
    std::string folder = {};
    const Edition* found = nullptr;
    const Edition* expected = nullptr;
};
FolderCheck CheckSettingsFolders(const EditionFolders& folders);
// The check of one folder for the row that stores `setting`: OtherEdition, or None.
FolderCheck CheckFolderOfRow(const TextSetting& setting, const std::string& folder);
// Whether the folders leave any edition that can be edited; without one, cancelling the settings
// dialog ends the program.
bool AnyEditionFound(const EditionFolders& folders);

// What a closing settings dialog means for the editions: an edition whose profiles folder is empty
// cannot be selected; when the selected one is such, the first edition (in table order) that has
// its profiles folder becomes the edition in use.
struct EditionAfterSettings {
    std::array<bool, kEditionCount> available{};
    std::array<bool, kEditionCount> startOffered{}; // ReadinessOf

    const Edition* selected = &OriginalEdition();
    std::string profilesPath; // the folder listed
};
EditionAfterSettings DecideEditionAfterSettings(const EditionFolders& folders, const Edition& selected);

} // namespace morvane
