#include "core/profile/ProfileFiles.h"

#include "core/platform/FileSystem.h"

namespace fs = std::filesystem;

namespace morvane {

EditionFiles FilesOfEdition(bool addon) {
    if (addon)
        return {"user_a1.cfg", "autoexec_a1.cfg", "global_a1.cfg", "input_a1.cfg"};
    return {"user.cfg", "autoexec.cfg", "global.cfg", "input.cfg"};
}

fs::path ProfileLocation::ProfileFile(const std::string& name) const {
    return JoinCaseInsensitive(profileFolder, name);
}

fs::path ProfileLocation::GameProfilesFile(const std::string& name) const {
    return JoinCaseInsensitive(gameProfilesFolder, name);
}

ProfileLocation LocateProfile(const AppState& state, const std::string& profileName, bool addon) {
    ProfileLocation location;
    location.profilesFolder = PathFromUtf8(state.ProfilesPath);
    location.profileFolder = JoinCaseInsensitive(location.profilesFolder, profileName);
    location.gameProfilesFolder = JoinCaseInsensitive(PathFromUtf8(state.GamePath), "Profiles");
    location.templateFolder = state.AppDir / "template";
    location.files = FilesOfEdition(addon);
    return location;
}

fs::path BackupPath(const fs::path& file) {
    return ResolveCaseInsensitive(file.parent_path() / PathFromUtf8(PathToUtf8(file.filename()) + ".bak"));
}

void LoadProfileFiles(AppState& state, const std::string& profileName, bool addon, bool backup) {
    const ProfileLocation location = LocateProfile(state, profileName, addon);
    const EditionFiles& files = location.files;

    fs::path profileAutoexec = location.ProfileFile(files.autoexec);
    const fs::path gameAutoexec = location.GameProfilesFile(files.autoexec);
    if (!IsExistingFile(profileAutoexec)) {
        CopyFileAtomically(gameAutoexec, profileAutoexec, false);
        profileAutoexec = location.ProfileFile(files.autoexec);
    }

    ConfigDocument user;
    ConfigDocument autoexec;
    ConfigDocument input;
    user.LoadFromFile(location.ProfileFile(files.user));
    autoexec.LoadFromFile(profileAutoexec);
    input.LoadFromFile(location.ProfileFile(files.input));
    state.UserCfg = std::move(user);
    state.AutoexecCfg = std::move(autoexec);
    state.InputCfg = std::move(input);

    if (backup)
        CopyFileAtomically(gameAutoexec, BackupPath(gameAutoexec), false);
    CopyFileAtomically(profileAutoexec, gameAutoexec, true);

    const fs::path global = JoinCaseInsensitive(location.profilesFolder, files.global);
    CopyFileAtomically(location.templateFolder / files.global, global, false);
}

void SaveProfileFiles(const AppState& state, const std::string& profileName, bool addon, bool backup) {
    const ProfileLocation location = LocateProfile(state, profileName, addon);
    const EditionFiles& files = location.files;
    const fs::path user = location.ProfileFile(files.user);
    const fs::path autoexec = location.ProfileFile(files.autoexec);
    const fs::path input = location.ProfileFile(files.input);

    if (backup) {
        CopyFileAtomically(user, BackupPath(user), false);
        CopyFileAtomically(autoexec, BackupPath(autoexec), false);
    }
    state.UserCfg.SaveToFile(user);
    state.AutoexecCfg.SaveToFile(autoexec);
    state.InputCfg.SaveToFile(input);
    CopyFileAtomically(autoexec, location.GameProfilesFile(files.autoexec), true);
}

} // namespace morvane
