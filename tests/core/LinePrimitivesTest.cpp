/*
 * Pins down how one setting is read from and written to the lines of a ConfigDocument, and how a
 * colour text becomes a number. Most tests are tables: a case holds the lines before, the call's
 * arguments and the exact result, and one short body runs them all. Reading and writing share the
 * same idea of which line belongs to a name and where its comment starts, so a change to either
 * rule shows up in several tables. The autoexec writer is also compared with a slow, plain version
 * of its rule over a large set of small documents.
 */
#include "core/Error.h"
#include "core/profile/ConfigDocument.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using Lines = std::vector<std::string>;

// Adds the lines one at a time, so an empty list gives a document with no lines at all, which is
// not the same as one holding a single blank line.
ConfigDocument MakeDocument(const Lines& lines) {
    ConfigDocument document;
    for (const auto& line : lines)
        document.Append(line);
    return document;
}

// The brackets make blank lines and blanks at a line's end visible in a failure message: the lines
// "a " and "" come out as "[a ][]".
std::string Describe(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "[" + line + "]";
    return text;
}

// --- GetParam ---------------------------------------------------------------------------------

struct GetParamCase {
    std::string name;
    Lines lines;
    // May contain a blank: "change_tb_fade 0" is a command together with its first argument, and
    // the whole of it is matched as the name.
    std::string variable;
    // The word in front of the name, "setvar" or "bind". Empty means that the line starts with the
    // name itself, as a command does.
    std::string kind;
    // "<default>" stands for no line found. An empty text means that the line is there but has no
    // value, and the two must not be confused.
    std::string expected;
};

class GetParamTest : public ::testing::TestWithParam<GetParamCase> {};

TEST_P(GetParamTest, ReadsTheValueOfTheVariablesOwnLine) {
    const auto& c = GetParam();
    // The namespace has to be spelled out: inside a TEST_P the bare name GetParam is gtest's own
    // member, which returns the case and takes no arguments.
    EXPECT_EQ(morvane::GetParam(MakeDocument(c.lines), c.variable, c.kind, "<default>"), c.expected)
        << c.name << ": " << Describe(c.lines);
}

// Two tabs stand between the name and the key. Both are expected to go, while the quotes around
// the key stay part of the value.
const std::string kBindConsole = "bind show_console\t\t'`'";

