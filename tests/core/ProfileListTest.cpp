/*
 * Checks which folders count as profiles, which of them is selected, and how that choice is
 * carried from one run to the next. ListProfiles turns a path into sorted names; SelectProfile and
 * SelectProfileToOpen turn such names and a wanted one into an index, or -1 when there are none.
 * The wanted name comes from the settings file, where StoreSession puts it along with the edition,
 * or else from the game's global file through GameCurrentProfile.
 */
#include "core/profile/ProfileList.h"
#include "core/Error.h"
#include "core/app/AppState.h"
#include "core/settings/MorvaneSettings.h"
#include "support/TestEditions.h"

#include "FakeHome.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace morvane {
namespace {

using test::FakeHome;
namespace fs = std::filesystem;

// Hidden folders by a leading dot and linked folders, as on Linux.
#ifndef _WIN32
TEST(ProfileListTest, ListsVisibleFoldersInLetterCaseBlindOrder) {
    // Left out are files, even one named like a profile, names with a leading dot, and links whose
    // target is missing or a file. A link to a folder counts under its own name, hence "linked"
    // and not "Linked".
    FakeHome home;
    for (const char* name : {"beta", "alpha", "Alpha", ".hidden", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81", // Борис
                             "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", "Zed"}) // анна
        home.Folder(std::string("profiles/") + name);
    home.Write("profiles/gamma.txt", "not a profile");
    home.Write("profiles/Default", "a file named like a profile");
    home.Folder("elsewhere/Linked");
    home.Link("profiles/linked", home / "elsewhere/Linked");
    home.Link("profiles/broken", home / "elsewhere/missing");
    home.Link("profiles/file-link", home / "profiles/gamma.txt");
    home.Link("profiles/.hidden-link", home / "elsewhere/Linked");

    // By bytes, "Zed" would come before "alpha" and Борис before анна; ignoring letter case turns
    // both round. "Alpha" and "alpha" are then equal, and the capital goes first.
    EXPECT_EQ(ListProfiles((home / "profiles").string()),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "linked", "Zed", "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0",
                                        "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"}));
}

#endif

// A missing folder, a file in place of a folder and an empty path all give an empty list, not an
// exception.
TEST(ProfileListTest, ListsNothingWithoutVisibleFolders) {
    FakeHome home;
    home.Write("files-only/user.cfg", "");
    home.Folder("hidden-only/.config");
    home.Folder("empty");
    for (const std::string& folder :
         {(home / "files-only").string(), (home / "hidden-only").string(), (home / "empty").string(),
          (home / "missing").string(), (home / "files-only/user.cfg").string(), std::string()})
        EXPECT_TRUE(ListProfiles(folder).empty()) << folder;
}

#ifndef _WIN32
TEST(ProfileListTest, ListsNothingInAnUnreadableFolder) {
    FakeHome home;
    home.Folder("open/Profile");
    home.Folder("locked/Profile");
    // The check may run as another user, who must be able to pass through the root folder. Root is
    // not held back by mode bits, so as root the locked folder would be listed after all.
    fs::permissions(home.Root(), fs::perms::all);
    fs::permissions(home / "open", fs::perms::all);
    fs::permissions(home / "locked", fs::perms::none);
    // The readable folder shows that the check sees the files at all.
    EXPECT_TRUE(test::RunUnprivileged([&] {
        return ListProfiles((home / "open").string()) == std::vector<std::string>{"Profile"} &&
               ListProfiles((home / "locked").string()).empty();
    }));
}
#endif

struct SelectCase {
    const char* name;
    std::vector<std::string> names;
    std::string current;
    // Index into names, counted from 0; -1 is expected only where names is empty.
    int expected;
};

class ProfileListSelectTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ProfileListSelectTest, SelectsTheCurrentProfileIgnoringLetterCase) {
    EXPECT_EQ(SelectProfile(GetParam().names, GetParam().current), GetParam().expected);
}

// An exact spelling wins over an earlier variant, so "дракон" gives 2 and not 0; a name not found
// gives 0, the first. "Beta " with its blank is another name than "Beta" and falls back too. The
// Greek case needs the final ς to match Σ. Bytes such as \xC4\xF0 are a Windows-1251 name and no
// valid UTF-8: it is found by its UTF-8 reading in either letter case, yet two such folders
// differing in case are told apart by their exact bytes.
INSTANTIATE_TEST_SUITE_P(
    ProfileListSelect, ProfileListSelectTest,
    ::testing::Values(
        SelectCase{"NoProfiles", {}, "Default", -1}, SelectCase{"NoProfilesNoCurrent", {}, "", -1},
        SelectCase{"Exact", {"Alpha", "Beta"}, "Beta", 1}, SelectCase{"OtherLetterCase", {"Alpha", "Beta"}, "bETA", 1},
        SelectCase{"CyrillicLetterCase",
                   {"Alpha", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"}, // Борис
                   "\xD0\x91\xD0\x9E\xD0\xA0\xD0\x98\xD0\xA1",
                   1}, // БОРИС
        SelectCase{"GoneFallsBackToTheFirst", {"Alpha", "Beta"}, "Gamma", 0},
        SelectCase{"NoCurrent", {"Alpha", "Beta"}, "", 0}, SelectCase{"BlanksCount", {"Alpha", "Beta"}, "Beta ", 0},
        SelectCase{"ExactSpellingWinsOverAnEarlierCaseVariant", {"ДРАКОН", "Дракон", "дракон"}, "дракон", 2},
        SelectCase{"CaseVariantInAnyScript", {"Alpha", "ΣΊΣΥΦΟΣ 龍"}, "σίσυφος 龍", 1},
        SelectCase{"Windows1251FolderByItsStoredReading",
                   {"Alpha", "\xC4\xF0\xE0\xEA\xEE\xED"}, // Дракон
                   "Дракон",
                   1},
        SelectCase{
            "Windows1251FolderByItsStoredReadingInOtherCase", {"Alpha", "\xC4\xF0\xE0\xEA\xEE\xED"}, "ДРАКОН", 1},
        SelectCase{"Windows1251FoldersOfOtherCaseStayApart",
                   {"\xC4\xF0\xE0\xEA\xEE\xED", "\xE4\xF0\xE0\xEA\xEE\xED"},
                   "\xE4\xF0\xE0\xEA\xEE\xED",
                   1}),
    test::CaseName);

} // namespace
} // namespace morvane

