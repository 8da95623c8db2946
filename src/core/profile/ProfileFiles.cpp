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
    ProfileStamps stamps;
    stamps.UserCfg = user.LoadFromFile(location.ProfileFile(files.user));
    stamps.AutoexecCfg = autoexec.LoadFromFile(profileAutoexec);
    stamps.InputCfg = input.LoadFromFile(location.ProfileFile(files.input));
    state.UserCfg = std::move(user);
    state.AutoexecCfg = std::move(autoexec);
    state.InputCfg = std::move(input);
    state.Stamps = stamps;

    if (backup)
        CopyFileAtomically(gameAutoexec, BackupPath(gameAutoexec), false);
    CopyFileAtomically(profileAutoexec, gameAutoexec, true);

    const fs::path global = JoinCaseInsensitive(location.profilesFolder, files.global);
    CopyFileAtomically(location.templateFolder / files.global, global, false);
}

void SaveProfileFiles(AppState& state, ProfileDocuments& documents, const std::string& profileName, bool addon,
                      bool backup) {
    const ProfileLocation location = LocateProfile(state, profileName, addon);
    const EditionFiles& files = location.files;
    struct Target {
        ConfigDocument& document;
        FileStamp& stamp;
        fs::path file;
        bool withBackup;
    };
    Target targets[] = {{documents.UserCfg, state.Stamps.UserCfg, location.ProfileFile(files.user), backup},
                        {documents.AutoexecCfg, state.Stamps.AutoexecCfg, location.ProfileFile(files.autoexec), backup},
                        {documents.InputCfg, state.Stamps.InputCfg, location.ProfileFile(files.input), false}};
    // Backups first: a backup that fails stops the save before any file changed.
    for (const Target& target : targets)
        if (target.document.Edited() && target.withBackup)
            CopyFileAtomically(target.file, BackupPath(target.file), false);
    for (Target& target : targets) {
        if (!target.document.Edited())
            continue;
        target.stamp = target.document.SaveToFile(target.file);
        target.document.MarkUnedited();
    }
    CopyFileAtomically(location.ProfileFile(files.autoexec), location.GameProfilesFile(files.autoexec), true);
}

ChangedFiles FilesChangedOnDisk(const AppState& state, const std::string& profileName, bool addon) {
    const ProfileLocation location = LocateProfile(state, profileName, addon);
    return {!StillMatches(location.ProfileFile(location.files.user), state.Stamps.UserCfg),
            !StillMatches(location.ProfileFile(location.files.autoexec), state.Stamps.AutoexecCfg),
            !StillMatches(location.ProfileFile(location.files.input), state.Stamps.InputCfg)};
}

ProfileDocuments ReadProfileDocuments(const AppState& state, const std::string& profileName, bool addon,
                                      ProfileStamps& stamps) {
    const ProfileLocation location = LocateProfile(state, profileName, addon);
    ProfileDocuments documents;
    ProfileStamps read;
    read.UserCfg = documents.UserCfg.LoadFromFile(location.ProfileFile(location.files.user));
    read.AutoexecCfg = documents.AutoexecCfg.LoadFromFile(location.ProfileFile(location.files.autoexec));
    read.InputCfg = documents.InputCfg.LoadFromFile(location.ProfileFile(location.files.input));
    stamps = read;
    return documents;
}

} // namespace morvane
