/*
 * Turns stored value texts into control states and back, using arithmetic on strings of decimal
 * digits instead of floating point. ReadDecimalPrefix does the parsing: ReadDecimal accepts its
 * result only when it consumed the whole text, and ReadFlag and LookupIndex build on that strict
 * form. ReadScaled takes the prefix directly, so trailing text does not stop it. WriteScaled goes
 * the other way, moving the decimal point within the digits of an integer. The functions share no
 * mutable state and may be called in any order.
 */
#include "core/catalogue/ValueEncodings.h"

#include "core/TextUtil.h"

#include <cstdint>

namespace morvane {
namespace {

// Scaled reads never need more; the controls clamp to far smaller ranges anyway.
constexpr std::uint64_t kScaledLimit = 1'000'000'000'000'000'000ULL;
// Any 18-digit integer is below 10^18, so a digit string within this length can be accumulated
// without overflow, and rounding it up reaches 10^18 at most.
constexpr std::size_t kScaledLimitDigits = 18;
// An exponent this large already saturates every result; reading further only risks overflow.
constexpr std::int64_t kExponentLimit = 1'000'000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts divisions by ten until 1 is reached: 1000 gives 3, and 1 or less gives 0. The result is
// exact only for powers of ten.
int PowerOfTen(int scale) {
    int power = 0;
    while (scale > 1) {
        scale /= 10;
        ++power;
    }
    return power;
}

// Rounds a string of decimal digits to `keep` leading digits, half to even. A carry adds a digit
// in front ("9999" kept to 3 gives "1000"), so the caller's count of dropped digits stays right.
std::string RoundDigits(const std::string& digits, std::size_t keep) {
    if (digits.size() <= keep)
        return digits;
    std::string kept = digits.substr(0, keep);
    const std::string_view rest = std::string_view(digits).substr(keep);
    bool up = false;
    // There is at least one dropped digit here, because shorter inputs returned above. Kept to one
    // digit, "25" stays "2" and "35" becomes "4" (exact halves go to even), while "251" becomes
    // "3" because it lies past the half.
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool moreAfterHalf = rest.substr(1).find_first_not_of('0') != std::string_view::npos;
        const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
        up = moreAfterHalf || lastOdd;
    }
    if (up) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') {
            kept[i - 1] = '0';
            --i;
        }
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return kept;
}

} // namespace

// Zero is settled first, so a sign or exponent left on a number without digits cannot make two
// zeros differ.
bool DecimalNumber::operator==(const DecimalNumber& other) const {
    if (IsZero() || other.IsZero())
        return IsZero() && other.IsZero();
    return negative == other.negative && digits == other.digits && exponent == other.exponent;
}

DecimalNumber ReadDecimalPrefix(std::string_view text, std::size_t* used) {
    DecimalNumber number;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    std::int64_t exponent = 0;
    std::size_t mantissaDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits)
        digits += text[i];
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        // The point is dropped and the exponent counts the fraction digits instead: "12.50"
        // becomes digits "1250" with exponent -2.
        for (; j < text.size() && IsDigit(text[j]); ++j, ++mantissaDigits) {
            digits += text[j];
            --exponent;
        }
        // A lone "." after digits still belongs to the number ("5." is five).
        if (mantissaDigits > 0)
            i = j;
    }
    if (mantissaDigits == 0) {
        if (used)
            *used = 0;
        return {};
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        // The "e" belongs to the number only when a digit follows it. In "5em" the position stays
        // behind the 5, and the rest is left to the caller.
        if (j < text.size() && IsDigit(text[j])) {
            std::int64_t value = 0;
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                // Once past the limit the value stops growing, but the digits are still consumed,
                // so `used` covers the whole exponent however long it is.
                if (value < kExponentLimit)
                    value = value * 10 + (text[j] - '0');
            }
            exponent += negativeExponent ? -value : value;
            i = j;
        }
    }
    if (used)
        *used = i;

    // A text of zeros only returns the default number, which drops its sign. `used` is already
    // set, so "-0.0" still counts as a number that was read.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    const std::size_t last = digits.find_last_not_of('0');
    // Each trailing zero removed raises the exponent by one: "1250" with exponent -2 becomes "125"
    // with -1, still 12.5. Leading zeros go without any adjustment.
    number.exponent = exponent + static_cast<std::int64_t>(digits.size() - 1 - last);
    number.digits = digits.substr(first, last - first + 1);
    return number;
}

std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
    std::size_t used = 0;
    DecimalNumber number = ReadDecimalPrefix(text, &used);
    // The test for 0 is needed for the empty text, where `used` equals the size although no number
    // was found. Trailing blanks also make the read fail.
    if (used == 0 || used != text.size())
        return std::nullopt;
    return number;
}

std::optional<bool> ReadFlag(std::string_view text) {
    if (const auto number = ReadDecimal(text))
        return !number->IsZero();
    if (EqualsIgnoringAsciiCase(text, "true"))
        return true;
    if (EqualsIgnoringAsciiCase(text, "false"))
        return false;
    return std::nullopt;
}

