#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Small text helpers the core shares, so no part of it keeps its own copy.

// A blank is a space or a tab, as in every file Morvane reads.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanksLeft(std::string_view text);
std::string_view TrimBlanksRight(std::string_view text);

// ASCII letters only: key and section names, file extensions, words of Morvane's own formats.
inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string LowerAscii(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Letter case folded away, for comparing names the way Windows and the game compare file names:
// every character of valid UTF-8 takes its Unicode simple case folding (one character for one, so
// "ДРАКОН" and "дракон", "ΣΊΣΥΦΟΣ" and "σίσυφος", "ǅ" and "ǆ" fold alike, while "ß" stays "ß").
// Bytes that are no part of a UTF-8 character (a folder named in Windows-1251) are kept as they
// are, ASCII letters among them folded, so distinct names of that kind stay distinct.
// The result compares names only: it is no display form and no sort order.
std::string FoldLetterCase(std::string_view utf8);

// The simple case folding of one code point.
char32_t FoldCodePoint(char32_t codePoint);

// Names in the order of their folded form, ties by their own bytes: the same order on every run,
// without the user's locale (the window sorts for display by the locale's collation).
std::vector<std::string> SortedByFolding(std::vector<std::string> names);

} // namespace morvane
