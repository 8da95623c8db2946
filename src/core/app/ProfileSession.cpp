/*
 * Lists profiles, works out preset and default values, and runs a read, edit and save cycle on one
 * profile without a window. The session's constructor resolves the folder and profile name, loads
 * the documents and derives the control state from them. Set, Apply and Reset alter only that
 * control state, while the documents stay as loaded. PendingChanges and Save both turn the two
 * into new documents through DocumentsToSave, and Save hands the writing to SaveEdits.
 */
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
    // The exact spelling is tried first because a case-sensitive file system can hold both "Anna"
    // and "anna". Typing "anna" then gives that folder, while "ANNA" matches neither exactly and
    // gives the first of them in list order.
    if (std::find(names.begin(), names.end(), typed) != names.end())
        return typed;
    const std::string folded = FoldLetterCase(typed);
    for (const std::string& name : names)
        if (FoldLetterCase(name) == folded)
            return name;
    throw MorvaneError("no profile '" + typed + "' in " + folder);
}

// The game's own option files of an edition, as Morvane's template holds them, and the controls
// read from them.
struct GameDefaults {
    // The documents are kept beside the control state because reading an option's value as text
    // takes both.
    ConfigDocument user;
    ConfigDocument autoexec;
    CatalogueState state;
};

GameDefaults ReadGameDefaults(const std::filesystem::path& appDir, const Edition& edition) {
    GameDefaults defaults;
    // File names come from the edition, so editions can keep their own option files side by side
    // in the one template folder.
    const std::filesystem::path folder = appDir / "template";
    defaults.user.LoadFromFile(folder / PathFromUtf8(edition.FileName("user")));
    defaults.autoexec.LoadFromFile(folder / PathFromUtf8(edition.FileName("autoexec")));
    GetAllParams(defaults.state, defaults.user, defaults.autoexec);
    return defaults;
}

} // namespace

std::vector<PresetOptionValue> PresetValues(const std::filesystem::path& appDir, const Edition& edition,
                                            Preset preset) {
    // The preset is applied to a private copy of the defaults and the documents are built in
    // memory, so no file is written. An empty document stands in for the input file, which the
    // template set does not include.
    GameDefaults defaults = ReadGameDefaults(appDir, edition);
    ApplyPreset(defaults.state, preset);
    const ProfileDocuments written = DocumentsToSave(defaults.state, defaults.user, defaults.autoexec, {});
    // A control writes its own variable, and the quality list the five of its level too.
    std::vector<std::string_view> variables;
    for (const std::string_view control : PresetOrder(preset)) {
        // Each control in a preset's order must have a catalogue row; the lookup is dereferenced
        // without a check.
        const CatalogueRow& row = *FindCatalogueRow(control);
        variables.push_back(row.variable);
        variables.insert(variables.end(), row.writeVariables.begin(), row.writeVariables.end());
    }
    std::vector<PresetOptionValue> values;
    // Walking the options rather than the collected variables gives catalogue order, and a
    // variable collected twice still yields one entry per option.
    for (const NamedOption& option : NamedOptions())
        if (std::find(variables.begin(), variables.end(), option.row->variable) != variables.end())
            values.push_back(
                {&option, OptionValueText(option, defaults.state, written.UserCfg, written.AutoexecCfg).value});
    return values;
}

std::vector<std::string> GameDefaultValues(const std::filesystem::path& appDir, const Edition& edition) {
    const GameDefaults defaults = ReadGameDefaults(appDir, edition);
    std::vector<std::string> values;
    // No option is skipped, so index i here belongs to index i of NamedOptions().
    for (const NamedOption& option : NamedOptions())
        values.push_back(OptionValueText(option, defaults.state, defaults.user, defaults.autoexec).value);
    return values;
}

