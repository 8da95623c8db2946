#pragma once

#include "core/settings/IniText.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One-shot access to a settings or language file in the Windows INI format. Every call opens
// the file, does one read or one write and closes it again, so nothing is cached; a reader of many
// keys reads the file once with IniReadAll (or SettingsSnapshot, LanguageTexts) and asks that.
// Texts are UTF-8 in memory. Reading accepts UTF-8 (a BOM is skipped) or, when the file is not
// valid UTF-8, Windows-1251; writing stores UTF-8.
// A write that would leave the file as it is writes nothing. Writes replace the file atomically and throw MorvaneError
// "Unable to write to <path>" when the folder or the file refuses (with ". It is not a regular file." added when a
// FIFO, device or socket stands there; a read of one gives the default at once). A section, key or value that is not
// valid UTF-8 is refused with "Cannot store "<text>" in <path>: it is not valid UTF-8 text.", writing nothing;
// so is one holding a line break ("... it holds a line break."), and a value that would read back
// cut ("... it is longer than 2047 characters.").

std::string IniReadString(const std::filesystem::path& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
void IniWriteString(const std::filesystem::path& file, const std::string& section, const std::string& key,
                    const std::string& value);

// One value for IniWriteStrings.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};
// Writes every entry in one atomic write of the file: all of them or, when one is refused or the
// file cannot be written, none.
void IniWriteStrings(const std::filesystem::path& file, const std::vector<IniEntry>& entries);

// Throws the refusal IniWriteString would give for `value`, for a writer of several values that
// must check them all before it writes any.
void RequireStorableIniValue(const std::filesystem::path& file, std::string_view value);

// Every value of the file, read once, for reading many keys (a window's texts, a dialog's settings);
// a file that cannot be read holds none.
IniValues IniReadAll(const std::filesystem::path& file);

int IniReadInteger(const std::filesystem::path& file, const std::string& section, const std::string& key,
                   int defaultValue);
void IniWriteInteger(const std::filesystem::path& file, const std::string& section, const std::string& key, int value);

bool IniReadBool(const std::filesystem::path& file, const std::string& section, const std::string& key,
                 bool defaultValue);
void IniWriteBool(const std::filesystem::path& file, const std::string& section, const std::string& key, bool value);

} // namespace morvane
