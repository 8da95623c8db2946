#include "core/profile/ConfigDocument.h"

#include "core/Error.h"
#include "core/NumberText.h"
#include "core/platform/FileSystem.h"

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

void ConfigDocument::Replace(std::size_t index, std::string text) {
    m_lines.at(index) = std::move(text);
}

void ConfigDocument::Append(std::string text) {
    m_lines.push_back(std::move(text));
}

void ConfigDocument::Insert(std::size_t index, std::string text) {
    if (index > m_lines.size())
        throw std::out_of_range("ConfigDocument::Insert: index beyond the end");
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void ConfigDocument::Delete(std::size_t index) {
    if (index >= m_lines.size())
        throw std::out_of_range("ConfigDocument::Delete: no such line");
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void ConfigDocument::AppendAll(const ConfigDocument& other) {
    if (&other == this) {
        const std::vector<std::string> copy = m_lines;
        m_lines.insert(m_lines.end(), copy.begin(), copy.end());
        return;
    }
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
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
    const auto& lines = document.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (MatchParamLine(lines[i], name, kind))
            return i;
    return lines.size();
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
    for (std::size_t i = autoexec.Count(); i-- > 0;)
        if (MatchParamLine(autoexec.Line(i), kTrailerName, {}))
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
