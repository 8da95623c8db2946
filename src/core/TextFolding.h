#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Letter case folded away, for comparing names the way Windows and the game compare file names:
// every character of valid UTF-8 takes its Unicode simple case folding (one character for one, so
// "ДРАКОН" and "дракон", "ΣΊΣΥΦΟΣ" and "σίσυφος", "ǅ" and "ǆ" fold alike, while "ß" stays "ß").
// Bytes that are no part of a UTF-8 character (a folder named in Windows-1251) are kept as they
// are, ASCII letters among them folded, so distinct names of that kind stay distinct.
// The result compares names only: it is no display form and no sort order.
std::string FoldLetterCase(std::string_view utf8);

// The simple case folding of one code point.
char32_t FoldCodePoint(char32_t codePoint);

} // namespace morvane
