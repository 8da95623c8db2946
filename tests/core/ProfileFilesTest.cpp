/*
 * Checks how a profile's user, autoexec and input files get into an AppState and back to disk, and
 * what happens meanwhile to the game's own autoexec and to the global file. Each test works in a
 * temporary tree that SetUp fills: it loads a profile, may edit the documents held in the state
 * and save them through the fixture's Save, and compares bytes on disk. The tests of failures look
 * at the message and then at the state and the files, which must be as they were before the call.
 * Those that need FIFOs or file modes are built only outside Windows.
 */
#include "core/profile/ProfileFiles.h"
#include "core/Error.h"
#include "core/app/AppState.h"
#include "support/TempDir.h"
#include "support/TestEditions.h"
#include "support/Utf16File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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
    // Only the paths are set, so the documents are empty until a test loads or appends something.
    // The game's and the template's files differ in text between the plain and the _a1 names, so a
    // mix-up of editions shows in the bytes. No global file is put in docs/Profiles: one found
    // there later came from a load.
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

    // The suffix goes before the extension: "_a1" gives user_a1.cfg, an empty one user.cfg. These
    // files end their lines in LF, while the game's and the template's use CR LF, so the bytes
    // tell which file was copied and whether a save kept the breaks.
    void WriteProfile(const std::string& name, const std::string& suffix) {
        WriteBytes(Profile(name) / ("user" + suffix + ".cfg"), "setvar autosave = 1\n");
        WriteBytes(Profile(name) / ("autoexec" + suffix + ".cfg"), "profile autoexec\n");
        WriteBytes(Profile(name) / ("input" + suffix + ".cfg"), "bind a 'A'\n");
    }

    // In the system's own separators, as the messages name files.
    fs::path Profile(const std::string& name) const { return (dir / "docs/Profiles" / name).make_preferred(); }

    // Saves the state's documents as the window does: copies go to the save, which marks what it
    // wrote; they are the state's documents afterwards.
    void Save(const std::string& name, const Edition& edition, bool backup) {
        // If the save throws, the moves below are not reached and the state keeps its own
        // documents, edits and all.
        ProfileDocuments documents{state.UserCfg, state.AutoexecCfg, state.InputCfg};
        SaveProfileFiles(state, documents, name, edition, backup);
        state.UserCfg = std::move(documents.UserCfg);
        state.AutoexecCfg = std::move(documents.AutoexecCfg);
        state.InputCfg = std::move(documents.InputCfg);
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files or the state
    // of another.
    TempDir dir;
    AppState state;
};

// The last argument turns backups on: the game's autoexec is kept as .bak before the profile's
// takes its place. The global file goes into the profiles folder, beside the profile and not
// inside it.
TEST_F(ProfileFilesTest, LoadingFillsTheDocumentsAndPutsTheGameCopiesInPlace) {
    LoadProfileFiles(state, "Player", test::Game(), true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"profile autoexec"});
    EXPECT_EQ(state.InputCfg.Lines(), std::vector<std::string>{"bind a 'A'"});
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg.bak"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global.cfg"), "global\r\n");

    // A second load keeps the first backup and the existing global file.
    WriteBytes(dir / "docs/Profiles/global.cfg", "players own global\r\n");
    // Only the profile's file is changed, so the game's copy can read "changed" only if the second
    // load copies again. A second backup would put "profile autoexec" over "game autoexec", and
    // the game's own text would be lost.
    WriteBytes(Profile("Player") / "autoexec.cfg", "changed\n");
    LoadProfileFiles(state, "Player", test::Game(), true);
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg.bak"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "changed\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global.cfg"), "players own global\r\n");
}

// The profile now holds both sets of files, with the same text in each, so the document's lines
// cannot tell which set was read. The file names on disk do: the plain autoexec.cfg keeps the
// game's text, and no global.cfg appears although the template has one.
TEST_F(ProfileFilesTest, AddonUsesItsOwnFileNames) {
    WriteProfile("Player", "_a1");
    LoadProfileFiles(state, "Player", test::HammersOfFate(), true);
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"profile autoexec"});
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec_a1.cfg.bak"), "game autoexec a1\r\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec_a1.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "game autoexec\r\n");
    EXPECT_EQ(ReadBytes(dir / "docs/Profiles/global_a1.cfg"), "global a1\r\n");
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

// The flag governs the backup alone; the profile's autoexec still replaces the game's.
TEST_F(ProfileFilesTest, WithoutBackupsNoBakFileIsMade) {
    LoadProfileFiles(state, "Player", test::Game(), false);
    EXPECT_FALSE(fs::exists(dir / "game/profiles/autoexec.cfg.bak"));
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "profile autoexec\n");
}

