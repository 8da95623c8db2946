/*
 * Checks which game and profiles folders GameLocator reports for home folders laid out on disk in
 * different ways. A typical test writes Wine prefixes, registry text and Steam files into a
 * FakeHome, builds an Environment from it with HomeOf, then compares FindGamePath and
 * FindProfilesPath with full path strings. An empty string is the expected answer when nothing is
 * found. Parameterized suites cover the order of prefixes, the reading of the install path and the
 * choice of documents folder, and a fixture covers installs known only from Steam's files. The
 * layout is written before the locator is built.
 */
#include "core/app/GameLocator.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::FakeHome;
using test::GameKey;
using test::ShellFolders;
namespace fs = std::filesystem;

// Both are relative to a documents folder. They must not start with a slash, because fs::path's
// operator/ drops its left side when the right side is absolute, and the expected paths are built
// as home / documents / kProfiles.
constexpr const char* kProfiles = "My Games/Heroes of Might and Magic V/Profiles";
constexpr const char* kAddonProfiles = "My Games/Heroes of Might and Magic V/Hammers of Fate/Profiles";

// Leaves winePrefix at its default, so a test that needs a custom prefix sets it on the returned
// object. The user has to match the folder under drive_c/users that the test fills.
Environment HomeOf(const FakeHome& home, const std::string& user = "alice") {
    Environment environment;
    environment.home = home.Root();
    environment.user = user;
    return environment;
}

// A prefix whose documents folder holds both editions' profiles.
void AddProfiles(const FakeHome& home, const std::string& documents) {
    // The Default subfolder gives each Profiles folder some content. The lookups are expected to
    // return the Profiles folder itself, not Default.
    home.Folder(documents + "/" + kProfiles + "/Default");
    home.Folder(documents + "/" + kAddonProfiles + "/Default");
}

TEST(GameLocatorTest, ReadsAPlainWinePrefix) {
    FakeHome home;
    home.Prefix(".wine", GameKey("C:\\\\Program Files (x86)\\\\Ubisoft\\\\Heroes of Might and Magic V"),
                ShellFolders("C:\\\\users\\\\alice\\\\Documents"), true, "alice");
    AddProfiles(home, ".wine/drive_c/users/alice/Documents");
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindGamePath(),
              (home / ".wine/drive_c/Program Files (x86)/Ubisoft/Heroes of Might and Magic V").string())
        << "the game's folder is not checked for existence";
    EXPECT_EQ(locator.FindProfilesPath(), (home / ".wine/drive_c/users/alice/Documents" / kProfiles).string());
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")),
              (home / ".wine/drive_c/users/alice/Documents" / kAddonProfiles).string());
}

TEST(GameLocatorTest, FindsNothingWithoutTheGame) {
    FakeHome home;
    // This prefix is valid and its registry has content, but no key names the game and no profiles
    // exist, so every lookup has to come back empty instead of failing.
    home.Prefix(".wine", "[Software\\\\Wine] 1\n\"Version\"=\"win10\"\n", "", true, "alice");
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindGamePath(), "");
    EXPECT_EQ(locator.FindProfilesPath(), "");
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")), "");

    // An Environment with nothing filled in, not even a home, must also give empty strings.
    Environment nowhere;
    const GameLocator homeless(nowhere);
    EXPECT_EQ(homeless.FindGamePath(), "");
    EXPECT_EQ(homeless.FindProfilesPath(), "");
}

// With no prefix naming the game, profiles are looked for in every prefix: .wine has none, so the
// search goes on to Games/heroes. Only the base folder is created there, so the add-on lookup must
// stay empty and not fall back to the base game's profiles.
TEST(GameLocatorTest, FindsProfilesLeftInAnyPrefixWhenTheGameIsGone) {
    FakeHome home;
    home.Prefix(".wine", "[Software\\\\Wine] 1\n", "", true, "alice");
    home.Prefix("Games/heroes", "[Software\\\\Wine] 1\n", "", true, "alice");
    home.Folder("Games/heroes/drive_c/users/alice/Documents/" + std::string(kProfiles));
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindGamePath(), "");
    EXPECT_EQ(locator.FindProfilesPath(), (home / "Games/heroes/drive_c/users/alice/Documents" / kProfiles).string());
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")), "");
}

