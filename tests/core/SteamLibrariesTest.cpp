/*
 * Checks how Steam's game libraries are found, from the text format up. ParseVdf turns Valve's
 * nested key and value text into nodes, and ParseLibraryFolders takes the library paths from such
 * text. FindSteamRoots looks for Steam's installations under a home, FindSteamLibraries adds the
 * libraries each root lists, and ReadAppInstallDir reads a game's folder name from its manifest in
 * a library. The tests on disk build a fake home and run only off Windows.
 */
#include "core/platform/SteamLibraries.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

using test::FakeHome;
namespace fs = std::filesystem;

struct VdfCase {
    const char* name;
    std::string text;
    // The paths in the order the text names them; empty when the text holds no library list.
    std::vector<std::string> expected;
};

class VdfLibraryFoldersTest : public ::testing::TestWithParam<VdfCase> {};

TEST_P(VdfLibraryFoldersTest, ListsTheLibraryPaths) {
    EXPECT_EQ(ParseLibraryFolders(GetParam().text), GetParam().expected);
}

// The current form keeps each path in a numbered block, the older one directly as the numbered
// key's value, so keys such as TimeNextStatsReport must not pass for libraries. Keys match in any
// letter case. Broken text still gives the paths read before the break: CutShort keeps /mnt/first.
// A million nested braces must be skipped without using up the stack, and the path after them must
// still be found.
INSTANTIATE_TEST_SUITE_P(
    VdfForms, VdfLibraryFoldersTest,
    ::testing::Values(
        VdfCase{"CurrentForm",
                R"("libraryfolders"
{
	"contentstatsid"		"-5543230117286186018"
	"0"
	{
		"path"		"/home/user/.local/share/Steam"
		"label"		""
		"totalsize"		"0"
		"apps"
		{
			"228980"		"246893672"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"label"		"games"
	}
})",
                {"/home/user/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        VdfCase{"OlderForm",
                "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1580000000\"\n\t\"ContentStatsID\"\t\t\"-1\"\n"
                "\t\"1\"\t\t\"/media/disk/Steam\"\n\t\"2\"\t\t\"/srv/steam\"\n}\n",
                {"/media/disk/Steam", "/srv/steam"}},
        VdfCase{"EscapesAndComments",
                "// written by Steam\n\"libraryfolders\" { // the list\n"
                "  \"1\" { \"path\" \"D:\\\\Games\\\\Steam\" }\n"
                "  \"2\" { \"PATH\" \"/mnt/a \\\"quoted\\\" name\" }\n}\n",
                {"D:\\Games\\Steam", "/mnt/a \"quoted\" name"}},
        VdfCase{"UnquotedAndConditional", "libraryfolders { 1 { path /mnt/bare [$LINUX] } }", {"/mnt/bare"}},
        VdfCase{"CutShort", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/first\" } \"1\" { \"pa", {"/mnt/first"}},
        VdfCase{"StrayBraceEndsTheText", "} \"libraryfolders\" { \"1\" \"/mnt/x\" }", {}},
        VdfCase{"DeepNestingIsSkipped",
                "\"libraryfolders\" { \"1\" \"/mnt/x\" " + std::string(1'000'000, '{') + std::string(1'000'000, '}') +
                    " \"2\" \"/mnt/y\" }",
                {"/mnt/x", "/mnt/y"}},
        VdfCase{"OtherTopLevelBlock", "\"AppState\" { \"1\" \"/mnt/x\" }", {}}, VdfCase{"Empty", "", {}}),
    test::CaseName);

TEST(VdfParseTest, KeepsNestingAndOrder) {
    const std::vector<VdfNode> top = ParseVdf("\"AppState\" { \"appid\" \"15170\" \"UserConfig\" { \"language\" "
                                              "\"english\" } \"installdir\" \"Heroes of Might and Magic 5\" }");
    // The size checks are assertions because the lines after them index into the vectors.
    ASSERT_EQ(top.size(), 1u);
    ASSERT_TRUE(top[0].isBlock);
    ASSERT_EQ(top[0].children.size(), 3u);
    EXPECT_EQ(top[0].children[1].key, "UserConfig");
    // Child finds a key in any letter case and returns a pointer, which is null when the key is
    // missing, as the last check shows.
    EXPECT_EQ(top[0].children[1].Child("LANGUAGE")->value, "english");
    EXPECT_EQ(top[0].Child("installdir")->value, "Heroes of Might and Magic 5");
    EXPECT_EQ(top[0].Child("missing"), nullptr);
}

// Steam's installations in a Linux home.
#ifndef _WIN32
// A home with Steam where the package managers put it, links included.
class SteamRootsTest : public ::testing::Test {
protected:
    // The folder under .local/share and the two links to it are one installation reached by three
    // paths. A root counts only with a steamapps folder in it, in either spelling.
    void SetUp() override {
        environment.home = home.Root();
        home.Folder(".local/share/Steam/steamapps");
        home.Link(".steam/steam", home / ".local/share/Steam");
        home.Link(".steam/root", home / ".local/share/Steam");
        home.Folder(".steam/debian-installation/SteamApps"); // older spelling
        home.Folder(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps");
        home.Folder("snap/steam/common/.local/share/Steam"); // never started: no steamapps
    }

    FakeHome home;
    Environment environment;
};

TEST_F(SteamRootsTest, FindsEachInstallationOnce) {
    // The order is part of the result. The snap folder is left out because it has no steamapps.
    EXPECT_EQ(FindSteamRoots(environment),
              (std::vector<fs::path>{home / ".local/share/Steam", home / ".steam/debian-installation",
                                     home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"}));
}

TEST_F(SteamRootsTest, UsesTheDataHomeWhenSet) {
    home.Folder("data/Steam/steamapps");
    environment.xdgDataHome = home / "data";
    // The data home's root comes second, right after the one in .local/share, which is still
    // searched.
    EXPECT_EQ(FindSteamRoots(environment)[1], home / "data/Steam");
    // The data home is still set here, yet without a home nothing is searched.
    environment.home.clear();
    EXPECT_TRUE(FindSteamRoots(environment).empty());
}

TEST_F(SteamRootsTest, AddsTheLibrariesEachRootNames) {
    home.Folder("mnt/second/steamapps");
    home.Folder("mnt/third/steamapps");
    home.Folder("mnt/no-steamapps");
    // Entry 0 names the root itself and must not be listed again. Entry 2 exists but has no
    // steamapps, and entry 3 is a relative path; both are dropped.
    home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\" { \"0\" { \"path\" \"" + (home / ".local/share/Steam").string() +
                   "\" } \"1\" { \"path\" \"" + (home / "mnt/second").string() + "\" } \"2\" { \"path\" \"" +
                   (home / "mnt/no-steamapps").string() + "\" } \"3\" { \"path\" \"relative/lib\" } }");
    // The Flatpak root keeps the older file under config/, and names a library twice.
    home.Write(".var/app/com.valvesoftware.Steam/.local/share/Steam/config/libraryfolders.vdf",
               "\"LibraryFolders\" { \"1\" \"" + (home / "mnt/third").string() + "\" \"2\" \"" +
                   (home / "mnt/second/").string() + "\" }");
    // Each root is followed by the libraries it names. The second library is named by two roots,
    // once with a slash at the end, and is listed once, at its first place.
    EXPECT_EQ(
        FindSteamLibraries(environment),
        (std::vector<fs::path>{home / ".local/share/Steam", home / "mnt/second", home / ".steam/debian-installation",
                               home / ".var/app/com.valvesoftware.Steam/.local/share/Steam", home / "mnt/third"}));
}

TEST_F(SteamRootsTest, ReadsAnAppsInstallFolderFromItsManifest) {
    const fs::path library = home / ".local/share/Steam";
    home.Write(".local/share/Steam/steamapps/appmanifest_15170.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"15170\"\n\t\"installdir\"\t\t\"Heroes of Might and Magic 5\"\n}\n");
    // A manifest without an installdir gives nothing, the same answer as for app 99, which has no
    // manifest at all.
    home.Write(".local/share/Steam/steamapps/appmanifest_15380.acf", "\"AppState\" { \"appid\" \"15380\" }");
    EXPECT_EQ(ReadAppInstallDir(library, "15170"), "Heroes of Might and Magic 5");
    EXPECT_EQ(ReadAppInstallDir(library, "15380"), std::nullopt);
    EXPECT_EQ(ReadAppInstallDir(library, "99"), std::nullopt);
}

#endif

} // namespace
} // namespace morvane
