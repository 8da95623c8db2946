#include "core/catalogue/NumberInput.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

struct ClampCase {
    std::string field;
    std::string text;
    int lower;
    int upper;
    std::string expected;
};

class ClampNumberTextTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampNumberTextTest, CorrectsTheFieldOnExit) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(ClampNumberText(c.text, c.lower, c.upper), c.expected) << c.field << " '" << c.text << "'";
}

// Bounds as the number inputs of the window use them.
INSTANTIATE_TEST_SUITE_P(
    Fields, ClampNumberTextTest,
    ::testing::Values(ClampCase{"ATBAction", "", 10, 10000, "10"}, ClampCase{"port", "", 1, 99999, "1"},
                      ClampCase{"gfx_texture_mip", "", 0, 10, "0"},
                      ClampCase{"quick_combat_step_limit", "0", 1, 1000, "1"},
                      ClampCase{"quick_combat_step_limit", "9999", 1, 1000, "1000"},
                      ClampCase{"ATBAction inside keeps leading zeros", "0500", 10, 10000, "0500"},
                      ClampCase{"ATBAction at the lower bound", "0010", 10, 10000, "10"},
                      ClampCase{"ATBAction at the upper bound", "10000", 10, 10000, "10000"},
                      ClampCase{"ATBAction beyond", "99999", 10, 10000, "10000"},
                      ClampCase{"credits_move_speed below its arrows", "5", 1, 10000, "5"},
                      ClampCase{"credits_move_speed above its arrows", "5000", 1, 10000, "5000"},
                      ClampCase{"icon_alpha", "0", 1, 100, "1"}, ClampCase{"icon_alpha", "999", 1, 100, "100"},
                      ClampCase{"icon_alpha", "55", 1, 100, "55"}, ClampCase{"gfx_texture_mip", "10", 0, 10, "10"},
                      ClampCase{"gfx_texture_mip", "00", 0, 10, "0"}, ClampCase{"port", "70000", 1, 99999, "70000"}));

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

TEST(IsDigitKeyTest, OnlyDigitsAndBackspacePass) {
    for (char32_t c = U'0'; c <= U'9'; ++c)
        EXPECT_TRUE(IsDigitKey(c));
    EXPECT_TRUE(IsDigitKey(8));
    for (char32_t c : {U'a', U'Z', U'-', U'+', U'.', U',', U' ', U'\r', U'\x1b', U'\x16', U'\t', U'\x7f', U'٣'})
        EXPECT_FALSE(IsDigitKey(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace morvane
