#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// Every key of Morvane's own settings file, declared once: its section, its name and the default
// every reader uses. Read and write them through ReadSetting and WriteSetting only.
struct TextSetting {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};

struct IntegerSetting {
    std::string_view section;
    std::string_view key;
    int defaultValue;
};

struct BoolSetting {
    std::string_view section;
    std::string_view key;
    bool defaultValue;
};

namespace settings {

inline constexpr std::string_view kMain = "Main";

inline constexpr TextSetting kGamePath{kMain, "GamePath", ""};
inline constexpr TextSetting kProfilesPath{kMain, "ProfilesPath", ""};       // the original game's profiles
inline constexpr TextSetting kProfilesHOFPath{kMain, "ProfilesHOFPath", ""}; // the add-on's profiles
inline constexpr BoolSetting kShowSplashScreen{kMain, "ShowSplashScreen", true};
inline constexpr BoolSetting kBackup{kMain, "Backup", true};
// The display name of the language in use, as each language file's [Main] Language names itself.
inline constexpr TextSetting kLanguage{kMain, "Language", "English"};
inline constexpr TextSetting kCurrentProfile{kMain, "CurrentProfile", ""};
// The edition selected when Morvane ended: 1 the add-on; any other value the original game.
inline constexpr IntegerSetting kGame{kMain, "Game", 0};
// The text that turns the game's developer console on (its dev_console_password).
inline constexpr TextSetting kConsolePassword{kMain, "ConsolePassword", "faust-der-eisriese"};

} // namespace settings

std::string ReadSetting(const std::filesystem::path& iniPath, const TextSetting& setting);
int ReadSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting);
bool ReadSetting(const std::filesystem::path& iniPath, const BoolSetting& setting);

void WriteSetting(const std::filesystem::path& iniPath, const TextSetting& setting, const std::string& value);
void WriteSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting, int value);
void WriteSetting(const std::filesystem::path& iniPath, const BoolSetting& setting, bool value);

} // namespace morvane
