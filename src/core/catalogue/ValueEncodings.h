#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// How stored value texts become control states and back. Every rule here works on the text
// alone and never consults the C locale: the game always writes "." as the decimal point.

// Failure texts of the reads, with the offending value text in place of %s.
inline constexpr const char* kNotBooleanMessage = "'%s' is not a valid boolean value";
inline constexpr const char* kNotIntegerMessage = "'%s' is not a valid integer value";

// A decimal number read exactly: value = (negative ? -1 : 1) * digits * 10^exponent. `digits` has
// no leading or trailing zeros, so equal numbers have equal fields; zero has empty digits.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;

    bool IsZero() const { return digits.empty(); }
    bool operator==(const DecimalNumber& other) const;
};

// Reads the longest number at the start of `text` (after blanks and tabs): a sign, digits with an
// optional "." fraction, and an optional exponent "e"/"E" with sign and digits. `used` receives
// how many characters belong to it (0 when no digit was found, and then the result is zero).
DecimalNumber ReadDecimalPrefix(std::string_view text, std::size_t* used = nullptr);

// The whole text is one decimal number (leading blanks allowed), or nothing.
std::optional<DecimalNumber> ReadDecimal(std::string_view text);

// Check box: a number is on when not zero; otherwise "true"/"false" in any letter case.
std::optional<bool> ReadFlag(std::string_view text);

// Lookup slider: the position whose table text names the same number as `text` ("1.0" is "1",
// "1000000" is "1e+006"); texts that are not numbers must be spelled exactly as in the table.
std::optional<std::size_t> LookupIndex(std::span<const std::string_view> table, std::string_view text);

// Scaled read: the number at the start of `text` times `scale` (a power of ten), rounded to the
// nearest integer with exact halves going to the even neighbour. What follows the number (a
// comment the line kept, a unit) is ignored; a text with no number at all, the empty one
// included, reads as 0. Results beyond +-10^18 are held at that bound.
std::int64_t ReadScaled(std::string_view text, int scale);

// Scaled write: `value` / `scale` as the shortest decimal text with at most 15 significant
// digits, "." as the point, no exponent and no trailing zeros (500 / 1000 -> "0.5").
std::string WriteScaled(std::int64_t value, int scale);

// Item text: the item equal to `text` with ASCII letters compared without regard to case.
std::optional<std::size_t> ItemIndex(std::span<const std::string_view> items, std::string_view text);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// Colour swatch: ParseRgbText's packed value and the "R G B" text the game reads.
Rgb RgbFromPacked(std::uint32_t packed);
std::string WriteRgb(Rgb colour);

} // namespace morvane
