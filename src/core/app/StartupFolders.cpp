#include "core/app/StartupFolders.h"

#include "core/app/GameLocator.h"
#include "core/platform/FileSystem.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

namespace {

// A folder stored empty is searched for, and whatever the search gives is stored, so the next
// start does not search again unless the user empties it.
std::string StoredOrFound(const std::filesystem::path& iniPath, const TextSetting& setting,
                          std::string (GameLocator::*find)() const, const GameLocator& locator) {
    std::string folder = ReadSetting(iniPath, setting);
    if (folder.empty()) {
        folder = (locator.*find)();
        WriteSetting(iniPath, setting, folder);
    }
    return folder;
}

} // namespace

StartupDecision DecideStartupFolders(const std::filesystem::path& iniPath, const GameLocator& locator) {
    StartupDecision decision;
    RuntimeFolders& folders = decision.folders;
    folders.gamePath = StoredOrFound(iniPath, settings::kGamePath, &GameLocator::FindGamePath, locator);
    folders.profilesPath = StoredOrFound(iniPath, settings::kProfilesPath, &GameLocator::FindProfilesPath, locator);
    folders.profilesHOFPath =
        StoredOrFound(iniPath, settings::kProfilesHOFPath, &GameLocator::FindProfilesHOFPath, locator);
    if (!IsExistingFolder(folders.gamePath) || !IsExistingFolder(folders.profilesPath)) {
        decision.settingsDialogNeeded = true;
        return decision;
    }
    // Only 1 selects the add-on; any other stored number leaves the original game.
    decision.addonSelected = ReadSetting(iniPath, settings::kGame) == 1;
    if (decision.addonSelected)
        folders.profilesPath = folders.profilesHOFPath;
    decision.addonAvailable = IsExistingFolder(folders.profilesHOFPath);
    decision.addonRunnable = IsExistingFolder(PathToUtf8(JoinCaseInsensitive(PathFromUtf8(folders.gamePath), "bina1")));
    return decision;
}

FolderProblem CheckSettingsFolders(const RuntimeFolders& folders) {
    if (!IsExistingFolder(folders.gamePath))
        return FolderProblem::GameFolder;
    if (!IsExistingFolder(folders.profilesPath))
        return FolderProblem::ProfilesFolder;
    if (!folders.profilesHOFPath.empty() && !IsExistingFolder(folders.profilesHOFPath))
        return FolderProblem::ProfilesFolder;
    return FolderProblem::None;
}

EditionAfterSettings DecideEditionAfterSettings(const RuntimeFolders& folders, bool addonSelected) {
    EditionAfterSettings edition;
    edition.addonAvailable = !folders.profilesHOFPath.empty();
    edition.addonSelected = edition.addonAvailable && addonSelected;
    edition.profilesPath = edition.addonSelected && IsExistingFolder(folders.profilesHOFPath) ? folders.profilesHOFPath
                                                                                              : folders.profilesPath;
    return edition;
}

} // namespace morvane
