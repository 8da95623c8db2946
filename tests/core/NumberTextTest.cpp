/*
 * Fixes which texts count as whole numbers and what they read as. TryParseInteger and
 * TryParseIntegerSaturating both give an empty optional for text that is no whole number. They
 * part on whole numbers outside the 64-bit range: the first gives an empty optional there too, the
 * second the nearer limit.
 */
#include "core/NumberText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace morvane {
namespace {

struct IntegerCase {
    std::string name;
    std::string text;
    // An empty optional means "no number" and is distinct from 0, which the text "0" gives.
    std::optional<std::int64_t> expected;
};

class TryParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(TryParseIntegerTest, ReadsTheStoredText) {
    EXPECT_EQ(TryParseInteger(GetParam().text), GetParam().expected) << "text: '" << GetParam().text << "'";
}

// A sign goes before the hex prefix, so "-$10" is minus 16. Blanks may lead but not trail, and
// leading zeros do not mean octal. The smallest value has a magnitude one above INT64_MAX, so it
// cannot be read as a positive std::int64_t and then negated. Two to the 64th would wrap to 0 in
// unsigned arithmetic, so overflow has to be noticed before it wraps.
INSTANTIATE_TEST_SUITE_P(
    Texts, TryParseIntegerTest,
    ::testing::Values(IntegerCase{"Zero", "0", 0}, IntegerCase{"Plain", "42", 42},
                      IntegerCase{"LeadingBlanks", "  7", 7}, IntegerCase{"LeadingTabNegative", "\t-3", -3},
                      IntegerCase{"PlusSign", "+12", 12}, IntegerCase{"DollarHex", "$1F", 31},
                      IntegerCase{"XHex", "x10", 16}, IntegerCase{"ZeroXHex", "0x1", 1},
                      IntegerCase{"CapitalXMixedCaseHex", "0XfF", 255}, IntegerCase{"NegativeDollarHex", "-$10", -16},
                      IntegerCase{"LeadingZeros", "007", 7}, IntegerCase{"Empty", "", std::nullopt},
                      IntegerCase{"BlankOnly", " ", std::nullopt}, IntegerCase{"TrailingBlank", "1 ", std::nullopt},
                      IntegerCase{"Fraction", "1.0", std::nullopt}, IntegerCase{"Word", "one", std::nullopt},
                      IntegerCase{"SignOnly", "-", std::nullopt}, IntegerCase{"HexPrefixOnly", "0x", std::nullopt},
                      IntegerCase{"TrailingComment", "1 // note", std::nullopt},
                      IntegerCase{"Exponent", "1e3", std::nullopt},
                      IntegerCase{"Beyond64Bits", "99999999999999999999", std::nullopt},
                      IntegerCase{"Int64Max", "9223372036854775807", INT64_MAX},
                      IntegerCase{"Int64Min", "-9223372036854775808", INT64_MIN},
                      IntegerCase{"OneAboveInt64Max", "9223372036854775808", std::nullopt},
                      IntegerCase{"TwoToThe64", "18446744073709551616", std::nullopt},
                      IntegerCase{"NegativeHexBeyond64Bits", "-0x10000000000000000", std::nullopt}),
    test::CaseName);

// Texts that are whole numbers of any length are held at the 64-bit limits; anything that is no
// whole number stays no number, however long.
TEST(TryParseIntegerSaturating, HoldsHugeWholeNumbersAtTheLimits) {
    // Ten million digits make a reader that recurses per digit or rescans the text stand out. With
    // "a" or ".5" appended the answer must be empty, so reaching the limit is no reason to stop
    // before the end of the text.
    const std::string huge(10'000'000, '7');
    const struct {
        std::string text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"42", 42},
        {"99999999999999999999", INT64_MAX},
        {"-99999999999999999999", INT64_MIN},
        {"0x10000000000000000", INT64_MAX},
        {huge, INT64_MAX},
        {"-" + huge, INT64_MIN},
        {huge + "a", std::nullopt},
        {huge + ".5", std::nullopt},
        {"99999999999999999999 ", std::nullopt},
        {"", std::nullopt},
        {"1.0", std::nullopt},
    };
    // The message shows 40 characters at most, as a failing huge case would otherwise print
    // millions.
    for (const auto& c : cases)
        EXPECT_EQ(TryParseIntegerSaturating(c.text), c.expected) << "text: '" << c.text.substr(0, 40) << "'";
}

} // namespace
} // namespace morvane
