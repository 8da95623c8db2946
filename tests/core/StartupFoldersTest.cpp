/*
 * Checks how the stored folders and the game locator together decide which editions are available
 * at a start, which one is selected and whether the settings dialog must open. Most tests store
 * keys in an ini file, call Decide and look at the decision; since Decide also writes to that
 * file, a later call in the same test works on what an earlier one left. The last tests skip the
 * ini file and pass sets of folders straight to the checks used around the settings dialog. An
 * edition counts as found only with both its install and its profiles folder.
 */
#include "core/app/StartupFolders.h"

#include "FakeHome.h"
#include "core/app/GameLocator.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "support/TempDir.h"
#include "support/TestEditions.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using test::FakeHome;

// A machine where nothing is installed: the locator finds nothing, so only stored folders count.
class StartupFoldersTest : public ::testing::Test {
protected:
    // The locator gets a home inside the temporary folder, so games installed on the machine that
    // runs the tests cannot change a result.
    StartupFoldersTest() {
        Environment environment;
        environment.home = m_home / "home";
        m_locator = std::make_unique<GameLocator>(environment);
    }

    // Creates the folder as well as naming it. A test that needs a path to nothing uses m_home /
    // "gone" instead.
    std::string Folder(const std::string& relative) const { return m_home.Folder(relative).string(); }
    // The default tells a key that is not in the file from one stored empty. The two mean
    // different things to the search for folders.
    std::string Ini(const std::string& key) const { return IniReadString(m_ini, "Main", key, "<absent>"); }
    // Not a plain query: it stores the folders it settled on, so the order of Store and Decide
    // calls in a test matters.
    StartupDecision Decide() const { return DecideStartupFolders(m_ini, *m_locator); }
    void Store(const std::string& key, const std::string& value) const { IniWriteString(m_ini, "Main", key, value); }
    // An edition's index is its place in the decision's array.
    static const EditionReadiness& Of(const StartupDecision& decision, const Edition& edition) {
        return decision.editions[static_cast<std::size_t>(edition.index)];
    }

    // Must stay declared before m_ini, whose initializer creates a folder through it.
    FakeHome m_home;
    std::filesystem::path m_ini = m_home.Folder("app") / "morvane.ini";
    std::unique_ptr<GameLocator> m_locator;
};

TEST_F(StartupFoldersTest, NothingStoredOrFoundIsWrittenEmptyAndAsksForTheFolders) {
    const StartupDecision decision = Decide();
    EXPECT_TRUE(decision.settingsDialogNeeded);
    // Written even though empty, so the next start knows the search found nothing.
    for (const char* key : {"GamePath", "ProfilesPath", "ProfilesHOFPath", "GameTOEPath", "ProfilesTOEPath"})
        EXPECT_EQ(Ini(key), "") << key;
}

