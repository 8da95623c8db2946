/*
 * Checks how GetPictureRegion turns a picture into the rectangles that cover its pixels outside
 * the key colour. Rows of text become a pixel buffer, and the resulting list is compared exactly,
 * order included. A separate test holds the inputs that must give no region.
 */
#include "core/splash/PictureRegion.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvane {

// Stays in the namespace of RegionRect, where GoogleTest finds it by argument lookup and prints a
// failed comparison as numbers.
void PrintTo(const RegionRect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

namespace {

using test::PrintTo; // cases print as their names

constexpr std::uint32_t kKey = 0xFFFF00FF;

// A picture drawn as text, one string per row: '.' is the key colour, any other letter a colour
// of its own.
PixelBuffer Picture(const std::vector<std::string>& rows) {
    PixelBuffer picture;
    picture.height = static_cast<int>(rows.size());
    // The first row sets the width, so rows must be equally long or the pixel count would not fit
    // the size.
    picture.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (const char c : row)
            picture.pixels.push_back(c == '.' ? kKey : 0xFF000000u | static_cast<unsigned char>(c));
    return picture;
}

struct RegionCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<RegionRect> expected;
};

// A case prints as its name, so test listings read as sentences.
class PictureRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(PictureRegionTest, CoversEveryPixelThatIsNotTheKeyColour) {
    const auto region = GetPictureRegion(Picture(GetParam().rows));
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(*region, GetParam().expected);
}

// Right and bottom are exclusive: 'a' at column 4 of row 1 gives {4, 1, 5, 2}. The 'b' below it
// gets a rectangle of its own, as runs are not joined across rows.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PictureRegionTest,
    ::testing::Values(
        RegionCase{"AStripeAtTheRightEdgeEndsAtTheWidth", {".....", "....a", "....b"}, {{4, 1, 5, 2}, {4, 2, 5, 3}}},
        RegionCase{"RunsOfAnyColourSplitOnlyAtTheKey",
                   {"..ab..c", "abc...a", "......."},
                   {{2, 0, 4, 1}, {6, 0, 7, 1}, {0, 1, 3, 2}, {6, 1, 7, 2}}},
        RegionCase{"TheKeyIsThePixelAtTheTopLeft", {"aab", "bba"}, {{2, 0, 3, 1}, {0, 1, 2, 2}}},
        RegionCase{"AFullRowIsOneRectangle", {"....", "abcd"}, {{0, 1, 4, 2}}}),
    test::CaseName);

TEST(PictureRegionEmptyTest, APictureOfOnlyTheKeyColourGivesNoRegion) {
    EXPECT_EQ(GetPictureRegion(Picture({"....", "....", "...."})), std::nullopt);
    // A single pixel is its own top left, so 'a' is the key here.
    EXPECT_EQ(GetPictureRegion(Picture({"a"})), std::nullopt);
    EXPECT_EQ(GetPictureRegion(PixelBuffer{}), std::nullopt);
    EXPECT_EQ(GetPictureRegion(PixelBuffer{3, 2, {kKey, 1}}), std::nullopt) << "fewer pixels than its size";
}

} // namespace
} // namespace morvane
