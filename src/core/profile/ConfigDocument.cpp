#include "core/profile/ConfigDocument.h"

#include "core/Error.h"
#include "core/NumberText.h"
#include "core/platform/FileSystem.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace morvane {

namespace {

constexpr std::string_view kVariableKind = "setvar";
constexpr std::string_view kTrailerName = "mainmenu";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    return position;
}

// When `line` is NAME's line, the position just after NAME; the value is read from there.
std::optional<std::size_t> MatchParamLine(std::string_view line, std::string_view name, std::string_view kind) {
    if (name.empty())
        return std::nullopt;
    std::size_t position = SkipBlanks(line, 0);
    const std::string_view content = line.substr(position);
    if (content.starts_with("//"))
        return std::nullopt;
    if (!kind.empty()) {
        if (!content.starts_with(kind))
            return std::nullopt;
        position += kind.size();
        const std::size_t afterKind = SkipBlanks(line, position);
        if (afterKind == position)
            return std::nullopt;
        position = afterKind;
    }
    if (line.substr(position, name.size()) != name)
        return std::nullopt;
    position += name.size();
    if (position == line.size() || IsBlank(line[position]) || (!kind.empty() && line[position] == '='))
        return position;
    return std::nullopt;
}

std::string VariableLine(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(kVariableKind.size() + name.size() + value.size() + 4);
    line.append(kVariableKind).append(" ").append(name).append(" = ").append(value);
    return line;
}

std::string CommandLine(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(name.size() + value.size() + 1);
    line.append(name).append(" ").append(value);
    return line;
}

void ReplaceOrAppend(ConfigDocument& document, std::size_t index, std::string line) {
    if (index < document.Count())
        document.Replace(index, std::move(line));
    else
        document.Append(std::move(line));
}

std::int64_t ParseColourPart(std::string_view part) {
    const auto value = TryParseInteger(part);
    if (!value)
        throw MorvaneError(FormatMessage("'%s' is not a valid integer value", {std::string(part)}));
    return ((*value % 256) + 256) % 256;
}

// The first comment of `line` at or after `from`. What precedes `from` still counts, so a value
// that starts right after "=" with "//" is text, not a comment.
std::size_t FindCommentFrom(std::string_view line, std::size_t from) {
    for (std::size_t i = line.find("//", from); i != std::string_view::npos; i = line.find("//", i + 1))
        if (i == 0 || IsBlank(line[i - 1]))
            return i;
    return std::string_view::npos;
}

} // namespace

namespace {

// The first word of a line's content (up to a blank or tab) and, after blanks, the second word
// (up to a blank, a tab or "="). Comment and blank lines have none.
struct LineWords {
    std::string_view first;
    std::string_view second;
    bool any = false;
};

LineWords WordsOf(std::string_view line) {
    LineWords words;
    std::size_t position = SkipBlanks(line, 0);
    if (position == line.size() || line.substr(position).starts_with("//"))
        return words;
    std::size_t end = position;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    words.first = line.substr(position, end - position);
    words.any = true;
    position = SkipBlanks(line, end);
    end = position;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '=')
        ++end;
    words.second = line.substr(position, end - position);
    return words;
}

// FNV-1a; 0 stays free to mean "no words".
std::uint64_t HashWords(std::string_view first, std::string_view second, bool both) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (const char c : first)
        add(static_cast<unsigned char>(c));
    if (both) {
        add(0xFF); // a byte no word boundary rule produces between the two words
        for (const char c : second)
            add(static_cast<unsigned char>(c));
    }
    return hash == 0 ? 1 : hash;
}

} // namespace

void ConfigDocument::IndexLine(std::size_t index) const {
    const LineWords words = WordsOf(m_lines[index]);
    m_index.firstWord[index] = words.any ? HashWords(words.first, {}, false) : 0;
    m_index.firstTwoWords[index] = words.any ? HashWords(words.first, words.second, true) : 0;
}

const ConfigDocument::LineIndex& ConfigDocument::Index() const {
    if (!m_index.valid) {
        m_index.firstWord.assign(m_lines.size(), 0);
        m_index.firstTwoWords.assign(m_lines.size(), 0);
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            IndexLine(i);
        m_index.valid = true;
    }
    return m_index;
}

void ConfigDocument::Replace(std::size_t index, std::string text) {
    m_lines.at(index) = std::move(text);
    if (m_index.valid)
        IndexLine(index);
}

void ConfigDocument::Append(std::string text) {
    m_lines.push_back(std::move(text));
    if (m_index.valid) {
        m_index.firstWord.push_back(0);
        m_index.firstTwoWords.push_back(0);
        IndexLine(m_lines.size() - 1);
    }
}

void ConfigDocument::Insert(std::size_t index, std::string text) {
    if (index > m_lines.size())
        throw std::out_of_range("ConfigDocument::Insert: index beyond the end");
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_lines.insert(m_lines.begin() + at, std::move(text));
    if (m_index.valid) {
        m_index.firstWord.insert(m_index.firstWord.begin() + at, 0);
        m_index.firstTwoWords.insert(m_index.firstTwoWords.begin() + at, 0);
        IndexLine(index);
    }
}