// One equals sign is skipped and the rest is the value, so "setvar x = = 5" reads "= 5". Slashes
// start a comment at the line's start or after a blank or tab: "setvar x = // none" has an empty
// value, while "setvar x =//c" has the value "//c". A name has to end where the word ends, which
// keeps gfx_quality_ex apart from gfx_quality and "change_tb_fade 01" apart from "change_tb_fade
// 0".
INSTANTIATE_TEST_SUITE_P(
    , GetParamTest,
    ::testing::Values(
        GetParamCase{"WrittenShape", {"setvar gfx_quality = 0.25"}, "gfx_quality", "setvar", "0.25"},
        GetParamCase{"NoBlanksAroundEquals", {"setvar x=1"}, "x", "setvar", "1"},
        GetParamCase{"BlankBeforeEqualsOnly", {"setvar x =1"}, "x", "setvar", "1"},
        GetParamCase{"BlankAfterEqualsOnly", {"setvar x= 12"}, "x", "setvar", "12"},
        GetParamCase{"NoEqualsAtAll", {"setvar x 5"}, "x", "setvar", "5"},
        GetParamCase{"OnlyTheFirstEqualsIsSkipped", {"setvar x = = 5"}, "x", "setvar", "= 5"},
        GetParamCase{"TabsAsSeparators", {"\tsetvar\tgfx_quality\t=\t3\t \t"}, "gfx_quality", "setvar", "3"},
        GetParamCase{"TrailingComment", {"setvar mouse_speed = 1 // note"}, "mouse_speed", "setvar", "1"},
        GetParamCase{"TrailingCommentAfterATab", {"setvar mouse_speed = 1\t//note"}, "mouse_speed", "setvar", "1"},
        GetParamCase{"AddressKeepsItsSlashes", {"setvar url = http://a//b"}, "url", "setvar", "http://a//b"},
        GetParamCase{"AddressThenAComment", {"setvar url = http://a//b // x"}, "url", "setvar", "http://a//b"},
        GetParamCase{"ValueThatIsOnlyAComment", {"setvar x = // none"}, "x", "setvar", ""},
        GetParamCase{"SlashesRightAfterEqualsAreText", {"setvar x =//c"}, "x", "setvar", "//c"},
        GetParamCase{"SlashesRightAfterABareEqualsAreText", {"setvar x=//c"}, "x", "setvar", "//c"},
        GetParamCase{"CommentAfterATabFollowingEquals", {"setvar x =\t//c"}, "x", "setvar", ""},
        GetParamCase{"SlashesInsideAValueAreText", {"setvar x = a//b"}, "x", "setvar", "a//b"},
        GetParamCase{"CommentAfterAValue", {"setvar x = a //b"}, "x", "setvar", "a"},
        GetParamCase{"CommandValueThatIsOnlyAComment", {"icon_alpha //128"}, "icon_alpha", "", ""},
        GetParamCase{"LineWithoutAValue", {"setvar x"}, "x", "setvar", ""},
        GetParamCase{"InnerBlanksOfAValueStay", {"setvar name = Sir  Knight "}, "name", "setvar", "Sir  Knight"},
        GetParamCase{"CommentLineAboveTheRealLine",
                     {"// setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                     "gfx_quality",
                     "setvar",
                     "1"},
        GetParamCase{"IndentedCommentLineAboveTheRealLine",
                     {"  \t//setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                     "gfx_quality",
                     "setvar",
                     "1"},
        GetParamCase{
            "LongerNameAbove", {"setvar gfx_quality_ex = 5", "setvar gfx_quality = 2"}, "gfx_quality", "setvar", "2"},
        GetParamCase{"OnlyALongerName", {"setvar gfx_quality_ex = 5"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"NameInsideALongerName", {"setvar my_gfx_quality = 5"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"LetterCaseCounts", {"setvar GFX_QUALITY = 1"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"KeywordMustBeFollowedByABlank", {"setvarx = 1"}, "x", "setvar", "<default>"},
        // The game runs the lines in order: the last line of a variable set twice is its value.
        GetParamCase{"LastOfTwoLines", {"setvar x = 1", "setvar x = 2"}, "x", "setvar", "2"},
        GetParamCase{
            "LastOfThreeSpellings", {"setvar x=1", "\tsetvar x 2 // b", "setvar x = 3 // c"}, "x", "setvar", "3"},
        GetParamCase{"ACommentedLaterLineIsNoLine", {"setvar x = 1", "// setvar x = 2"}, "x", "setvar", "1"},
        GetParamCase{"LastCommandLine", {"icon_alpha 64", "icon_alpha 128", "icon_alpha_x 1"}, "icon_alpha", "", "128"},
        GetParamCase{"EmptyDocument", {}, "x", "setvar", "<default>"},
        GetParamCase{"BindLine", {"bind +cursor_x", kBindConsole}, "show_console", "bind", "'`'"},
        GetParamCase{"BindLineWithTabsAndTrailingBlanks",
                     {"bind -camera_strafe\t\t'LEFT' \t \t\t \t"},
                     "-camera_strafe",
                     "bind",
                     "'LEFT'"},
        GetParamCase{"BindValueWithInnerBlanks",
                     {"bind -camera_pitch\t'CTRL' + 'UP'"},
                     "-camera_pitch",
                     "bind",
                     "'CTRL' + 'UP'"},
        GetParamCase{"CommentedBindLine", {"//bind editline_return 'ENTER'"}, "editline_return", "bind", "<default>"},
        GetParamCase{"OtherKeywordIsNotABindLine",
                     {"bindsection show_console 1", "setvar show_console = 1"},
                     "show_console",
                     "bind",
                     "<default>"},
        GetParamCase{"CommandLine", {"change_tb_fade 0 255 64 64"}, "change_tb_fade 0", "", "255 64 64"},
        GetParamCase{"CommandLineWithATab", {"change_tb_fade 0\t1 2 3 "}, "change_tb_fade 0", "", "1 2 3"},
        GetParamCase{"CommandNameContinues", {"change_tb_fade 01 1 2 3"}, "change_tb_fade 0", "", "<default>"},
        GetParamCase{"CommandWithAComment", {"icon_alpha 128 // half"}, "icon_alpha", "", "128"},
        GetParamCase{"VariableLineIsNoCommandLine", {"setvar icon_fade = 1"}, "icon_fade", "", "<default>"},
        GetParamCase{"BareCommand", {"setvar a = 1", "mainmenu"}, "mainmenu", "", ""},
        GetParamCase{"CommandWithArgument", {"mainmenu 1"}, "mainmenu", "", "1"},
        GetParamCase{"LongerCommandName", {"mainmenu_fade 1"}, "mainmenu", "", "<default>"}),
    test::CaseName);

// --- FindLineComment --------------------------------------------------------------------------

struct CommentCase {
    std::string name;
    std::string text;
    // The position of the first slash, counted from 0, or npos when the text has no comment.
    std::size_t expected;
};

// Stands in the same namespace as the type, where gtest's argument-dependent look-up finds it. The
// text says more about a failing case than its raw bytes would.
void PrintTo(const CommentCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ConfigDocumentLineCommentTest : public ::testing::TestWithParam<CommentCase> {};

// Tests the rule on bare text, apart from any document or name, so a failure here points at the
// comment search and not at the matching of lines.
TEST_P(ConfigDocumentLineCommentTest, FindsTheCommentStart) {
    EXPECT_EQ(FindLineComment(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(, ConfigDocumentLineCommentTest,
                         ::testing::Values(CommentCase{"CommentAtStart", "//x", 0},
                                           CommentCase{"CommentAfterTab", "\t// x", 1},
                                           CommentCase{"CommentAfterSetting", "setvar a = 1 // b", 13},
                                           CommentCase{"CommentRightAfterTab", "a\t//b", 2},
                                           CommentCase{"UrlIsNoComment", "http://host", std::string::npos},
                                           CommentCase{"CommentAfterUrl", "http://a // b", 9},
                                           CommentCase{"SlashesInsideWordsAreNoComment", "a//b//c", std::string::npos},
                                           CommentCase{"SeparatedSlashesAreNoComment", "a / /b", std::string::npos},
                                           CommentCase{"Empty", "", std::string::npos}),
                         test::CaseName);

// --- SetParam ---------------------------------------------------------------------------------

struct SetParamCase {
    std::string name;
    Lines before;
    // The name alone. SetParam takes no kind and writes setvar lines, so a command line with the
    // same words in it is left as it is.
    std::string variable;
    std::string value;
    // The whole document after the call, so a case also fails when a line that should have been
    // left alone changes.
    Lines after;
};

class SetParamTest : public ::testing::TestWithParam<SetParamCase> {};

TEST_P(SetParamTest, WritesTheVariableLine) {
    const auto& c = GetParam();
    // A copy of the case's lines, since the write changes the document in place and the case
    // itself is const.
    ConfigDocument document = MakeDocument(c.before);
    // The namespace is needed here as well: gtest's parameter base class has a private member
    // called SetParam, which the bare name would find first.
    morvane::SetParam(document, c.variable, c.value);
    EXPECT_EQ(document.Lines(), c.after) << c.name;
}

// A line is written anew as "setvar name = value", which drops its indent and odd spacing, but its
// comment is kept along with the blanks in front of it. Thus "\t setvar\tx=1 // old" given 2
// becomes "setvar x = 2 // old". When the comment stands where the value should be, the value goes
// in before it: "setvar x = // none" becomes "setvar x = 2 // none". An empty value still leaves
// the blank after the equals sign.
INSTANTIATE_TEST_SUITE_P(
    , SetParamTest,
    ::testing::Values(SetParamCase{"EmptyDocument", {}, "gfx_quality", "1", {"setvar gfx_quality = 1"}},
                      // Every line of a variable set twice is written, or an earlier one would be what the game keeps
                      // after the rewritten one is deleted by hand; comment lines stay.
                      SetParamCase{"EveryLineOfAVariableSetTwice",
                                   {"setvar x = 1", "// setvar x = 2", "setvar x=2 // second"},
                                   "x",
                                   "3",
                                   {"setvar x = 3", "// setvar x = 2", "setvar x = 3 // second"}},
                      SetParamCase{"TrailingCommentStays",
                                   {"setvar gfx_gamma = 1 // brightness"},
                                   "gfx_gamma",
                                   "2",
                                   {"setvar gfx_gamma = 2 // brightness"}},
                      SetParamCase{"BlanksBeforeTheCommentStay",
                                   {"setvar gfx_gamma = 1\t \t//brightness  "},
                                   "gfx_gamma",
                                   "2",
                                   {"setvar gfx_gamma = 2\t \t//brightness  "}},
                      SetParamCase{
                          "ACommentInPlaceOfTheValueStays", {"setvar x = // none"}, "x", "2", {"setvar x = 2 // none"}},
                      SetParamCase{"SlashesRightAfterEqualsAreTheValue", {"setvar x =//c"}, "x", "2", {"setvar x = 2"}},
                      SetParamCase{"AddressInTheValueIsNoComment",
                                   {"setvar url = http://a//b // x"},
                                   "url",
                                   "ftp://c",
                                   {"setvar url = ftp://c // x"}},
                      SetParamCase{"CommentAboveTheRealLineStays",
                                   {"// setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                                   "gfx_quality",
                                   "0.5",
                                   {"// setvar gfx_quality = 9", "setvar gfx_quality = 0.5"}},
                      SetParamCase{"OddSpacingIsRewrittenKeepingTheComment",
                                   {"a", "\t setvar\tx=1 // old", "b"},
                                   "x",
                                   "2",
                                   {"a", "setvar x = 2 // old", "b"}},
                      SetParamCase{"OnlySimilarNamesAppended",
                                   {"setvar gfx_quality_ex = 5", "mainmenu gfx_quality"},
                                   "gfx_quality",
                                   "1",
                                   {"setvar gfx_quality_ex = 5", "mainmenu gfx_quality", "setvar gfx_quality = 1"}},
                      SetParamCase{"EmptyValue", {"setvar name = Knight"}, "name", "", {"setvar name = "}}),
    test::CaseName);

// --- SetAutoexecParam -------------------------------------------------------------------------

struct AutoexecCase {
    std::string name;
    Lines before;
    std::string variable;
    std::string value;
    // Decides the shape of the line as well as which lines match: empty writes "name value",
    // anything else writes "kind name = value".
    std::string kind;
    // Chooses the last line of the result, "mainmenu 1" for true and a bare "mainmenu" for false.
    // It is needed in each call, because each write also settles the trailer.
    bool mainMenu;
    Lines after;
};

class SetAutoexecParamTest : public ::testing::TestWithParam<AutoexecCase> {};

// Checks two effects of one call together: the setting's line, and the single mainmenu line that
// has to end the document. Neither can be judged alone, as moving the trailer shifts the lines
// around the setting.
TEST_P(SetAutoexecParamTest, WritesTheLineAndEndsWithOneTrailer) {
    const auto& c = GetParam();
    ConfigDocument document = MakeDocument(c.before);
    SetAutoexecParam(document, c.variable, c.value, c.kind, c.mainMenu);
    EXPECT_EQ(document.Lines(), c.after) << c.name;
}

// A trailer found above other lines is taken out and one is put at the end, so {"setvar a = 1",
// "mainmenu", "setvar b = 2"} with b set to 3 ends in "setvar b = 3", "mainmenu 1". Lines that
// merely contain the word, such as "mainmenu_fade 1" or a comment, stay in place. A new setting
// goes in above the trailer, and a trailer that is already last keeps its comment while its
// argument follows the flag.
INSTANTIATE_TEST_SUITE_P(
    , SetAutoexecParamTest,
    ::testing::Values(
        AutoexecCase{"EmptyDocumentCommand", {}, "icon_alpha", "128", "", true, {"icon_alpha 128", "mainmenu 1"}},
        AutoexecCase{"EmptyDocumentVariable",
                     {},
                     "ui_sign_duration",
                     "2",
                     "setvar",
                     false,
                     {"setvar ui_sign_duration = 2", "mainmenu"}},
        AutoexecCase{"TrailerInTheMiddle",
                     {"setvar a = 1", "mainmenu", "setvar b = 2"},
                     "b",
                     "3",
                     "setvar",
                     true,
                     {"setvar a = 1", "setvar b = 3", "mainmenu 1"}},
        AutoexecCase{"TwoTrailers",
                     {"mainmenu 1", "setvar a = 1", "mainmenu"},
                     "c",
                     "4",
                     "setvar",
                     false,
                     {"setvar a = 1", "setvar c = 4", "mainmenu"}},
        AutoexecCase{"OnlyRealTrailerLinesGo",
                     {"// mainmenu is last", "mainmenu_fade 1", "setvar mainmenu_speed = 2", " \tmainmenu\t1", "x 1"},
                     "x",
                     "2",
                     "",
                     true,
                     {"// mainmenu is last", "mainmenu_fade 1", "setvar mainmenu_speed = 2", "x 2", "mainmenu 1"}},
        AutoexecCase{"SwatchLineReplaced",
                     {"change_tb_fade 1 1 1 1", "change_tb_fade 0 1 2 3", "mainmenu"},
                     "change_tb_fade 0",
                     "255 64 64",
                     "",
                     false,
                     {"change_tb_fade 1 1 1 1", "change_tb_fade 0 255 64 64", "mainmenu"}},
        AutoexecCase{"SwatchNameContinuesAppended",
                     {"change_tb_fade 01 1 2 3", "mainmenu 1"},
                     "change_tb_fade 0",
                     "255 64 64",
                     "",
                     true,
                     {"change_tb_fade 01 1 2 3", "change_tb_fade 0 255 64 64", "mainmenu 1"}},
        AutoexecCase{"BareCommandLineReplaced",
                     {"minimize_on_deactivate", "mainmenu"},
                     "minimize_on_deactivate",
                     "1",
                     "",
                     false,
                     {"minimize_on_deactivate 1", "mainmenu"}},
        AutoexecCase{"VariableLineIsNotTheCommandsLine",
                     {"setvar icon_fade = 1"},
                     "icon_fade",
                     "0",
                     "",
                     false,
                     {"setvar icon_fade = 1", "icon_fade 0", "mainmenu"}},
        AutoexecCase{"CommentedCommandStays",
                     {"//icon_fade 1", "icon_fade\t1"},
                     "icon_fade",
                     "0",
                     "",
                     true,
                     {"//icon_fade 1", "icon_fade 0", "mainmenu 1"}},
        AutoexecCase{"EveryCommandLineAboveTheTrailer",
                     {"icon_fade 1 // first", "setvar icon_fade = 1", "icon_fade\t0", "mainmenu"},
                     "icon_fade",
                     "2",
                     "",
                     false,
                     {"icon_fade 2 // first", "setvar icon_fade = 1", "icon_fade 2", "mainmenu"}},
        AutoexecCase{"TrailerKeepsItsComment",
                     {"icon_fade 1", "mainmenu\t// back to the menu"},
                     "icon_fade",
                     "0",
                     "",
                     true,
                     {"icon_fade 0", "mainmenu 1\t// back to the menu"}},
        AutoexecCase{"VariableWrittenWithoutBlanks",
                     {"setvar builded_selection=1", "mainmenu 1"},
                     "builded_selection",
                     "0",
                     "setvar",
                     false,
                     {"setvar builded_selection = 0", "mainmenu"}}),
    test::CaseName);

// Runs several writes on one document, where the tables above make a single one. Each call meets
// the trailer left by the call before it and has to leave exactly one again.
TEST(SetAutoexecParamSequenceTest, LatestFlagDecidesTheSingleTrailer) {
    // The trailer starts out on top, so the first write has to move it below "setvar a = 1" as
    // well as add its own line.
    ConfigDocument document = MakeDocument({"mainmenu 1", "setvar a = 1"});
    SetAutoexecParam(document, "icon_fade", "1", "", true);
    SetAutoexecParam(document, "a", "2", "setvar", true);
    // The flag changes from true to false here, so the "mainmenu 1" left by the two earlier writes
    // has to lose its argument.
    SetAutoexecParam(document, "icon_alpha", "64", "", false);
    EXPECT_EQ(document.Lines(), (Lines{"setvar a = 2", "icon_fade 1", "icon_alpha 64", "mainmenu"}));
    // The fallback "0" would mean that there is no trailer. The empty text shows that the line is
    // there and has no argument.
    EXPECT_EQ(GetParam(document, "mainmenu", "", "0"), "");
}

// The writer keeps a trailer that is already last where it stands, so a save that changes
// nothing leaves the file's lines untouched. The result must still be the plain rule's: every
// "mainmenu" line removed, the value written on every line of the name, one trailer appended.
Lines PlainAutoexecRule(Lines lines, const std::string& name, const std::string& value, const std::string& kind,
                        bool mainMenu) {
    ConfigDocument document = MakeDocument(lines);
    // Deleting a line moves the later ones up by one, so the search is made again after each
    // deletion. It ends when FindParamLine returns the document's count, its answer for a name
    // that has no line.
    for (std::size_t i = FindParamLine(document, "mainmenu", ""); i < document.Count();
         i = FindParamLine(document, "mainmenu", ""))
        document.Delete(i);
    // For the name a with kind setvar and the value v this is "setvar a = v"; for icon_fade
    // without a kind it is "icon_fade v".
    const std::string line = kind.empty() ? name + " " + value : kind + " " + name + " = " + value;
    bool found = false;
    for (std::size_t i = 0; i < document.Count(); ++i) {
        // Each line is judged in a document of its own. A look-up in the full document gives one
        // line for a name, while here all the lines of the name are wanted; being alone, a match
        // can have no other index than 0.
        ConfigDocument one;
        one.Append(document.Line(i));
        if (FindParamLine(one, name, kind) == 0) {
            // Replaces the whole line, including a comment at its end, which the real writer would
            // keep. The two agree because none of the pieces used below has a comment after a
            // setting.
            document.Replace(i, line);
            found = true;
        }
    }
    // Comes before the trailer is added, so that a new line lands above it.
    if (!found)
        document.Append(line);
    // Added without looking at the name, even when the name is mainmenu itself. Then the old
    // mainmenu lines are gone by now, "mainmenu v" has just been appended as a new line, and the
    // trailer follows it.
    document.Append(mainMenu ? "mainmenu 1" : "mainmenu");
    return document.Lines();
}

// Goes through every small mixture of trailers, settings and look-alikes instead of chosen cases,
// since the writer's short cut for a trailer that is already last depends on what stands around
// it.
TEST(SetAutoexecParamSequenceTest, GivesThePlainRulesLinesWhateverTheTrailersAndNames) {
    // Holds the trailer in several spellings, lines that only look like one, two settings to be
    // rewritten and a blank line. A piece with a comment after its setting must not be added,
    // because the plain rule does not keep such comments.
    const Lines pieces = {"mainmenu",    "mainmenu 1",   "  mainmenu",  "mainmenu=1",          "setvar a = 1",
                          "icon_fade 0", "mainmenu 1 2", "// mainmenu", "setvar mainmenu = 3", ""};
    // The name b is in none of the pieces, so it is appended in every document. The names built on
    // mainmenu are the hard ones: there the line being written can itself look like a trailer.
    const std::vector<std::pair<std::string, std::string>> names = {{"a", "setvar"},        {"icon_fade", ""},
                                                                    {"mainmenu", ""},       {"mainmenu 1", ""},
                                                                    {"mainmenu", "setvar"}, {"b", "setvar"}};
    // Every document of up to three pieces, every name, both flags.
    std::vector<Lines> documents = {{}};
    // Each pass adds one piece to the documents of the current length. With 10 pieces that makes 1
    // + 10 + 100 + 1000 = 1111 documents, and six names with two flags bring it to 13332
    // comparisons.
    for (int length = 0; length < 3; ++length) {
        // Taken before the loop because the list grows while it is being walked. Without the fixed
        // end, the loop would run on into the documents it has just added.
        const std::size_t count = documents.size();
        for (std::size_t d = 0; d < count; ++d)
            for (const std::string& piece : pieces)
                if (documents[d].size() == static_cast<std::size_t>(length)) {
                    // The length check above lets through the documents made in the last pass and
                    // no shorter ones, which would otherwise be extended a second time and give
                    // duplicates. The copy is needed because the shorter document stays in the
                    // list as a case of its own.
                    Lines longer = documents[d];
                    longer.push_back(piece);
                    documents.push_back(longer);
                }
    }
    for (const Lines& lines : documents)
        for (const auto& [name, kind] : names)
            for (const bool mainMenu : {false, true}) {
                // Built anew for each name and flag, since the write changes it and the next
                // comparison has to start from the same lines.
                ConfigDocument document = MakeDocument(lines);
                SetAutoexecParam(document, name, "v", kind, mainMenu);
                // Stops at the first difference. One broken rule would otherwise fail in thousands
                // of combinations and bury the message that shows the smallest document.
                ASSERT_EQ(document.Lines(), PlainAutoexecRule(lines, name, "v", kind, mainMenu))
                    << Describe(lines) << " writing '" << name << "' kind '" << kind << "' flag " << mainMenu;
            }
}

// --- ParseRgbText -----------------------------------------------------------------------------

struct RgbCase {
    std::string name;
    std::string text;
    // Red in the lowest byte, green in the next and blue in the third, so the number written in
    // hexadecimal reads blue, green, red.
    std::uint32_t expected;
};

void PrintTo(const RgbCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ParseRgbTextTest : public ::testing::TestWithParam<RgbCase> {};

TEST_P(ParseRgbTextTest, GivesRedInTheLowByte) {
    EXPECT_EQ(ParseRgbText(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

// Salmon is 255 + 64 * 256 + 64 * 65536 = 4210943. Parts outside 0 to 255 are accepted: red 300
// leaves 300 - 256 = 44, and -1 leaves its low byte, 255. "0 256 1" gives 0x010000, the same as
// blue 1 alone, so the excess of green is not added on top of blue. Blue -256 has a low byte of 0
// and sets nothing above the third byte either.
INSTANTIATE_TEST_SUITE_P(, ParseRgbTextTest,
                         ::testing::Values(RgbCase{"Salmon", "255 64 64", 4210943u},
                                           RgbCase{"RedAboveByteWraps", "300 0 0", 44u}, RgbCase{"Black", "0 0 0", 0u},
                                           RgbCase{"White", "255 255 255", 0xFFFFFFu},
                                           RgbCase{"BlueAndGreen", "0 200 255", 0xFFC800u},
                                           RgbCase{"GreenAboveByteCarries", "0 256 1", 0x010000u},
                                           RgbCase{"NegativeRed", "-1 0 0", 255u},
                                           RgbCase{"NegativeBlueBorrows", "0 0 -256", 0u}),
                         test::CaseName);

struct BadRgbCase {
    std::string name;
    std::string text;
    // The complete message, quotes included. The part named in it shows how the text was split,
    // which is what these cases are really about.
    std::string message;
};

void PrintTo(const BadRgbCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ParseRgbTextErrorTest : public ::testing::TestWithParam<BadRgbCase> {};

TEST_P(ParseRgbTextErrorTest, NamesTheOffendingPart) {
    // Written out instead of using EXPECT_THROW because the message has to be compared as well as
    // the type. An exception of another type is not caught here, and gtest reports it as a failure
    // of the test.
    try {
        ParseRgbText(GetParam().text);
        // Reached when the call returns normally. Without this line a bad text that was accepted
        // would pass the test unnoticed.
        ADD_FAILURE() << "no failure for '" << GetParam().text << "'";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message) << "text: " << GetParam().text;
    }
}

// The text is cut at its first two blanks and what remains is blue, so "1 2 3 4" complains about
// '3 4' and "1 2 3 " about '3 ', blank included. Two blanks in a row leave an empty green, and a
// missing part counts as empty too, which is why "255" and "255  64 64" give the same message. A
// word in the place of red or green is named by itself.
INSTANTIATE_TEST_SUITE_P(, ParseRgbTextErrorTest,
                         ::testing::Values(BadRgbCase{"Empty", "", "'' is not a valid integer value"},
                                           BadRgbCase{"RedOnly", "255", "'' is not a valid integer value"},
                                           BadRgbCase{"GreenMissingBlue", "255 64", "'' is not a valid integer value"},
                                           BadRgbCase{"DoubleBlank", "255  64 64", "'' is not a valid integer value"},
                                           BadRgbCase{"RedWord", "red 0 0", "'red' is not a valid integer value"},
                                           BadRgbCase{"GreenWord", "1 green 0", "'green' is not a valid integer value"},
                                           BadRgbCase{"FourParts", "1 2 3 4", "'3 4' is not a valid integer value"},
                                           BadRgbCase{"TrailingBlank", "1 2 3 ", "'3 ' is not a valid integer value"}),
                         test::CaseName);

} // namespace
} // namespace morvane
