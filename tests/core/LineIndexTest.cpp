// Look-ups are answered from an index kept up to date through every edit. A document edited step
// by step must answer exactly as the same lines loaded afresh.

#include "core/profile/ConfigDocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

const std::vector<std::string> kLines = {
    "setvar gfx = 1",      "  setvar\tgfx=2",
    "// setvar gfx = 3",   "setvargfx = 4",
    "setvar gfx_x = 5",    "mainmenu",
    "mainmenu 1",          "  mainmenu",
    "mainmenu=1",          "change_tb_fade 0 1 2 3",
    "change_tb_fade  0 9", "bind show_console '`'",
    "bind a 'A'",          "",
    "setvar a b = 6",      "change_tb_fade 0",
    "setvar = 7",          "x // mainmenu",
};

const std::vector<std::pair<std::string, std::string>> kLookups = {
    {"gfx", "setvar"},
    {"gfx_x", "setvar"},
    {"mainmenu", ""},
    {"change_tb_fade 0", ""},
    {"change_tb_fade", ""},
    {"show_console", "bind"},
    {"a", "bind"},
    {"a b", "setvar"},
    {"setvar", ""},
    {"x", ""},
    {"gfx", ""},
    {"", "setvar"},
};

void ExpectSameAnswers(const ConfigDocument& edited, const std::string& step) {
    ConfigDocument fresh;
    fresh.SetText(edited.Text());
    for (const auto& [name, kind] : kLookups)
        ASSERT_EQ(FindParamLine(edited, name, kind), FindParamLine(fresh, name, kind))
            << "'" << name << "' kind '" << kind << "' after " << step;
}

TEST(LineIndex, EditedDocumentAnswersAsOneLoadedAfresh) {
    std::mt19937 random(20261214);
    auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    for (int round = 0; round < 50; ++round) {
        ConfigDocument document;
        for (int step = 0; step < 60; ++step) {
            const std::string& line = kLines[pick(kLines.size())];
            std::string done;
            switch (pick(document.Empty() ? 2 : 6)) {
            case 0:
                document.Append(line);
                done = "append";
                break;
            case 1:
                document.Insert(pick(document.Count() + 1), line);
                done = "insert";
                break;
            case 2:
            case 3:
                document.Replace(pick(document.Count()), line);
                done = "replace";
                break;
            case 4:
                document.Delete(pick(document.Count()));
                done = "delete";
                break;
            case 5:
                SetAutoexecParam(document, "gfx", line.substr(0, 3), pick(2) == 0 ? "setvar" : "", pick(2) == 0);
                done = "autoexec write";
                break;
            }
            ExpectSameAnswers(document, done + " in round " + std::to_string(round));
            if (::testing::Test::HasFatalFailure())
                return;
            // Look-ups in between build the index that later edits must keep right.
            FindParamLine(document, "gfx", "setvar");
        }
    }
}

TEST(LineIndex, FirstMatchingLineWinsAfterEdits) {
    ConfigDocument document;
    document.SetText("setvar gfx = 1\r\nsetvar gfx = 2\r\n");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "1");
    document.Replace(0, "// setvar gfx = 1");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "2");
    document.Insert(0, "setvar gfx = 0");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "0");
    document.Delete(0);
    document.Delete(1);
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "-");
    document.Append("  setvar\tgfx=3");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "3");
}

} // namespace
} // namespace morvane
