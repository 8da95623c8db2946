/*
 * Turns typed setting declarations into INI reads and writes. ReadSetting and WriteSetting pass
 * the path on with each call, and WriteSettings hands over a whole list at once. SettingsSnapshot
 * instead decodes the file in its constructor and answers from that text, so it does not see later
 * writes. The type of the declaration picks the overload and with it the stored form: text, a
 * decimal number, or 1 and 0.
 */
#include "core/settings/MorvaneSettings.h"

#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniText.h"

#include <limits>
#include <system_error>

namespace morvane {

namespace {

// A string_view does not convert to std::string by itself, so the declared names are copied
// explicitly.
std::string Text(std::string_view text) {
    return std::string(text);
}

constexpr std::string_view kProgramSectionPrefix = "Programm";

} // namespace

namespace settings {

ProgramSettings::ProgramSettings(int index) : m_section(Text(kProgramSectionPrefix) + std::to_string(index)) {}

// Inverse of the name built by ProgramSettings: "Programm12" gives 12, and "programm0" gives 0.
int ProgramSectionIndex(std::string_view section) {
    // The <= also refuses the bare prefix, so at least one digit position is left to check below.
    if (section.size() <= kProgramSectionPrefix.size() ||
        FoldLetterCase(section.substr(0, kProgramSectionPrefix.size())) != FoldLetterCase(kProgramSectionPrefix))
        return -1;
    const std::string_view digits = section.substr(kProgramSectionPrefix.size());
    // "Programm01" is not the section of program 1: the reader looks for "Programm1" only.
    if (digits.size() > 1 && digits[0] == '0')
        return -1;
    int index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        const int digit = c - '0';
        // Tested before the multiplication, so the int cannot overflow. With a maximum of
        // 2147483647, index 214748364 still takes the digit 7 but refuses 8.
        if (index > (std::numeric_limits<int>::max() - digit) / 10)
            return -1;
        index = index * 10 + digit;
    }
    return index;
}

} // namespace settings

std::string ReadSetting(const std::filesystem::path& iniPath, const TextSetting& setting) {
    return IniReadString(iniPath, Text(setting.section), Text(setting.key), Text(setting.defaultValue));
}

int ReadSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting) {
    return IniReadInteger(iniPath, Text(setting.section), Text(setting.key), setting.defaultValue);
}

bool ReadSetting(const std::filesystem::path& iniPath, const BoolSetting& setting) {
    return IniReadBool(iniPath, Text(setting.section), Text(setting.key), setting.defaultValue);
}

void WriteSetting(const std::filesystem::path& iniPath, const TextSetting& setting, const std::string& value) {
    IniWriteString(iniPath, Text(setting.section), Text(setting.key), value);
}

void WriteSetting(const std::filesystem::path& iniPath, const IntegerSetting& setting, int value) {
    IniWriteInteger(iniPath, Text(setting.section), Text(setting.key), value);
}

void WriteSetting(const std::filesystem::path& iniPath, const BoolSetting& setting, bool value) {
    IniWriteBool(iniPath, Text(setting.section), Text(setting.key), value);
}

SettingValue::SettingValue(const TextSetting& setting, std::string value)
    : entry{Text(setting.section), Text(setting.key), std::move(value)} {}

SettingValue::SettingValue(const IntegerSetting& setting, int value)
    : entry{Text(setting.section), Text(setting.key), std::to_string(value)} {}

// Stored as a number because a switch is read back as a whole number compared with 0.
SettingValue::SettingValue(const BoolSetting& setting, bool value)
    : entry{Text(setting.section), Text(setting.key), value ? "1" : "0"} {}

// Unwraps the entries in their order and passes them on in a single call; a loop over WriteSetting
// would write the file several times.
void WriteSettings(const std::filesystem::path& iniPath, const std::vector<SettingValue>& values) {
    std::vector<IniEntry> entries;
    entries.reserve(values.size());
    for (const SettingValue& value : values)
        entries.push_back(value.entry);
    IniWriteStrings(iniPath, entries);
}

// A pair of quotes already in the text needs a second one, since a reader takes off the outer
// pair: 'x' is written as "'x'".
std::string QuotedForSettings(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const bool blanksAround = !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
    // A single quote character stays as it is, because a reader removes quotes only in pairs.
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.front() == text.back();
    return blanksAround || quoted ? '"' + text + '"' : text;
}

SettingsSnapshot::SettingsSnapshot(const std::filesystem::path& iniPath) {
    // A file that cannot be read gives every default, as a one-shot read does.
    std::error_code error;
    if (const auto bytes = ReadWholeFile(iniPath, error))
        m_text = DecodeSettingsText(*bytes);
}

// The default stands in for an absent key only; a key stored with an empty value reads as empty
// text.
std::string SettingsSnapshot::Read(const TextSetting& setting) const {
    return FindIniValue(m_text, setting.section, setting.key).value_or(Text(setting.defaultValue));
}

bool SettingsSnapshot::Holds(const TextSetting& setting) const {
    return FindIniValue(m_text, setting.section, setting.key).has_value();
}

bool SettingsSnapshot::Holds(const IntegerSetting& setting) const {
    return FindIniValue(m_text, setting.section, setting.key).has_value();
}

// An absent key becomes an empty string, which ParseIniInteger refuses. Absent, empty and
// malformed values therefore all end at the default, unlike in the text overload.
int SettingsSnapshot::Read(const IntegerSetting& setting) const {
    return ParseIniInteger(FindIniValue(m_text, setting.section, setting.key).value_or(std::string()))
        .value_or(setting.defaultValue);
}

// "2" reads as true and "0" as false, while "yes" is no number and gives the default.
bool SettingsSnapshot::Read(const BoolSetting& setting) const {
    // As ReadSetting reads it: a whole number, not 0.
    return ParseIniInteger(FindIniValue(m_text, setting.section, setting.key).value_or(std::string()))
               .value_or(setting.defaultValue ? 1 : 0) != 0;
}

// A name is listed as often as its header occurs, although lookups use just the first section of
// that name.
std::vector<std::string> SettingsSnapshot::Sections() const {
    std::vector<std::string> sections;
    std::string_view rest = m_text;
    while (!rest.empty()) {
        // CR LF counts as two line ends here; the empty line this makes is skipped below.
        const auto end = rest.find_first_of("\r\n");
        const std::string_view line = TrimBlanks(rest.substr(0, end));
        // npos + 1 wraps to 0, so without this case the last line would be cut off again and again
        // and the loop would not end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line[0] != '[')
            continue;
        // The name runs to the first ']' or, without one, to the end of the line.
        const std::string_view name = line.substr(1);
        sections.emplace_back(TrimBlanks(name.substr(0, name.find(']'))));
    }
    return sections;
}

} // namespace morvane