// Here the copy runs the other way, from the game to the profile, byte for byte with its CR LF.
// The document is then filled from it, so the load ends as for a complete profile.
TEST_F(ProfileFilesTest, AProfileWithoutAutoexecReceivesTheGamesOne) {
    fs::remove(Profile("Player") / "autoexec.cfg");
    LoadProfileFiles(state, "Player", test::Game(), true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "game autoexec\r\n");
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"game autoexec"});
}

// The folder is "Player", loaded as "player" and saved as "PLAYER". Where the file system tells
// letter case apart, both calls must find the real name instead of building a path from the given
// one.
TEST_F(ProfileFilesTest, FileNamesIgnoreLetterCase) {
    // Made anew in that spelling: Wine keeps a rename that changes only the letter case undone.
    fs::remove(Profile("Player") / "user.cfg");
    WriteBytes(Profile("Player") / "User.CFG", "setvar autosave = 1\n");
    LoadProfileFiles(state, "player", test::Game(), true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    // The edit is needed: a save writes and backs up changed documents only, so without it there
    // would be no User.CFG.bak to check.
    SetParam(state.UserCfg, "autosave", "0");
    Save("PLAYER", test::Game(), true);
    // The files keep their spelling: no second user.cfg beside User.CFG (a listing, as Windows
    // finds either spelling of a name).
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Profile("Player")))
        names.push_back(entry.path().filename().string());
    // A directory listing comes in no set order. Sorting compares bytes, so the capital U of
    // "User.CFG" comes before the small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"User.CFG", "User.CFG.bak", "autoexec.cfg", "input.cfg"}));
}

// The lines appended first stand for a profile that was open before. user.cfg and autoexec.cfg are
// still readable, so a load that filled the documents one after another would show in the state.
TEST_F(ProfileFilesTest, AMissingFileStopsLoadingBeforeAnythingChanges) {
    state.UserCfg.Append("previous user");
    state.AutoexecCfg.Append("previous autoexec");
    state.InputCfg.Append("previous input");
    fs::remove(Profile("Player") / "input.cfg");
    try {
        LoadProfileFiles(state, "Player", test::Game(), true);
        // FAIL leaves the test at once, so the checks after the catch run only when the load did
        // throw.
        FAIL() << "loading a profile without input.cfg must fail";
    } catch (const MorvaneError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot open file \""), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("input.cfg"), std::string::npos);
    }
    // All or nothing: a half-loaded profile would be saved into the wrong folder.
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"previous user"});
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"previous autoexec"});
    EXPECT_EQ(state.InputCfg.Lines(), std::vector<std::string>{"previous input"});
    // Backup, game copy and global file may come only after all three profile files have been
    // read.
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), "game autoexec\r\n");
    EXPECT_FALSE(fs::exists(dir / "game/profiles/autoexec.cfg.bak"));
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

// A user.cfg that says it is UTF-16 but is not UTF-16 text cannot be read without losing what it
// holds: loading stops as for a missing file, and the file stays as it is.
TEST_F(ProfileFilesTest, AUtf16FileThatIsNotUtf16TextStopsLoadingAndStaysAsItIs) {
    state.UserCfg.Append("previous user");
    const fs::path user = Profile("Player") / "user.cfg";
    // UTF-16 takes two bytes for each unit, so the one added byte makes the length odd and leaves
    // half a unit at the end.
    const std::string broken = test::Utf16File(u"setvar autosave = 1\r\n", false) + "\n";
    WriteBytes(user, broken);
    try {
        LoadProfileFiles(state, "Player", test::Game(), true);
        FAIL() << "a user.cfg that is not UTF-16 text must not load";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + user.string() + "\". It is not valid UTF-16 text.");
    }
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"previous user"});
    EXPECT_EQ(ReadBytes(user), broken);
    // Backups are on in this load, yet a file that could not be read gets none.
    EXPECT_FALSE(fs::exists(Profile("Player") / "user.cfg.bak"));
}

