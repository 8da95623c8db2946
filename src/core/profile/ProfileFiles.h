#pragma once

#include "core/edition/Editions.h"
#include "core/platform/FileLock.h"
#include "core/profile/ConfigDocument.h"

#include <chrono>
#include <optional>

#include <filesystem>
#include <string>

namespace morvane {

// The file names of one edition of the game.
struct EditionFiles {
    std::string user;
    std::string autoexec;
    std::string global;
    std::string input;
};

EditionFiles FilesOfEdition(const Edition& edition);

// Where a profile's files live and where the game looks for its copy of the autoexec file.
// Every name is resolved without regard to letter case against what exists.
struct ProfileLocation {
    std::filesystem::path profileFolder;      // ProfilesPath / name
    std::filesystem::path profilesFolder;     // ProfilesPath
    std::filesystem::path gameProfilesFolder; // GamePath / Profiles
    std::filesystem::path templateFolder;     // AppDir / template
    EditionFiles files;

    std::filesystem::path ProfileFile(const std::string& name) const;
    std::filesystem::path GameProfilesFile(const std::string& name) const;
};

// The folders a profile's files are found in: the edition's profiles folder, the game's install
// folder (its Profiles folder holds the game's copy of the autoexec file) and Morvane's templates.
struct ProfileFolders {
    std::filesystem::path profiles;
    std::filesystem::path game;
    std::filesystem::path templates;
};

ProfileLocation LocateProfile(const ProfileFolders& folders, const std::string& profileName, const Edition& edition);

// A file's one-time backup: its full name followed by ".bak".
std::filesystem::path BackupPath(const std::filesystem::path& file);

// A profile's documents as loaded, and what its files held.
struct LoadedFiles {
    ProfileDocuments documents;
    ProfileStamps stamps;
};

// Loads a profile's three files and puts the copies in place the game relies on: the autoexec
// file into an empty profile, the one-time backup of the game's own autoexec file, the profile's
// autoexec file into the game's Profiles folder, and the global file from the template folder. The
// three files are read before anything is copied, so a file that cannot be opened copies nothing
// into the game's folders; the failure is thrown as "Cannot open file ...".
LoadedFiles LoadProfileFiles(const ProfileLocation& location, bool backup);

// Writes the documents into the profile: each document that was edited since it was loaded or
// last saved is written atomically, after the one-time backup of its file (user and autoexec files
// only); then the autoexec copy for the game. The files are written all or none: each is written
// beside its target before any is replaced, and a replacement that fails puts back those already
// made. A save that changes nothing writes nothing. Each document written is marked unedited and
// its new stamp replaces the one in `stamps`. A file that cannot be written stops the save with no
// file changed and "Cannot create file ...".
void SaveProfileFiles(const ProfileLocation& location, ProfileDocuments& documents, ProfileStamps& stamps, bool backup);

// The file in a profile's folder whose lock the writers of that profile take turns by.
inline constexpr std::string_view kProfileLockFile = ".morvane-lock";

// Takes the lock of the profile's writers (the window's Save, each change of morvane-cli), waiting
// at most `wait` while another writer holds it; nothing when it was held all that time. A folder
// that cannot hold the lock file (read-only, or gone) gives a lock that is not held: nothing can be
// written there, and the save fails with the write's own reason.
std::optional<FileLock> LockProfile(const ProfileLocation& location, std::chrono::milliseconds wait);

// Which of the profile's files changed on disk since Morvane last read or wrote them (another
// program, the game itself, a second Morvane).
struct ChangedFiles {
    bool user = false;
    bool autoexec = false;
    bool input = false;

    bool Any() const { return user || autoexec || input; }
};
ChangedFiles FilesChangedOnDisk(const ProfileLocation& location, const ProfileStamps& stamps);

// Reads the profile's three files as they are now, without copying anything anywhere; throws
// "Cannot open file ..." like a load.
ProfileDocuments ReadProfileDocuments(const ProfileLocation& location, ProfileStamps& stamps);

// Reads a profile as a load would show it, writing nothing: a profile the game made has no autoexec
// file until Morvane first loads it, and then holds the copy from the game's Profiles folder, which
// is read in its place. A missing input file reads as empty. Throws "Cannot open file ..." like a load.
ProfileDocuments ReadProfileAsLoaded(const ProfileLocation& location, ProfileStamps& stamps);

} // namespace morvane
