// Files that change on disk while Morvane holds a profile: the game rewrites its options when it
// ends, a second Morvane saves. Saves must notice, and apply only the player's changes.

#include "core/Error.h"
#include "core/app/AppState.h"
#include "core/app/ProfileEdits.h"
#include "core/catalogue/ChangeMerge.h"
#include "core/platform/FileLock.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ProfileFiles.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/TestEditions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Lines = std::vector<std::string>;

// ---- file stamps -----------------------------------------------------------------------------

struct StampCase {
    std::string name;
    // Runs after the file was loaded and before it is compared, in place of another program's
    // write.
    std::function<void(const fs::path&)> change;
    bool stillMatches;
};

class FileStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(FileStampTest, TellsWhetherTheFileStillHoldsWhatWasRead) {
    TempDir dir;
    const fs::path file = dir / "user.cfg";
    WriteBytes(file, "setvar autosave = 1\r\n");
    ConfigDocument document;
    const FileStamp stamp = document.LoadFromFile(file);
    GetParam().change(file);
    EXPECT_EQ(StillMatches(file, stamp), GetParam().stillMatches);
}

// Moves the file's time a minute on, as a later write would.
void Later(const fs::path& file) {
    // Two quick writes could share a timestamp on a coarse file system clock; a minute keeps them
    // apart.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
}

// The game replaces its files by renaming a new one over them.
void ReplacedByRename(const fs::path& file, const std::string& bytes) {
    WriteBytes(file.parent_path() / "new.tmp", bytes);
    fs::rename(file.parent_path() / "new.tmp", file);
    Later(file);
}

// The first three cases keep the bytes, two of them with a new time, so a changed time alone must
// not count. SameSizeOtherBytes swaps 1 for 0 at equal length, so size alone cannot decide either.
// A deleted file is no match rather than an error.
INSTANTIATE_TEST_SUITE_P(
    , FileStampTest,
    ::testing::Values(StampCase{"Untouched", [](const fs::path&) {}, true},
                      StampCase{"TouchedOnly", [](const fs::path& f) { Later(f); }, true},
                      StampCase{"RewrittenTheSame", [](const fs::path& f) { ReplacedByRename(f, ReadBytes(f)); }, true},
                      StampCase{"SameSizeOtherBytes",
                                [](const fs::path& f) { ReplacedByRename(f, "setvar autosave = 0\r\n"); }, false},
                      StampCase{"Grown", [](const fs::path& f) { ReplacedByRename(f, ReadBytes(f) + "x\r\n"); }, false},
                      StampCase{"Deleted", [](const fs::path& f) { fs::remove(f); }, false}),
    test::CaseName);

// ---- a profile's files on disk ---------------------------------------------------------------

class ProfileOnDiskTest : public ::testing::Test {
protected:
    // The paths and files come first because LoadProfileFiles reads through them; it leaves
    // documents and stamps in state, the baseline that later checks compare with.
    void SetUp() override {
        state.GamePath = (dir / "game").string();
        state.ProfilesPath = (dir / "Profiles").string();
        state.AppDir = dir / "app";
        WriteBytes(Profile() / "user.cfg", "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.199999\r\n");
        WriteBytes(Profile() / "autoexec.cfg", "setvar credits_move_speed = 40\r\nmainmenu 1\r\n");
        WriteBytes(Profile() / "input.cfg", "bind a 'A'\r\n");
        LoadProfileFiles(state, "Alpha", test::Game(), false);
    }

    fs::path Profile() const { return dir / "Profiles/Alpha"; }

    TempDir dir;
    AppState state;
};

