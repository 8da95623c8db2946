#include "core/app/StartupFolders.h"

#include "core/app/GameLocator.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ProfileList.h"
#include "core/settings/MorvaneSettings.h"

#include <functional>
#include <utility>
#include <vector>

namespace morvane {

namespace {

// The first edition installed by `install`: the one its folder is named after.
const Edition& FirstEditionOf(const GameInstall& install) {
    for (const Edition& edition : Editions())
        if (edition.install == install.index)
            return edition;
    return OriginalEdition();
}

bool HoldsFile(const std::filesystem::path& folder, const std::string& name) {
    return IsExistingFile(JoinCaseInsensitive(folder, name));
}

// Whether a profiles folder holds the files of `edition`: its global file, or a profile's user file.
bool HoldsEditionProfiles(const std::string& folder, const std::vector<std::string>& profiles, const Edition& edition) {
    const std::filesystem::path path = PathFromUtf8(folder);
    if (HoldsFile(path, edition.FileName("global")))
        return true;
    for (const std::string& profile : profiles)
        if (HoldsFile(JoinCaseInsensitive(path, profile), edition.FileName("user")))
            return true;
    return false;
}

} // namespace

const Edition* OtherEditionOfGameFolder(const std::string& folder, const GameInstall& install) {
    if (folder.empty())
        return nullptr;
    const std::filesystem::path profiles = JoinCaseInsensitive(PathFromUtf8(folder), "profiles");
    if (HoldsFile(profiles, std::string(install.autoexecFile)))
        return nullptr;
    for (const GameInstall& other : GameInstalls())
        if (&other != &install && HoldsFile(profiles, std::string(other.autoexecFile)))
            return &FirstEditionOf(other);
    return nullptr;
}

const Edition* OtherEditionOfProfilesFolder(const std::string& folder, const Edition& edition) {
    if (folder.empty())
        return nullptr;
    const std::vector<std::string> profiles = ListProfiles(folder);
    if (HoldsEditionProfiles(folder, profiles, edition))
        return nullptr;
    for (const Edition& other : Editions())
        if (&other != &edition && HoldsEditionProfiles(folder, profiles, other))
            return &other;
    return nullptr;
}

EditionReadiness ReadinessOf(const EditionFolders& folders, const Edition& edition) {
    EditionReadiness readiness;
    const std::string& game = folders.Game(edition);
    const std::string& profiles = folders.Profiles(edition);
    const bool ownGame = OtherEditionOfGameFolder(game, edition.Install()) == nullptr;
    readiness.available = IsExistingFolder(profiles) && OtherEditionOfProfilesFolder(profiles, edition) == nullptr;
    readiness.found = readiness.available && IsExistingFolder(game) && ownGame;
    readiness.startOffered =
        !game.empty() && ownGame &&
        IsExistingFolder(PathToUtf8(JoinCaseInsensitive(PathFromUtf8(game), std::string(edition.executableFolder))));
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

// The newest edition found whose executable is installed too (Hammers of Fate shares the game's
// folder and profiles may exist without it), else the newest found.
const Edition* NewestInstalled(const EditionFolders& folders) {
    const Edition* newest = nullptr;
    for (const Edition& edition : Editions()) {
        const EditionReadiness readiness = ReadinessOf(folders, edition);
        if (readiness.found && readiness.startOffered)
            newest = &edition;
    }
    return newest != nullptr ? newest : NewestFound(folders);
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
    // machine read at each start for the others. Whatever is found goes into the file in one write.
    std::vector<SettingValue> found;
    for (SearchedFolder& entry : searched) {
        *entry.folder = stored.Read(*entry.setting);
        if (!stored.Holds(*entry.setting)) {
            *entry.folder = entry.find();
            found.emplace_back(*entry.setting, *entry.folder);
        }
    }
    if (NewestFound(folders) == nullptr) {
        for (SearchedFolder& entry : searched) {
            if (!entry.folder->empty() || !stored.Holds(*entry.setting))
                continue;
            *entry.folder = entry.find();
            if (!entry.folder->empty())
                found.emplace_back(*entry.setting, *entry.folder);
        }
    }
    if (!found.empty())
        WriteSettings(iniPath, found);

    for (const Edition& edition : Editions())
        decision.editions[static_cast<std::size_t>(edition.index)] = ReadinessOf(folders, edition);
    const Edition* newestFound = NewestFound(folders);
    if (newestFound == nullptr) {
        decision.settingsDialogNeeded = true;
        return decision;
    }
    // A first start opens on the newest edition found; later ones on the edition used last, while it is there.
    const Edition& storedEdition = StoredEdition(stored);
    decision.selected =
        stored.Holds(settings::kGame) && decision.editions[static_cast<std::size_t>(storedEdition.index)].found
            ? &storedEdition
            : NewestInstalled(folders);
    return decision;
}

bool AnyEditionFound(const EditionFolders& folders) {
    for (const Edition& edition : Editions())
        if (ReadinessOf(folders, edition).found)
            return true;
    return false;
}

FolderCheck CheckFolderOfRow(const TextSetting& setting, const std::string& folder) {
    for (const GameInstall& install : GameInstalls())
        if (install.path == &setting)
            if (const Edition* other = OtherEditionOfGameFolder(folder, install))
                return {FolderProblem::OtherEdition, &setting, folder, other, &FirstEditionOf(install)};
    for (const Edition& edition : Editions())
        if (edition.profilesPath == &setting)
            if (const Edition* other = OtherEditionOfProfilesFolder(folder, edition))
                return {FolderProblem::OtherEdition, &setting, folder, other, &edition};
    return {};
}

FolderCheck CheckSettingsFolders(const EditionFolders& folders) {
    // Top to bottom as the dialog shows them: installs, then profiles folders.
    std::vector<std::pair<const TextSetting*, const std::string*>> rows;
    for (const GameInstall& install : GameInstalls())
        rows.emplace_back(install.path, &folders.installs[static_cast<std::size_t>(install.index)]);
    for (const Edition& edition : Editions())
        rows.emplace_back(edition.profilesPath, &folders.Profiles(edition));
    for (const auto& [row, text] : rows) {
        const TextSetting& setting = *row;
        const std::string& folder = *text;
        if (!folder.empty() && !IsExistingFolder(folder))
            return {FolderProblem::Missing, &setting, folder};
        if (FolderCheck check = CheckFolderOfRow(setting, folder); check.problem != FolderProblem::None)
            return check;
    }
    if (AnyEditionFound(folders))
        return {};
    // Nothing is complete: an install folder is what is missing when none is given at all.
    for (const std::string& game : folders.installs)
        if (!game.empty())
            return {FolderProblem::ProfilesFolder};
    return {FolderProblem::GameFolder};
}

EditionAfterSettings DecideEditionAfterSettings(const EditionFolders& folders, const Edition& selected) {
    EditionAfterSettings after;
    for (const Edition& edition : Editions()) {
        after.available[static_cast<std::size_t>(edition.index)] = !folders.Profiles(edition).empty();
        after.startOffered[static_cast<std::size_t>(edition.index)] = ReadinessOf(folders, edition).startOffered;
    }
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
