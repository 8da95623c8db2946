/*
 * Compares a translator's language file with the declared keys and puts the outcome into words.
 * CheckLanguageFile reads and decodes the bytes, then hands the text to CheckLanguageText, which
 * works in two passes: the INI reader is asked for each declared key to find the missing ones, and
 * FindUnreadLines walks the lines to find the unknown and ignored ones. The walk parses the text
 * on its own, so it has to follow the reader's rules for its findings to hold.
 * DescribeLanguageCheck only words the collected result.
 */
#include "core/i18n/LanguageCheck.h"

#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"
#include "core/settings/IniText.h"

#include <map>
#include <set>
#include <system_error>

namespace morvane {
namespace {

// The line rules are those of the INI reader (IniText.cpp): lines end with CR, LF or CR LF; blanks
// and tabs around names and values do not count; ';' starts a comment line; '[' a section header.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
        // Without this step the LF of a CR LF would count as an empty line and push up every
        // number after it.
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
    }
    return lines;
}

std::string Bracketed(std::string_view section) {
    std::string bracketed;
    bracketed.reserve(section.size() + 2);
    bracketed.append(1, '[').append(section).append(1, ']');
    return bracketed;
}

// Walks the lines and sorts out the ones the reader never takes.
void FindUnreadLines(std::string_view text, LanguageCheckResult& result) {
    // Holds the names folded to lower case, so [Main] and [MAIN] count as one section.
    std::set<std::string> sectionsSeen;
    std::map<std::string, std::size_t> keyLines; // folded section and key of a first section, to its line
    std::string section;
    bool inSection = false;
    bool firstOfItsName = false;

    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string_view line = TrimBlanks(lines[i]);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            // Text after the ']' is dropped; without a ']' the name runs to the end of the line.
            // "[ Main ] x" gives "Main".
            section = std::string(TrimBlanks(name.substr(0, name.find(']'))));
            inSection = true;
            firstOfItsName = sectionsSeen.insert(LowerAscii(section)).second;
            if (!firstOfItsName)
                result.ignored.push_back({number,
                                          section,
                                          {},
                                          "repeats the section " + Bracketed(section) +
                                              ": only the first section of a name is read, not the keys below this"});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            result.ignored.push_back({number, inSection ? section : std::string(), {}, "has no '=', so it is no key"});
            continue;
        }
        const std::string key(TrimBlanks(line.substr(0, equals)));
        // Tested before the key is looked up, since there is no section yet to look it up in.
        if (!inSection) {
            result.ignored.push_back({number, {}, key, "stands before the first section"});
            continue;
        }
        // This comes before the test for a repeated section, so an undeclared key is reported even
        // under a repeated header.
        if (FindLanguageKey(section, key) == nullptr) {
            result.unknown.push_back({number, section, key, {}});
            continue;
        }
        if (!firstOfItsName)
            continue; // said once at the section's header
        // The '\n' cannot occur in either part, as the text was split there, so two different
        // pairs never join to the same string. emplace keeps the entry already there: a third
        // repeat still names the first line.
        const auto [earlier, added] = keyLines.emplace(LowerAscii(section) + '\n' + LowerAscii(key), number);
        if (!added)
            result.ignored.push_back({number, section, key,
                                      Bracketed(section) + " " + key + " repeats line " +
                                          std::to_string(earlier->second) + ", which is the one read"});
    }
}

std::string Place(const std::string& fileName, std::size_t line) {
    return fileName + ":" + std::to_string(line) + ": ";
}

} // namespace

LanguageCheckResult CheckLanguageText(std::string_view text) {
    LanguageCheckResult result;
    // A key that stands only in a repeated section ends up here as missing, and the walk below
    // reports that section's header as ignored.
    for (const LanguageKey& key : LanguageKeys())
        if (!FindIniValue(text, key.section, key.key))
            result.missing.push_back(key);
    FindUnreadLines(text, result);
    return result;
}

LanguageCheckResult CheckLanguageFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes) {
        LanguageCheckResult result;
        result.readable = false;
        result.missing.assign(LanguageKeys().begin(), LanguageKeys().end());
        return result;
    }
    return CheckLanguageText(DecodeSettingsText(*bytes));
}

std::vector<std::string> DescribeLanguageCheck(const std::string& fileName, const LanguageCheckResult& result) {
    std::vector<std::string> lines;
    const std::size_t declared = LanguageKeys().size();
    // An unreadable file carries every declared key as missing, so returning here keeps the report
    // to one line.
    if (!result.readable) {
        lines.push_back(fileName + ": cannot be read");
        return lines;
    }
    for (const LanguageKey& key : result.missing)
        lines.push_back(fileName + ": missing " + Bracketed(key.section) + " " + std::string(key.key));
    for (const LanguageFileLine& line : result.unknown)
        lines.push_back(Place(fileName, line.number) + "unknown key " + Bracketed(line.section) + " " + line.key);
    for (const LanguageFileLine& line : result.ignored)
        lines.push_back(Place(fileName, line.number) + "ignored: " + line.reason);

    // With 2 of 150 declared keys missing and 1 unknown, the summary for a.lng reads "a.lng: 2 of
    // 150 keys missing, 1 unknown"; a count of zero ignored lines is left out.
    std::string summary = fileName + ": ";
    if (result.missing.empty())
        summary += "all " + std::to_string(declared) + " keys present";
    else
        summary += std::to_string(result.missing.size()) + " of " + std::to_string(declared) + " keys missing";
    if (!result.unknown.empty())
        summary += ", " + std::to_string(result.unknown.size()) + " unknown";
    if (!result.ignored.empty())
        summary += ", " + std::to_string(result.ignored.size()) + " ignored";
    lines.push_back(summary);
    return lines;
}

} // namespace morvane
