#include "core/profile/ProfileFiles.h"
#include "core/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A game install with its own Profiles folder (spelt in lower case, as the installer does),
// a profiles folder with one profile, and Morvane's template folder.
class ProfileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.GamePath = (dir / "game").string();
        state.ProfilesPath = (dir / "docs/Profiles").string();
        state.AppDir = dir / "app";
        WriteBytes(dir / "game/profiles/autoexec.cfg", "game autoexec\r\n");
        WriteBytes(dir / "game/profiles/autoexec_a1.cfg", "game autoexec a1\r\n");
        WriteBytes(dir / "app/template/global.cfg", "global\r\n");
        WriteBytes(dir / "app/template/global_a1.cfg", "global a1\r\n");
        WriteProfile("Player", "");
    }

    void WriteProfile(const std::string& name, const std::string& suffix) {
        WriteBytes(Profile(name) / ("user" + suffix + ".cfg"), "setvar autosave = 1\n");
        WriteBytes(Profile(name) / ("autoexec" + suffix + ".cfg"), "profile autoexec\n");
        WriteBytes(Profile(name) / ("input" + suffix + ".cfg"), "bind a 'A'\n");
    }

    fs::path Profile(const std::string& name) const { return dir / "docs/Profiles" / name; }

    TempDir dir;
    AppState state;
};

TEST_F(ProfileFilesTest, LoadingFillsTheDocumentsAndPutsTheGameCopiesInPlace) {
    LoadProfileFiles(state, "Player", false, true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"profile autoexec"});
    EXPECT_EQ(state.InputCfg.Lines(), std::vector<std::string>{"bind a 'A'"});
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg.bak"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global.cfg"), "global\r\n");

    // A second load keeps the first backup and the existing global file.
    WriteBytes(dir / "docs/Profiles/global.cfg", "players own global\r\n");
    WriteBytes(Profile("Player") / "autoexec.cfg", "changed\n");
    LoadProfileFiles(state, "Player", false, true);
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg.bak"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "changed\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global.cfg"), "players own global\r\n");
}

TEST_F(ProfileFilesTest, AddonUsesItsOwnFileNames) {
    WriteProfile("Player", "_a1");
    LoadProfileFiles(state, "Player", true, true);
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"profile autoexec"});
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec_a1.cfg.bak"), "game autoexec a1\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec_a1.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global_a1.cfg"), "global a1\r\n");
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

TEST_F(ProfileFilesTest, WithoutBackupsNoBakFileIsMade) {
    LoadProfileFiles(state, "Player", false, false);
    EXPECT_FALSE(fs::exists(dir / "game/profiles/autoexec.cfg.bak"));
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "profile autoexec\n");
}

TEST_F(ProfileFilesTest, AProfileWithoutAutoexecReceivesTheGamesOne) {
    fs::remove(Profile("Player") / "autoexec.cfg");
    LoadProfileFiles(state, "Player", false, true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "game autoexec\r\n");
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"game autoexec"});
}

TEST_F(ProfileFilesTest, FileNamesIgnoreLetterCase) {
    fs::rename(Profile("Player") / "user.cfg", Profile("Player") / "User.CFG");
    LoadProfileFiles(state, "player", false, true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    SaveProfileFiles(state, "PLAYER", false, true);
    EXPECT_TRUE(fs::exists(Profile("Player") / "User.CFG.bak"));
    EXPECT_FALSE(fs::exists(Profile("Player") / "user.cfg"));
}

TEST_F(ProfileFilesTest, AMissingFileStopsLoadingBeforeAnythingChanges) {
    state.UserCfg.Append("previous user");
    state.AutoexecCfg.Append("previous autoexec");
    state.InputCfg.Append("previous input");
    fs::remove(Profile("Player") / "input.cfg");
    try {
        LoadProfileFiles(state, "Player", false, true);
        FAIL() << "loading a profile without input.cfg must fail";
    } catch (const MorvaneError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot open file \""), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("input.cfg"), std::string::npos);
    }
    // All or nothing: a half-loaded profile would be saved into the wrong folder.
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"previous user"});
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"previous autoexec"});
    EXPECT_EQ(state.InputCfg.Lines(), std::vector<std::string>{"previous input"});
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "game autoexec\r\n");
    EXPECT_FALSE(fs::exists(dir / "game/profiles/autoexec.cfg.bak"));
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

TEST_F(ProfileFilesTest, MissingGameOrTemplateFoldersOnlySkipTheirCopies) {
    state.GamePath = (dir / "no-game").string();
    state.AppDir = dir / "no-app";
    LoadProfileFiles(state, "Player", false, true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

TEST_F(ProfileFilesTest, SavingBacksUpOnceWritesCrLfAndCopiesTheAutoexec) {
    LoadProfileFiles(state, "Player", false, true);
    SetParam(state.UserCfg, "autosave", "0");
    SaveProfileFiles(state, "Player", false, true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 0\r\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg.bak"), "setvar autosave = 1\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg.bak"), "profile autoexec\n");
    EXPECT_FALSE(fs::exists(Profile("Player") / "input.cfg.bak"));
    EXPECT_EQ(ReadBytes(Profile("Player") / "input.cfg"), "bind a 'A'\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), ReadBytes(Profile("Player") / "autoexec.cfg"));

    SetParam(state.UserCfg, "autosave", "1");
    SaveProfileFiles(state, "Player", false, true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg.bak"), "setvar autosave = 1\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 1\r\n");
}

TEST_F(ProfileFilesTest, AFileThatCannotBeWrittenStopsTheSaveThere) {
    LoadProfileFiles(state, "Player", false, false);
    SetParam(state.UserCfg, "autosave", "0");
    state.InputCfg.Append("bind b 'B'");
    fs::permissions(Profile("Player") / "autoexec.cfg", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(SaveProfileFiles(state, "Player", false, false), MorvaneError);
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 0\r\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "input.cfg"), "bind a 'A'\n");
}

} // namespace
} // namespace morvane
