#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane {

// The whole-number reading used wherever a stored text becomes an integer: leading blanks are
// skipped, a sign is allowed, then decimal digits, or hexadecimal digits after "$", "x" or "0x"
// (either letter case). Anything else, the empty text and trailing blanks included, is no number.
std::optional<std::int64_t> TryParseInteger(std::string_view text);

// The same reading for texts that only need to be held inside a range: a whole number too large
// for 64 bits gives the nearer 64-bit limit instead of nothing, so "777…7" still reads as a
// (huge) number.
std::optional<std::int64_t> TryParseIntegerSaturating(std::string_view text);

// The value of one digit in base 10 or 16 (either letter case); -1 for a character that is none.
int DigitValue(char c, int base);

} // namespace morvane
