/*
 * Writes a small language file for each table row, reads the credit back and compares both its
 * text and whether it is to be shown. The two are separate: the maker's row still expects the full
 * text, only hidden. A last test asks for the credit without naming a file.
 */
#include "core/splash/TranslationCredit.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace morvane {

// Stays outside the unnamed namespace below, where argument-dependent lookup from GoogleTest would
// not find it.
void PrintTo(const TranslationCredit& credit, std::ostream* out) {
    *out << (credit.shown ? "shown " : "hidden ") << ::testing::PrintToString(credit.text);
}

namespace {

using test::PrintTo; // cases print as their names

using test::TempDir;
using test::WriteBytes;

struct CreditCase {
    const char* name;
    std::string mainSection; // the language file's [Main] lines
    TranslationCredit expected;
};

// A case prints as its name, so test listings read as sentences.
class TranslationCreditTest : public ::testing::TestWithParam<CreditCase> {};

TEST_P(TranslationCreditTest, CreditsEveryAuthorButTheMaker) {
    TempDir folder;
    const auto file = folder / "language.ini";
    // The row's lines go between two fixed ones, so each must end in its own line break, or [Menu]
    // would run on into the last value.
    ASSERT_TRUE(WriteBytes(file, "[Main]\r\nLanguage=Test\r\n" + GetParam().mainSection + "[Menu]\r\nHelp=?\r\n"));
    EXPECT_EQ(ReadTranslationCredit(file), GetParam().expected);
}

// A missing key and an empty one differ: no Author line gives a hyphen, while "Author=" gives
// nothing after the joining blank, hence the expected "By " with its trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Authors, TranslationCreditTest,
    ::testing::Values(
        CreditCase{"TheMakerGetsNoCredit", "Translation=Texts by\r\nAuthor=Brelstad\r\n", {false, "Texts by Brelstad"}},
        CreditCase{"AnotherAuthorIsCredited", "Translation=Перевод:\r\nAuthor=Ирина\r\n", {true, "Перевод: Ирина"}},
        CreditCase{"AMissingAuthorIsAHyphen", "Translation=Translated by\r\n", {true, "Translated by -"}},
        CreditCase{"NeitherTextGivesTwoHyphens", "", {true, "- -"}},
        CreditCase{"TheMakersNameMustMatchExactly", "Translation=By\r\nAuthor=brelstad\r\n", {true, "By brelstad"}},
        CreditCase{"AnEmptyAuthorIsNotTheMaker", "Translation=By\r\nAuthor=\r\n", {true, "By "}}),
    test::CaseName);

// A file with neither key shows "- -", so the empty argument must not be handled as such a file.
TEST(TranslationCreditBuiltInTest, TheBuiltInTextsCreditNobody) {
    EXPECT_FALSE(ReadTranslationCredit({}).shown);
}

} // namespace
} // namespace morvane
