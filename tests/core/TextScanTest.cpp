#include "core/platform/TextScan.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morvane {
namespace {

using test::PrintTo;

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where a plain search finds the text once both have their ASCII letters lowered: the answer a
// skimming search must give.
std::size_t PlainFind(const std::string& text, const std::string& wanted) {
    return Lowered(text).find(Lowered(wanted));
}

struct ScanCase {
    const char* name;
    std::string text;
    std::string wanted;
    bool found;
};

class TextScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(TextScanTest, FindsTheTextInAnyLetterCaseAsAPlainSearchWould) {
    const ScanCase& c = GetParam();
    ASSERT_EQ(PlainFind(c.text, c.wanted) != std::string::npos, c.found) << "the case's own answer is wrong";
    const CaselessSearch search(c.wanted);
    EXPECT_EQ(search.Find(c.text), PlainFind(c.text, c.wanted));

    // From a file, in parts of every size from one byte up, so the text falls across a part's end
    // at every place.
    test::TempDir dir;
    const auto file = dir.Path() / "system.reg";
    ASSERT_TRUE(test::WriteBytes(file, c.text));
    for (std::size_t part = 1; part <= c.text.size() + 1; ++part)
        EXPECT_EQ(FileHoldsText(file, search, part), std::optional<bool>(c.found)) << "parts of " << part;
}

const std::string kName = "heroes of might and magic";

INSTANTIATE_TEST_SUITE_P(
    Texts, TextScanTest,
    ::testing::Values(
        ScanCase{"AsWritten", "[Software\\\\Ubisoft\\\\Heroes of Might and Magic V] 1\n", kName, true},
        ScanCase{"InCapitals", "\"gameName\"=\"HEROES OF MIGHT AND MAGIC 5\"\n", kName, true},
        ScanCase{"AtTheVeryEnd", "xx\"Heroes of Might and Magic", kName, true},
        ScanCase{"AtTheVeryStart", "heroes of MIGHT and magic", kName, true},
        ScanCase{"CutShortAtTheEnd", "[Software\\\\Heroes of Might and Magi", kName, false},
        ScanCase{"AfterAFalseStart", "heroes of might and heroes of might and magic", kName, true},
        ScanCase{"AfterPairsOfItsOwnEnd", "icic magic MAGIheroes of might and magiHeroes of might and magicc", kName,
                 true},
        ScanCase{"OneByteWanted", "abcXyz", "x", true},
        ScanCase{"OtherWordsOnly", "[Software\\\\Classes\\\\CLSID\\\\{0000}] 1\n@=\"might and magic\"\n", kName, false},
        // Only letters have two cases: '[' and '{' differ in the same bit as 'A' and 'a' do.
        ScanCase{"BracketsAreNotLetters", "a{b@c", "A[B`C", false},
        ScanCase{"BytesAboveAsciiMatchOnlyThemselves", "caf\xC3\xA9", "CAF\xC3\x89", false},
        ScanCase{"EmptyText", "", kName, false},
        ScanCase{"NothingWantedIsEverywhere", "abc", "", true}),
    test::CaseName);

TEST(TextScanTest, AFileThatCannotBeReadTellsNothing) {
    test::TempDir dir;
    const CaselessSearch search("magic");
    EXPECT_EQ(FileHoldsText(dir.Path() / "missing.reg", search), std::nullopt);
    EXPECT_EQ(FileHoldsText(dir.Path(), search), std::nullopt); // a folder
}

} // namespace
} // namespace morvane
