#include "core/app/AppState.h"

#include "core/platform/TextCodec.h"
#include "core/profile/ProfileList.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, bool addonSelected) {
    // The edition first: a profile name the file cannot hold (a folder made elsewhere with a line
    // break in its name) is refused, and the edition is kept all the same.
    WriteSetting(iniPath, settings::kGame, addonSelected ? 1 : 0);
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

ProfileLocation LocateProfile(const AppState& state, const std::string& profileName, bool addon) {
    return LocateProfile(ProfileFoldersOf(state), profileName, addon);
}

void LoadProfileFiles(AppState& state, const std::string& profileName, bool addon, bool backup) {
    LoadedFiles loaded = LoadProfileFiles(LocateProfile(state, profileName, addon), backup);
    state.UserCfg = std::move(loaded.documents.UserCfg);
    state.AutoexecCfg = std::move(loaded.documents.AutoexecCfg);
    state.InputCfg = std::move(loaded.documents.InputCfg);
    state.Stamps = loaded.stamps;
}

void SaveProfileFiles(AppState& state, ProfileDocuments& documents, const std::string& profileName, bool addon,
                      bool backup) {
    SaveProfileFiles(LocateProfile(state, profileName, addon), documents, state.Stamps, backup);
}

ChangedFiles FilesChangedOnDisk(const AppState& state, const std::string& profileName, bool addon) {
    return FilesChangedOnDisk(LocateProfile(state, profileName, addon), state.Stamps);
}

ProfileDocuments ReadProfileDocuments(const AppState& state, const std::string& profileName, bool addon,
                                      ProfileStamps& stamps) {
    return ReadProfileDocuments(LocateProfile(state, profileName, addon), stamps);
}

ProfileActionResult CreateProfile(const AppState& state, bool addon, const std::string& name) {
    return CreateProfile(ProfileManagementOf(state), addon, name);
}

ProfileActionResult RenameProfile(const AppState& state, const std::string& oldName, const std::string& newName) {
    return RenameProfile(ProfileManagementOf(state), oldName, newName);
}

ProfileActionResult DeleteProfile(const AppState& state, const std::string& name) {
    return DeleteProfile(ProfileManagementOf(state), name);
}

} // namespace morvane