TEST_F(ProfileOnDiskTest, OwnSavesAreNoChangeOnDiskAndOthersAre) {
    EXPECT_FALSE(FilesChangedOnDisk(state, "Alpha", test::Game()).Any());

    // Copies are edited and state is left to the save, which must renew the stamps, or the next
    // check would take Morvane's own write for another's.
    ProfileDocuments documents{state.UserCfg, state.AutoexecCfg, state.InputCfg};
    SetParam(documents.UserCfg, "autosave", "0");
    SaveProfileFiles(state, documents, "Alpha", test::Game(), false);
    EXPECT_FALSE(FilesChangedOnDisk(state, "Alpha", test::Game()).Any());

    ReplacedByRename(Profile() / "input.cfg", "bind b 'B'\r\n");
    const ChangedFiles changed = FilesChangedOnDisk(state, "Alpha", test::Game());
    EXPECT_FALSE(changed.user);
    EXPECT_FALSE(changed.autoexec);
    EXPECT_TRUE(changed.input);

    ProfileStamps stamps;
    const ProfileDocuments now = ReadProfileDocuments(state, "Alpha", test::Game(), stamps);
    EXPECT_EQ(now.InputCfg.Lines(), Lines{"bind b 'B'"});
    // Makes the files just read the new baseline; the check then has nothing to report, even
    // though the test does not replace the documents in state.
    state.Stamps = stamps;
    EXPECT_FALSE(FilesChangedOnDisk(state, "Alpha", test::Game()).Any());
}

// The title's " *": a save would change a file.
TEST_F(ProfileOnDiskTest, ModifiedMeansASaveWouldChangeAFile) {
    CatalogueState options;
    GetAllParams(options, state.UserCfg, state.AutoexecCfg);
    // The loaded music volume 0.199999 is not a form a moved slider writes, such as 0.5, yet an
    // untouched option must not count as a change.
    EXPECT_FALSE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));
    options.SetChecked("autosave", false);
    EXPECT_TRUE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));
    options.SetChecked("autosave", true); // back to what the file holds
    EXPECT_FALSE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));
    // The options stay the same here; the held document alone now differs from the file on disk.
    state.AutoexecCfg.Delete(0); // as a clean-up does
    EXPECT_TRUE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));
}

// A file that did not change keeps what Morvane holds of it; the player's changes and the newer
// file's are told apart.
TEST_F(ProfileOnDiskTest, NewerFilesKeepWhatIsHeldOfTheUnchangedOnes) {
    CatalogueState options;
    GetAllParams(options, state.UserCfg, state.AutoexecCfg);
    options.SetChecked("autosave", false);
    // Present in memory but not on disk, so reading autoexec.cfg again would lose it.
    state.AutoexecCfg.Append("// held only here");
    ReplacedByRename(Profile() / "user.cfg", "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.5\r\n");
    const ChangedFiles changed = FilesChangedOnDisk(state, "Alpha", test::Game());
    // Guided by the changed flags, this rereads user.cfg but takes the autoexec document and its
    // stamp from state.
    const NewerFiles newer = ReadNewerFiles(state, options, "Alpha", test::Game(), changed, kDefaultConsolePassword);
    EXPECT_EQ(newer.documents.UserCfg.Lines(), (Lines{"setvar autosave = 1", "setvar sound_musicvolume = 0.5"}));
    EXPECT_EQ(newer.documents.AutoexecCfg.Lines().back(), "// held only here");
    EXPECT_EQ(newer.stamps.AutoexecCfg, state.Stamps.AutoexecCfg);
    // The music volume went from 0.199999 to 0.5 in the file, not by the player, so it is neither
    // a player's change nor a conflict.
    EXPECT_EQ(newer.plan.changed, std::vector<std::string_view>{"autosave"});
    EXPECT_TRUE(newer.plan.conflicts.empty());
    // The plan's second list holds the conflicts. Their names are joined with commas, and
    // Tooltips_HoverTimeout appears in its dotted form.
    EXPECT_EQ(ConflictNames(MergePlan{{}, {"sound_musicvolume", "Tooltips_HoverTimeout"}}),
              "sound_musicvolume, Options.Tooltips.HoverTimeout");
}

// ---- saving the player's edits ---------------------------------------------------------------