// The enumerators are listed from highest to lowest precedence. Their order only decides the order
// in which the test creates the prefixes; the expected winner comes from each case.
enum class Place { WinePrefix, DotWine, Proton15170, Proton15380, ProtonOther, Lutris, Bottles };

// The winner must be one of the places in holdingTheGame, since only those get the game's key.
struct PrecedenceCase {
    const char* name;
    std::set<Place> holdingTheGame;
    Place winner;
};

class GameLocatorPrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

// All seven prefixes exist in every case and differ only in whether their registry names the game.
// A wrong choice therefore shows up as another prefix's path, not as an empty result.
TEST_P(GameLocatorPrecedenceTest, TheFirstPrefixNamingTheGameWins) {
    FakeHome home;
    Environment environment = HomeOf(home, "steamuser");
    environment.winePrefix = home / "custom";
    // Registers lib2 as a further Steam library. App 15170 lives there while 15380 and 20 live in
    // the main library, so the cases can show that the app's rank counts for more than the library
    // it sits in.
    home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\" { \"1\" { \"path\" \"" + (home / "lib2").string() + "\" } }");
    const std::map<Place, std::string> places = {
        {Place::WinePrefix, "custom"},
        {Place::DotWine, ".wine"},
        {Place::Proton15170, "lib2/steamapps/compatdata/15170/pfx"},
        {Place::Proton15380, ".local/share/Steam/steamapps/compatdata/15380/pfx"},
        {Place::ProtonOther, ".local/share/Steam/steamapps/compatdata/20/pfx"},
        {Place::Lutris, "Games/heroes/pfx"},
        {Place::Bottles, ".local/share/bottles/bottles/heroes"},
    };
    for (const auto& [place, folder] : places) {
        // Every prefix has its own documents with profiles, so the winner's must be the one found.
        const bool holds = GetParam().holdingTheGame.count(place) != 0;
        // A prefix without the game still gets a key of the same publisher, so that key alone must
        // not count as a match.
        home.Prefix(folder, holds ? GameKey("C:\\\\Games\\\\H5") : "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Other] 1\n",
                    ShellFolders("C:\\\\users\\\\steamuser\\\\Documents"));
        AddProfiles(home, folder + "/drive_c/users/steamuser/Documents");
    }
    const fs::path winner = home / places.at(GetParam().winner);
    const GameLocator locator(environment);
    EXPECT_EQ(locator.FindGamePath(), (winner / "drive_c/Games/H5").string());
    EXPECT_EQ(locator.FindProfilesPath(), (winner / "drive_c/users/steamuser/Documents" / kProfiles).string());
}

// Together the cases pin the whole chain: custom prefix, .wine, app 15170, app 15380, other Proton
// apps, Lutris, Bottles. GameAppInAnyLibraryFirst has 15170 in lib2 beat both 15380 and 20 in the
// main library.
INSTANTIATE_TEST_SUITE_P(
    GameLocatorOrder, GameLocatorPrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"WinePrefixFirst", {Place::WinePrefix, Place::DotWine, Place::Proton15170}, Place::WinePrefix},
        PrecedenceCase{"DotWineBeforeProton", {Place::DotWine, Place::Proton15170, Place::Lutris}, Place::DotWine},
        PrecedenceCase{"GameAppInAnyLibraryFirst",
                       {Place::Proton15380, Place::Proton15170, Place::ProtonOther},
                       Place::Proton15170},
        PrecedenceCase{"AddonAppBeforeOtherApps", {Place::ProtonOther, Place::Proton15380}, Place::Proton15380},
        PrecedenceCase{"ProtonBeforeLutris", {Place::ProtonOther, Place::Lutris, Place::Bottles}, Place::ProtonOther},
        PrecedenceCase{"LutrisBeforeBottles", {Place::Lutris, Place::Bottles}, Place::Lutris},
        PrecedenceCase{"Bottles", {Place::Bottles}, Place::Bottles}),
    test::CaseName);

