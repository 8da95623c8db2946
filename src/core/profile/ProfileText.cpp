/*
 * Prepares config lines for display and for clean-up. For display, the raw lines of both files are
 * first gathered under their headings, then each is turned into UTF-8 and its control characters
 * into visible symbols. Clean-up is separate: a rule for one line is handed to the document, which
 * applies it throughout.
 */
#include "core/profile/ProfileText.h"

#include "core/TextCodec.h"

namespace morvane {
namespace {

// Blanks and control characters: what a line may hold and still count as empty.
bool IsBlankOrControl(char c) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and a line of
    // Cyrillic text would count as empty.
    return static_cast<unsigned char>(c) <= 32;
}

// U+2400 "SYMBOL FOR NULL" and the symbols after it stand for the C0 controls, U+2421 for DEL.
void AppendVisible(std::string& text, std::string_view utf8Line) {
    for (const char c : utf8Line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t' || (byte >= 32 && byte != 127)) {
            text += c;
            continue;
        }
        // The symbol is written as three UTF-8 bytes: an escape, 0x1B, gives U+241B and so E2 90
        // 9B.
        const unsigned symbol = byte == 127 ? 0x2421u : 0x2400u + byte;
        text += static_cast<char>(0xE0u | (symbol >> 12));
        text += static_cast<char>(0x80u | ((symbol >> 6) & 0x3Fu));
        text += static_cast<char>(0x80u | (symbol & 0x3Fu));
    }
}

} // namespace

std::vector<std::string> ProfileViewLines(const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg) {
    std::vector<std::string> lines;
    // Two headings and the empty line between the files make the 3.
    lines.reserve(userCfg.Count() + autoexecCfg.Count() + 3);
    lines.emplace_back(kUserCfgHeading);
    for (std::size_t i = 0; i < userCfg.Count(); ++i)
        lines.emplace_back(userCfg.Line(i));
    lines.emplace_back();
    lines.emplace_back(kAutoexecCfgHeading);
    for (std::size_t i = 0; i < autoexecCfg.Count(); ++i)
        lines.emplace_back(autoexecCfg.Line(i));
    return lines;
}

std::string ProfileViewText(const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg) {
    std::string text;
    bool first = true;
    for (const std::string& line : ProfileViewLines(userCfg, autoexecCfg)) {
        if (!first)
            text += '\n';
        first = false;
        // Decided line by line, so one file may mix both encodings.
        if (IsValidUtf8(line))
            AppendVisible(text, line);
        else
            AppendVisible(text, Windows1251ToUtf8(line));
    }
    return text;
}

std::optional<std::string> CleanLine(std::string_view line) {
    const std::size_t comment = FindLineComment(line);
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    for (const char c : line)
        if (!IsBlankOrControl(c))
            return std::string(line);
    return std::nullopt;
}

void RemoveCommentsAndEmptyLines(ConfigDocument& document) {
    document.RewriteEachLine(CleanLine);
}

} // namespace morvane