class SaveEditsTest : public ProfileOnDiskTest {
protected:
    void SetUp() override {
        // Runs first, since the options are read from the documents it loads.
        ProfileOnDiskTest::SetUp();
        GetAllParams(options, state.UserCfg, state.AutoexecCfg);
        request.profileName = "Alpha";
        request.edition = &test::Game();
        request.backup = false;
        request.lockWait = std::chrono::milliseconds(0);
        // Comes back as the text of the MorvaneError thrown when the lock cannot be had.
        request.busyMessage = "busy";
    }
    fs::path User() const { return Profile() / "user.cfg"; }
    Lines UserLines() const {
        // Reads the disk afresh, so the tests see what was saved and not what state believes.
        ConfigDocument document;
        document.LoadFromFile(User());
        return document.Lines();
    }

    CatalogueState options;
    SaveRequest request;
};

TEST_F(SaveEditsTest, WhatTheGameWritesWhileTheQuestionIsOpenIsKept) {
    options.SetChecked("autosave", false);
    // Position 5 is written as 0.5, against 0.199999 when loaded.
    options.SetPosition("sound_musicvolume", 5);
    // The game wrote the music volume too; while the player is asked it writes again.
    ReplacedByRename(User(), "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.8\r\n");
    std::vector<std::string> asked;
    // The callback gets the conflicting names and answers whether the player's values win. It
    // replaces the file in the middle of the save, so SaveEdits must read again after the answer,
    // or the two new lines would be lost.
    const SaveOutcome outcome = SaveEdits(state, options, request, [&](const std::string& names) {
        asked.push_back(names);
        ReplacedByRename(User(), "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.8\r\n"
                                 "setvar sound_sfxvolume = 0.7\r\nsetvar game_new_line = 3\r\n");
        return true;
    });
    // Asked once: the first answer settled the music volume, and the second write adds no new
    // conflict.
    EXPECT_EQ(asked, std::vector<std::string>{"sound_musicvolume"});
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::Merged);
    EXPECT_EQ(outcome.changed, 2u);
    EXPECT_EQ(UserLines(), (Lines{"setvar autosave = 0", "setvar sound_musicvolume = 0.5",
                                  "setvar sound_sfxvolume = 0.7", "setvar game_new_line = 3"}));
    // The state is what the files hold: nothing left to save, nothing changed on disk.
    EXPECT_FALSE(FilesChangedOnDisk(state, "Alpha", test::Game()).Any());
    EXPECT_FALSE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));
}

TEST_F(SaveEditsTest, AConflictThatAppearsWhileTheQuestionIsOpenIsAskedAboutAndAnswersStand) {
    options.SetChecked("autosave", false);
    options.SetPosition("sound_musicvolume", 5);
    options.SetPosition("gfx_gamma", 7); // 1.5
    options.MarkChanged("gfx_gamma");    // as the slider's binder does: the file holds no gamma
    ReplacedByRename(User(), "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.8\r\n");
    std::vector<std::string> asked;
    SaveEdits(state, options, request, [&](const std::string& names) {
        asked.push_back(names);
        // The first answer, false, covers the music volume alone. The file then holds gamma 1.2
        // against the player's 1.5, a fresh conflict that needs a second question.
        if (asked.size() == 1) {
            // Keep the file's music volume; meanwhile the game writes a gamma of its own, and
            // another music volume.
            ReplacedByRename(User(), "setvar autosave = 1\r\nsetvar sound_musicvolume = 0.9\r\n"
                                     "setvar gfx_gamma = 1.2\r\n");
            return false;
        }
        return true;
    });
    // The second question leaves out the music volume, although the file's value moved on from 0.8
    // to 0.9. The earlier answer stands and picks the file's latest value, 0.9; the true given for
    // gamma picks the player's 1.5.
    EXPECT_EQ(asked, (std::vector<std::string>{"sound_musicvolume", "gfx_gamma"}));
    EXPECT_EQ(UserLines(), (Lines{"setvar autosave = 0", "setvar sound_musicvolume = 0.9", "setvar gfx_gamma = 1.5"}));
}

