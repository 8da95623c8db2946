#include "core/app/ProfileSession.h"

#include "core/app/ProfileEdits.h"

#include "core/Error.h"
#include "core/TextUtil.h"
#include "core/catalogue/AllParams.h"
#include "core/platform/FileSystem.h"
#include "core/platform/RunningPrograms.h"
#include "core/profile/ProfileFiles.h"
#include "core/profile/ProfileList.h"
#include "core/programs/LaunchPlan.h"

#include <algorithm>

namespace morvane {
namespace {

std::string NoProfilesFolder(const Edition& edition) {
    return "no profiles folder is set for " + std::string(edition.title) + " (" + std::string(edition.name) +
           "); choose it in Morvane's settings";
}

// The folder name of the profile the user named: spelled exactly, else equal ignoring letter case.
std::string FindProfile(const std::string& folder, const std::string& typed) {
    const std::vector<std::string> names = ListProfiles(folder);
    if (std::find(names.begin(), names.end(), typed) != names.end())
        return typed;
    const std::string folded = FoldLetterCase(typed);
    for (const std::string& name : names)
        if (FoldLetterCase(name) == folded)
            return name;
    throw MorvaneError("no profile '" + typed + "' in " + folder);
}

} // namespace

std::vector<EditionProfiles> ListEditionProfiles(const std::filesystem::path& iniPath, const Edition* opened) {
    const SettingsSnapshot settings(iniPath);
    const Edition& shown = opened != nullptr ? *opened : StoredEdition(settings);
    const std::string current = settings.Read(settings::kCurrentProfile);
    std::vector<EditionProfiles> list;
    for (const Edition& edition : Editions()) {
        EditionProfiles entry{&edition, settings.Read(*edition.profilesPath), {}, -1};
        if (!entry.folder.empty())
            entry.names = ListProfiles(entry.folder);
        if (&edition == &shown)
            entry.current =
                SelectProfileToOpen(entry.names, current, GameCurrentProfile(entry.folder, edition.FileName("global")));
        list.push_back(std::move(entry));
    }
    return list;
}

std::string CurrentProfileOf(const std::filesystem::path& iniPath, const Edition& edition, const Edition& opened) {
    const SettingsSnapshot settings(iniPath);
    const std::string folder = settings.Read(*edition.profilesPath);
    if (folder.empty())
        return {};
    const std::vector<std::string> names = ListProfiles(folder);
    const int current =
        SelectProfileToOpen(names, &edition == &opened ? settings.Read(settings::kCurrentProfile) : std::string(),
                            GameCurrentProfile(folder, edition.FileName("global")));
    return current < 0 ? std::string() : names[static_cast<std::size_t>(current)];
}

ProfileSession::ProfileSession(const std::filesystem::path& iniPath, const std::filesystem::path& appDir,
                               const Edition& edition, const std::string& profile, Access access, const Edition* opened)
    : m_edition(edition) {
    const SettingsSnapshot settings(iniPath);
    m_state.AppDir = appDir;
    m_state.IniPath = iniPath;
    m_state.Folders = ReadEditionFolders(settings);
    m_state.GamePath = m_state.Folders.Game(edition);
    m_state.ProfilesPath = m_state.Folders.Profiles(edition);
    m_consolePassword = settings.Read(*edition.consolePassword);
    if (m_state.ProfilesPath.empty())
        throw MorvaneError(NoProfilesFolder(edition));
    if (profile == kCurrentProfileName) {
        m_profile = CurrentProfileOf(iniPath, edition, opened != nullptr ? *opened : StoredEdition(settings));
        if (m_profile.empty())
            throw MorvaneError("no profile in " + m_state.ProfilesPath);
    } else {
        m_profile = FindProfile(m_state.ProfilesPath, profile);
    }

    if (access == Access::Edit) {
        LoadProfileFiles(m_state, m_profile, edition, settings.Read(settings::kBackup));
    } else {
        ProfileDocuments documents = ReadProfileAsLoaded(LocateProfile(m_state, m_profile, edition), m_state.Stamps);
        m_state.UserCfg = std::move(documents.UserCfg);
        m_state.AutoexecCfg = std::move(documents.AutoexecCfg);
        m_state.InputCfg = std::move(documents.InputCfg);
    }
    // A value that cannot be read is shown as the file holds it and left as it stands by a save.
    GetAllParams(m_options, m_state.UserCfg, m_state.AutoexecCfg, m_consolePassword);
}

OptionValue ProfileSession::Value(const NamedOption& option) const {
    return OptionValueText(option, m_options, m_state.UserCfg, m_state.AutoexecCfg);
}

ProfileSession::Outcome ProfileSession::Save(bool force, const std::filesystem::path& processRoot) {
    ProfileDocuments saved =
        DocumentsToSave(m_options, m_state.UserCfg, m_state.AutoexecCfg, m_state.InputCfg, m_consolePassword);
    if (!saved.UserCfg.Edited() && !saved.AutoexecCfg.Edited() && !saved.InputCfg.Edited())
        return Outcome::NothingChanged;
    if (!force && !m_state.GamePath.empty() &&
        IsProgramRunning(GameExecutable(m_state.GamePath, m_edition), processRoot))
        throw MorvaneError(std::string(m_edition.title) +
                           " is running and writes its options when it ends; close it first, or use --force");
    SaveRequest request;
    request.profileName = m_profile;
    request.edition = &m_edition;
    request.consolePassword = m_consolePassword;
    request.backup = ReadSetting(m_state.IniPath, settings::kBackup);
    request.busyMessage = "another save of this profile is under way";
    // What the command was told to set wins over what changed on disk meanwhile; the rest of the
    // newer files stays.
    const SaveOutcome outcome = SaveEdits(m_state, m_options, request, [](const std::string&) { return true; });
    if (outcome.kind == SaveOutcome::Kind::NothingChanged)
        return Outcome::NothingChanged;
    return Outcome::Saved;
}

} // namespace morvane
