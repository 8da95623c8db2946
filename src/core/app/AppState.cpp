/*
 * Binds the profile operations to an AppState. Each wrapper turns the state's UTF-8 paths into
 * folders, a location or a management context, then calls the overload of the same name that takes
 * those, so the first argument's type decides which one runs. Only LoadProfileFiles assigns the
 * state's documents. StoreSession stands apart and needs just the settings file's path.
 */
#include "core/app/AppState.h"

#include "core/TextCodec.h"
#include "core/profile/ProfileList.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

// A null selectedProfile writes no profile name, so the one already in the settings file stays.
void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, const Edition& selected) {
    // The edition first: a profile name the file cannot hold (a folder made elsewhere with a line
    // break in its name) is refused, and the edition is kept all the same.
    WriteSetting(iniPath, settings::kGame, selected.stored);
    if (selectedProfile != nullptr)
        // Quoted where blanks or quotes at its ends would otherwise be lost on reading.
        WriteSetting(iniPath, settings::kCurrentProfile, QuotedForSettings(ProfileNameForSettings(*selectedProfile)));
}

ProfileFolders ProfileFoldersOf(const AppState& state) {
    return {PathFromUtf8(state.ProfilesPath), PathFromUtf8(state.GamePath), state.AppDir / "template"};
}

ProfileManagementContext ProfileManagementOf(const AppState& state) {
    return {ProfileFoldersOf(state), state.IniPath, state.LanguageFile};
}

// The folders are those of the edition selected now, so `edition` must be that same one; otherwise
// its file names would be looked for in another edition's folders.
ProfileLocation LocateProfile(const AppState& state, const std::string& profileName, const Edition& edition) {
    return LocateProfile(ProfileFoldersOf(state), profileName, edition);
}

void LoadProfileFiles(AppState& state, const std::string& profileName, const Edition& edition, bool backup) {
    // Reading finishes in a local before the first assignment, so an exception here leaves the
    // state's old documents and stamps together.
    LoadedFiles loaded = LoadProfileFiles(LocateProfile(state, profileName, edition), backup);
    state.UserCfg = std::move(loaded.documents.UserCfg);
    state.AutoexecCfg = std::move(loaded.documents.AutoexecCfg);
    state.InputCfg = std::move(loaded.documents.InputCfg);
    // The stamps must come from the same read as the documents, since later saves and change
    // checks are given them.
    state.Stamps = loaded.stamps;
}

// The documents written are the caller's, not the state's own; only the stamps come from the
// state.
void SaveProfileFiles(AppState& state, ProfileDocuments& documents, const std::string& profileName,
                      const Edition& edition, bool backup) {
    SaveProfileFiles(LocateProfile(state, profileName, edition), documents, state.Stamps, backup);
}

ChangedFiles FilesChangedOnDisk(const AppState& state, const std::string& profileName, const Edition& edition) {
    return FilesChangedOnDisk(LocateProfile(state, profileName, edition), state.Stamps);
}

// Reads without touching what is loaded: the state is const, and the stamps go to the caller's
// object instead of state.Stamps.
ProfileDocuments ReadProfileDocuments(const AppState& state, const std::string& profileName, const Edition& edition,
                                      ProfileStamps& stamps) {
    return ReadProfileDocuments(LocateProfile(state, profileName, edition), stamps);
}

ProfileActionResult CreateProfile(const AppState& state, const Edition& edition, const std::string& name) {
    return CreateProfile(ProfileManagementOf(state), edition, name);
}

// The state is const here, as in creating and deleting, so its loaded documents stay as they were
// even when the profile they came from is renamed.
ProfileActionResult RenameProfile(const AppState& state, const std::string& oldName, const std::string& newName) {
    return RenameProfile(ProfileManagementOf(state), oldName, newName);
}

ProfileActionResult DeleteProfile(const AppState& state, const std::string& name) {
    return DeleteProfile(ProfileManagementOf(state), name);
}

} // namespace morvane