TEST_F(SaveEditsTest, AnotherWriterHoldingTheProfileMakesTheSaveGiveUpChangingNothing) {
    options.SetChecked("autosave", false);
    const std::string before = ReadBytes(User());
    const ProfileStamps stamps = state.Stamps;
    std::error_code error;
    // Takes the lock file that a save of this profile needs, as a second Morvane would.
    FileLock other = FileLock::Acquire(Profile() / std::string(kProfileLockFile), std::chrono::milliseconds(0), error);
    ASSERT_TRUE(other.Held());
    // A short, finite wait: the save has to give up by itself while this test still holds the
    // lock.
    request.lockWait = std::chrono::milliseconds(100);
    try {
        SaveEdits(state, options, request, [](const std::string&) { return true; });
        // Reached when SaveEdits returns instead of throwing; without it, a save that ignored the
        // lock would slip past the catch.
        ADD_FAILURE() << "saved while another writer held the profile";
    } catch (const MorvaneError& busy) {
        EXPECT_EQ(std::string(busy.what()), "busy");
    }
    // The failed save leaves the file, the stamps and the player's pending edit as they were, so
    // it can be tried again.
    EXPECT_EQ(ReadBytes(User()), before);
    EXPECT_EQ(state.Stamps, stamps);
    EXPECT_TRUE(SaveWouldChangeFiles(options, state, kDefaultConsolePassword));

    other.Release();
    // Same request and options, now with the lock free. No file changed on disk meanwhile, so the
    // outcome is Saved and not Merged.
    EXPECT_EQ(SaveEdits(state, options, request, [](const std::string&) { return true; }).kind,
              SaveOutcome::Kind::Saved);
    EXPECT_EQ(UserLines().front(), "setvar autosave = 0");
}

// ---- merging the player's changes into newer files -------------------------------------------

ProfileDocuments Documents(const Lines& user, const Lines& autoexec) {
    ProfileDocuments documents;
    for (const std::string& line : user)
        documents.UserCfg.Append(line);
    for (const std::string& line : autoexec)
        documents.AutoexecCfg.Append(line);
    return documents;
}

class ChangeMergeTest : public ::testing::Test {
protected:
    // base is built before this runs, by its member initialiser, so mine starts from exactly what
    // base holds.
    void SetUp() override { GetAllParams(mine, base.UserCfg, base.AutoexecCfg); }

    // As loaded: the player then changes autosave and the music volume in Morvane.
    const ProfileDocuments base = Documents({"setvar autosave = 1", "setvar sound_musicvolume = 0.199999",
                                             "setvar sound_sfxvolume = 0.299999", "setvar gfx_gamma = 1"},
                                            {"setvar credits_move_speed = 40", "mainmenu 1"});
    CatalogueState mine;
};

TEST_F(ChangeMergeTest, ThePlayersChangesLandOnTheNewerFilesWhoseOtherLinesStay) {
    mine.SetChecked("autosave", false);
    mine.SetPosition("sound_musicvolume", 5);
    // Meanwhile the game wrote a new gamma and a new effects volume, and a line of its own.
    const ProfileDocuments newer =
        Documents({"setvar autosave = 1", "setvar sound_musicvolume = 0.199999", "setvar sound_sfxvolume = 0.7",
                   "setvar gfx_gamma = 1.2", "setvar game_new_line = 3"},
                  {"setvar credits_move_speed = 40", "mainmenu 1"});
    // A three-way comparison: mine against base gives the player's changes, newer against base the
    // file's. An option changed on both sides to different values is a conflict.
    const MergePlan plan = PlanMerge(mine, base, newer);
    EXPECT_EQ(plan.changed, (std::vector<std::string_view>{"autosave", "sound_musicvolume"}));
    EXPECT_TRUE(plan.conflicts.empty());

    const CatalogueState merged = MergedState(mine, newer, plan, true);
    const ProfileDocuments saved = DocumentsToSave(merged, newer.UserCfg, newer.AutoexecCfg, newer.InputCfg);
    // mine still holds the loaded gamma 1 and effects volume 0.299999; writing all of it would
    // undo the game's 1.2 and 0.7, so just the planned changes may go in.
    EXPECT_EQ(saved.UserCfg.Lines(),
              (Lines{"setvar autosave = 0", "setvar sound_musicvolume = 0.5", "setvar sound_sfxvolume = 0.7",
                     "setvar gfx_gamma = 1.2", "setvar game_new_line = 3"}));
    EXPECT_EQ(saved.AutoexecCfg.Lines(), newer.AutoexecCfg.Lines());
}

