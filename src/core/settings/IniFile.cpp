#include "core/settings/IniFile.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "core/platform/TextCodec.h"
#include "core/settings/IniText.h"

#include <cerrno>
#include <optional>

namespace fs = std::filesystem;

namespace morvane {

namespace {

// The file's text as UTF-8, or nothing when it cannot be read (a missing file reads as empty).
std::optional<std::string> ReadIniText(const fs::path& file) {
    int error = 0;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes)
        return std::nullopt;
    return DecodeSettingsText(*bytes);
}

[[noreturn]] void ThrowUnableToWrite(const fs::path& file) {
    throw MorvaneError(FormatMessage("Unable to write to %s", {PathToUtf8(file)}));
}

} // namespace

std::string IniReadString(const fs::path& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
    const auto text = ReadIniText(file);
    if (!text)
        return defaultValue;
    return FindIniValue(*text, section, key).value_or(defaultValue);
}

void IniWriteString(const fs::path& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    int error = 0;
    const auto bytes = ReadWholeFile(file, error);
    // An existing file we cannot read cannot be rewritten without losing what it holds.
    if (!bytes && error != ENOENT)
        ThrowUnableToWrite(file);
    const std::string_view original = bytes ? std::string_view(*bytes) : std::string_view();

    // The whole file is stored as UTF-8: a Windows-1251 file is converted line for line, since a
    // UTF-8 value added to it would make the file neither encoding and garble every later read.
    std::string updated(StartsWithUtf8Bom(original) ? kUtf8Bom : std::string_view());
    updated += SetIniValue(DecodeSettingsText(original), section, key, value);

    if (WriteFileAtomically(file, updated) != 0)
        ThrowUnableToWrite(file);
}

int IniReadInteger(const fs::path& file, const std::string& section, const std::string& key, int defaultValue) {
    // An absent key reads as the empty text, which is no number either.
    return ParseIniInteger(IniReadString(file, section, key, std::string())).value_or(defaultValue);
}

void IniWriteInteger(const fs::path& file, const std::string& section, const std::string& key, int value) {
    IniWriteString(file, section, key, std::to_string(value));
}

bool IniReadBool(const fs::path& file, const std::string& section, const std::string& key, bool defaultValue) {
    return IniReadInteger(file, section, key, defaultValue ? 1 : 0) != 0;
}

void IniWriteBool(const fs::path& file, const std::string& section, const std::string& key, bool value) {
    IniWriteString(file, section, key, value ? "1" : "0");
}

} // namespace morvane
