#include "core/app/StartupFolders.h"

#include "core/app/GameLocator.h"
#include "core/platform/FileSystem.h"
#include "core/settings/MorvaneSettings.h"

#include <functional>
#include <vector>

namespace morvane {

EditionReadiness ReadinessOf(const EditionFolders& folders, const Edition& edition) {
    EditionReadiness readiness;
    const std::string& game = folders.Game(edition);
    readiness.available = IsExistingFolder(folders.Profiles(edition));
    readiness.found = readiness.available && IsExistingFolder(game);
    readiness.startOffered =
        &edition == &OriginalEdition() ||
        (!game.empty() &&
         IsExistingFolder(PathToUtf8(JoinCaseInsensitive(PathFromUtf8(game), std::string(edition.executableFolder)))));
    return readiness;
}

namespace {

// One folder of the settings file and the search that finds it.
struct SearchedFolder {
    const TextSetting* setting;
    std::string* folder;
    std::function<std::string()> find;
};

const Edition* NewestFound(const EditionFolders& folders) {
    const Edition* newest = nullptr;
    for (const Edition& edition : Editions())
        if (ReadinessOf(folders, edition).found)
            newest = &edition;
    return newest;
}

} // namespace

StartupDecision DecideStartupFolders(const std::filesystem::path& iniPath, const GameLocator& locator) {
    StartupDecision decision;
    EditionFolders& folders = decision.folders;
    const SettingsSnapshot stored(iniPath);
    std::vector<SearchedFolder> searched;
    for (const GameInstall& install : GameInstalls())
        searched.push_back({install.path, &folders.installs[static_cast<std::size_t>(install.index)],
                            [&locator, &install] { return locator.FindGamePath(install); }});
    for (const Edition& edition : Editions())
        searched.push_back({edition.profilesPath, &folders.Profiles(edition),
                            [&locator, &edition] { return locator.FindProfilesPath(edition); }});

    // A folder the settings file does not name yet is searched for, and whatever the search gives is
    // stored, even when nothing was found. A folder stored empty is searched for again only while no
    // edition can be opened: a player who owns one edition does not have every Wine prefix on the
    // machine read at each start for the others.
    for (SearchedFolder& entry : searched) {
        *entry.folder = stored.Read(*entry.setting);
        if (!stored.Holds(*entry.setting)) {
            *entry.folder = entry.find();
            WriteSetting(iniPath, *entry.setting, *entry.folder);
        }
    }
    if (NewestFound(folders) == nullptr) {
        for (SearchedFolder& entry : searched) {
            if (!entry.folder->empty() || !stored.Holds(*entry.setting))
                continue;
            *entry.folder = entry.find();
            if (!entry.folder->empty())
                WriteSetting(iniPath, *entry.setting, *entry.folder);
        }
    }

    for (const Edition& edition : Editions())
        decision.editions[static_cast<std::size_t>(edition.index)] = ReadinessOf(folders, edition);
    const Edition* newestFound = NewestFound(folders);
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
