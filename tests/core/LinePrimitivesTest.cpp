#include "core/Error.h"
#include "core/profile/ConfigDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Lines = std::vector<std::string>;

ConfigDocument MakeDocument(const Lines& lines) {
    ConfigDocument document;
    for (const auto& line : lines)
        document.Append(line);
    return document;
}

std::string Describe(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "[" + line + "]";
    return text;
}

// --- GetParam ---------------------------------------------------------------------------------

struct GetParamCase {
    std::string title;
    Lines lines;
    std::string name;
    std::string kind;
    std::string expected;
};

void PrintTo(const GetParamCase& c, std::ostream* out) {
    *out << c.title;
}

class GetParamTest : public ::testing::TestWithParam<GetParamCase> {};

TEST_P(GetParamTest, ReadsTheValueOfTheVariablesOwnLine) {
    const auto& c = GetParam();
    EXPECT_EQ(morvane::GetParam(MakeDocument(c.lines), c.name, c.kind, "<default>"), c.expected)
        << c.title << ": " << Describe(c.lines);
}

const std::string kBindConsole = "bind show_console\t\t'`'";

INSTANTIATE_TEST_SUITE_P(
    , GetParamTest,
    ::testing::Values(
        GetParamCase{"written shape", {"setvar gfx_quality = 0.25"}, "gfx_quality", "setvar", "0.25"},
        GetParamCase{"no blanks around =", {"setvar x=1"}, "x", "setvar", "1"},
        GetParamCase{"blank before = only", {"setvar x =1"}, "x", "setvar", "1"},
        GetParamCase{"blank after = only", {"setvar x= 12"}, "x", "setvar", "12"},
        GetParamCase{"no = at all", {"setvar x 5"}, "x", "setvar", "5"},
        GetParamCase{"only the first = is skipped", {"setvar x = = 5"}, "x", "setvar", "= 5"},
        GetParamCase{"tabs as separators", {"\tsetvar\tgfx_quality\t=\t3\t \t"}, "gfx_quality", "setvar", "3"},
        GetParamCase{"trailing comment", {"setvar mouse_speed = 1 // note"}, "mouse_speed", "setvar", "1"},
        GetParamCase{"trailing comment after a tab", {"setvar mouse_speed = 1\t//note"}, "mouse_speed", "setvar", "1"},
        GetParamCase{"address keeps its slashes", {"setvar url = http://a//b"}, "url", "setvar", "http://a//b"},
        GetParamCase{"address then a comment", {"setvar url = http://a//b // x"}, "url", "setvar", "http://a//b"},
        GetParamCase{"value that is only a comment", {"setvar x = // none"}, "x", "setvar", ""},
        GetParamCase{"slashes right after = are text", {"setvar x =//c"}, "x", "setvar", "//c"},
        GetParamCase{"slashes right after a bare = are text", {"setvar x=//c"}, "x", "setvar", "//c"},
        GetParamCase{"comment after a tab following =", {"setvar x =\t//c"}, "x", "setvar", ""},
        GetParamCase{"slashes inside a value are text", {"setvar x = a//b"}, "x", "setvar", "a//b"},
        GetParamCase{"comment after a value", {"setvar x = a //b"}, "x", "setvar", "a"},
        GetParamCase{"command value that is only a comment", {"icon_alpha //128"}, "icon_alpha", "", ""},
        GetParamCase{"line without a value", {"setvar x"}, "x", "setvar", ""},
        GetParamCase{"inner blanks of a value stay", {"setvar name = Sir  Knight "}, "name", "setvar", "Sir  Knight"},
        GetParamCase{"comment line above the real line",
                     {"// setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                     "gfx_quality",
                     "setvar",
                     "1"},
        GetParamCase{"indented comment line above the real line",
                     {"  \t//setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                     "gfx_quality",
                     "setvar",
                     "1"},
        GetParamCase{
            "longer name above", {"setvar gfx_quality_ex = 5", "setvar gfx_quality = 2"}, "gfx_quality", "setvar", "2"},
        GetParamCase{"only a longer name", {"setvar gfx_quality_ex = 5"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"name inside a longer name", {"setvar my_gfx_quality = 5"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"letter case counts", {"setvar GFX_QUALITY = 1"}, "gfx_quality", "setvar", "<default>"},
        GetParamCase{"keyword must be followed by a blank", {"setvarx = 1"}, "x", "setvar", "<default>"},
        GetParamCase{"first of two lines", {"setvar x = 1", "setvar x = 2"}, "x", "setvar", "1"},
        GetParamCase{"empty document", {}, "x", "setvar", "<default>"},
        GetParamCase{"bind line", {"bind +cursor_x", kBindConsole}, "show_console", "bind", "'`'"},
        GetParamCase{"bind line with tabs and trailing blanks",
                     {"bind -camera_strafe\t\t'LEFT' \t \t\t \t"},
                     "-camera_strafe",
                     "bind",
                     "'LEFT'"},
        GetParamCase{"bind value with inner blanks",
                     {"bind -camera_pitch\t'CTRL' + 'UP'"},
                     "-camera_pitch",
                     "bind",
                     "'CTRL' + 'UP'"},
        GetParamCase{"commented bind line", {"//bind editline_return 'ENTER'"}, "editline_return", "bind", "<default>"},
        GetParamCase{"other keyword is not a bind line",
                     {"bindsection show_console 1", "setvar show_console = 1"},
                     "show_console",
                     "bind",
                     "<default>"},
        GetParamCase{"command line", {"change_tb_fade 0 255 64 64"}, "change_tb_fade 0", "", "255 64 64"},
        GetParamCase{"command line with a tab", {"change_tb_fade 0\t1 2 3 "}, "change_tb_fade 0", "", "1 2 3"},
        GetParamCase{"command name continues", {"change_tb_fade 01 1 2 3"}, "change_tb_fade 0", "", "<default>"},
        GetParamCase{"command with a comment", {"icon_alpha 128 // half"}, "icon_alpha", "", "128"},
        GetParamCase{"variable line is no command line", {"setvar icon_fade = 1"}, "icon_fade", "", "<default>"},
        GetParamCase{"bare command", {"setvar a = 1", "mainmenu"}, "mainmenu", "", ""},
        GetParamCase{"command with argument", {"mainmenu 1"}, "mainmenu", "", "1"},
        GetParamCase{"longer command name", {"mainmenu_fade 1"}, "mainmenu", "", "<default>"}));

// --- FindLineComment --------------------------------------------------------------------------

struct CommentCase {
    std::string text;
    std::size_t expected;
};

void PrintTo(const CommentCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ConfigDocumentLineCommentTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(ConfigDocumentLineCommentTest, FindsTheCommentStart) {
    EXPECT_EQ(FindLineComment(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(, ConfigDocumentLineCommentTest,
                         ::testing::Values(CommentCase{"//x", 0}, CommentCase{"\t// x", 1},
                                           CommentCase{"setvar a = 1 // b", 13}, CommentCase{"a\t//b", 2},
                                           CommentCase{"http://host", std::string::npos},
                                           CommentCase{"http://a // b", 9}, CommentCase{"a//b//c", std::string::npos},
                                           CommentCase{"a / /b", std::string::npos},
                                           CommentCase{"", std::string::npos}));

// --- SetParam ---------------------------------------------------------------------------------

struct SetParamCase {
    std::string title;
    Lines before;
    std::string name;
    std::string value;
    Lines after;
};

void PrintTo(const SetParamCase& c, std::ostream* out) {
    *out << c.title;
}

class SetParamTest : public ::testing::TestWithParam<SetParamCase> {};

TEST_P(SetParamTest, WritesTheVariableLine) {
    const auto& c = GetParam();
    ConfigDocument document = MakeDocument(c.before);
    morvane::SetParam(document, c.name, c.value);
    EXPECT_EQ(document.Lines(), c.after) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    , SetParamTest,
    ::testing::Values(SetParamCase{"empty document", {}, "gfx_quality", "1", {"setvar gfx_quality = 1"}},
                      SetParamCase{"first of two lines",
                                   {"setvar x = 1", "// keep", "setvar x = 2"},
                                   "x",
                                   "3",
                                   {"setvar x = 3", "// keep", "setvar x = 2"}},
                      SetParamCase{"comment above the real line stays",
                                   {"// setvar gfx_quality = 9", "setvar gfx_quality = 1"},
                                   "gfx_quality",
                                   "0.5",
                                   {"// setvar gfx_quality = 9", "setvar gfx_quality = 0.5"}},
                      SetParamCase{"odd spacing is rewritten whole",
                                   {"a", "\t setvar\tx=1 // old", "b"},
                                   "x",
                                   "2",
                                   {"a", "setvar x = 2", "b"}},
                      SetParamCase{"only similar names: appended",
                                   {"setvar gfx_quality_ex = 5", "mainmenu gfx_quality"},
                                   "gfx_quality",
                                   "1",
                                   {"setvar gfx_quality_ex = 5", "mainmenu gfx_quality", "setvar gfx_quality = 1"}},
                      SetParamCase{"empty value", {"setvar name = Knight"}, "name", "", {"setvar name = "}}));

// --- SetAutoexecParam -------------------------------------------------------------------------

struct AutoexecCase {
    std::string title;
    Lines before;
    std::string name;
    std::string value;
    std::string kind;
    bool mainMenu;
    Lines after;
};

void PrintTo(const AutoexecCase& c, std::ostream* out) {
    *out << c.title;
}

class SetAutoexecParamTest : public ::testing::TestWithParam<AutoexecCase> {};

TEST_P(SetAutoexecParamTest, WritesTheLineAndEndsWithOneTrailer) {
    const auto& c = GetParam();
    ConfigDocument document = MakeDocument(c.before);
    SetAutoexecParam(document, c.name, c.value, c.kind, c.mainMenu);
    EXPECT_EQ(document.Lines(), c.after) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    , SetAutoexecParamTest,
    ::testing::Values(
        AutoexecCase{"empty document, command", {}, "icon_alpha", "128", "", true, {"icon_alpha 128", "mainmenu 1"}},
        AutoexecCase{"empty document, variable",
                     {},
                     "ui_sign_duration",
                     "2",
                     "setvar",
                     false,
                     {"setvar ui_sign_duration = 2", "mainmenu"}},
        AutoexecCase{"trailer in the middle",
                     {"setvar a = 1", "mainmenu", "setvar b = 2"},
                     "b",
                     "3",
                     "setvar",
                     true,
                     {"setvar a = 1", "setvar b = 3", "mainmenu 1"}},
        AutoexecCase{"two trailers",
                     {"mainmenu 1", "setvar a = 1", "mainmenu"},
                     "c",
                     "4",
                     "setvar",
                     false,
                     {"setvar a = 1", "setvar c = 4", "mainmenu"}},
        AutoexecCase{"only real trailer lines go",
                     {"// mainmenu is last", "mainmenu_fade 1", "setvar mainmenu_speed = 2", " \tmainmenu\t1", "x 1"},
                     "x",
                     "2",
                     "",
                     true,
                     {"// mainmenu is last", "mainmenu_fade 1", "setvar mainmenu_speed = 2", "x 2", "mainmenu 1"}},
        AutoexecCase{"swatch line replaced",
                     {"change_tb_fade 1 1 1 1", "change_tb_fade 0 1 2 3", "mainmenu"},
                     "change_tb_fade 0",
                     "255 64 64",
                     "",
                     false,
                     {"change_tb_fade 1 1 1 1", "change_tb_fade 0 255 64 64", "mainmenu"}},
        AutoexecCase{"swatch name continues: appended",
                     {"change_tb_fade 01 1 2 3", "mainmenu 1"},
                     "change_tb_fade 0",
                     "255 64 64",
                     "",
                     true,
                     {"change_tb_fade 01 1 2 3", "change_tb_fade 0 255 64 64", "mainmenu 1"}},
        AutoexecCase{"bare command line replaced",
                     {"minimize_on_deactivate", "mainmenu"},
                     "minimize_on_deactivate",
                     "1",
                     "",
                     false,
                     {"minimize_on_deactivate 1", "mainmenu"}},
        AutoexecCase{"variable line is not the command's line",
                     {"setvar icon_fade = 1"},
                     "icon_fade",
                     "0",
                     "",
                     false,
                     {"setvar icon_fade = 1", "icon_fade 0", "mainmenu"}},
        AutoexecCase{"commented command stays",
                     {"//icon_fade 1", "icon_fade\t1"},
                     "icon_fade",
                     "0",
                     "",
                     true,
                     {"//icon_fade 1", "icon_fade 0", "mainmenu 1"}},
        AutoexecCase{"variable written without blanks",
                     {"setvar builded_selection=1", "mainmenu 1"},
                     "builded_selection",
                     "0",
                     "setvar",
                     false,
                     {"setvar builded_selection = 0", "mainmenu"}}));

TEST(SetAutoexecParamSequenceTest, LatestFlagDecidesTheSingleTrailer) {
    ConfigDocument document = MakeDocument({"mainmenu 1", "setvar a = 1"});
    SetAutoexecParam(document, "icon_fade", "1", "", true);
    SetAutoexecParam(document, "a", "2", "setvar", true);
    SetAutoexecParam(document, "icon_alpha", "64", "", false);
    EXPECT_EQ(document.Lines(), (Lines{"setvar a = 2", "icon_fade 1", "icon_alpha 64", "mainmenu"}));
    EXPECT_EQ(GetParam(document, "mainmenu", "", "0"), "");
}

// --- ParseRgbText -----------------------------------------------------------------------------

struct RgbCase {
    std::string text;
    std::uint32_t expected;
};

void PrintTo(const RgbCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ParseRgbTextTest : public ::testing::TestWithParam<RgbCase> {};

TEST_P(ParseRgbTextTest, GivesRedInTheLowByte) {
    EXPECT_EQ(ParseRgbText(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(, ParseRgbTextTest,
                         ::testing::Values(RgbCase{"255 64 64", 4210943u}, RgbCase{"300 0 0", 44u},
                                           RgbCase{"0 0 0", 0u}, RgbCase{"255 255 255", 0xFFFFFFu},
                                           RgbCase{"0 200 255", 0xFFC800u}, RgbCase{"0 256 1", 0x010000u},
                                           RgbCase{"-1 0 0", 255u}, RgbCase{"0 0 -256", 0u}));

struct BadRgbCase {
    std::string text;
    std::string message;
};

void PrintTo(const BadRgbCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class ParseRgbTextErrorTest : public ::testing::TestWithParam<BadRgbCase> {};

TEST_P(ParseRgbTextErrorTest, NamesTheOffendingPart) {
    try {
        ParseRgbText(GetParam().text);
        ADD_FAILURE() << "no failure for '" << GetParam().text << "'";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message) << "text: " << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(, ParseRgbTextErrorTest,
                         ::testing::Values(BadRgbCase{"", "'' is not a valid integer value"},
                                           BadRgbCase{"255", "'' is not a valid integer value"},
                                           BadRgbCase{"255 64", "'' is not a valid integer value"},
                                           BadRgbCase{"255  64 64", "'' is not a valid integer value"},
                                           BadRgbCase{"red 0 0", "'red' is not a valid integer value"},
                                           BadRgbCase{"1 green 0", "'green' is not a valid integer value"},
                                           BadRgbCase{"1 2 3 4", "'3 4' is not a valid integer value"},
                                           BadRgbCase{"1 2 3 ", "'3 ' is not a valid integer value"}));

} // namespace
} // namespace morvane
