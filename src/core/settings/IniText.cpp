/*
 * Reads and edits INI text held in memory. SplitLines cuts the text into byte ranges and ParseLine
 * sorts a range into section, key or other. The one-shot lookup and the edit both go through
 * FindKeyPlace, while IniValues makes a single pass of its own and keeps what it finds in a map.
 * Both reading paths must apply the same rules, first section of a name and first line of a key,
 * or they would answer differently for one text. An edit copies the bytes around the changed place
 * unaltered.
 */
#include "core/settings/IniText.h"

#include "core/NumberText.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvane {

namespace {

// Offsets into the text, with begin <= contentEnd <= end. When contentEnd equals end, this is a
// last line without a line end, and an edit has to complete it before adding a line below.
struct Line {
    std::size_t begin = 0;      // first byte of the line
    std::size_t contentEnd = 0; // first byte of its line end
    std::size_t end = 0;        // first byte after its line end
};

// CR LF, a lone LF and a lone CR each end one line: "a\r\nb" gives {0, 1, 3} and {3, 4, 4}. A line
// end that closes the text opens no further empty line, and empty text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A plain loop: find_first_of tests every byte against each character of its set.
        std::size_t contentEnd = begin;
        while (contentEnd < text.size() && text[contentEnd] != '\n' && text[contentEnd] != '\r')
            ++contentEnd;
        if (contentEnd == text.size()) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        std::size_t end = contentEnd + 1;
        if (text[contentEnd] == '\r' && end < text.size() && text[end] == '\n')
            ++end;
        lines.push_back({begin, contentEnd, end});
        begin = end;
    }
    return lines;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed
};

// The views returned point into the caller's text and must not outlive it. A ';' starts a comment
// only at the front of a line; after a value it belongs to the value.
ParsedLine ParseLine(std::string_view content) {
    const std::string_view line = TrimBlanks(content);
    if (line.empty() || line.front() == ';')
        return {};
    if (line.front() == '[') {
        std::string_view name = line.substr(1);
        // Without a ']' find gives npos, and the name runs to the end of the line. Text after the
        // ']' is ignored.
        name = name.substr(0, name.find(']'));
        return {LineKind::Section, TrimBlanks(name), {}};
    }
    // The first '=' splits the line, so "a = b=c" is key "a" with value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {LineKind::Key, TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// Where the key lives, or where it would go, within the first section of its name.
struct KeyPlace {
    bool sectionFound = false;
    std::size_t header = 0;                 // index of the section's header line
    std::optional<std::size_t> lastKeyLine; // index of the section's last key line
    std::optional<std::size_t> keyLine;     // index of the key's first line
    ParsedLine key;
};

// Key lines above the first header belong to no section and are passed over. The scan goes on to
// the section's end even once the key is found, so lastKeyLine is complete whenever the key is
// missing.
KeyPlace FindKeyPlace(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                      std::string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin));
        if (parsed.kind == LineKind::Section) {
            if (place.sectionFound)
                break; // only the first section of the name counts
            if (EqualsIgnoringAsciiCase(parsed.name, section)) {
                place.sectionFound = true;
                place.header = i;
            }
        } else if (parsed.kind == LineKind::Key && place.sectionFound) {
            place.lastKeyLine = i;
            // Of duplicate keys the first stays chosen; a later one still moves lastKeyLine.
            if (!place.keyLine && EqualsIgnoringAsciiCase(parsed.name, key)) {
                place.keyLine = i;
                place.key = parsed;
            }
        }
    }
    return place;
}

// The size test leaves a lone quote alone, as it is its own front and back. Blanks inside the
// quotes survive, because trimming came before.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts after `limit` characters, never inside a UTF-8 sequence.
std::string_view LimitCharacters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte counts as the start of a
        // character.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // The count moves only on a starting byte. With limit 2, "aéb" is cut at byte 3, where the
        // third character starts, so both bytes of the "é" stay.
        if (startsCharacter && characters++ == limit)
            return text.substr(0, i);
    }
    return text;
}

// New lines follow the file's own line ends; a file without any gets CR LF, as on Windows.
std::string_view LineEndStyle(std::string_view text, const std::vector<Line>& lines) {
    // The first line end found decides, even in a text that mixes styles.
    for (const Line& line : lines)
        if (line.end > line.contentEnd)
            return text.substr(line.contentEnd, line.end - line.contentEnd);
    return "\r\n";
}

} // namespace

