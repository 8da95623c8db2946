#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One config file of the selected profile, held as an ordered list of byte lines. The game's
// files are single-byte text: nothing is converted, and every byte that was loaded is saved.
class ConfigDocument {
public:
    std::size_t Count() const { return m_lines.size(); }
    bool Empty() const { return m_lines.empty(); }
    const std::string& Line(std::size_t index) const { return m_lines.at(index); }
    const std::vector<std::string>& Lines() const { return m_lines; }

    void Replace(std::size_t index, std::string text);
    void Append(std::string text);
    void Insert(std::size_t index, std::string text);
    void Delete(std::size_t index);
    void Clear();
    void AppendAll(const ConfigDocument& other);

    // Splits bytes into lines at CR LF, LF or CR; a break after the last line adds no line.
    void SetText(std::string_view bytes);
    // Every line followed by CR LF; an empty document gives the empty text.
    std::string Text() const;

    // Replaces the content with the file's lines. Throws MorvaneError
    // "Cannot open file "<path>". <reason>" and keeps the previous content on failure.
    void LoadFromFile(const std::filesystem::path& path);
    // Writes Text() atomically. Throws MorvaneError "Cannot create file "<path>". <reason>".
    void SaveToFile(const std::filesystem::path& path) const;

    // Index of the first line that is NAME's line of the given kind (see FindParamLine), or
    // Count(). Answered from an index of the lines by their first words, so a profile with many
    // lines is not scanned from the top for every option.
    std::size_t FindLine(std::string_view name, std::string_view kind) const;

    bool operator==(const ConfigDocument& other) const { return m_lines == other.m_lines; }

private:
    // Per line, a hash of its first word and of its first two words (0 for a comment or blank
    // line), parallel to the lines and kept right by every edit. A look-up compares hashes and
    // checks only the lines whose words match, so a long profile is not parsed again for every
    // option. Built on the first look-up after the lines were replaced wholesale.
    struct LineIndex {
        std::vector<std::uint64_t> firstWord;
        std::vector<std::uint64_t> firstTwoWords;
        bool valid = false;
    };

    void IndexLine(std::size_t index) const;
    const LineIndex& Index() const;

    std::vector<std::string> m_lines;
    mutable LineIndex m_index;
};

// Line primitives. A line matches NAME only when it is that variable's or command's line:
// with kind "setvar" (or "bind") the content is the keyword, blanks, NAME, then a blank, a tab,
// "=" or the end; with an empty kind it is NAME followed by a blank, a tab or the end. Leading
// blanks are skipped, comment lines ("//" first) never match, letter case counts, and only the
// first matching line is used.

// Where a comment starts in `text`: the first "//" that stands at the start or right after a
// blank or tab, so "http://host" is no comment. std::string_view::npos when there is none.
std::size_t FindLineComment(std::string_view text);

// Index of the first line that matches, or Count() when none does.
std::size_t FindParamLine(const ConfigDocument& document, std::string_view name, std::string_view kind);

// The value of the first matching line with a trailing comment removed and trailing blanks
// trimmed; `defaultText` when no line matches. The comment is found in the whole line, so in
// "setvar x =//c" the value "//c" is text, while "setvar x = //c" has the empty value.
std::string GetParam(const ConfigDocument& document, std::string_view name, std::string_view kind,
                     std::string_view defaultText);

// Replaces the first matching variable line by "setvar NAME = VALUE", or appends it.
void SetParam(ConfigDocument& document, std::string_view name, std::string_view value);

// The autoexec writer: removes every "mainmenu" command line, writes NAME as a variable line
// (kind "setvar") or as a command line "NAME VALUE" (empty kind), then appends the trailer
// "mainmenu 1" (flag set) or "mainmenu" as the last line.
void SetAutoexecParam(ConfigDocument& autoexec, std::string_view name, std::string_view value, std::string_view kind,
                      bool mainMenu);

std::string BoolToParam(bool checked);

// "R G B" in decimal, single blanks between, into red + green * 256 + blue * 65536 with each
// part taken modulo 256. Throws MorvaneError "'<part>' is not a valid integer value".
std::uint32_t ParseRgbText(std::string_view text);

} // namespace morvane