// A key naming the game is not enough if its path can't be mapped to a folder. The search must
// move on to the next prefix, here the Proton one, rather than stop with an empty result.
TEST(GameLocatorTest, PassesOverAPrefixWhosePathLeadsNowhere) {
    FakeHome home;
    home.Prefix(".wine", GameKey("Q:\\\\Games\\\\H5"), "", true, "alice"); // no drive Q: in this prefix
    home.Prefix(".local/share/Steam/steamapps/compatdata/15170/pfx", GameKey("C:\\\\Games\\\\H5"), "");
    EXPECT_EQ(GameLocator(HomeOf(home)).FindGamePath(),
              (home / ".local/share/Steam/steamapps/compatdata/15170/pfx/drive_c/Games/H5").string());
}

// One registry text and the folder it should lead to. For example, expected "Zeta" means
// .wine/drive_c/Zeta.
struct InstallCase {
    const char* name;
    std::string machineKeys;
    bool win64;
    std::string expected; // under the prefix's drive_c; empty for no game
};

class GameLocatorInstallPathTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(GameLocatorInstallPathTest, ReadsTheFirstVersionsInstallPath) {
    FakeHome home;
    home.Prefix(".wine", GetParam().machineKeys, "", GetParam().win64, "alice");
    home.Folder(".wine/drive_c/Program Files/Ubisoft");
    const std::string found = GameLocator(HomeOf(home)).FindGamePath();
    // The empty case is handled apart because joining an empty string would still give the drive_c
    // path.
    EXPECT_EQ(found, GetParam().expected.empty() ? "" : (home / ".wine/drive_c" / GetParam().expected).string());
}

// Builds one version's subkey. The closing newline lets calls be joined with + into a file of
// several keys, whose order matters to some cases. With wow64 false the Wow6432Node part is left
// out, as in a 32-bit prefix.
std::string Key(const std::string& version, const std::string& values, bool wow64 = true) {
    return std::string("[Software\\\\") + (wow64 ? "Wow6432Node\\\\" : "") +
           "Ubisoft\\\\Heroes of Might and Magic V\\\\" + version + "] 1700000000\n" + values + "\n";
}

// The first subkey in file order decides, even if it has no InstallPath: 1.0 without one gives
// nothing although 2.0 has a path. When the same key appears twice, the later value wins. A 64-bit
// prefix prefers Wow6432Node even if the plain key comes earlier in the file, and a 32-bit prefix
// ignores it. Only plain and expandable strings count, so dword and str(7) give nothing. In
// EscapedText, \x00e9 becomes the UTF-8 bytes C3 A9. Hex data continued with a trailing backslash
// must not hide the value after it.
INSTANTIATE_TEST_SUITE_P(
    GameLocatorInstall, GameLocatorInstallPathTest,
    ::testing::Values(
        InstallCase{"FirstSubkeyInFileOrder",
                    Key("Zeta", "\"InstallPath\"=\"C:\\\\Zeta\"") + Key("Alpha", "\"InstallPath\"=\"C:\\\\Alpha\""),
                    true, "Zeta"},
        InstallCase{"FirstSubkeyWithoutTheValue",
                    Key("1.0", "\"Language\"=\"english\"") + Key("2.0", "\"InstallPath\"=\"C:\\\\Two\""), true, ""},
        InstallCase{"NotAString", Key("1.0", "\"InstallPath\"=dword:00000001"), true, ""},
        InstallCase{"MultiString", Key("1.0", "\"InstallPath\"=str(7):\"C:\\\\One\\0C:\\\\Two\\0\""), true, ""},
        InstallCase{
            "NoSubkey",
            "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V] 1\n\"InstallPath\"=\"C:\\\\G\"\n",
            true, ""},
        InstallCase{"ThirtyTwoBitPrefix", Key("1.0", "\"InstallPath\"=\"C:\\\\Plain\"", false), false, "Plain"},
        InstallCase{"ThirtyTwoBitPrefixHasNoRedirection", Key("1.0", "\"InstallPath\"=\"C:\\\\Wow\""), false, ""},
        InstallCase{"RedirectedKeyFirst",
                    Key("1.0", "\"InstallPath\"=\"C:\\\\Plain\"", false) + Key("1.0", "\"InstallPath\"=\"C:\\\\Wow\""),
                    true, "Wow"},
        InstallCase{"KeyWrittenTwice",
                    Key("1.0", "\"InstallPath\"=\"C:\\\\Old\"") + Key("1.0", "\"InstallPath\"=\"C:\\\\New\""), true,
                    "New"},
        InstallCase{"EscapedText", Key("1.0", "\"InstallPath\"=\"C:\\\\H\\x00e9ros \\\"V\\\"\""), true,
                    "H\xC3\xA9ros \"V\""},
        InstallCase{"ExpandableText", Key("1.0", "\"InstallPath\"=str(2):\"%SystemDrive%\\\\Games\\\\H5\""), true,
                    "Games/H5"},
        InstallCase{"AfterContinuedHexData",
                    Key("1.0", "\"Blob\"=hex:00,01,02,\\\n  03,04,\\\n  05\n\"InstallPath\"=\"C:\\\\After\""), true,
                    "After"},
        InstallCase{"OtherLetterCase",
                    "[SOFTWARE\\\\WOW6432NODE\\\\UBISOFT\\\\HEROES OF MIGHT AND MAGIC V\\\\5.0]\n"
                    "\"INSTALLPATH\"=\"c:\\\\PROGRAM FILES\\\\ubisoft\\\\Heroes V\"\n",
                    true, "Program Files/Ubisoft/Heroes V"},
        InstallCase{"DriveTheprefixLacks", Key("1.0", "\"InstallPath\"=\"Q:\\\\Games\""), true, ""},
        InstallCase{"EmptyText", Key("1.0", "\"InstallPath\"=\"\""), true, ""}),
    test::CaseName);

