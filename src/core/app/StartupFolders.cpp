#include "core/app/StartupFolders.h"

#include "core/app/GameLocator.h"
#include "core/platform/FileSystem.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

namespace {

// A folder stored empty is searched for, and whatever the search gives is stored, so the next
// start does not search again unless the user empties it.
template <typename Find>
std::string StoredOrFound(const SettingsSnapshot& stored, const std::filesystem::path& iniPath,
                          const TextSetting& setting, const Find& find) {
    std::string folder = stored.Read(setting);
    if (folder.empty()) {
        folder = find();
        WriteSetting(iniPath, setting, folder);
    }
    return folder;
}

} // namespace

EditionReadiness ReadinessOf(const EditionFolders& folders, const Edition& edition) {
    EditionReadiness readiness;
    const std::string& game = folders.Game(edition);
    readiness.available = IsExistingFolder(folders.Profiles(edition));
    readiness.found = readiness.available && IsExistingFolder(game);
    readiness.runnable =
        !game.empty() &&
        IsExistingFolder(PathToUtf8(JoinCaseInsensitive(PathFromUtf8(game), std::string(edition.executableFolder))));
    return readiness;
}

StartupDecision DecideStartupFolders(const std::filesystem::path& iniPath, const GameLocator& locator) {
    StartupDecision decision;
    EditionFolders& folders = decision.folders;
    const SettingsSnapshot stored(iniPath);
    for (const GameInstall& install : GameInstalls())
        folders.installs[static_cast<std::size_t>(install.index)] =
            StoredOrFound(stored, iniPath, *install.path, [&] { return locator.FindGamePath(install); });
    for (const Edition& edition : Editions())
        folders.Profiles(edition) =
            StoredOrFound(stored, iniPath, *edition.profilesPath, [&] { return locator.FindProfilesPath(edition); });

    const Edition* newestFound = nullptr;
    for (const Edition& edition : Editions()) {
        decision.editions[static_cast<std::size_t>(edition.index)] = ReadinessOf(folders, edition);
        if (decision.editions[static_cast<std::size_t>(edition.index)].found)
            newestFound = &edition;
    }
    if (newestFound == nullptr) {
        decision.settingsDialogNeeded = true;
        return decision;
    }
    // Nothing stored reads as the original game, as it always has.
    const Edition& storedEdition = StoredEdition(stored);
    decision.selected =
        decision.editions[static_cast<std::size_t>(storedEdition.index)].found ? &storedEdition : newestFound;
    return decision;
}

bool AnyEditionFound(const EditionFolders& folders) {
    for (const Edition& edition : Editions())
        if (ReadinessOf(folders, edition).found)
            return true;
    return false;
}

FolderProblem CheckSettingsFolders(const EditionFolders& folders) {
    for (const std::string& game : folders.installs)
        if (!game.empty() && !IsExistingFolder(game))
            return FolderProblem::GameFolder;
    for (const std::string& profiles : folders.profiles)
        if (!profiles.empty() && !IsExistingFolder(profiles))
            return FolderProblem::ProfilesFolder;
    if (AnyEditionFound(folders))
        return FolderProblem::None;
    // Nothing is complete: an install folder is what is missing when none is given at all.
    for (const std::string& game : folders.installs)
        if (!game.empty())
            return FolderProblem::ProfilesFolder;
    return FolderProblem::GameFolder;
}

EditionAfterSettings DecideEditionAfterSettings(const EditionFolders& folders, const Edition& selected) {
    EditionAfterSettings after;
    for (const Edition& edition : Editions())
        after.available[static_cast<std::size_t>(edition.index)] = !folders.Profiles(edition).empty();
    if (!after.available[static_cast<std::size_t>(selected.index)]) {
        for (const Edition& edition : Editions())
            if (after.available[static_cast<std::size_t>(edition.index)]) {
                after.selected = &edition;
                break;
            }
    } else {
        after.selected = &selected;
    }
    after.profilesPath = folders.Profiles(*after.selected);
    return after;
}

} // namespace morvane
