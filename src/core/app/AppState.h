#pragma once

#include "core/profile/ConfigDocument.h"
#include "core/profile/ProfileFiles.h"
#include "core/profile/ProfileManagement.h"

#include <filesystem>
#include <string>

namespace morvane {

inline constexpr const char* kApplicationTitle = "Morvane";
inline constexpr const char* kAppVersion = "2.0";
// What each of Morvane's programs says of its licence after its version, as GNU programs do.
inline constexpr const char* kLicenceNotice =
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The run-time state every part of the program reads: where Morvane and its settings live,
// the game's folders, the language in use and the selected profile's three documents.
// Owned by the main window for the whole run.
struct AppState {
    std::filesystem::path AppDir;  // the folder holding language/ and template/
    std::filesystem::path IniPath; // the settings file
    std::string AppVersion = kAppVersion;
    std::string GamePath;     // install folder of the edition selected now
    std::string ProfilesPath; // profiles folder of the edition selected now
    EditionFolders Folders;   // every edition's folders
    std::filesystem::path LanguageFile;
    ConfigDocument UserCfg;
    ConfigDocument AutoexecCfg;
    ConfigDocument InputCfg;
    ProfileStamps Stamps; // what the three files held when last read or written
};

// The profile operations as the window and the command line use them: the state's folders
// locate the profile, and the state's documents and stamps are what is loaded and saved. The
// operations themselves (core/profile) take only the folders and documents they need.
ProfileFolders ProfileFoldersOf(const AppState& state);
ProfileManagementContext ProfileManagementOf(const AppState& state);
ProfileLocation LocateProfile(const AppState& state, const std::string& profileName, const Edition& edition);
// Loads the profile into the state's documents and stamps; all or nothing (see LoadProfileFiles).
void LoadProfileFiles(AppState& state, const std::string& profileName, const Edition& edition, bool backup);
void SaveProfileFiles(AppState& state, ProfileDocuments& documents, const std::string& profileName,
                      const Edition& edition, bool backup);
ChangedFiles FilesChangedOnDisk(const AppState& state, const std::string& profileName, const Edition& edition);
ProfileDocuments ReadProfileDocuments(const AppState& state, const std::string& profileName, const Edition& edition,
                                      ProfileStamps& stamps);
ProfileActionResult CreateProfile(const AppState& state, const Edition& edition, const std::string& name);
ProfileActionResult RenameProfile(const AppState& state, const std::string& oldName, const std::string& newName);
ProfileActionResult DeleteProfile(const AppState& state, const std::string& name);

// What the main window stores when the program ends: the selected profile, when there is one,
// and the edition.
void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, const Edition& selected);

} // namespace morvane