// Neither folder is ever made. The profile's own three files are enough for a load; the game copy,
// its backup and the global file are left out without an exception.
TEST_F(ProfileFilesTest, MissingGameOrTemplateFoldersOnlySkipTheirCopies) {
    state.GamePath = (dir / "no-game").string();
    state.AppDir = dir / "no-app";
    LoadProfileFiles(state, "Player", test::Game(), true);
    EXPECT_EQ(state.UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

// Three saves in a row over the same files: user.cfg is edited before the first and the third,
// autoexec.cfg before the second. The game's copy of the autoexec must equal the profile's after
// each of the first two.
TEST_F(ProfileFilesTest, SavingBacksUpOnceKeepsTheBreaksAndCopiesTheAutoexec) {
    LoadProfileFiles(state, "Player", test::Game(), true);
    SetParam(state.UserCfg, "autosave", "0");
    Save("Player", test::Game(), true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 0\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg.bak"), "setvar autosave = 1\n");
    // Only the edited document is written and backed up; the others keep their bytes, LF and all.
    EXPECT_FALSE(fs::exists(Profile("Player") / "autoexec.cfg.bak"));
    EXPECT_FALSE(fs::exists(Profile("Player") / "input.cfg.bak"));
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "input.cfg"), "bind a 'A'\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), ReadBytes(Profile("Player") / "autoexec.cfg"));

    // The appended line takes the LF of the line already in the file, and the same save brings the
    // game's copy up to date.
    state.AutoexecCfg.Append("bind b 'B'");
    Save("Player", test::Game(), true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg.bak"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "profile autoexec\nbind b 'B'\n");
    EXPECT_EQ(ReadBytes(dir / "game/profiles/autoexec.cfg"), ReadBytes(Profile("Player") / "autoexec.cfg"));

    // The value goes 1, 0, 1. The backup must still hold the 1 from before the first save; one
    // made anew here would hold 0.
    SetParam(state.UserCfg, "autosave", "1");
    Save("Player", test::Game(), true);
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg.bak"), "setvar autosave = 1\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 1\n");
}

TEST_F(ProfileFilesTest, ASaveThatChangesNothingWritesNothing) {
    LoadProfileFiles(state, "Player", test::Game(), true);
    const auto stamp = [&](const char* file) { return fs::last_write_time(Profile("Player") / file); };
    // An hour ago, as the file system keeps it (Windows to a tenth of a microsecond, Wine coarser).
    for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"})
        fs::last_write_time(Profile("Player") / file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Each file above got its own reading of the clock, so the times may differ slightly. The time
    // of user.cfg is read back and given to the other two, and one value then serves for all the
    // checks.
    const fs::file_time_type old = stamp("user.cfg");
    for (const char* file : {"autoexec.cfg", "input.cfg"})
        fs::last_write_time(Profile("Player") / file, old);
    SetParam(state.UserCfg, "autosave", "1"); // the value it already has
    // Twice, because the first save hands its documents back to the state, and those must not
    // count as changed either.
    Save("Player", test::Game(), true);
    Save("Player", test::Game(), true);
    for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"}) {
        SCOPED_TRACE(file);
        // Equal bytes would not show a rewrite with the same content; a time still an hour old
        // does.
        EXPECT_EQ(stamp(file), old);
        EXPECT_FALSE(fs::exists(Profile("Player") / (std::string(file) + ".bak")));
    }
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 1\n");
}

// A save over several files writes all of them or none.
TEST_F(ProfileFilesTest, AFileThatCannotBeWrittenStopsTheSaveBeforeAnyFileChanges) {
    LoadProfileFiles(state, "Player", test::Game(), false);
    const ProfileStamps stamps = state.Stamps;
    SetParam(state.UserCfg, "autosave", "0");
    state.AutoexecCfg.Append("bind b 'B'");
    state.InputCfg.Append("bind b 'B'");
    // All three documents are changed but only this file is made read-only. The other two could be
    // written, so their old bytes show that the save tries every file before it changes one.
    fs::permissions(Profile("Player") / "autoexec.cfg", fs::perms::owner_read | fs::perms::group_read);
    try {
        Save("Player", test::Game(), true);
        // Unlike FAIL, ADD_FAILURE lets the test run on, so the checks below still tell what was
        // written.
        ADD_FAILURE() << "the save went through";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + (Profile("Player") / "autoexec.cfg").string() +
                                                 "\". " + SystemReason(EACCES));
    }
    // The state itself is passed to the save, so its stamps must be left alone by a call that
    // fails. With the edited mark kept as well, the same changes can be saved again later.
    EXPECT_EQ(state.Stamps, stamps);
    EXPECT_TRUE(state.UserCfg.Edited());
    EXPECT_FALSE(fs::exists(Profile("Player") / "user.cfg.bak"));
    EXPECT_EQ(ReadBytes(Profile("Player") / "user.cfg"), "setvar autosave = 1\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "profile autoexec\n");
    EXPECT_EQ(ReadBytes(Profile("Player") / "input.cfg"), "bind a 'A'\n");
}

#ifndef _WIN32
// A FIFO or device where a profile file belongs must be reported at once, never waited on or
// read for ever, and must stop the load before anything changes.
TEST_F(ProfileFilesTest, AProfileFileThatIsNoRegularFileIsReportedAtOnce) {
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a
    // careless load would hang here. /dev/null reads as empty and would pass for an empty
    // user.cfg.
    const std::vector<std::pair<std::string, bool>> specials = {
        {"user.cfg", false}, {"autoexec.cfg", true}, {"input.cfg", true}}; // file, made a FIFO (else /dev/null)
    for (const auto& [name, fifo] : specials) {
        SCOPED_TRACE(name);
        // A tree and a state for each round, apart from the fixture's, so that no round finds what
        // another left.
        TempDir tree;
        AppState local;
        local.GamePath = (tree / "game").string();
        local.ProfilesPath = (tree / "docs/Profiles").string();
        local.AppDir = tree / "app";
        const fs::path profile = tree / "docs/Profiles/Player";
        WriteBytes(tree / "game/profiles/autoexec.cfg", "game autoexec\r\n");
        WriteBytes(tree / "app/template/global.cfg", "global\r\n");
        // The other two files are ordinary, so only the special one can stop the load.
        for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"})
            if (file != name)
                WriteBytes(profile / file, "setvar a = 1\n");
        const fs::path special = profile / name;
        // The device is reached through a link, so its type shows only when the link is followed.
        if (fifo)
            ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
        else
            fs::create_symlink("/dev/null", special);
        local.UserCfg.Append("previous user");

        try {
            LoadProfileFiles(local, "Player", test::Game(), true);
            ADD_FAILURE() << "loaded";
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot open file \"" + special.string() + "\". It is not a regular file.");
        }
        EXPECT_EQ(local.UserCfg.Lines(), std::vector<std::string>{"previous user"});
        // symlink_status does not follow links, so this sees the FIFO or the link itself and would
        // notice a regular file put in its place.
        EXPECT_EQ(fs::symlink_status(special).type(), fifo ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_EQ(ReadBytes(tree / "game/profiles/autoexec.cfg"), "game autoexec\r\n");
        EXPECT_FALSE(fs::exists(tree / "game/profiles/autoexec.cfg.bak"));
        EXPECT_FALSE(fs::exists(tree / "docs/Profiles/global.cfg"));
    }
}

// These files are not the profile's own but ends of a copy, so the load goes on and leaves out
// just those copies. SetUp's regular files are removed first because mkfifo fails on a path that
// exists.
TEST_F(ProfileFilesTest, FifosInTheGameAndTemplateFoldersAreSkippedAndKept) {
    for (const char* file : {"game/profiles/autoexec.cfg", "app/template/global.cfg"}) {
        fs::remove(dir / file);
        ASSERT_EQ(::mkfifo((dir / file).c_str(), 0644), 0);
    }
    LoadProfileFiles(state, "Player", test::Game(), true);
    EXPECT_EQ(state.AutoexecCfg.Lines(), std::vector<std::string>{"profile autoexec"});
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "game/profiles/autoexec.cfg")));
    EXPECT_FALSE(fs::exists(dir / "game/profiles/autoexec.cfg.bak"));
    EXPECT_FALSE(fs::exists(dir / "docs/Profiles/global.cfg"));
}

