/*
 * Loads and saves the three config files of a profile and keeps the game's copy of its autoexec
 * file in step. LocateProfile fixes the folders and file names in a ProfileLocation, which the
 * functions that load, save, lock or check a profile take. A load or read gives documents together
 * with stamps; the caller keeps both, hands the stamps to FilesChangedOnDisk to notice outside
 * writes, and hands both to SaveProfileFiles, which renews the stamps of what it wrote. Neither
 * loading nor saving takes the lock: the caller holds the result of LockProfile around them.
 */
#include "core/profile/ProfileFiles.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"

#include <iterator>

namespace fs = std::filesystem;

namespace morvane {

// Filled by position, so the order must stay that of the members of EditionFiles, with global
// before input.
EditionFiles FilesOfEdition(const Edition& edition) {
    return {edition.FileName("user"), edition.FileName("autoexec"), edition.FileName("global"),
            edition.FileName("input")};
}

// Resolved on disk at each call, so the path given can differ once the file has been created.
fs::path ProfileLocation::ProfileFile(const std::string& name) const {
    return JoinCaseInsensitive(profileFolder, name);
}

fs::path ProfileLocation::GameProfilesFile(const std::string& name) const {
    return JoinCaseInsensitive(gameProfilesFolder, name);
}

ProfileLocation LocateProfile(const ProfileFolders& folders, const std::string& profileName, const Edition& edition) {
    ProfileLocation location;
    location.profilesFolder = folders.profiles;
    location.profileFolder = JoinCaseInsensitive(location.profilesFolder, profileName);
    location.gameProfilesFolder = JoinCaseInsensitive(folders.game, "Profiles");
    location.templateFolder = folders.templates;
    location.files = FilesOfEdition(edition);
    return location;
}

// An existing backup whose name differs only in letter case is the one found, so it counts as the
// one-time backup.
fs::path BackupPath(const fs::path& file) {
    return ResolveCaseInsensitive(file.parent_path() / PathFromUtf8(PathToUtf8(file.filename()) + ".bak"));
}

LoadedFiles LoadProfileFiles(const ProfileLocation& location, bool backup) {
    const EditionFiles& files = location.files;

    fs::path profileAutoexec = location.ProfileFile(files.autoexec);
    const fs::path gameAutoexec = location.GameProfilesFile(files.autoexec);
    if (!IsExistingFile(profileAutoexec)) {
        CopyFileAtomically(gameAutoexec, profileAutoexec, false);
        // Resolved again because the copy has just created the file.
        profileAutoexec = location.ProfileFile(files.autoexec);
    }

    LoadedFiles loaded;
    loaded.stamps.UserCfg = loaded.documents.UserCfg.LoadFromFile(location.ProfileFile(files.user));
    loaded.stamps.AutoexecCfg = loaded.documents.AutoexecCfg.LoadFromFile(profileAutoexec);
    loaded.stamps.InputCfg = loaded.documents.InputCfg.LoadFromFile(location.ProfileFile(files.input));

    // Must come before the next copy, which overwrites the game's autoexec file.
    if (backup)
        CopyFileAtomically(gameAutoexec, BackupPath(gameAutoexec), false);
    CopyFileAtomically(profileAutoexec, gameAutoexec, true);

    const fs::path global = JoinCaseInsensitive(location.profilesFolder, files.global);
    // A global file already in the profiles folder is kept.
    CopyFileAtomically(location.templateFolder / files.global, global, false);
    return loaded;
}

void SaveProfileFiles(const ProfileLocation& location, ProfileDocuments& documents, ProfileStamps& stamps,
                      bool backup) {
    const EditionFiles& files = location.files;
    // Holds references, so new stamps and cleared edit marks reach the caller's own objects.
    struct Target {
        ConfigDocument& document;
        FileStamp& stamp;
        fs::path file;
        bool withBackup;
    };
    Target targets[] = {{documents.UserCfg, stamps.UserCfg, location.ProfileFile(files.user), backup},
                        {documents.AutoexecCfg, stamps.AutoexecCfg, location.ProfileFile(files.autoexec), backup},
                        {documents.InputCfg, stamps.InputCfg, location.ProfileFile(files.input), false}};
    // Every file is written beside its target before any is replaced, so a file that cannot be
    // written stops the save with no file changed.
    FileReplacement replacement;
    // Parallel to the targets; the entry of an unedited document stays zero and is not used.
    ConfigDocument::SavedText saved[std::size(targets)];
    for (std::size_t i = 0; i < std::size(targets); ++i)
        if (targets[i].document.Edited())
            saved[i] = targets[i].document.PrepareSave(replacement, targets[i].file);
    // Done between preparing and committing: the targets still hold their old content, and a
    // failed preparation has thrown before any backup is made.
    for (const Target& target : targets)
        if (target.document.Edited() && target.withBackup)
            CopyFileAtomically(target.file, BackupPath(target.file), false);
    fs::path failed;
    // Throws before a stamp or edit mark is touched, so the documents still count as edited and a
    // later save writes them again.
    if (const std::error_code error = replacement.Commit(failed))
        throw MorvaneError(
            FormatMessage("Cannot create file \"%s\". %s", {PathToUtf8(failed), FileErrorReason(error)}));
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        Target& target = targets[i];
        if (!target.document.Edited())
            continue;
        target.stamp = StampOf(target.file, saved[i].size, saved[i].hash);
        target.document.MarkUnedited();
    }
    // Copies the file on disk, not the document, so it has to follow the commit or the game would
    // get the previous text.
    CopyFileAtomically(location.ProfileFile(files.autoexec), location.GameProfilesFile(files.autoexec), true);
}

