// Number texts: the whole-number reading, the number inputs' correction and the catalogue's value
// encodings. The input is "flags text": the first byte picks the scale and the bounds.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/NumberText.h"
#include "core/catalogue/NumberInput.h"
#include "core/catalogue/ValueEncodings.h"
#include "core/profile/ConfigDocument.h"
#include "core/settings/IniText.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

using namespace morvane;

namespace {

// Both GCC and clang have it; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef unsigned __int128 Wide;

// TryParseInteger written the slow way: digits gathered into a 128-bit value that stops growing
// once it is beyond every int64, so it cannot be fooled by wrap-around.
std::optional<std::int64_t> ReferenceInteger(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    constexpr Wide kBeyond = static_cast<Wide>(1) << 64;
    Wide value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 99;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        if (digit >= base)
            return std::nullopt;
        if (value < kBeyond)
            value = value * base + digit;
    }
    const Wide limit = std::numeric_limits<std::int64_t>::max();
    if (value > limit + (negative ? 1 : 0))
        return std::nullopt;
    if (negative)
        return value == limit + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    constexpr std::array<int, 5> kScales{1, 10, 100, 1000, 1000000};
    const int scale = kScales[flags % kScales.size()];

    const auto integer = TryParseInteger(text);
    fuzz::Check(integer == ReferenceInteger(text), "TryParseInteger agrees with the slow reading");
    (void)ParseIniInteger(text);

    try {
        constexpr std::array<std::pair<int, int>, 4> kBounds{{{0, 100}, {1, 65535}, {-10, 10}, {0, 2000000000}}};
        const auto [lower, upper] = kBounds[(flags >> 4) % kBounds.size()];
        const std::string corrected = ClampNumberText(text, lower, upper);
        const auto number = TryParseInteger(corrected);
        fuzz::Check(number && *number >= lower && *number <= upper, "a corrected number lies within its bounds");
    } catch (const MorvaneError&) {
    }

    std::size_t used = 0;
    (void)ReadDecimalPrefix(text, &used);
    fuzz::Check(used <= text.size(), "a number prefix lies within its text");
    (void)ReadDecimal(text);
    (void)ReadFlag(text);
    constexpr std::array<std::string_view, 4> kTable{"0", "0.5", "1e+006", "high"};
    (void)LookupIndex(kTable, text);
    (void)ItemIndex(kTable, text);

    const std::int64_t scaled = ReadScaled(text, scale);
    const std::string written = WriteScaled(scaled, scale);
    // Every number WriteScaled gives has at most 15 significant digits, so it reads back exactly.
    if (scaled > -1'000'000'000'000'000 && scaled < 1'000'000'000'000'000)
        fuzz::Check(ReadScaled(written, scale) == scaled, "a scaled value reads back as written");

    try {
        const std::uint32_t packed = ParseRgbText(text);
        const Rgb colour = RgbFromPacked(packed);
        fuzz::Check(ParseRgbText(WriteRgb(colour)) == packed, "a colour reads back as written");
    } catch (const MorvaneError&) {
    }
    return 0;
}