// The folder created and the folder expected are separate fields, so a case can create nothing and
// expect nothing, as NoProfilesFolder does.
struct DocumentsCase {
    const char* name;
    std::string userKeys;  // "<root>" stands for the fake home as a Z: path
    std::string documents; // where the test puts the profiles, relative to the home
    bool withAddon;
    std::string expected; // the found documents folder relative to the home; empty for none
};

class GameLocatorDocumentsTest : public ::testing::TestWithParam<DocumentsCase> {};

TEST_P(GameLocatorDocumentsTest, FindsTheProfilesUnderTheDocumentsFolder) {
    FakeHome home;
    std::string root; // the home as an escaped Z: path
    // Turns each slash into two backslashes, the escaped form the registry text needs: /tmp/x
    // becomes \\tmp\\x, and Z: is put in front below.
    for (char c : home.Root().string())
        root += c == '/' ? std::string("\\\\") : std::string(1, c);
    std::string userKeys = GetParam().userKeys;
    // Replaces the six characters of the placeholder, first occurrence only. Cases without it pass
    // through unchanged.
    if (auto at = userKeys.find("<root>"); at != std::string::npos)
        userKeys.replace(at, 6, "Z:" + root);
    home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), userKeys, true, "alice");
    if (!GetParam().documents.empty()) {
        home.Folder(GetParam().documents + "/" + kProfiles);
        if (GetParam().withAddon)
            home.Folder(GetParam().documents + "/" + kAddonProfiles);
    }
    const GameLocator locator(HomeOf(home));
    const std::string expected = GetParam().expected;
    EXPECT_EQ(locator.FindProfilesPath(), expected.empty() ? "" : (home / expected / kProfiles).string());
    // Without the add-on's folder the answer must be empty, even though the base game's profiles
    // exist in the same documents folder.
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")),
              expected.empty() || !GetParam().withAddon ? "" : (home / expected / kAddonProfiles).string());
}

// Only the key's header. It ends with a newline so that a case can append its "Personal" value as
// the next line.
const std::string kUserShellFolders =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1700000000\n";