// The FIFO takes the place of user.cfg after the load, so it is the save that must notice it. The
// edit gives the save something to write there.
TEST_F(ProfileFilesTest, SavingOverAFifoFailsAndKeepsIt) {
    LoadProfileFiles(state, "Player", test::Game(), false);
    const fs::path user = Profile("Player") / "user.cfg";
    fs::remove(user);
    ASSERT_EQ(::mkfifo(user.c_str(), 0644), 0);
    SetParam(state.UserCfg, "autosave", "0");
    try {
        Save("Player", test::Game(), true);
        ADD_FAILURE() << "saved";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + user.string() + "\". It is not a regular file.");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(user)));
    EXPECT_FALSE(fs::exists(Profile("Player") / "user.cfg.bak"));
    EXPECT_EQ(ReadBytes(Profile("Player") / "autoexec.cfg"), "profile autoexec\n");
}

// A file created as usual under umask 022 gets mode 0644, readable by everyone. The backup and the
// rewritten user.cfg must both keep the 0600 of the file they come from.
TEST_F(ProfileFilesTest, BackupsAreNoMoreOpenThanTheirFiles) {
    const fs::perms privateMode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(Profile("Player") / "user.cfg", privateMode);
    LoadProfileFiles(state, "Player", test::Game(), false);
    SetParam(state.UserCfg, "autosave", "0");
    // The mask belongs to the whole process, so the old one is put back after the save. A stricter
    // mask such as 077 would yield 0600 by itself and the check would prove nothing.
    const mode_t previous = ::umask(022);
    Save("Player", test::Game(), true);
    ::umask(previous);
    EXPECT_EQ(fs::status(Profile("Player") / "user.cfg.bak").permissions(), privateMode);
    EXPECT_EQ(fs::status(Profile("Player") / "user.cfg").permissions(), privateMode);
}
#endif

} // namespace
} // namespace morvane
