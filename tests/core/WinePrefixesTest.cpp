/*
 * Checks the search for Wine prefixes in a home folder and the choice of the user folder inside
 * one. The discovery tests share a fixture that lays out Steam libraries, Bottles folders, a Games
 * folder and the default prefix, and then look at the order, the Steam details and the handling of
 * duplicates. The order is part of the contract, since the tests read results by index. The user
 * tests build one small prefix for each row.
 */
#include "core/platform/WinePrefixes.h"
#include "core/edition/GameDiscovery.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::FakeHome;
namespace fs = std::filesystem;

// Keeps the order and drops the Steam fields, so a whole search result can be compared with a list
// of paths.
std::vector<fs::path> Paths(const std::vector<WinePrefix>& prefixes) {
    std::vector<fs::path> paths;
    for (const WinePrefix& prefix : prefixes)
        paths.push_back(prefix.path);
    return paths;
}

// One prefix of each kind, made in an order that differs from the search order.
class PrefixDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.home = home.Root();
        environment.winePrefix = home / "custom";
        const std::string steam = ".local/share/Steam/steamapps/compatdata/";
        const std::string second = "mnt/lib2/steamapps/compatdata/";
        // The second library lies outside the Steam folder and is reachable only through this
        // file, so its prefixes are missed if the file is not read.
        home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                   "\"libraryfolders\" { \"1\" { \"path\" \"" + (home / "mnt/lib2").string() + "\" } }");
        // Steam can now be reached by two paths. A search that visits both must still list each of
        // its prefixes once, as the full comparison of the order demands.
        home.Link(".steam/steam", home / ".local/share/Steam");
        for (const std::string& prefix :
             {std::string("bottles/native"), std::string("flatpak-bottles/one"), std::string("Games/whole"),
              std::string("Games/split/prefix"), steam + "100/pfx", steam + "20/pfx", steam + "15380/pfx",
              second + "5/pfx", second + "15170/pfx", std::string("dotwine"), std::string("custom")})
            home.Prefix(prefix, "", "");
        // The prefixes are made under plain names first and then moved to where the search expects
        // them.
        std::filesystem::rename(home / "dotwine", home / ".wine");
        // A rename does not create missing parents, so home.Folder makes the target's parent
        // before the move. The whole folder moves with the prefix in it, which ends up at
        // .local/share/bottles/bottles/native.
        std::filesystem::rename(home / "bottles", home.Folder(".local/share/bottles") / "bottles");
        std::filesystem::rename(home / "flatpak-bottles",
                                home.Folder(".var/app/com.usebottles.bottles/data/bottles") / "bottles");
        // Not prefixes: an app that never ran, a game folder without user.reg, a stray file.
        home.Folder(steam + "300");
        home.Folder("Games/native-game/drive_c");
        home.Write(".local/share/bottles/bottles/readme.txt", "");
    }

    FakeHome home;
    Environment environment;
};

TEST_F(PrefixDiscoveryTest, SearchesInTheAgreedOrder) {
    const std::string steam = ".local/share/Steam/steamapps/compatdata/";
    const std::string second = "mnt/lib2/steamapps/compatdata/";
    // The explicitly set prefix comes first, then .wine, then apps 15170 and 15380 whichever
    // library holds them. Other apps follow library by library and by number, not as text: 20
    // comes before 100, and 5 comes last because it is in the second library. Games folders and
    // then Bottles close the list.
    EXPECT_EQ(Paths(FindWinePrefixes(environment)),
              (std::vector<fs::path>{home / "custom", home / ".wine", home / (second + "15170/pfx"),
                                     home / (steam + "15380/pfx"), home / (steam + "20/pfx"),
                                     home / (steam + "100/pfx"), home / (second + "5/pfx"), home / "Games/split/prefix",
                                     home / "Games/whole", home / ".local/share/bottles/bottles/native",
                                     home / ".var/app/com.usebottles.bottles/data/bottles/bottles/one"}));
}

TEST_F(PrefixDiscoveryTest, NamesTheSteamAppOfProtonPrefixes) {
    const std::vector<WinePrefix> prefixes = FindWinePrefixes(environment);
    // Index 2 is the first Steam prefix only because the custom one and .wine come before it; the
    // check stops the test before it reads past a shorter list.
    ASSERT_GE(prefixes.size(), 3u);
    EXPECT_EQ(prefixes[2].steamAppId, "15170");
    // The library is the folder that holds steamapps, not steamapps itself.
    EXPECT_EQ(prefixes[2].steamLibrary, home / "mnt/lib2");
    EXPECT_TRUE(prefixes[0].steamAppId.empty());
}

TEST_F(PrefixDiscoveryTest, ListsAPrefixReachedTwiceOnce) {
    // The slash at the end makes this a different fs::path from the default place, though both
    // name one folder. The duplicate is caught only if the two are brought to one form, and the
    // result is expected without the slash.
    environment.winePrefix = home / ".wine/";
    std::vector<fs::path> paths = Paths(FindWinePrefixes(environment));
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], home / ".wine");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), home / ".wine"), 1);
    // The folder still exists on disk, but only the variable led to it.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), home / "custom"), 0) << "custom is no known place";

    // A set prefix that does not exist is skipped, not listed, so .wine moves up to the front.
    environment.winePrefix = home / "nowhere";
    EXPECT_EQ(Paths(FindWinePrefixes(environment))[0], home / ".wine");
}

struct UserCase {
    const char* name;
    std::vector<std::string> folders; // under drive_c/users
    std::string preferred;
    std::string expected;
};

class PrefixUserTest : public ::testing::TestWithParam<UserCase> {};

TEST_P(PrefixUserTest, PicksTheProfileFolder) {
    FakeHome home;
    home.Folder("pfx/drive_c/users");
    for (const std::string& folder : GetParam().folders)
        home.Folder("pfx/drive_c/users/" + folder);
    // A plain file among the user folders must not be taken for a user; in the row without folders
    // it is the only entry, and the answer must still be empty.
    home.Write("pfx/drive_c/users/notes.txt", "");
    EXPECT_EQ(FindPrefixUser(home / "pfx", GetParam().preferred), GetParam().expected);
}

// The preferred name wins in any letter case and is returned as spelled on disk, so bob gives Bob.
// Next comes steamuser, then the first remaining folder by name: with zed and anna and no carol,
// anna. Public, Default and .cache do not count as users, and when nothing else is there the
// result is empty.
INSTANTIATE_TEST_SUITE_P(
    PrefixUsers, PrefixUserTest,
    ::testing::Values(UserCase{"Proton", {"Public", "steamuser"}, "alice", "steamuser"},
                      UserCase{"LoginName", {"Public", "alice", "bob"}, "bob", "bob"},
                      UserCase{"LoginNameOtherCase", {"Public", "Bob"}, "bob", "Bob"},
                      UserCase{"LoginNameBeforeSteamUser", {"Public", "alice", "steamuser"}, "alice", "alice"},
                      UserCase{"SteamUserBeforeOthers", {"Public", "alice", "steamuser"}, "carol", "steamuser"},
                      UserCase{"FirstByName", {"Public", "zed", "anna"}, "carol", "anna"},
                      UserCase{"OnlyShared", {"Public", "Default", ".cache"}, "alice", ""},
                      UserCase{"EmptyUsersFolder", {}, "alice", ""}),
    test::CaseName);

} // namespace
} // namespace morvane
