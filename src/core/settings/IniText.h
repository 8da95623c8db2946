#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace morvane {

// The INI rules on text already decoded to UTF-8, kept apart from the file access so the one-shot
// operations in IniFile.h stay thin.

// Longest value a read returns, in characters.
inline constexpr std::size_t kIniValueMaxCharacters = 2047;

// The value of `key` in the first section named `section`, blanks trimmed, one pair of matching
// quotes removed and cut to kIniValueMaxCharacters; nothing when the section or key is absent.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// Whether a value written as `value` reads back uncut: no more than kIniValueMaxCharacters
// characters once its blanks around and its quotes are removed.
bool FitsIniValueLimit(std::string_view value);

// Every value of a text read once, for reading many keys: each Find answers as FindIniValue
// would on the same text, without going through the text again.
class IniValues {
public:
    IniValues() = default;
    explicit IniValues(std::string_view text);

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

private:
    // By section and key, both in ASCII lower case, joined by a line break (which neither holds).
    std::unordered_map<std::string, std::string> m_values;
};

// `text` with `key` in the first section named `section` set to `value`. Only the key's line
// changes, or one line (or a section header and one line) is added; every other byte stays.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// The stored integer forms: optional '-' then decimal digits, or "0x"/"0X" then hexadecimal
// digits. Anything else, or a number outside int, is no number.
std::optional<int> ParseIniInteger(std::string_view text);

} // namespace morvane