std::vector<EditionProfiles> ListEditionProfiles(const std::filesystem::path& iniPath, const Edition* opened) {
    const SettingsSnapshot settings(iniPath);
    // An edition given by the caller takes precedence over the one in the settings file.
    const Edition& shown = opened != nullptr ? *opened : StoredEdition(settings);
    const std::string current = settings.Read(settings::kCurrentProfile);
    std::vector<EditionProfiles> list;
    for (const Edition& edition : Editions()) {
        EditionProfiles entry{&edition, settings.Read(*edition.profilesPath), {}, -1};
        if (!entry.folder.empty())
            entry.names = ListProfiles(entry.folder);
        // Editions are told apart by address, so `opened` must point into the Editions() table; a
        // copy of an edition would match none and leave every `current` at -1.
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
    // The settings keep a single current profile name, which belongs to the opened edition. For
    // another edition an empty name is passed, leaving the choice to the game's own current
    // profile or the list.
    const int current =
        SelectProfileToOpen(names, &edition == &opened ? settings.Read(settings::kCurrentProfile) : std::string(),
                            GameCurrentProfile(folder, edition.FileName("global")));
    // A negative index means there is nothing to select, and it must be caught before the cast to
    // an unsigned index.
    return current < 0 ? std::string() : names[static_cast<std::size_t>(current)];
}

// The session keeps a reference to `edition`, which must outlive it. The folder is checked before
// any profile lookup, and the documents are loaded before the controls are read from them. An
// exception on the way leaves no session behind.
ProfileSession::ProfileSession(const std::filesystem::path& iniPath, const std::filesystem::path& appDir,
                               const Edition& edition, const std::string& profile, Access access, const Edition* opened)
    : m_edition(edition) {
    const SettingsSnapshot settings(iniPath);
    m_state.AppDir = appDir;
    m_state.IniPath = iniPath;
    m_state.Folders = ReadEditionFolders(settings);
    m_state.GamePath = m_state.Folders.Game(edition);
    m_state.ProfilesPath = m_state.Folders.Profiles(edition);
    // Kept for the session's lifetime, because reading the controls, previewing changes and saving
    // must all use the same password.
    m_consolePassword = settings.Read(*edition.consolePassword);
    if (m_state.ProfilesPath.empty())
        throw MorvaneError(NoProfilesFolder(edition));
    // The reserved name is tested before any folder is searched, so it is never looked up as a
    // profile's name.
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
        // Reading fills the stamps as well as the documents, so a later save can still tell
        // whether the files changed since.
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

void ProfileSession::Set(const NamedOption& option, std::string_view text) {
    // What get printed must be accepted back: the game's own fractions of gfx_quality, the bare
    // "mainmenu =" line and a volume between the slider's steps are values no control can show,
    // and giving them again must change no byte.
    if (text == Value(option).value)
        return;
    SetOptionText(m_options, option, text);
}

void ProfileSession::Reset(const NamedOption& option) {
    // The template is read again on each call, and the one control is taken from the resulting
    // state; the other controls keep their edits.
    m_options.TakeControl(ReadGameDefaults(m_state.AppDir, m_edition).state, option.row->control);
}

std::vector<OptionChange> ProfileSession::PendingChanges() const {
    // The documents a save would produce are built in memory only; the session's own stay as they
    // are.
    const ProfileDocuments saved =
        DocumentsToSave(m_options, m_state.UserCfg, m_state.AutoexecCfg, m_state.InputCfg, m_consolePassword);
    std::vector<OptionChange> changes;
    for (const NamedOption& option : NamedOptions()) {
        // Both texts are made with the same control state, so a difference can come only from the
        // documents. A control that was changed but would write the same value therefore gives no
        // entry.
        std::string before = Value(option).value;
        std::string after = OptionValueText(option, m_options, saved.UserCfg, saved.AutoexecCfg).value;
        if (before != after)
            changes.push_back({&option, std::move(before), std::move(after)});
    }
    return changes;
}

ProfileSession::Outcome ProfileSession::Save(bool force, const std::filesystem::path& processRoot) {
    ProfileDocuments saved =
        DocumentsToSave(m_options, m_state.UserCfg, m_state.AutoexecCfg, m_state.InputCfg, m_consolePassword);
    // Checked before looking for the running game, so a save with nothing to write succeeds even
    // while the game is open. These documents serve only this check; SaveEdits builds its own
    // under the lock.
    if (!saved.UserCfg.Edited() && !saved.AutoexecCfg.Edited() && !saved.InputCfg.Edited())
        return Outcome::NothingChanged;
    // Without a game folder there is no executable path to look for, so the check is skipped, as
    // it is with `force`.
    if (!force && !m_state.GamePath.empty() &&
        IsProgramRunning(GameExecutable(m_state.GamePath, m_edition), processRoot))
        throw BusyError(std::string(m_edition.title) +
                        " is running and writes its options when it ends; close it first, or use --force");
    // The lock wait is left at the request's default of 5000 milliseconds, after which the busy
    // message below is thrown.
    SaveRequest request;
    request.profileName = m_profile;
    request.edition = &m_edition;
    request.consolePassword = m_consolePassword;
    // Read from the settings file at save time, so a change to the backup setting since the
    // session was opened takes effect.
    request.backup = ReadSetting(m_state.IniPath, settings::kBackup);
    request.busyMessage = "another save of this profile is under way";
    // What the command was told to set wins over what changed on disk meanwhile; the rest of the
    // newer files stays.
    const SaveOutcome outcome = SaveEdits(m_state, m_options, request, [](const std::string&) { return true; });
    // A merged save is reported as Saved too: the caller learns that the edits were applied, not
    // that the files had changed meanwhile.
    if (outcome.kind == SaveOutcome::Kind::NothingChanged)
        return Outcome::NothingChanged;
    return Outcome::Saved;
}

} // namespace morvane