INSTANTIATE_TEST_SUITE_P(
    GameLocatorDocuments, GameLocatorDocumentsTest,
    ::testing::Values(
        DocumentsCase{"ShellFolders", ShellFolders("C:\\\\users\\\\alice\\\\My Stuff"),
                      ".wine/drive_c/users/alice/My Stuff", true, ".wine/drive_c/users/alice/My Stuff"},
        DocumentsCase{"UserShellFoldersWhenEmpty",
                      ShellFolders("") + kUserShellFolders + "\"Personal\"=str(2):\"%USERPROFILE%\\\\Docs2\"\n",
                      ".wine/drive_c/users/alice/Docs2", true, ".wine/drive_c/users/alice/Docs2"},
        DocumentsCase{"UserShellFoldersWhenMissing",
                      kUserShellFolders + "\"Personal\"=str(2):\"%USERPROFILE%\\\\Docs2\"\n",
                      ".wine/drive_c/users/alice/Docs2", false, ".wine/drive_c/users/alice/Docs2"},
        DocumentsCase{"DefaultDocuments", "", ".wine/drive_c/users/alice/Documents", true,
                      ".wine/drive_c/users/alice/Documents"},
        DocumentsCase{"OlderMyDocuments", "", ".wine/drive_c/users/alice/My Documents", true,
                      ".wine/drive_c/users/alice/My Documents"},
        DocumentsCase{"UnixDocumentsThroughZ", ShellFolders("<root>\\\\Documents"), "Documents", true, "Documents"},
        DocumentsCase{"NoProfilesFolder", ShellFolders("C:\\\\users\\\\alice\\\\Documents"), "", true, ""}),
    test::CaseName);

// The registry and the constants spell these folders differently from the disk, and the result
// must carry the spelling on disk, down to the final lowercase profiles.
TEST(GameLocatorDocumentsTest, ResolvesTheProfilesFolderIgnoringLetterCase) {
    FakeHome home;
    home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), ShellFolders("c:\\\\USERS\\\\alice\\\\documents"), true,
                "alice");
    home.Folder(".wine/drive_c/users/alice/Documents/my games/HEROES OF MIGHT AND MAGIC V/profiles");
    // The add-on's path matches by name but ends in a file, so it must not be reported as a
    // folder.
    home.Write(".wine/drive_c/users/alice/Documents/my games/HEROES OF MIGHT AND MAGIC V/hammers of fate/Profiles",
               "a file, not a folder");
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindProfilesPath(),
              (home / ".wine/drive_c/users/alice/Documents/my games/HEROES OF MIGHT AND MAGIC V/profiles").string());
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")), "");
}

// Once a prefix names the game, the base game's profiles are taken from that prefix alone. Here
// .wine has none, so the answer is empty although the Proton prefix holds some. This is the
// counterpart of the test where the game is gone and any prefix will do.
TEST(GameLocatorDocumentsTest, ProfilesComeFromThePrefixThatHoldsTheGame) {
    FakeHome home;
    home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    // Profiles of another prefix are not the installed game's.
    home.Prefix(".local/share/Steam/steamapps/compatdata/15170/pfx", "[Software\\\\Wine] 1\n", "");
    AddProfiles(home, ".local/share/Steam/steamapps/compatdata/15170/pfx/drive_c/users/steamuser/Documents");
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindGamePath(), (home / ".wine/drive_c/Games/H5").string());
    EXPECT_EQ(locator.FindProfilesPath(), "");
}

// The add-on is an exception to staying in the game's prefix: its profiles are found under app
// 15380 even though that registry doesn't name the game, while the base lookup stays in 15170.
TEST(GameLocatorDocumentsTest, TheAddonsProfilesMayLiveInItsOwnProtonPrefix) {
    FakeHome home;
    const std::string compat = ".local/share/Steam/steamapps/compatdata/";
    home.Prefix(compat + "15170/pfx", GameKey("C:\\\\Games\\\\H5"), "");
    home.Prefix(compat + "15380/pfx", "[Software\\\\Wine] 1\n", "");
    home.Folder(compat + "15170/pfx/drive_c/users/steamuser/Documents/" + kProfiles);
    home.Folder(compat + "15380/pfx/drive_c/users/steamuser/Documents/" + kAddonProfiles);
    const GameLocator locator(HomeOf(home));
    EXPECT_EQ(locator.FindProfilesPath(),
              (home / compat / "15170/pfx/drive_c/users/steamuser/Documents" / kProfiles).string());
    EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")),
              (home / compat / "15380/pfx/drive_c/users/steamuser/Documents" / kAddonProfiles).string());
}

