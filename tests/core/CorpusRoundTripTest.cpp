// Profile files written by the game for a real player: loaded, edited and saved, comparing bytes.

#include "core/profile/ConfigDocument.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using test::ReadBytes;

const fs::path kCorpus = fs::path(MORVANE_TEST_DATA) / "corpus";

// The game's files end every line with CR LF, or every line with LF; a saved line keeps the break
// it had, and a line added takes the file's.
std::string BreakOf(const std::string& bytes) {
    return bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

class CorpusTest : public ::testing::Test {
protected:
    test::TempDir m_temp;
    const fs::path m_folder = m_temp.Path();
};

struct EditCase {
    std::string name;
    std::string file;
    std::string variable;
    std::string value;
    // The original line the edit replaces; empty when the variable has no line and is appended.
    std::string replacedLine;
};

class CorpusRoundTripTest : public CorpusTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CorpusRoundTripTest, SavedFileDiffersOnlyInTheEditedLine) {
    const auto& c = GetParam();
    const std::string original = ReadBytes(kCorpus / c.file);
    ASSERT_FALSE(original.empty()) << c.file;

    std::string expected = original;
    const std::string newLine = "setvar " + c.variable + " = " + c.value + BreakOf(original);
    if (c.replacedLine.empty()) {
        expected += newLine;
    } else {
        const std::string oldLine = c.replacedLine + BreakOf(original);
        const std::size_t at = expected.find(oldLine);
        ASSERT_NE(at, std::string::npos) << c.replacedLine;
        ASSERT_TRUE(at == 0 || expected[at - 1] == '\n');
        expected.replace(at, oldLine.size(), newLine);
    }

    ConfigDocument document;
    document.LoadFromFile(kCorpus / c.file);
    morvane::SetParam(document, c.variable, c.value);
    const fs::path saved = m_folder / c.file;
    document.SaveToFile(saved);
    EXPECT_EQ(ReadBytes(saved), expected);
}

INSTANTIATE_TEST_SUITE_P(
    , CorpusRoundTripTest,
    ::testing::Values(EditCase{"UserQuality", "user.cfg", "gfx_quality", "1", "setvar gfx_quality = 0.25"},
                      EditCase{"UserResolution", "user.cfg", "gfx_resolution", "2560x1440",
                               "setvar gfx_resolution = 1920x1080"},
                      EditCase{"OlderUserQuality", "user-older.cfg", "gfx_quality", "0.5", "setvar gfx_quality = 1"},
                      // input.cfg holds key bindings only, so a variable is appended after them.
                      EditCase{"InputAppendsVariable", "input.cfg", "show_console_hint", "1", ""}),
    test::CaseName);

TEST_F(CorpusTest, UnchangedCrLfFileIsSavedByteForByte) {
    const std::string original = ReadBytes(kCorpus / "user.cfg");
    ASSERT_NE(original.find("\r\n"), std::string::npos);
    ConfigDocument document;
    document.LoadFromFile(kCorpus / "user.cfg");
    EXPECT_EQ(document.Count(), 204u);
    document.SaveToFile(m_folder / "user.cfg");
    EXPECT_EQ(ReadBytes(m_folder / "user.cfg"), original);
}

struct CorpusValueCase {
    std::string name;
    std::string file;
    std::string variable;
    std::string kind;
    std::string expected;
};

class CorpusGetParamTest : public ::testing::TestWithParam<CorpusValueCase> {};

TEST_P(CorpusGetParamTest, ReadsTheGamesOwnLines) {
    const auto& c = GetParam();
    ConfigDocument document;
    document.LoadFromFile(kCorpus / c.file);
    EXPECT_EQ(morvane::GetParam(document, c.variable, c.kind, "<default>"), c.expected) << c.file << " " << c.variable;
}

INSTANTIATE_TEST_SUITE_P(
    , CorpusGetParamTest,
    ::testing::Values(CorpusValueCase{"UserQuality", "user.cfg", "gfx_quality", "setvar", "0.25"},
                      CorpusValueCase{"UserResolution", "user.cfg", "gfx_resolution", "setvar", "1920x1080"},
                      CorpusValueCase{"OlderUserQuality", "user-older.cfg", "gfx_quality", "setvar", "1"},
                      CorpusValueCase{"PressBindingAmidTabs", "input.cfg", "+camera_strafe", "bind", "'RIGHT'"},
                      // Of an action bound to several keys the last line is read, as of any line set twice.
                      CorpusValueCase{"ReleaseBindingLastOfMany", "input.cfg", "-camera_strafe", "bind",
                                      "'RALT' + 'MOUSE_BUTTON2' + 'MOUSE_AXIS_X'"},
                      CorpusValueCase{"ConsoleBindingLastOfTwo", "input.cfg", "console_run_cmd", "bind", "'NUM_ENTER'"},
                      CorpusValueCase{"CommentedBindingGivesDefault", "input.cfg", "editline_return", "bind",
                                      "<default>"},
                      CorpusValueCase{"AbsentBindingGivesDefault", "input.cfg", "show_console", "bind", "<default>"}),
    test::CaseName);

} // namespace
} // namespace morvane