// Puts the value through the same trimming, unquoting and cutting as a read; equal sizes mean that
// the cut took nothing away.
bool FitsIniValueLimit(std::string_view value) {
    const std::string_view read = Unquote(TrimBlanks(value));
    return LimitCharacters(read, kIniValueMaxCharacters).size() == read.size();
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = FindKeyPlace(text, lines, section, key);
    if (!place.keyLine)
        return std::nullopt;
    return std::string(LimitCharacters(Unquote(place.key.value), kIniValueMaxCharacters));
}

namespace {

// The buffer starts as all line breaks, and the two parts overwrite everything but the one between
// them: "Main" and "Game" give "main\ngame". Without that separator "ab" with "c" and "a" with
// "bc" would share an entry.
std::string ValueKey(std::string_view section, std::string_view key) {
    std::string joined(section.size() + key.size() + 1, '\n');
    std::transform(section.begin(), section.end(), joined.begin(), [](char c) { return LowerAscii(c); });
    std::transform(key.begin(), key.end(), joined.begin() + static_cast<std::ptrdiff_t>(section.size()) + 1,
                   [](char c) { return LowerAscii(c); });
    return joined;
}

} // namespace

IniValues::IniValues(std::string_view text) {
    std::unordered_set<std::string> sectionsSeen;
    std::string_view section;
    bool reading = false; // within the first section of its name
    for (const Line& line : SplitLines(text)) {
        const ParsedLine parsed = ParseLine(text.substr(line.begin, line.contentEnd - line.begin));
        if (parsed.kind == LineKind::Section) {
            section = parsed.name;
            // insert reports false for a name seen before, so the keys of a repeated section are
            // skipped until a new name comes. The empty key is there just to fold the name's case.
            reading = sectionsSeen.insert(ValueKey(section, {})).second;
        } else if (parsed.kind == LineKind::Key && reading) {
            // The first line of a key counts.
            m_values.emplace(ValueKey(section, parsed.name),
                             std::string(LimitCharacters(Unquote(parsed.value), kIniValueMaxCharacters)));
        }
    }
}

// A key with nothing after its '=' is found and gives an empty string, which differs from no
// result.
std::optional<std::string> IniValues::Find(std::string_view section, std::string_view key) const {
    const auto found = m_values.find(ValueKey(section, key));
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const KeyPlace place = FindKeyPlace(text, lines, section, key);
    const std::string_view lineEnd = LineEndStyle(text, lines);
    std::string result;
    result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (place.keyLine) {
        const Line& line = lines[*place.keyLine];
        result.append(text.substr(0, line.begin));
        // The key keeps the spelling it has in the file, but blanks around it and the '=' go: "
        // game = 1" set to 2 becomes "game=2".
        result.append(place.key.name).append("=").append(value);
        // Copying from contentEnd keeps the line's own line end, or its absence on the last line.
        result.append(text.substr(line.contentEnd));
        return result;
    }
    if (place.sectionFound) {
        // After the last key line, so comments and blank lines that close the section stay below.
        const Line& anchor = lines[place.lastKeyLine.value_or(place.header)];
        result.append(text.substr(0, anchor.end));
        // Without this the new key would run on from a last line that has no line end, as in
        // "[Main]Game=1".
        if (anchor.end == anchor.contentEnd)
            result.append(lineEnd);
        result.append(key).append("=").append(value).append(lineEnd);
        result.append(text.substr(anchor.end));
        return result;
    }
    result.append(text);
    // Empty text has no lines, so the result then starts directly with the header.
    if (!lines.empty() && lines.back().end == lines.back().contentEnd)
        result.append(lineEnd);
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(key).append("=").append(value).append(lineEnd);
    return result;
}

// The prefix is tested before the sign, so "-0x10" is read as decimal and fails at the 'x'. A bare
// "0x" fails the same way, being too short for the prefix test.
std::optional<int> ParseIniInteger(std::string_view text) {
    int base = 10;
    bool negative = false;
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The magnitude of INT_MIN is one more than INT_MAX, so the limit depends on the sign: with a
    // 32-bit int, -2147483648 is accepted and 2147483648 is not.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text. It also makes "0xFFFFFFFF" no number instead of -1.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace morvane