namespace morvane {
namespace {

// The profile selected at exit is the one selected at the next start, whatever blanks or quotes
// its folder name holds.
// The game names its current profile in its global file; Morvane opens it when it has none of its own.
TEST(ProfileListTest, TheGamesOwnCurrentProfileIsOpenedWhenMorvaneStoredNone) {
    struct Case {
        const char* name;
        std::string global; // global_a2.cfg; none when empty
        std::string stored;
        std::string expected;
    };
    // No case stores or sets "Alpha", so a result of "Alpha" means the fallback to the first name.
    const std::vector<std::string> names{"Alpha", "Knight", "Warlock"};
    // The order of choice is the stored name, then the game's, then the first in the list. A
    // stored name that matches no folder is passed over, so "Gone" gives way to Warlock.
    for (const Case& c :
         {Case{"the game's profile", "//\r\nsetvar profile_name = Warlock\r\nsetvar lang = en\r\n", "", "Warlock"},
          Case{"quoted, any letter case", "SetVar  Profile_Name=\"knight\"\n", "", "Knight"},
          Case{"set twice: the last", "setvar profile_name = Knight\nsetvar profile_name = Warlock\n", "", "Warlock"},
          Case{"Morvane's own first", "setvar profile_name = Warlock\n", "Knight", "Knight"},
          Case{"a stored profile that is gone", "setvar profile_name = Warlock\n", "Gone", "Warlock"},
          Case{"a commented line is no setting", "// setvar profile_name = Warlock\nsetvarprofile_name = Knight\n", "",
               "Alpha"},
          Case{"no global file", "", "", "Alpha"}}) {
        FakeHome home;
        const std::string folder = home.Folder("Profiles").string();
        // Written in capitals but asked for by the edition's own file name, so the lookup must
        // ignore letter case. The new home in each round keeps an earlier global file out of the
        // case without one.
        if (!c.global.empty())
            home.Write("Profiles/GLOBAL_A2.CFG", c.global);
        const std::string game = GameCurrentProfile(folder, test::TribesOfTheEast().FileName("global"));
        // The cast to an unsigned index holds because names is not empty, so the result cannot be
        // -1.
        EXPECT_EQ(names[static_cast<std::size_t>(SelectProfileToOpen(names, c.stored, game))], c.expected) << c.name;
        // The original game's own file says nothing about Tribes of the East.
        EXPECT_EQ(GameCurrentProfile(folder, test::Game().FileName("global")), "") << c.name;
    }
    // With no profiles there is nothing to open, even when both names agree.
    EXPECT_EQ(SelectProfileToOpen({}, "Knight", "Knight"), -1);
}

TEST(ProfileListTest, TheProfileStoredAtExitIsSelectedAgain) {
    const test::TempDir home;
    const std::filesystem::path ini = home.Path() / "morvane.ini";
    // The names differ only in blanks, a tab and quotes. If the settings file lost these, " Player
    // " would come back as "Player" and give 1 instead of 0.
    const std::vector<std::string> names = {" Player ", "Player", "'Player'", "\"Player\"", "Player\t"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each round writes to the same file, so the new name must replace the one before.
        StoreSession(ini, &names[i], test::HammersOfFate());
        EXPECT_EQ(SelectProfile(names, ReadSetting(ini, settings::kCurrentProfile)), static_cast<int>(i))
            << "'" << names[i] << "'";
        EXPECT_EQ(ReadSetting(ini, settings::kGame), 1);
    }
}

// A folder made outside Morvane may hold a line break; written raw, the rest of its name would
// become lines of the settings file of their own (another program's path).
TEST(ProfileListTest, AProfileNameWithALineBreakNeverReachesTheSettingsFileAndTheEditionIsStoredAnyway) {
    const test::TempDir home;
    const std::filesystem::path ini = home.Path() / "morvane.ini";
    const std::string before =
        "[Main]\r\nCurrentProfile=Alpha\r\nGame=0\r\n[Programm0]\r\nName=Tool\r\nPath=/usr/bin/tool\r\n";
    test::WriteBytes(ini, before);
    const std::string name = "Evil\n[Programm0]\nPath=/bin/sh";
    // The exception reports the refused name, but the edition has to be stored all the same.
    EXPECT_THROW(StoreSession(ini, &name, test::HammersOfFate()), MorvaneError);
    std::string expected = before;
    // The expected text is the old one with the six characters "Game=0" replaced, so
    // CurrentProfile=Alpha, the tool's section and the CR LF breaks must all come through
    // unchanged.
    expected.replace(expected.find("Game=0"), 6, "Game=1");
    EXPECT_EQ(test::ReadBytes(ini), expected);
}

} // namespace
} // namespace morvane
