/*
 * Checks how SplitStartParameters cuts a line of start parameters into arguments by a shell's
 * quoting rules, with nothing expanded or run. A table of texts goes through one parameterized
 * test that expects a word list, so a blank text must give an empty list and not a refusal. Texts
 * with an unclosed quote have their own test, because they must give an optional without a value.
 */
#include "core/programs/ShellWords.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

// A case prints as its name, so test listings read as sentences.
class ShellWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ShellWordsTest, SplitsAsAShellWouldWithoutRunningOne) {
    const auto words = SplitStartParameters(GetParam().text);
    // Stops a refused case here, since the next line dereferences the optional.
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, ShellWordsTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", " \t \r\n ", {}},
        SplitCase{"BlanksSeparate", "  -windowed   -skipintro\t-lang ru ", {"-windowed", "-skipintro", "-lang", "ru"}},
        SplitCase{"DoubleQuotesKeepBlanks", "-map \"My Maps/big one.h5m\"", {"-map", "My Maps/big one.h5m"}},
        SplitCase{"QuotesJoinWithTheirWord", "--name=\"a b\"'c d'e", {"--name=a bc de"}},
        SplitCase{"SingleQuotesKeepEverything", R"('a\"b' '\\')", {R"(a\"b)", R"(\\)"}},
        SplitCase{"EscapesInDoubleQuotes", R"("say \"hi\" \\ \n")", {R"(say "hi" \ \n)"}},
        SplitCase{"BackslashEscapesABlankOrQuote", R"(a\ b \'c\' \"d\" e\\f)", {"a b", "'c'", "\"d\"", R"(e\f)"}},
        SplitCase{"WindowsPathsPassUnchanged",
                  R"(C:\Games\Heroes\data "D:\My Maps\x.h5m")",
                  {R"(C:\Games\Heroes\data)", R"(D:\My Maps\x.h5m)"}},
        SplitCase{"EmptyQuotesAreAnArgument", "a \"\" '' b", {"a", "", "", "b"}},
        SplitCase{"ATrailingBackslashStays", "dir\\", {"dir\\"}},
        SplitCase{"NothingIsExpanded", "$HOME ~/maps *.h5m `id` $(id)", {"$HOME", "~/maps", "*.h5m", "`id`", "$(id)"}},
        SplitCase{
            "ShellOperatorsAreText", "a;rm -rf x && b | c > d", {"a;rm", "-rf", "x", "&&", "b", "|", "c", ">", "d"}}),
    test::CaseName);

TEST(ShellWordsRefusalTest, AQuoteLeftOpenGivesNothing) {
    // In the third text the last quote is escaped, so it does not close the first one.
    for (const char* text : {"\"open", "a 'open", "\"ends with escaped quote\\\"", "ok \"\" 'x"})
        EXPECT_FALSE(SplitStartParameters(text).has_value()) << text;
}

} // namespace
} // namespace morvane