void ConfigDocument::Delete(std::size_t index) {
    if (index >= m_lines.size())
        throw std::out_of_range("ConfigDocument::Delete: no such line");
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_lines.erase(m_lines.begin() + at);
    if (m_index.valid) {
        m_index.firstWord.erase(m_index.firstWord.begin() + at);
        m_index.firstTwoWords.erase(m_index.firstTwoWords.begin() + at);
    }
}

void ConfigDocument::Clear() {
    m_lines.clear();
    m_index = {};
}

void ConfigDocument::AppendAll(const ConfigDocument& other) {
    if (&other == this) {
        const std::vector<std::string> copy = m_lines;
        m_lines.insert(m_lines.end(), copy.begin(), copy.end());
    } else {
        m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
    }
    m_index.valid = false;
}

std::size_t ConfigDocument::FindLine(std::string_view name, std::string_view kind) const {
    if (name.empty())
        return m_lines.size();
    const auto hasSeparator = [](std::string_view text) {
        return text.find_first_of(" \t=") != std::string_view::npos;
    };
    if (!kind.empty() && (hasSeparator(name) || hasSeparator(kind))) {
        // The index splits words at blanks and "=": such names are matched line by line.
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (MatchParamLine(m_lines[i], name, kind))
                return i;
        return m_lines.size();
    }
    const LineIndex& index = Index();
    // A command's name may hold blanks ("change_tb_fade 0"): its first word finds the candidates.
    const std::vector<std::uint64_t>& hashes = kind.empty() ? index.firstWord : index.firstTwoWords;
    const std::uint64_t wanted =
        kind.empty() ? HashWords(name.substr(0, name.find_first_of(" \t")), {}, false) : HashWords(kind, name, true);
    for (std::size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == wanted && MatchParamLine(m_lines[i], name, kind))
            return i;
    return m_lines.size();
}

void ConfigDocument::SetText(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(bytes.substr(start, i - start));
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2u : 1u;
        start = i;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    m_lines = std::move(lines);
    m_index = {};
}

std::string ConfigDocument::Text() const {
    std::size_t size = 0;
    for (const auto& line : m_lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : m_lines)
        text.append(line).append("\r\n");
    return text;
}

void ConfigDocument::LoadFromFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        throw MorvaneError(FormatMessage("Cannot open file \"%s\". %s", {PathToUtf8(path), FileErrorReason(error)}));
    SetText(*bytes);
}

void ConfigDocument::SaveToFile(const std::filesystem::path& path) const {
    const std::error_code error = WriteFileAtomically(path, Text());
    if (error)
        throw MorvaneError(FormatMessage("Cannot create file \"%s\". %s", {PathToUtf8(path), FileErrorReason(error)}));
}

std::size_t FindLineComment(std::string_view text) {
    return FindCommentFrom(text, 0);
}

std::size_t FindParamLine(const ConfigDocument& document, std::string_view name, std::string_view kind) {
    return document.FindLine(name, kind);
}

std::string GetParam(const ConfigDocument& document, std::string_view name, std::string_view kind,
                     std::string_view defaultText) {
    const std::size_t index = FindParamLine(document, name, kind);
    if (index == document.Count())
        return std::string(defaultText);
    const std::string_view line = document.Line(index);
    std::size_t position = SkipBlanks(line, *MatchParamLine(line, name, kind));
    if (!kind.empty() && position < line.size() && line[position] == '=')
        position = SkipBlanks(line, position + 1);
    const std::size_t comment = FindCommentFrom(line, position);
    std::string_view value = line.substr(position, comment == std::string_view::npos ? comment : comment - position);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    return std::string(value);
}

void SetParam(ConfigDocument& document, std::string_view name, std::string_view value) {
    ReplaceOrAppend(document, FindParamLine(document, name, kVariableKind), VariableLine(name, value));
}

void SetAutoexecParam(ConfigDocument& autoexec, std::string_view name, std::string_view value, std::string_view kind,
                      bool mainMenu) {
    // The trailer must be the document's only "mainmenu" line, and its last.
    for (std::size_t i = autoexec.FindLine(kTrailerName, {}); i < autoexec.Count();
         i = autoexec.FindLine(kTrailerName, {}))
        autoexec.Delete(i);

    const std::size_t index = FindParamLine(autoexec, name, kind);
    ReplaceOrAppend(autoexec, index, kind.empty() ? CommandLine(name, value) : VariableLine(name, value));
    autoexec.Append(mainMenu ? "mainmenu 1" : "mainmenu");
}

std::string BoolToParam(bool checked) {
    return checked ? "1" : "0";
}

std::uint32_t ParseRgbText(std::string_view text) {
    // Without a first blank the red part is empty, so a text with fewer than two blanks fails.
    const std::size_t first = text.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    const std::string_view red = first == std::string_view::npos ? std::string_view{} : text.substr(0, first);
    const std::string_view green =
        second == std::string_view::npos ? std::string_view{} : text.substr(first + 1, second - first - 1);
    const std::int64_t r = ParseColourPart(red);
    const std::int64_t g = ParseColourPart(green);
    const std::string_view blue = text.substr(second + 1);
    const std::int64_t b = ParseColourPart(blue);
    return static_cast<std::uint32_t>(r + g * 256 + b * 65536);
}

} // namespace morvane
