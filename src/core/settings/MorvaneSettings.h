#pragma once

#include "core/settings/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
// Tribes of the East is an install of its own, with its own profiles.
inline constexpr TextSetting kGameTOEPath{kMain, "GameTOEPath", ""};
inline constexpr TextSetting kProfilesTOEPath{kMain, "ProfilesTOEPath", ""};
inline constexpr BoolSetting kShowSplashScreen{kMain, "ShowSplashScreen", true};
inline constexpr BoolSetting kBackup{kMain, "Backup", true};
// The display name of the language in use, as each language file's [Main] Language names itself.
inline constexpr TextSetting kLanguage{kMain, "Language", "English"};
inline constexpr TextSetting kCurrentProfile{kMain, "CurrentProfile", ""};
// The edition selected when Morvane ended: 1 Hammers of Fate, 2 Tribes of the East; any other value
// the original game.
inline constexpr IntegerSetting kGame{kMain, "Game", 0};
// The text that turns the game's developer console on (its dev_console_password).
inline constexpr TextSetting kConsolePassword{kMain, "ConsolePassword", "faust-der-eisriese"};
inline constexpr TextSetting kConsolePasswordTOE{kMain, "ConsolePasswordTOE", "schwinge-des-todes"};
// How many external programs are stored, in the sections Programm0 ... Programm<count - 1>.
inline constexpr IntegerSetting kProgrammsCount{kMain, "ProgrammsCount", 0};
// The two web sites of the Help menu; an empty address turns its action off.
inline constexpr TextSetting kHomePage{kMain, "HomePage", "https://github.com/morvane/morvane"};
inline constexpr TextSetting kCommunityPage{kMain, "CommunityPage", "https://www.celestialheavens.com/"};

// The keys of one external program, in its own section "Programm<index>". The settings it hands
// out point into this object, so it must outlive them.
class ProgramSettings {
public:
    explicit ProgramSettings(int index);

    const std::string& Section() const { return m_section; }
    TextSetting Name() const { return {m_section, "Name", ""}; }
    TextSetting Path() const { return {m_section, "Path", ""}; }
    TextSetting Param() const { return {m_section, "Param", ""}; }

private:
    std::string m_section;
};

// The index a section name stands for when it is a program's section ("Programm" and a decimal
// number without leading zeros, in any letter case); -1 for every other name.
int ProgramSectionIndex(std::string_view section);

} // namespace settings

std::string ReadSetting(const std::filesystem::path& iniPath, const TextSetting& setting);
int ReadSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting);
bool ReadSetting(const std::filesystem::path& iniPath, const BoolSetting& setting);

void WriteSetting(const std::filesystem::path& iniPath, const TextSetting& setting, const std::string& value);
void WriteSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting, int value);
void WriteSetting(const std::filesystem::path& iniPath, const BoolSetting& setting, bool value);

// One setting and its value, for WriteSettings.
struct SettingValue {
    SettingValue(const TextSetting& setting, std::string value);
    SettingValue(const IntegerSetting& setting, int value);
    SettingValue(const BoolSetting& setting, bool value);

    IniEntry entry;
};
// Writes several settings in one atomic write of the file: all of them or none.
void WriteSettings(const std::filesystem::path& iniPath, const std::vector<SettingValue>& values);

// A reader trims the blanks around a value and takes one pair of matching quotes off it. This is
// the text to write so that `text` reads back exactly: inside one more pair of quotes when it has
// blanks around it or the same quote at both ends ("  Map editor  ", '"C:\My Maps"'), else as it is.
std::string QuotedForSettings(const std::string& text);

// The settings file read once, for a reader that takes many values together and must see them
// as one state of the file. Reads follow the same rules and defaults as ReadSetting.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(const std::filesystem::path& iniPath);

    std::string Read(const TextSetting& setting) const;
    int Read(const IntegerSetting& setting) const;
    bool Read(const BoolSetting& setting) const;
    // Whether the file holds the key at all (even empty).
    bool Holds(const TextSetting& setting) const;
    bool Holds(const IntegerSetting& setting) const;
    // The names of the sections the file holds, in file order, each as written.
    std::vector<std::string> Sections() const;

private:
    std::string m_text;
};

} // namespace morvane
