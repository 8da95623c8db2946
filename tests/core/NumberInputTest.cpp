/*
 * Checks what happens to the text of a number field at three points: when the field is left, when
 * an arrow is pressed and when a key is typed. ClampNumberText gives back text and throws
 * MorvaneError for text that is no number, while StepNumberText gives back a number even then,
 * starting from the lower end. Both have to cope with numbers too long for 64 bits. IsDigitKey
 * filters single characters.
 */
#include "core/catalogue/NumberInput.h"
#include "core/Error.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

struct ClampCase {
    std::string name;
    std::string text;
    int lower;
    int upper;
    // Text, not a number, because the spelling counts: "0500" strictly inside 10 to 10000 must
    // come back with its zero, while "0010", equal to the lower bound, becomes "10".
    std::string expected;
};

class ClampNumberTextTest : public ::testing::TestWithParam<ClampCase> {};

// Both bounds are inclusive. A number on or past a bound yields that bound as plain decimal text,
// and an empty field yields the lower one. Digits beyond 64 bits still count as a number, so
// twenty nines end at the upper bound instead of throwing.
TEST_P(ClampNumberTextTest, CorrectsTheFieldOnExit) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(ClampNumberText(c.text, c.lower, c.upper), c.expected) << c.name << " '" << c.text << "'";
}

// Bounds as the number inputs of the window use them.
INSTANTIATE_TEST_SUITE_P(Fields, ClampNumberTextTest,
                         ::testing::Values(ClampCase{"EmptyAtbActionGivesLowerBound", "", 10, 10000, "10"},
                                           ClampCase{"EmptyPortGivesLowerBound", "", 1, 99999, "1"},
                                           ClampCase{"EmptyMipGivesZero", "", 0, 10, "0"},
                                           ClampCase{"StepLimitBelowRangeRaised", "0", 1, 1000, "1"},
                                           ClampCase{"StepLimitAboveRangeLowered", "9999", 1, 1000, "1000"},
                                           ClampCase{"AtbActionInsideKeepsLeadingZeros", "0500", 10, 10000, "0500"},
                                           ClampCase{"AtbActionAtLowerBound", "0010", 10, 10000, "10"},
                                           ClampCase{"AtbActionAtUpperBound", "10000", 10, 10000, "10000"},
                                           ClampCase{"AtbActionBeyond", "99999", 10, 10000, "10000"},
                                           ClampCase{"CreditsSpeedBelowItsArrowsKept", "5", 1, 10000, "5"},
                                           ClampCase{"CreditsSpeedAboveItsArrowsKept", "5000", 1, 10000, "5000"},
                                           ClampCase{"IconAlphaBelowRange", "0", 1, 100, "1"},
                                           ClampCase{"IconAlphaAboveRange", "999", 1, 100, "100"},
                                           ClampCase{"IconAlphaInside", "55", 1, 100, "55"},
                                           ClampCase{"MipAtUpperBound", "10", 0, 10, "10"},
                                           ClampCase{"MipZerosAtLowerBound", "00", 0, 10, "0"},
                                           ClampCase{"PortAboveSixteenBitsKept", "70000", 1, 99999, "70000"},
                                           ClampCase{"PortBeyond64Bits", "99999999999999999999", 1, 99999, "99999"},
                                           ClampCase{"AtbActionFarBelow", "-99999999999999999999", 10, 10000, "10"}),
                         test::CaseName);

// Empty text is absent from this list on purpose, since it is a valid input that gives the lower
// bound; a single blank is not. ADD_FAILURE lets the loop go on, so one run reports each text that
// wrongly passes.
TEST(ClampNumberTextFailure, APastedNonNumberIsReportedWithItsText) {
    for (const std::string text : {"12a", "abc", " ", "1.5", "-"}) {
        try {
            ClampNumberText(text, 1, 100);
            ADD_FAILURE() << "'" << text << "' must not pass";
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

// An arrow steps from the number the field shows, whatever the arrows' range, and only then holds
// the result inside that range.
TEST(StepNumberTextTest, StepsTheShownNumberThenHoldsItInRange) {
    // The step is added before the range is applied: "9995" up by 10 is 10005, held at 10000.
    // Clamping first would turn "5" in 10 to 1000 into 10 and then 20 instead of 15. The
    // twenty-digit rows need a start value that stays in range of the integer type.
    const struct {
        const char* shown;
        int direction;
        int minimum, maximum, step;
        std::int64_t expected;
    } cases[] = {
        {"500", 1, 10, 10000, 10, 510},
        {"9995", 1, 10, 10000, 10, 10000},
        {"10000", 1, 10, 10000, 10, 10000},
        {"10", -1, 10, 10000, 10, 10},
        {"5", 1, 10, 1000, 10, 15},       // credits_move_speed keeps a typed 5; its arrows step from it
        {"5000", -1, 10, 1000, 10, 1000}, // beyond the arrows: down lands on their upper end
        {"0505", 1, 10, 10000, 10, 515},
        {"", 1, 10, 10000, 10, 20},
        {"12a", -1, 1, 100, 1, 1},
        {"99999999999999999999", -1, 1, 100, 1, 100},
        {"-99999999999999999999", 1, 1, 100, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepNumberText(c.shown, c.direction, c.minimum, c.maximum, c.step), c.expected)
            << "'" << c.shown << "' " << (c.direction > 0 ? "up" : "down");
}

// Backspace arrives as character 8 and must pass, or typed digits could not be deleted. Signs and
// separators are refused, and so is the Arabic-Indic three, which Unicode classes as a digit: only
// '0' to '9' count.
TEST(IsDigitKeyTest, OnlyDigitsAndBackspacePass) {
    for (char32_t c = U'0'; c <= U'9'; ++c)
        EXPECT_TRUE(IsDigitKey(c));
    EXPECT_TRUE(IsDigitKey(8));
    for (char32_t c : {U'a', U'Z', U'-', U'+', U'.', U',', U' ', U'\r', U'\x1b', U'\x16', U'\t', U'\x7f', U'٣'})
        EXPECT_FALSE(IsDigitKey(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace morvane
