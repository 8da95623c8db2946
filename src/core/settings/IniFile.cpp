#include "core/settings/IniFile.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/platform/FileSystem.h"
#include "core/settings/IniText.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

namespace {

// The file's text as UTF-8, or nothing when it cannot be read (a missing file reads as empty).
std::optional<std::string> ReadIniText(const fs::path& file) {
    std::error_code error;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes)
        return std::nullopt;
    return DecodeSettingsText(*bytes);
}

// The system's texts for a refused write add little to the message; a FIFO or device where the
// settings file belongs is named, since the user could never guess it.
[[noreturn]] void ThrowUnableToWrite(const fs::path& file, const std::error_code& error) {
    if (error == NotRegularFileError())
        throw MorvaneError(FormatMessage("Unable to write to %s. %s", {PathToUtf8(file), FileErrorReason(error)}));
    throw MorvaneError(FormatMessage("Unable to write to %s", {PathToUtf8(file)}));
}

// How many bytes a UTF-8 character starting with `lead` takes; 0 when no character starts so.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// `bytes` with each byte that is no part of a UTF-8 character shown as U+FFFD.
std::string ShowInvalidUtf8(std::string_view bytes) {
    std::string shown;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(bytes[i]));
        if (length != 0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            shown.append(bytes.substr(i, length));
            i += length;
        } else {
            shown.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return shown;
}

// A text that is not UTF-8 would make the whole file read as Windows-1251 next time; a line
// break would end the line early, and what follows it would read as lines of their own (a new
// section, another key).
void RequireStorable(const fs::path& file, std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) {
        if (!IsValidUtf8(text))
            throw MorvaneError(FormatMessage("Cannot store \"%s\" in %s: it is not valid UTF-8 text.",
                                             {ShowInvalidUtf8(text), PathToUtf8(file)}));
        if (text.find_first_of("\r\n") != std::string_view::npos)
            throw MorvaneError(FormatMessage("Cannot store \"%s\" in %s: it holds a line break.",
                                             {std::string(text), PathToUtf8(file)}));
    }
}

} // namespace

void RequireStorableIniValue(const fs::path& file, std::string_view value) {
    RequireStorable(file, {value});
    // A cut value would be read back and used as another path or name.
    if (!FitsIniValueLimit(value))
        throw MorvaneError(
            FormatMessage("Cannot store \"%s\" in %s: it is longer than %s characters.",
                          {std::string(value), PathToUtf8(file), std::to_string(kIniValueMaxCharacters)}));
}

std::string IniReadString(const fs::path& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
    const auto text = ReadIniText(file);
    if (!text)
        return defaultValue;
    return FindIniValue(*text, section, key).value_or(defaultValue);
}

IniValues IniReadAll(const fs::path& file) {
    const auto text = ReadIniText(file);
    return text ? IniValues(*text) : IniValues();
}

void IniWriteString(const fs::path& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    IniWriteStrings(file, {{section, key, value}});
}

void IniWriteStrings(const fs::path& file, const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries) {
        RequireStorableIniValue(file, entry.value);
        RequireStorable(file, {entry.section, entry.key});
    }
    std::error_code error;
    const auto bytes = ReadWholeFile(file, error);
    // An existing file we cannot read cannot be rewritten without losing what it holds.
    if (!bytes && error != std::errc::no_such_file_or_directory)
        ThrowUnableToWrite(file, error);
    const std::string_view original = bytes ? std::string_view(*bytes) : std::string_view();

    // The whole file is stored as UTF-8: a Windows-1251 file is converted line for line, since a
    // UTF-8 value added to it would make the file neither encoding and garble every later read.
    std::string text = DecodeSettingsText(original);
    for (const IniEntry& entry : entries)
        text = SetIniValue(text, entry.section, entry.key, entry.value);
    const std::string updated = std::string(StartsWithUtf8Bom(original) ? kUtf8Bom : std::string_view()) + text;

    // A file that already says this stays untouched: no rewrite, no sync, at start-up and exit.
    if (bytes && updated == *bytes)
        return;
    if (const std::error_code written = WriteFileAtomically(file, updated))
        ThrowUnableToWrite(file, written);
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
