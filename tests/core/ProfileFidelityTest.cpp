// A profile file loaded, one option changed through the catalogue and saved must come back byte for
// byte but for that option's lines: whatever its encoding, its line breaks, its comments, and
// however often the game's variable is set in it.

#include "core/catalogue/AllParams.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ConfigDocument.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Utf16File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

struct FidelityCase {
    std::string name;
    // user.cfg as it is on disk, and as it must be after the box "gfx_fullscreen" is ticked.
    std::string before;
    std::string after;
};

class ProfileFidelityTest : public ::testing::TestWithParam<FidelityCase> {
protected:
    test::TempDir m_temp;
};

TEST_P(ProfileFidelityTest, ATickedOptionChangesItsLinesAndNothingElse) {
    const FidelityCase& c = GetParam();
    const fs::path file = m_temp / "user.cfg";
    ASSERT_TRUE(test::WriteBytes(file, c.before));
    ConfigDocument userCfg;
    const FileStamp stamp = userCfg.LoadFromFile(file);
    // The stamp is that of the bytes on disk, whatever they hold.
    EXPECT_TRUE(StillMatches(file, stamp));
    const ConfigDocument autoexecCfg;
    const ConfigDocument inputCfg;

    CatalogueState state;
    EXPECT_TRUE(GetAllParams(state, userCfg, autoexecCfg).failures.empty());
    ASSERT_FALSE(state.Checked("gfx_fullscreen"));
    EXPECT_TRUE(state.Checked("autosave"));
    state.SetChecked("gfx_fullscreen", true);
    state.MarkChanged("gfx_fullscreen");

    const ProfileDocuments saved = DocumentsToSave(state, userCfg, autoexecCfg, inputCfg, kDefaultConsolePassword);
    EXPECT_FALSE(saved.AutoexecCfg.Edited());
    EXPECT_FALSE(saved.InputCfg.Edited());
    saved.UserCfg.SaveToFile(file);
    EXPECT_EQ(test::ReadBytes(file), c.after);

    // What was saved reads back as it was set.
    ConfigDocument reread;
    reread.LoadFromFile(file);
    CatalogueState again;
    GetAllParams(again, reread, autoexecCfg);
    EXPECT_TRUE(again.Checked("gfx_fullscreen"));
}

// Notepad's "Unicode": UTF-16 after a byte-order mark, CR LF breaks, a comment in Russian and one
// beyond the 16-bit range (a surrogate pair).
std::string Utf16User(bool bigEndian, char16_t fullscreen) {
    std::u16string text = u"// Настройки игрока \U0001F3F0\r\n"
                          u"setvar autosave = 1\r\n"
                          u"setvar gfx_fullscreen = 0 // окно\r\n"
                          u"setvar gfx_gamma = 1\r\n";
    text[text.find(u"= 0 //") + 2] = fullscreen;
    return test::Utf16File(text, bigEndian);
}

INSTANTIATE_TEST_SUITE_P(
    , ProfileFidelityTest,
    ::testing::Values(
        FidelityCase{"Utf16LittleEndian", Utf16User(false, u'0'), Utf16User(false, u'1')},
        FidelityCase{"Utf16BigEndian", Utf16User(true, u'0'), Utf16User(true, u'1')},
        FidelityCase{"LfFileWithOneCrLfLine",
                     "// game\nsetvar autosave = 1\nsetvar gfx_fullscreen = 0\t// window\r\nsetvar gfx_gamma = 1\n",
                     "// game\nsetvar autosave = 1\nsetvar gfx_fullscreen = 1\t// window\r\nsetvar gfx_gamma = 1\n"},
        FidelityCase{"CrLfFileWithOneLfLine",
                     "setvar autosave = 1\r\nsetvar gfx_fullscreen = 0 // window\nsetvar gfx_gamma = 1\r\n",
                     "setvar autosave = 1\r\nsetvar gfx_fullscreen = 1 // window\nsetvar gfx_gamma = 1\r\n"},
        FidelityCase{"NoBreakAfterTheChangedLastLine", "setvar autosave = 1\r\nsetvar gfx_fullscreen = 0 // window",
                     "setvar autosave = 1\r\nsetvar gfx_fullscreen = 1 // window"},
        FidelityCase{"NoBreakAfterTheLastLineWhenALineIsAdded", "setvar autosave = 1\nbind a 'A'",
                     "setvar autosave = 1\nbind a 'A'\nsetvar gfx_fullscreen = 1"},
        // The game runs the lines in order, so the last line is what the player sees; both are
        // written, or the game would go on with the last one's 0.
        FidelityCase{"VariableSetTwice",
                     "setvar gfx_fullscreen = 1 // first\r\nsetvar autosave = 1\r\nsetvar gfx_fullscreen = 0\r\n",
                     "setvar gfx_fullscreen = 1 // first\r\nsetvar autosave = 1\r\nsetvar gfx_fullscreen = 1\r\n"},
        FidelityCase{"VariableSetTwiceInAnOddSpelling",
                     "setvar gfx_fullscreen=0\nsetvar autosave = 1\n\tsetvar gfx_fullscreen 0 // again\n",
                     "setvar gfx_fullscreen = 1\nsetvar autosave = 1\nsetvar gfx_fullscreen = 1 // again\n"}),
    test::CaseName);

} // namespace
} // namespace morvane
