/*
 * Turns stored text into a signed 64-bit integer in one left-to-right pass: blanks, sign, base
 * prefix, then digits. Both public parsers run that same pass and differ only when the number does
 * not fit, where one gives nothing and the other the nearer limit.
 */
#include "core/NumberText.h"

#include <limits>

namespace morvane {

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

std::optional<std::int64_t> ParseInteger(std::string_view text, bool saturate) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with nothing after it, such as "-" or "0x", is no number; a lone "0" is not
    // taken for a prefix and still reads as zero.
    if (i >= text.size())
        return std::nullopt;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        // Checked before the step: past 2^64 the value would wrap and could read as a small number.
        const std::uint64_t bound = limit + (negative ? 1 : 0);
        // The negative side reaches one further. With 922337203685477580 read and digit 8 next,
        // the quotient is 922337203685477579 for a positive number, so it overflows, but
        // 922337203685477580 for a negative one, which fits.
        if (value > (bound - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
            if (!saturate)
                return std::nullopt;
            // Every further character must still be a digit for the text to be a number at all.
            value = bound;
            for (++i; i < text.size(); ++i)
                if (DigitValue(text[i], base) < 0)
                    return std::nullopt;
            break;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // The magnitude 2^63 has no positive int64_t to negate, so the minimum is returned directly.
    if (negative)
        return value == limit + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
}

} // namespace

std::optional<std::int64_t> TryParseInteger(std::string_view text) {
    return ParseInteger(text, false);
}

std::optional<std::int64_t> TryParseIntegerSaturating(std::string_view text) {
    return ParseInteger(text, true);
}

} // namespace morvane
