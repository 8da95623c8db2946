#pragma once

#include "core/profile/ConfigDocument.h"

#include <filesystem>
#include <string>

namespace morvane {

inline constexpr const char* kApplicationTitle = "Morvane";
inline constexpr const char* kAppVersion = "2.0";

// The run-time state every part of the program reads: where Morvane and its settings live,
// the game's folders, the language in use and the selected profile's three documents.
// Owned by the main window for the whole run.
struct AppState {
    std::filesystem::path AppDir;  // the folder holding language/ and template/
    std::filesystem::path IniPath; // the settings file
    std::string AppVersion = kAppVersion;
    std::string GamePath;
    std::string ProfilesPath; // profiles folder of the edition selected now
    std::string ProfilesHOFPath;
    std::filesystem::path LanguageFile;
    ConfigDocument UserCfg;
    ConfigDocument AutoexecCfg;
    ConfigDocument InputCfg;
    ProfileStamps Stamps; // what the three files held when last read or written
};

// What the main window stores when the program ends: the selected profile, when there is one,
// and the edition (0 the original game, 1 the add-on).
void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, bool addonSelected);

} // namespace morvane
