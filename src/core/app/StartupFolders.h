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
    // Its start command is offered: the original game's always (its start says what is missing),
    // another edition's when its install holds its executable's folder (bina1 for Hammers of Fate).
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

// The settings dialog's close check: which folder keeps it open, if any. Every folder given must
// exist, and at least one edition must have both its install folder and its profiles folder; a
// player may own one edition only.
enum class FolderProblem { None, GameFolder, ProfilesFolder };
FolderProblem CheckSettingsFolders(const EditionFolders& folders);
// Whether the folders leave any edition that can be edited; without one, cancelling the settings
// dialog ends the program.
bool AnyEditionFound(const EditionFolders& folders);

// What a closing settings dialog means for the editions: an edition whose profiles folder is empty
// cannot be selected; when the selected one is such, the first edition (in table order) that has
// its profiles folder becomes the edition in use.
struct EditionAfterSettings {
    std::array<bool, kEditionCount> available{};
    const Edition* selected = &OriginalEdition();
    std::string profilesPath; // the folder listed
};
EditionAfterSettings DecideEditionAfterSettings(const EditionFolders& folders, const Edition& selected);

} // namespace morvane