TEST_F(ChangeMergeTest, AnOptionChangedOnBothSidesIsAConflictThatEitherSideWins) {
    mine.SetChecked("autosave", false);
    mine.SetPosition("sound_musicvolume", 5);
    const ProfileDocuments newer = Documents({"setvar autosave = 1", "setvar sound_musicvolume = 0.8",
                                              "setvar sound_sfxvolume = 0.299999", "setvar gfx_gamma = 1"},
                                             {"setvar credits_move_speed = 40", "mainmenu 1"});
    const MergePlan plan = PlanMerge(mine, base, newer);
    // Loaded 0.199999, player 0.5, file 0.8: three different values. autosave differs on the
    // player's side alone and stays out.
    EXPECT_EQ(plan.conflicts, std::vector<std::string_view>{"sound_musicvolume"});

    struct Ending {
        bool keepMine;
        std::string music;
    };
    // The answer settles the conflict and nothing else: autosave is the player's 0 in both
    // endings.
    for (const Ending& ending : {Ending{true, "0.5"}, Ending{false, "0.8"}}) {
        const CatalogueState merged = MergedState(mine, newer, plan, ending.keepMine);
        const ProfileDocuments saved = DocumentsToSave(merged, newer.UserCfg, newer.AutoexecCfg, newer.InputCfg);
        EXPECT_EQ(GetParam(saved.UserCfg, "sound_musicvolume", "setvar", "-"), ending.music) << ending.keepMine;
        EXPECT_EQ(GetParam(saved.UserCfg, "autosave", "setvar", "-"), "0") << ending.keepMine;
    }

    // Both sides made the same change: nothing to decide.
    mine.SetPosition("sound_musicvolume", 8);
    EXPECT_TRUE(PlanMerge(mine, base, newer).conflicts.empty());
}

// Two sizes no resolution entry holds are two values, not one empty selection.
TEST_F(ChangeMergeTest, ResolutionsHeldBesideTheListAreToldApart) {
    mine.SetChoiceText("gfx_resolution", "2880x1800"); // the player's own screen
    // The loaded files hold no resolution, so the mark tells the plan that this value is the
    // player's.
    mine.MarkChanged("gfx_resolution");
    ProfileDocuments newer = base;
    newer.UserCfg.Append("setvar gfx_resolution = 1720x1080");
    const MergePlan plan = PlanMerge(mine, base, newer);
    EXPECT_EQ(plan.conflicts, std::vector<std::string_view>{"gfx_resolution"});
    for (const bool keepMine : {true, false}) {
        // Either answer must write a size outside the list in full, which an index for no
        // selection could not carry.
        const CatalogueState merged = MergedState(mine, newer, plan, keepMine);
        const ProfileDocuments saved = DocumentsToSave(merged, newer.UserCfg, newer.AutoexecCfg, newer.InputCfg);
        EXPECT_EQ(GetParam(saved.UserCfg, "gfx_resolution", "setvar", "-"), keepMine ? "2880x1800" : "1720x1080");
    }
}

} // namespace
} // namespace morvane
