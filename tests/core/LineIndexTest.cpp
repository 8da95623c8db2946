// Look-ups are answered from an index kept up to date through every edit. A document edited step
// by step must answer exactly as the same lines loaded afresh, and find every line of a name, from
// the first to the last, as each line alone would be judged.

#include "core/profile/ConfigDocument.h"

#include <gtest/gtest.h>

#include <map>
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

// Whether `line`, alone in a document, is the line of each of kLookups: the answers of a look-up
// that has no blocks to skip.
const std::vector<bool>& MatchesAlone(const std::string& line) {
    static std::map<std::string, std::vector<bool>> known;
    auto [at, added] = known.try_emplace(line);
    if (added) {
        ConfigDocument alone;
        alone.Append(line);
        for (const auto& [name, kind] : kLookups)
            at->second.push_back(FindParamLine(alone, name, kind) == 0);
    }
    return at->second;
}

void ExpectSameAnswers(const ConfigDocument& edited, const std::string& step) {
    ConfigDocument fresh;
    fresh.SetText(edited.Text());
    for (std::size_t lookup = 0; lookup < kLookups.size(); ++lookup) {
        const auto& [name, kind] = kLookups[lookup];
        ASSERT_EQ(FindParamLine(edited, name, kind), FindParamLine(fresh, name, kind))
            << "'" << name << "' kind '" << kind << "' after " << step;
        // Every line of the name, found from each match on, and the last of them.
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < edited.Count(); ++i)
            if (MatchesAlone(std::string(edited.Line(i)))[lookup])
                expected.push_back(i);
        std::vector<std::size_t> found;
        for (std::size_t i = edited.FindLine(name, kind); i < edited.Count(); i = edited.FindLine(name, kind, i + 1))
            found.push_back(i);
        ASSERT_EQ(found, expected) << "'" << name << "' kind '" << kind << "' after " << step;
        ASSERT_EQ(edited.FindLastLine(name, kind), expected.empty() ? edited.Count() : expected.back())
            << "'" << name << "' kind '" << kind << "' after " << step;
    }
}

// Edits at random places, checked after every step against a plain list of the same lines and
// against the same text loaded afresh. The documents span several index blocks, and long lines
// replaced again and again make the document reclaim its buffer along the way.
TEST(LineIndex, EditedDocumentAnswersAsOneLoadedAfresh) {
    std::mt19937 random(20261214);
    auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const std::string longLine = "setvar gfx = " + std::string(700, 'x');
    for (int round = 0; round < 30; ++round) {
        ConfigDocument document;
        std::vector<std::string> model;
        const std::size_t start = pick(3) * 70;
        for (std::size_t i = 0; i < start; ++i) {
            model.push_back(kLines[pick(kLines.size())]);
            document.Append(model.back());
        }
        if (round % 2 == 1)
            document.SetText(document.Text()); // half the rounds edit a document read from text
        for (int step = 0; step < 120; ++step) {
            const std::string& line = pick(8) == 0 ? longLine : kLines[pick(kLines.size())];
            std::string done;
            switch (pick(model.empty() ? 2 : 6)) {
            case 0:
                document.Append(line);
                model.push_back(line);
                done = "append";
                break;
            case 1: {
                const std::size_t at = pick(model.size() + 1);
                document.Insert(at, line);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), line);
                done = "insert";
                break;
            }
            case 2:
            case 3: {
                const std::size_t at = pick(model.size());
                document.Replace(at, line);
                model[at] = line;
                done = "replace";
                break;
            }
            case 4: {
                const std::size_t at = pick(model.size());
                document.Delete(at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                done = "delete";
                break;
            }
            case 5:
                SetAutoexecParam(document, "gfx", line.substr(0, 3), pick(2) == 0 ? "setvar" : "", pick(2) == 0);
                model = document.Lines(); // the writer's own rules are tested elsewhere
                done = "autoexec write";
                break;
            }
            done += " in round " + std::to_string(round) + ", step " + std::to_string(step);
            ASSERT_EQ(document.Lines(), model) << done;
            ExpectSameAnswers(document, done);
            if (::testing::Test::HasFatalFailure())
                return;
            // Look-ups in between build the index that later edits must keep right.
            FindParamLine(document, "gfx", "setvar");
        }
    }
}

TEST(LineIndex, ALineTakenFromTheDocumentItselfIsCopiedWhole) {
    ConfigDocument document;
    document.SetText("setvar a = 1\r\nsetvar b = 2");
    for (int i = 0; i < 2000; ++i) // enough to move the buffer while the line is added
        document.Append(document.Line(static_cast<std::size_t>(i) % 2));
    document.Replace(0, document.Line(1));
    document.Insert(1, document.Line(document.Count() - 1));
    EXPECT_EQ(document.Line(0), "setvar b = 2");
    EXPECT_EQ(document.Line(1), "setvar b = 2");
    EXPECT_EQ(document.Line(document.Count() - 1), "setvar b = 2");
    document.AppendAll(document);
    EXPECT_EQ(document.Count(), 2 * 2003u);
    EXPECT_EQ(document.Line(2003), "setvar b = 2");
}

// The index reads a line's words several bytes at a time; every alignment of the words in the
// buffer, every separator and a line cut short by the buffer's end must give the same answers.
TEST(LineIndex, FindsTheLineWhereverItsWordsStandInTheBuffer) {
    const std::vector<std::string> separators = {" ", "\t", " \t ", "         "};
    for (std::size_t before = 0; before < 17; ++before)
        for (std::size_t blanks = 0; blanks < 10; ++blanks)
            for (const std::string& separator : separators)
                for (const bool last : {false, true}) {
                    const std::string indent(blanks, ' ');
                    const std::string variable = indent + "setvar" + separator + "gfx_quality_level" + separator + "=2";
                    const std::string command = indent + "change_tb_fade 0" + separator + "1 2 3";
                    std::string text = std::string(before, 'x') + "\r\n" + variable + "\r\n" + command;
                    if (!last)
                        text += "\r\nsetvar gfx_quality_level_2 = 9\r\n";
                    ConfigDocument document;
                    document.SetText(text);
                    const std::string where = "after " + std::to_string(before) + " bytes, indent " +
                                              std::to_string(blanks) + ", separator '" + separator + "'" +
                                              (last ? ", at the end" : "");
                    EXPECT_EQ(FindParamLine(document, "gfx_quality_level", "setvar"), 1u) << where;
                    EXPECT_EQ(FindParamLine(document, "gfx_quality_leve", "setvar"), document.Count()) << where;
                    EXPECT_EQ(FindParamLine(document, "change_tb_fade", ""), 2u) << where;
                    EXPECT_EQ(FindParamLine(document, "change_tb_fade 0", ""), 2u) << where;
                    EXPECT_EQ(FindParamLine(document, "change_tb_fad", ""), document.Count()) << where;
                }
}

TEST(LineIndex, LastMatchingLineWinsAfterEdits) {
    ConfigDocument document;
    document.SetText("setvar gfx = 1\r\nsetvar gfx = 2\r\n");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "2");
    document.Replace(1, "// setvar gfx = 2");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "1");
    document.Insert(0, "setvar gfx = 0");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "1");
    document.Delete(1);
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "0");
    document.Delete(0);
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "-");
    document.Append("  setvar\tgfx=3");
    EXPECT_EQ(GetParam(document, "gfx", "setvar", "-"), "3");
}

} // namespace
} // namespace morvane
