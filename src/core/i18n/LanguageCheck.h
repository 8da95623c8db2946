#pragma once

#include "core/i18n/LanguageKeys.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A translator's check of a language file against the declared keys: what Morvane would show as
// "-" and what it would never read.

// A line of the file that Morvane does not read.
struct LanguageFileLine {
    std::size_t number = 0; // from 1
    std::string section;    // as written; empty before the first section
    std::string key;        // as written; empty for a line that is no key line
    std::string reason;     // for an ignored line
};

struct LanguageCheckResult {
    bool readable = true;
    std::vector<LanguageKey> missing;      // declared keys the reader does not find, in reading order
    std::vector<LanguageFileLine> unknown; // keys Morvane never reads (often a misspelt one)
    std::vector<LanguageFileLine> ignored; // lines the reader passes over: a repeated key or section, no '='

    bool Complete() const { return readable && missing.empty(); }
};

// `text` as decoded from the file (UTF-8).
LanguageCheckResult CheckLanguageText(std::string_view text);
// Reads the file as Morvane does (UTF-8, Windows-1251 or UTF-16 with BOM); a file that cannot be
// read is not readable and lacks every key.
LanguageCheckResult CheckLanguageFile(const std::filesystem::path& file);

// The report lines for `fileName`: one per missing key, unknown key and ignored line, each led by
// the file's name (and the line number where there is one), then a summary line.
std::vector<std::string> DescribeLanguageCheck(const std::string& fileName, const LanguageCheckResult& result);

} // namespace morvane
