#include "core/settings/MorvaneSettings.h"

#include "core/settings/IniFile.h"

namespace morvane {

namespace {

std::string Text(std::string_view text) {
    return std::string(text);
}

} // namespace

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

} // namespace morvane
