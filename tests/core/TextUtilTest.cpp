/*
 * Checks FoldLetterCase with a table of literal inputs and results, then with a sweep over single
 * bytes. The table covers cased scripts, characters that must stay as they are, and bytes that do
 * not decode as UTF-8, which come back unchanged while the ASCII letters beside them are still
 * lowered. The sweep adds what no table of examples can show: that folding does not make two
 * undecodable names equal.
 */
#include "core/TextUtil.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

struct FoldCase {
    const char* name;
    std::string text;
    std::string folded;
};

class TextFoldingTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(TextFoldingTest, FoldsLetterCaseOneCharacterForOne) {
    EXPECT_EQ(FoldLetterCase(GetParam().text), GetParam().folded);
}

// One character gives one character, but the byte count may change: the Kelvin sign takes three
// bytes and folds to the one-byte k. The sharp s stays because its full folding, ss, would be two
// characters. Capital and final sigma both give σ, so either spelling of a Greek name compares
// equal.
INSTANTIATE_TEST_SUITE_P(
    TextFolding, TextFoldingTest,
    ::testing::Values(FoldCase{"Ascii", "Heroes V 2.1", "heroes v 2.1"}, FoldCase{"Cyrillic", "ДРАкон Ёж", "дракон ёж"},
                      FoldCase{"CyrillicBeyondRussian", "ЄЇЎҐ", "єїўґ"},
                      FoldCase{"GreekWithFinalSigma", "ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφοσ"},
                      FoldCase{"LatinExtendedAlternating", "ĄČŘŽ", "ąčřž"}, FoldCase{"TitleCaseDigraph", "ǅ", "ǆ"},
                      FoldCase{"Armenian", "ԱԲԳ", "աբգ"}, FoldCase{"Georgian", "ᲐᲑ", "აბ"},
                      FoldCase{"FullwidthLatin", "ＡＢＣ", "ａｂｃ"}, FoldCase{"KelvinSign", "\u212A", "k"},
                      FoldCase{"CapitalSharpS", "\u1E9E", "ß"}, FoldCase{"SharpSHasNoSimpleFold", "ß", "ß"},
                      FoldCase{"DotlessIAndDottedCapitalIStay", "ıİ", "ıİ"},
                      FoldCase{"FourByteDeseret", "\U00010400", "\U00010428"},
                      FoldCase{"UncasedScriptsStay", "龍 ドラゴン", "龍 ドラゴン"},
                      FoldCase{"Windows1251BytesKeptAsciiFolded",
                               "\xC4\xF0"
                               "Ab\xE0",
                               "\xC4\xF0"
                               "ab\xE0"},
                      FoldCase{"CutSequenceKept", "Ab\xD0", "ab\xD0"}, FoldCase{"OverlongKept", "\xC0\xAF", "\xC0\xAF"},
                      FoldCase{"EncodedSurrogateKept", "\xED\xA0\x80Z", "\xED\xA0\x80z"}, FoldCase{"Empty", "", ""}),
    test::CaseName);

// Folder names made in the Windows Cyrillic code page are no UTF-8; names that differ in their
// bytes must stay different, or one profile would be found for another.
TEST(TextFoldingTest, DistinctNamesThatAreNotUtf8StayDistinct) {
    // Starting second above first tries each pair once. A lone byte from 0x80 up is not complete
    // UTF-8, so folding that put a replacement character in its place would make these names equal
    // and fail here. The counters are int because an 8-bit one would wrap at 0xFF and the loop
    // would not end.
    for (int first = 0x80; first <= 0xFF; ++first)
        for (int second = first + 1; second <= 0xFF; ++second)
            ASSERT_NE(FoldLetterCase(std::string(1, static_cast<char>(first))),
                      FoldLetterCase(std::string(1, static_cast<char>(second))))
                << first << " " << second;
}

} // namespace
} // namespace morvane
