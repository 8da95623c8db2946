#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The keystroke filter of every number input: digits and backspace (code 8) pass, every other
// typed character is dropped.
bool IsDigitKey(char32_t character);

// The correction a number input gets when the focus leaves it: an empty text becomes the lower
// bound; a number at or beyond a bound becomes that bound, in the bound's own digits; any other
// number keeps its text exactly as typed. A text that is no whole number throws MorvaneError
// "'<text>' is not a valid integer value".
std::string ClampNumberText(std::string_view text, int lowerBound, int upperBound);

} // namespace morvane