// A numeric `text` is compared by value only, so table entries that are not numbers are passed
// over. When several entries match, the first wins.
std::optional<std::size_t> LookupIndex(std::span<const std::string_view> table, std::string_view text) {
    const auto number = ReadDecimal(text);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (number) {
            const auto entry = ReadDecimal(table[i]);
            if (entry && *entry == *number)
                return i;
        } else if (table[i] == text) {
            return i;
        }
    }
    return std::nullopt;
}

std::int64_t ReadScaled(std::string_view text, int scale) {
    DecimalNumber number = ReadDecimalPrefix(text);
    if (number.IsZero())
        return 0;
    // Multiplying by the scale only moves the point: "0.5" at scale 1000 has digits "5" and
    // exponent -1, so the shift is 2 and the result 500.
    const std::int64_t shift = number.exponent + PowerOfTen(scale);
    const std::int64_t bound = static_cast<std::int64_t>(kScaledLimit);
    const std::int64_t saturated = number.negative ? -bound : bound;

    std::string integerDigits;
    bool roundUp = false;
    if (shift >= 0) {
        // Checked before the zeros are appended, so a huge exponent never leads to a huge string.
        if (number.digits.size() + static_cast<std::size_t>(shift) > kScaledLimitDigits)
            return saturated;
        integerDigits = number.digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        // Split the digits at the decimal point; `fraction` is what lies after it.
        const std::int64_t cut = static_cast<std::int64_t>(number.digits.size()) + shift;
        std::string fraction;
        // "1.2345" at scale 1000 has shift -1 and cut 4, giving "1234" and fraction "5": an exact
        // half after an even digit, so 1234. "1.2355" gives 1236.
        if (cut > 0) {
            integerDigits = number.digits.substr(0, static_cast<std::size_t>(cut));
            fraction = number.digits.substr(static_cast<std::size_t>(cut));
        } else {
            // With this many zeros after the point the value rounds to 0 anyway, and returning
            // early avoids building them.
            if (-cut > kExponentLimit)
                return 0;
            fraction = std::string(static_cast<std::size_t>(-cut), '0') + number.digits;
        }
        if (integerDigits.size() > kScaledLimitDigits)
            return saturated;
        // The digits carry no trailing zeros, so the fraction is an exact half only when it is "5".
        const bool lastOdd = !integerDigits.empty() && ((integerDigits.back() - '0') % 2 == 1);
        roundUp = fraction[0] > '5' || (fraction[0] == '5' && (fraction.size() > 1 || lastOdd));
    }
    std::uint64_t magnitude = 0;
    for (const char c : integerDigits)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (roundUp)
        ++magnitude;
    if (magnitude > kScaledLimit)
        return saturated;
    const auto value = static_cast<std::int64_t>(magnitude);
    return number.negative ? -value : value;
}

std::string WriteScaled(std::int64_t value, int scale) {
    constexpr std::size_t kSignificantDigits = 15;
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing, since its positive
    // counterpart does not fit the signed type.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() > kSignificantDigits) {
        // Zeros replace the dropped digits so the magnitude is kept. Sixteen nines round to a 1
        // with fifteen zeros, and the one dropped place makes that 10^16.
        const std::size_t dropped = digits.size() - kSignificantDigits;
        digits = RoundDigits(digits, kSignificantDigits) + std::string(dropped, '0');
    }
    const auto pointFromRight = static_cast<std::size_t>(PowerOfTen(scale));
    // Pads so that at least one digit stands before the point: 5 at scale 1000 becomes "0005",
    // which is written as "0.005".
    if (digits.size() <= pointFromRight)
        digits = std::string(pointFromRight + 1 - digits.size(), '0') + digits;
    const std::size_t integerLength = digits.size() - pointFromRight;
    const std::string_view fraction = std::string_view(digits).substr(integerLength);
    const std::size_t fractionLength = fraction.find_last_not_of('0') + 1; // npos + 1 is 0
    std::string text = (negative && (integerLength > 1 || digits[0] != '0' || fractionLength > 0)) ? "-" : "";
    text.append(digits, 0, integerLength);
    if (fractionLength > 0)
        text.append(".").append(fraction.substr(0, fractionLength));
    return text;
}

// Compares spelling only, never numeric value, so "1.0" does not find an item "1". The first of
// several equal items wins.
std::optional<std::size_t> ItemIndex(std::span<const std::string_view> items, std::string_view text) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (EqualsIgnoringAsciiCase(items[i], text))
            return i;
    }
    return std::nullopt;
}

// Red sits in the lowest byte: 0x102030 gives red 48, green 32 and blue 16. The top byte is
// ignored.
Rgb RgbFromPacked(std::uint32_t packed) {
    return Rgb{static_cast<std::uint8_t>(packed & 0xFFu), static_cast<std::uint8_t>((packed >> 8) & 0xFFu),
               static_cast<std::uint8_t>((packed >> 16) & 0xFFu)};
}

std::string WriteRgb(Rgb colour) {
    return std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue);
}

} // namespace morvane