std::optional<FileLock> LockProfile(const ProfileLocation& location, std::chrono::milliseconds wait) {
    std::error_code error;
    FileLock lock =
        FileLock::Acquire(location.profileFolder / PathFromUtf8(std::string(kProfileLockFile)), wait, error);
    // Not held without an error means the wait ran out. With an error the unheld lock is returned,
    // so a caller that needs to know must ask Held() as well.
    if (!lock.Held() && !error)
        return std::nullopt;
    return lock;
}

ChangedFiles FilesChangedOnDisk(const ProfileLocation& location, const ProfileStamps& stamps) {
    return {!StillMatches(location.ProfileFile(location.files.user), stamps.UserCfg),
            !StillMatches(location.ProfileFile(location.files.autoexec), stamps.AutoexecCfg),
            !StillMatches(location.ProfileFile(location.files.input), stamps.InputCfg)};
}

ProfileDocuments ReadProfileDocuments(const ProfileLocation& location, ProfileStamps& stamps) {
    ProfileDocuments documents;
    // Collected apart and handed over after the third load, so a load that throws leaves the
    // caller's stamps as they were.
    ProfileStamps read;
    read.UserCfg = documents.UserCfg.LoadFromFile(location.ProfileFile(location.files.user));
    read.AutoexecCfg = documents.AutoexecCfg.LoadFromFile(location.ProfileFile(location.files.autoexec));
    read.InputCfg = documents.InputCfg.LoadFromFile(location.ProfileFile(location.files.input));
    stamps = read;
    return documents;
}

} // namespace morvane

namespace morvane {

// When the profile has no autoexec file, the autoexec stamp describes the game's copy that was
// read instead. Without an input file, its stamp stays default and its document empty, while a
// missing user file still throws.
ProfileDocuments ReadProfileAsLoaded(const ProfileLocation& location, ProfileStamps& stamps) {
    const EditionFiles& files = location.files;
    fs::path autoexec = location.ProfileFile(files.autoexec);
    if (!IsExistingFile(autoexec))
        autoexec = location.GameProfilesFile(files.autoexec);
    ProfileDocuments documents;
    ProfileStamps read;
    read.UserCfg = documents.UserCfg.LoadFromFile(location.ProfileFile(files.user));
    read.AutoexecCfg = documents.AutoexecCfg.LoadFromFile(autoexec);
    // No option is read from the input file: one the game has not made yet reads as empty.
    if (const fs::path input = location.ProfileFile(files.input); IsExistingFile(input))
        read.InputCfg = documents.InputCfg.LoadFromFile(input);
    stamps = read;
    return documents;
}

} // namespace morvane
