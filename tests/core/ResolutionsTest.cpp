/*
 * Checks the screen sizes offered for choice, the place of an extra size among them and the
 * reading of a size from text. The list has two parts: the game's sizes in their fixed order, then
 * further sizes sorted by width and height, with the user's screen added if neither part has it.
 * Two groups of tests run over tables of cases, and single tests cover the insert position and the
 * catalogue row that shows the same list.
 */
#include "core/catalogue/Resolutions.h"

#include "core/catalogue/Catalogue.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using Texts = std::vector<std::string>;

// The game's own list; presets and profiles pick these by position.
const Texts kGameSizes = {"640x480",   "800x600",   "848x480",   "1024x768", "1152x864", "1280x720",
                          "1280x768",  "1280x960",  "1280x1024", "1360x768", "1600x900", "1600x1024",
                          "1600x1200", "1920x1080", "1920x1200", "1920x1440"};

// What follows the game's sizes without a screen.
const Texts kWideSizes = {"1280x800", "1366x768", "2560x1080", "2560x1440", "2560x1600", "3440x1440", "3840x2160"};

// One screen and the second part of the list it should lead to; the first part is the same in
// every case.
struct ChoicesCase {
    std::string name;
    std::optional<ScreenSize> screen;
    Texts after; // the entries after the game's sixteen
};

class ResolutionChoicesTest : public ::testing::TestWithParam<ChoicesCase> {};

TEST_P(ResolutionChoicesTest, ListTheGameSizesThenTheOthersBySize) {
    const Texts choices = ResolutionChoices(GetParam().screen);
    // This must stop the test: with a shorter list the slices below would run past its end.
    ASSERT_GE(choices.size(), kGameSizes.size());
    // The order matters as much as the texts, since a stored position would otherwise mean another
    // size.
    EXPECT_EQ(Texts(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(kGameSizes.size())), kGameSizes);
    EXPECT_EQ(Texts(choices.begin() + static_cast<std::ptrdiff_t>(kGameSizes.size()), choices.end()), GetParam().after);
}

// A screen already in either part, or one of 0 by 0, leaves the list unchanged. Others are sorted
// into the second part: 2880x1800 goes between 2560x1600 and 3440x1440 by width, and 2560x1200
// goes between 2560x1080 and 2560x1440 by height, because the widths are equal.
INSTANTIATE_TEST_SUITE_P(Resolutions, ResolutionChoicesTest,
                         ::testing::Values(ChoicesCase{"NoScreen", std::nullopt, kWideSizes},
                                           ChoicesCase{"ScreenAmongTheGameSizes", ScreenSize{1920, 1200}, kWideSizes},
                                           ChoicesCase{"ScreenOutOfOrderInTheGameList", ScreenSize{848, 480},
                                                       kWideSizes},
                                           ChoicesCase{"ScreenAWideSize", ScreenSize{2560, 1440}, kWideSizes},
                                           ChoicesCase{"ScreenEmpty", ScreenSize{0, 0}, kWideSizes},
                                           ChoicesCase{"ScreenOdd",
                                                       ScreenSize{2880, 1800},
                                                       {"1280x800", "1366x768", "2560x1080", "2560x1440", "2560x1600",
                                                        "2880x1800", "3440x1440", "3840x2160"}},
                                           // Narrower than every game size, still after them all.
                                           ChoicesCase{"ScreenSmall",
                                                       ScreenSize{1024, 600},
                                                       {"1024x600", "1280x800", "1366x768", "2560x1080", "2560x1440",
                                                        "2560x1600", "3440x1440", "3840x2160"}},
                                           ChoicesCase{"ScreenOfAWideWidthByHeight",
                                                       ScreenSize{2560, 1200},
                                                       {"1280x800", "1366x768", "2560x1080", "2560x1200", "2560x1440",
                                                        "2560x1600", "3440x1440", "3840x2160"}}),
                         test::CaseNameOfField());

// A profile's own size that no entry has is shown among the added sizes in size order, not after them.
TEST(Resolutions, AProfilesOwnSizeGoesAmongTheAddedSizesBySize) {
    const Texts choices = ResolutionChoices(std::nullopt);
    // Gives the entry that the new size would be put in front of. The position can equal the
    // length of the list, so this works only for sizes that have an entry after them.
    const auto at = [&](std::string_view text) { return choices[ExtraSizePosition(choices, text)]; };
    // 1440 is wider than 1366 and narrower than 2560, so the place is in front of the first 2560
    // entry.
    EXPECT_EQ(at("1440x900"), "2560x1080");
    // The width equals that of 1280x800, so the smaller height decides.
    EXPECT_EQ(at("1280x600"), "1280x800");
    EXPECT_EQ(at("1024x600"), "1280x800"); // smaller than game sizes, yet after them
    // Wider than the last entry, 3840x2160, so it goes at the end; a text that is no size goes
    // there as well.
    EXPECT_EQ(ExtraSizePosition(choices, "5120x2880"), choices.size());
    EXPECT_EQ(ExtraSizePosition(choices, "big"), choices.size());
}

TEST(Resolutions, TheCatalogueListsTheChoicesWithoutAScreen) {
    const CatalogueRow* row = FindCatalogueRow("gfx_resolution");
    // The row is dereferenced next, so the test has to stop here if it is not found.
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->screenSizes);
    // The catalogue cannot know the screen, so its items must match the list without one, in texts
    // and in order.
    EXPECT_EQ(Texts(row->items.begin(), row->items.end()), ResolutionChoices(std::nullopt));
}

struct ParseCase {
    std::string name;
    std::string text;
    std::optional<ScreenSize> size;
};

class ParseScreenSizeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScreenSizeTest, ReadsWidthByHeightOnly) {
    EXPECT_EQ(ParseScreenSize(GetParam().text), GetParam().size);
    // A size that was read must be written back as the same text. A capital X is left out because
    // the written form uses a small one, so 2560X1440 would come back as 2560x1440.
    if (GetParam().size && GetParam().text.find('X') == std::string::npos) {
        EXPECT_EQ(ScreenSizeText(*GetParam().size), GetParam().text);
    }
}

// A number may have five digits but not six. 01024 has five as well, so it is the leading zero
// that refuses it and not the length. Signs, blanks, a missing side and a third part are refused
// whole; nothing is read from the front of a bad text.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, ParseScreenSizeTest,
    ::testing::Values(ParseCase{"Plain", "1920x1080", ScreenSize{1920, 1080}},
                      ParseCase{"CapitalX", "2560X1440", ScreenSize{2560, 1440}},
                      ParseCase{"FiveDigits", "15360x8640", ScreenSize{15360, 8640}},
                      ParseCase{"SixDigits", "153600x8640", std::nullopt},
                      ParseCase{"Blanks", "1024 x 768", std::nullopt},
                      ParseCase{"LeadingZero", "01024x768", std::nullopt}, ParseCase{"Zero", "0x0", std::nullopt},
                      ParseCase{"Negative", "-640x480", std::nullopt}, ParseCase{"Plus", "640x+480", std::nullopt},
                      ParseCase{"NoHeight", "1024x", std::nullopt}, ParseCase{"NoWidth", "x768", std::nullopt},
                      ParseCase{"ThreeParts", "640x480x32", std::nullopt}, ParseCase{"Word", "native", std::nullopt},
                      ParseCase{"Empty", "", std::nullopt}),
    test::CaseNameOfField());

} // namespace
} // namespace morvane
