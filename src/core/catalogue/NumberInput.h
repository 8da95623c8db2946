#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// The keystroke filter of every number input: digits and backspace (code 8) pass, every other
// typed character is dropped. Keys that move the cursor or the focus are no typed characters and
// never reach this test.
bool IsDigitKey(char32_t character);

// The correction a number input gets when the focus leaves it: an empty text becomes the lower
// bound; a number at or beyond a bound becomes that bound, in the bound's own digits; any other
// number keeps its text exactly as typed. A whole number of any length counts (twenty nines are
// beyond every bound). A text that is no whole number throws MorvaneError
// "'<text>' is not a valid integer value".
std::string ClampNumberText(std::string_view text, int lowerBound, int upperBound);

// One press of an arrow beside a number field: the number shown, stepped by `step` in
// `direction` (+1 up, -1 down), then held inside the arrows' range. A text that is no whole
// number steps from the lower end.
std::int64_t StepNumberText(std::string_view shown, int direction, int minimum, int maximum, int step);

} // namespace morvane