// Steam installed the game but no prefix's registry names it (the installer never ran under
// Proton): the library's files and the app's Proton prefix give the folders.
class GameLocatorSteamTest : public ::testing::Test {
protected:
    // Lays out two libraries: the game, its manifest and its prefix are in lib2, and the add-on's
    // prefix is in the main library. Both prefixes have registries without the game's key, so the
    // folders can only come from Steam's files.
    void SetUp() override {
        // Here the entry maps "1" straight to a path, where the precedence test nests a "path"
        // value inside a block. Both forms must lead to lib2.
        home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                   "\"LibraryFolders\" { \"1\" \"" + (home / "lib2").string() + "\" }");
        // A decoy in the main library: it has a bin folder with an executable too, so that alone
        // must not pass for the game.
        home.Folder(".local/share/Steam/steamapps/common/AAA Tools/bin");
        home.Write(".local/share/Steam/steamapps/common/AAA Tools/bin/tool.exe", "MZ");
        home.Write("lib2/steamapps/common/Heroes of Might and Magic 5/BIN/H5_Game.exe", "MZ");
        // The installdir value names the folder under common, which ends in 5 and not in the V
        // used by the registry key and the profiles path.
        home.Write("lib2/steamapps/appmanifest_15170.acf",
                   "\"AppState\" { \"appid\" \"15170\" \"installdir\" \"Heroes of Might and Magic 5\" }");
        home.Prefix("lib2/steamapps/compatdata/15170/pfx", "[Software\\\\Wine] 1\n", "");
        home.Prefix(".local/share/Steam/steamapps/compatdata/15380/pfx", "", "");
        home.Folder("lib2/steamapps/compatdata/15170/pfx/drive_c/users/steamuser/Documents/" + std::string(kProfiles));
        home.Folder(".local/share/Steam/steamapps/compatdata/15380/pfx/drive_c/users/steamuser/Documents/" +
                    std::string(kAddonProfiles));
    }

    // Builds the locator at the time of the call, so changes a test has made to the home
    // beforehand are seen.
    void ExpectTheSteamInstall() const {
        const GameLocator locator(HomeOf(home));
        EXPECT_EQ(locator.FindGamePath(), (home / "lib2/steamapps/common/Heroes of Might and Magic 5").string());
        EXPECT_EQ(
            locator.FindProfilesPath(),
            (home / "lib2/steamapps/compatdata/15170/pfx/drive_c/users/steamuser/Documents" / kProfiles).string());
        EXPECT_EQ(locator.FindProfilesPath(*FindEdition("hof")),
                  (home / ".local/share/Steam/steamapps/compatdata/15380/pfx/drive_c/users/steamuser/Documents" /
                   kAddonProfiles)
                      .string());
    }

    // GoogleTest creates a new fixture object for each test, so a file removed or a prefix added
    // in one test doesn't reach the next.
    FakeHome home;
};

TEST_F(GameLocatorSteamTest, FindsTheGameInASteamLibrary) {
    ExpectTheSteamInstall();
}

// With the manifest gone, nothing names the install folder, so the game has to be recognized among
// the folders under common, next to the decoy. The result must be the same as with the manifest.
TEST_F(GameLocatorSteamTest, FindsTheGameWithoutItsManifest) {
    fs::remove(home / "lib2/steamapps/appmanifest_15170.acf");
    ExpectTheSteamInstall();
}

// The Steam install from SetUp stays complete, so this shows order and not mere fallback: a
// registry entry in .wine is preferred to a game folder found in a library.
TEST_F(GameLocatorSteamTest, ARegistryEntryBeatsTheSteamFiles) {
    home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    EXPECT_EQ(GameLocator(HomeOf(home)).FindGamePath(), (home / ".wine/drive_c/Games/H5").string());
}

} // namespace
} // namespace morvane