#ifdef __linux__
// Every save replaces the file by renaming a finished copy over it; the folder's watch counts them.
TEST_F(StartupFoldersTest, AFirstStartStoresEveryFolderInOneWrite) {
    // Stored before the watch begins, so this write is not counted. It also gives the file a key
    // that the single write has to preserve.
    Store("ShowSplashScreen", "0");
    // Without IN_NONBLOCK the last read would wait forever for another event. With it, read
    // returns -1 once the queue is empty, which ends the loop below.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch is on the folder because a rename puts a new file in place; a watch on the ini
    // file itself would stay with the old one.
    ASSERT_GE(inotify_add_watch(watch, m_ini.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    Decide();
    int replacements = 0;
    // The buffer is read as inotify_event structures, so it needs their alignment. One read can
    // deliver several events.
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // IN_CLOSE_WRITE events arrive too but are not counted; only a rename onto morvane.ini
            // is a replacement. The name is padded with zero bytes, and building a string from it
            // stops at the first.
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && std::string(event->name) == "morvane.ini")
                ++replacements;
            // Events vary in size: the fixed part is followed by len bytes of name, so the next
            // one starts after both.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    // Storing the five keys one by one would give five replacements here.
    EXPECT_EQ(replacements, 1);
    for (const char* key : {"GamePath", "ProfilesPath", "ProfilesHOFPath", "GameTOEPath", "ProfilesTOEPath"})
        EXPECT_EQ(Ini(key), "") << key;
    EXPECT_EQ(Ini("ShowSplashScreen"), "0");
}
#endif

TEST_F(StartupFoldersTest, StoredAddonEditionListsTheAddonsProfiles) {
    const std::string game = Folder("game");
    Folder("game/BINA1");
    const std::string profiles = Folder("docs/Profiles");
    const std::string addon = Folder("docs/Hammers of Fate/Profiles");
    Store("GamePath", game);
    Store("ProfilesPath", profiles);
    Store("ProfilesHOFPath", addon);
    // Game holds the number of the edition last in use; 1 is Hammers of Fate.
    IniWriteInteger(m_ini, "Main", "Game", 1);

    const StartupDecision decision = Decide();
    EXPECT_FALSE(decision.settingsDialogNeeded);
    EXPECT_EQ(decision.selected, &test::HammersOfFate());
    EXPECT_TRUE(Of(decision, test::HammersOfFate()).available);
    EXPECT_TRUE(Of(decision, test::HammersOfFate()).startOffered); // bina1 in any letter case
    // None of its keys is stored and the locator has nothing to offer, so it stays unavailable.
    EXPECT_FALSE(Of(decision, test::TribesOfTheEast()).available);
    EXPECT_EQ(decision.folders.Profiles(test::HammersOfFate()), addon);
    // The add-on has no install key of its own: it runs from the original game's folder and
    // differs in its profiles.
    EXPECT_EQ(decision.folders.Game(test::HammersOfFate()), game);

    // Any other stored edition is the original game; a missing add-on folder disables it, and a
    // stored add-on that is gone starts on an edition that is there.
    IniWriteInteger(m_ini, "Main", "Game", 7);
    // The path is stored but nothing is there. A folder has to exist to count, not just be named.
    Store("ProfilesHOFPath", (m_home / "gone").string());
    const StartupDecision other = Decide();
    EXPECT_EQ(other.selected, &test::Game());
    EXPECT_FALSE(Of(other, test::HammersOfFate()).available);
    IniWriteInteger(m_ini, "Main", "Game", 1);
    // The stored 1 asks for the add-on, whose profiles are gone. Only the original game still has
    // both folders, so the start falls back to it.
    EXPECT_EQ(Decide().selected, &test::Game());
}

TEST_F(StartupFoldersTest, APlayerWithTribesOfTheEastOnlyStartsThereWithoutTheDialog) {
    const std::string tribes = Folder("toe");
    Folder("toe/bin");
    const std::string profiles = Folder("docs/Tribes/Profiles");
    Store("GameTOEPath", tribes);
    Store("ProfilesTOEPath", profiles);

    // No Game number and none of the original game's folders are stored, yet one complete edition
    // is enough to start without the dialog.
    const StartupDecision decision = Decide();
    EXPECT_FALSE(decision.settingsDialogNeeded);
    EXPECT_EQ(decision.selected, &test::TribesOfTheEast());
    EXPECT_TRUE(Of(decision, test::TribesOfTheEast()).startOffered);
    // The editions not installed cannot be started.
    EXPECT_FALSE(Of(decision, test::HammersOfFate()).startOffered);
    EXPECT_FALSE(Of(decision, test::Game()).startOffered);
    EXPECT_FALSE(Of(decision, test::Game()).available);
    EXPECT_EQ(decision.folders.Game(test::TribesOfTheEast()), tribes);
    // An empty string stands for a folder that was not found.
    EXPECT_EQ(decision.folders.Game(test::Game()), "");
}

TEST_F(StartupFoldersTest, TheStoredEditionWinsWhenFoundElseTheNewestFound) {
    Store("GamePath", Folder("game"));
    Store("ProfilesPath", Folder("docs/Profiles"));
    Store("GameTOEPath", Folder("toe"));
    Store("ProfilesTOEPath", Folder("docs/Tribes/Profiles"));
    // No Game number is stored yet, so the choice falls to the newest edition found and not to the
    // original game.
    EXPECT_EQ(Decide().selected, &test::TribesOfTheEast()); // a first start opens on the newest edition
    IniWriteInteger(m_ini, "Main", "Game", 2);
    EXPECT_EQ(Decide().selected, &test::TribesOfTheEast());
    // The stored game is gone: the newest edition that is there.
    IniWriteInteger(m_ini, "Main", "Game", 0);
    // The install folder is still there. Losing the profiles alone is enough to drop the original
    // game from the choice.
    Store("ProfilesPath", (m_home / "gone").string());
    EXPECT_EQ(Decide().selected, &test::TribesOfTheEast());
}

// A game in a Wine prefix, found from Linux.
#ifndef _WIN32
// Tribes of the East installed in ~/.wine, where the locator finds it.
TEST_F(StartupFoldersTest, AFolderStoredEmptyIsSearchedAgainOnlyWhileNoEditionIsFound) {
    // The registry text doubles each backslash, and the C++ literal doubles it again. InstallPath
    // therefore reads C:\Tribes, which in the prefix is drive_c/Tribes. The prefix appears after
    // the fixture built its locator, so the locator has to look at the disk when it is asked.
    m_home.Prefix("home/.wine",
                  "[Software\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\3.1] 1\n"
                  "\"InstallPath\"=\"C:\\\\Tribes\"\n\n",
                  "", false, "player");
    m_home.Write("home/.wine/drive_c/Tribes/bin/H5_Game.exe", "MZ");
    const std::string tribes = (m_home / "home/.wine/drive_c/Tribes").string();
    // These two make the original game complete, and that is what holds back the search for the
    // keys stored empty below.
    Store("GamePath", Folder("game"));
    Store("ProfilesPath", Folder("docs/Profiles"));
    Store("ProfilesHOFPath", "");
    Store("GameTOEPath", "");
    Store("ProfilesTOEPath", "");
    // The game is there: what was once not found is not looked for at every start.
    EXPECT_EQ(Decide().folders.Game(test::TribesOfTheEast()), "");
    EXPECT_EQ(Ini("GameTOEPath"), "");
    // A key the file does not hold yet is looked for (a settings file of an older Morvane).
    test::WriteBytes(m_ini, "[Main]\r\nGamePath=" + Folder("game") + "\r\nProfilesPath=" + Folder("docs/Profiles") +
                                "\r\nProfilesHOFPath=\r\nProfilesTOEPath=\r\n");
    // The rewritten file lacks GameTOEPath, so that key is searched even though the original game
    // is complete. An absent key means never looked for, an empty one looked for in vain.
    EXPECT_EQ(Decide().folders.Game(test::TribesOfTheEast()), tribes);
    // The find is written back, so the next start reads it from the file.
    EXPECT_EQ(Ini("GameTOEPath"), tribes);
    // Nothing can be opened: every empty folder is looked for again.
    Store("GameTOEPath", "");
    // The profiles folder is still stored, but without an install the original game is no longer
    // complete. Tribes of the East has no stored install either, so no edition is left.
    Store("GamePath", "");
    EXPECT_EQ(Decide().folders.Game(test::TribesOfTheEast()), tribes);
}

#endif

// Builds a set of folders in the order installs and profiles are indexed. There are two installs
// for three editions, because the add-on shares the original game's. Leaving out the last two
// arguments means Tribes of the East is not given.
EditionFolders Folders(std::string game, std::string profiles, std::string hof, std::string tribes = {},
                       std::string tribesProfiles = {}) {
    EditionFolders folders;
    folders.installs = {std::move(game), std::move(tribes)};
    folders.profiles = {std::move(profiles), std::move(hof), std::move(tribesProfiles)};
    return folders;
}

TEST_F(StartupFoldersTest, TheSettingsDialogClosesOnlyOnUsableFoldersOfTheirOwnEdition) {
    const std::string game = Folder("game");
    // What tells editions apart is the settings files, not the bin folders, which both installs
    // have. An install is known by a file in its profiles folder and a profiles folder by a file
    // in itself or in a player's folder. Names with _a2, in any letter case, belong to Tribes of
    // the East; autoexec.cfg and global.cfg without it belong to the original game.
    m_home.Write("game/profiles/autoexec.cfg", "");
    Folder("game/bin");
    Folder("toe/bin");
    const std::string profiles = Folder("profiles");
    m_home.Write("profiles/global.cfg", "");
    const std::string addon = Folder("addon");
    const std::string tribes = Folder("toe");
    m_home.Write("toe/Profiles/AUTOEXEC_A2.CFG", "");
    const std::string tribesProfiles = Folder("toe-profiles");
    m_home.Write("toe-profiles/Player/user_a2.cfg", "");
    // A folder whose files tell nothing (a new profiles folder, a bare install) is taken as it is.
    const std::string bare = Folder("bare");
    // Never created, so each case that uses it names a folder that does not exist.
    const std::string gone = (m_home / "gone").string();
    const auto& kGamePath = settings::kGamePath;
    const auto& kProfilesPath = settings::kProfilesPath;
    const auto& kHofPath = settings::kProfilesHOFPath;
    const auto& kToePath = settings::kGameTOEPath;
    const auto& kToeProfiles = settings::kProfilesTOEPath;
    // A missing folder and one of another edition each name the row at fault, and the latter also
    // tells whose folder was found. GameFolder and ProfilesFolder name no row, as they report a
    // half that was left empty. A complete edition does not excuse another: with the original game
    // in order, a missing Tribes of the East folder is still a problem.
    const struct {
        const char* name;
        EditionFolders folders;
        FolderProblem expected;
        const TextSetting* row;
        const Edition* found;
    } cases[] = {
        {"all present", Folders(game, profiles, addon, tribes, tribesProfiles), FolderProblem::None, nullptr, nullptr},
        {"no add-on folder", Folders(game, profiles, ""), FolderProblem::None, nullptr, nullptr},
        {"bare folders", Folders(bare, bare, "", bare, bare), FolderProblem::None, nullptr, nullptr},
        {"game missing", Folders(gone, profiles, addon), FolderProblem::Missing, &kGamePath, nullptr},
        {"game empty", Folders("", profiles, addon), FolderProblem::GameFolder, nullptr, nullptr},
        {"profiles missing", Folders(game, gone, addon), FolderProblem::Missing, &kProfilesPath, nullptr},
        {"add-on given but missing", Folders(game, profiles, gone), FolderProblem::Missing, &kHofPath, nullptr},
        {"Tribes of the East only", Folders("", "", "", tribes, tribesProfiles), FolderProblem::None, nullptr, nullptr},
        {"its folder missing", Folders(game, profiles, "", gone, tribesProfiles), FolderProblem::Missing, &kToePath,
         nullptr},
        {"its profiles missing", Folders(game, profiles, "", tribes, gone), FolderProblem::Missing, &kToeProfiles,
         nullptr},
        {"an install without profiles", Folders(game, "", "", tribes, ""), FolderProblem::ProfilesFolder, nullptr,
         nullptr},
        {"profiles without an install", Folders("", profiles, addon, "", tribesProfiles), FolderProblem::GameFolder,
         nullptr, nullptr},
        {"the original game's install as Tribes of the East's", Folders("", "", "", game, tribesProfiles),
         FolderProblem::OtherEdition, &kToePath, &test::Game()},
        {"Tribes of the East's install as the game's", Folders(tribes, profiles, ""), FolderProblem::OtherEdition,
         &kGamePath, &test::TribesOfTheEast()},
        {"the original game's profiles as Tribes of the East's", Folders("", "", "", tribes, profiles),
         FolderProblem::OtherEdition, &kToeProfiles, &test::Game()},
        {"Tribes of the East's profiles as the add-on's", Folders(game, profiles, tribesProfiles),
         FolderProblem::OtherEdition, &kHofPath, &test::TribesOfTheEast()},
    };
    for (const auto& c : cases) {
        const FolderCheck check = CheckSettingsFolders(c.folders);
        EXPECT_EQ(check.problem, c.expected) << c.name;
        // Compares addresses: the check has to return a pointer to the very setting in settings,
        // not to a copy.
        EXPECT_EQ(check.setting, c.row) << c.name;
        EXPECT_EQ(check.found, c.found) << c.name;
    }
    // Cancel ends Morvane only when no edition has both its folders.
    EXPECT_TRUE(AnyEditionFound(Folders("", "", "", tribes, tribesProfiles)));
    // The original game's profiles are gone, but the add-on's folder exists and shares the game's
    // install, so the add-on is complete.
    EXPECT_TRUE(AnyEditionFound(Folders(game, gone, addon)));
    // Two installs without profiles do not add up to an edition, and neither do profiles without
    // an install on the next line.
    EXPECT_FALSE(AnyEditionFound(Folders(game, "", "", tribes, "")));
    EXPECT_FALSE(AnyEditionFound(Folders("", profiles, addon, "", tribesProfiles)));
    // Folders of another edition open nothing, and start nothing.
    EXPECT_FALSE(AnyEditionFound(Folders("", "", "", game, profiles)));
    // The install does have a bin folder. The start is refused because its settings file marks it
    // as the original game's; the next line changes only the install and is offered.
    EXPECT_FALSE(ReadinessOf(Folders("", "", "", game, tribesProfiles), test::TribesOfTheEast()).startOffered);
    EXPECT_TRUE(ReadinessOf(Folders("", "", "", tribes, tribesProfiles), test::TribesOfTheEast()).startOffered);
}

TEST_F(StartupFoldersTest, AnEmptiedProfilesFolderLeavesItsEditionForTheFirstOneThere) {
    const std::string game = Folder("game");
    const std::string profiles = Folder("profiles");
    const std::string addon = Folder("addon");
    const std::string tribes = Folder("toe-profiles");
    // The editions are held by reference because the result is compared by address below.
    const struct {
        const char* name;
        EditionFolders folders;
        const Edition& selected;
        const Edition& expected;
        std::string listed;
    } cases[] = {
        {"add-on in use stays", Folders(game, profiles, addon), test::HammersOfFate(), test::HammersOfFate(), addon},
        {"original game in use", Folders(game, profiles, addon), test::Game(), test::Game(), profiles},
        {"add-on emptied while in use", Folders(game, profiles, ""), test::HammersOfFate(), test::Game(), profiles},
        {"only Tribes of the East left", Folders("", "", "", game, tribes), test::Game(), test::TribesOfTheEast(),
         tribes},
    };
    // In the third case the add-on was selected but its profiles path is now empty, so the
    // original game takes over and its profiles are listed. In the last one the original game has
    // no folders left, and the selection moves to Tribes of the East.
    for (const auto& c : cases) {
        const EditionAfterSettings after = DecideEditionAfterSettings(c.folders, c.selected);
        EXPECT_EQ(after.selected, &c.expected) << c.name;
        EXPECT_EQ(after.profilesPath, c.listed) << c.name;
        // Availability after the dialog follows the profiles folder alone. The emptied add-on is
        // unavailable although the install it shares is still given.
        for (const Edition& edition : Editions())
            EXPECT_EQ(after.available[static_cast<std::size_t>(edition.index)], !c.folders.Profiles(edition).empty())
                << c.name;
    }
}

} // namespace
} // namespace morvane
