/*
 * Checks the search for games that Heroic and Lutris have recorded under a user's home. A test
 * writes record files into a fake home, points an Environment at it, runs a search and compares
 * the resulting LauncherGame list as a whole, so order counts as much as content. Small builders
 * make the record texts and the expected games from the same paths, which keeps both sides in
 * step. Heroic's default prefixes and the text of Lutris files have parameterised suites of their
 * own, and the closing tests cover broken, unreadable and absent records.
 */
#include "core/platform/LauncherGames.h"

#include "FakeHome.h"
#include "support/CaseName.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace morvane {

// A game that differs prints as its fields. Internal, and in the type's namespace, where gtest's
// look-up finds it.
static void PrintTo(const LauncherGame& game, std::ostream* out) {
    *out << "{" << game.launcher << ", prefix " << game.prefix << ", install " << game.installFolder << ", exe "
         << game.executable << ", title \"" << game.title << "\"}";
}

namespace {

using test::FakeHome;
namespace fs = std::filesystem;
using test::PrintTo;

// Both folder names end in a slash so that a file name can be appended to them as plain text. Code
// that needs the folder's own name has to cut that slash off first.
const std::string kHeroic = ".config/heroic/";
const std::string kHeroicFlatpak = ".var/app/com.heroicgameslauncher.hgl/config/heroic/";

// installed.json as Heroic writes it, one entry for each {appName, install folder} given.
std::string Installed(const std::vector<std::pair<std::string, fs::path>>& games) {
    // The texts are joined without any JSON escaping, so an appName or folder holding a quote or a
    // backslash would break the record. No title is written either: games from this builder are
    // expected under the last part of their install folder.
    std::string entries;
    for (const auto& [appName, folder] : games)
        entries += std::string(entries.empty() ? "" : ",") +
                   R"({"platform": "windows", "executable": "", "appName": ")" + appName + R"(", "install_path": ")" +
                   folder.string() + R"(", "is_dlc": false})";
    return R"({"installed": [)" + entries + "]}";
}

// A game's GamesConfig file naming its prefix and, when given, its Wine's type.
std::string GameSettings(const std::string& appName, const std::string& prefix, const std::string& type = {}) {
    // An empty type leaves out wineVersion altogether, which is how a test makes the search turn
    // to the defaults in config.json for the type.
    std::string settings = R"("winePrefix": ")" + prefix + "\"";
    if (!type.empty())
        settings += R"(, "wineVersion": {"bin": "/usr/bin/wine", "name": "Wine", "type": ")" + type + "\"}";
    // The settings sit under the appName's key, not at the top level. A file named 1.json can
    // therefore hold settings for game 2, as the case SettingsOfAnotherGameIgnored does.
    return R"({")" + appName + R"(": {)" + settings + R"(, "language": ""}, "version": "v0", "explicit": true})";
}

// The values go in by position, so a field added in the middle of LauncherGame shifts them. Heroic
// games are expected without an executable. What a game runs with, its appName and its
// launcherFolder are checked one by one in RecordsNameTheWineOrProtonTheirGameRunsWith.
LauncherGame Heroic(const fs::path& prefix, const fs::path& installFolder, const std::string& title) {
    return {kHeroicLauncher, prefix, installFolder, {}, title, {}, false, {}, {}};
}

// A Lutris record gives a prefix, a program or both, but no install folder. The title expected is
// the record's file name without .yml.
LauncherGame Lutris(const fs::path& prefix, const fs::path& executable, const std::string& title) {
    return {kLutrisLauncher, prefix, {}, executable, title, {}, false, {}, {}};
}

// Leaving out exe or prefix drops that key from the text instead of writing an empty value. The
// wine section is the same in each text: its version, lutris-7.2, is what the runner path expected
// later is built from.
std::string LutrisFile(const std::string& prefix, const std::string& exe = {}) {
    std::string game = "game:\n";
    if (!exe.empty())
        game += "  exe: " + exe + "\n";
    if (!prefix.empty())
        game += "  prefix: " + prefix + "\n";
    return game + "  working_dir: /tmp\nsystem: {}\nwine:\n  version: lutris-7.2\n";
}

// gtest makes a new fixture object for each test, so neither files nor environment values carry
// over from one test to the next. Loops inside a single test do share them and have to clear up
// for themselves.
class LauncherGamesTest : public ::testing::Test {
protected:
    // Both members are built before this body runs, so the root is there to be copied. The XDG
    // folders stay unset until a test sets them.
    LauncherGamesTest() { environment.home = home.Root(); }

    FakeHome home;
    Environment environment;
};

// Places one game in each of three folders and numbers them in the order expected: XDG_CONFIG_HOME
// first, then ~/.config, then the Flatpak's folder.
TEST_F(LauncherGamesTest, HeroicGamesAreReadFromEachConfigFolderInOrder) {
    environment.xdgConfigHome = home / "xdg";
    home.Write("xdg/heroic/gog_store/installed.json", Installed({{"1", home / "Games/First"}}));
    // The install folder ends in a slash here. std::filesystem compares such a path as different
    // from one without it, so the expected game keeps the slash too, while its title must still
    // come out as "Second" and not empty.
    home.Write(kHeroic + "gog_store/installed.json", Installed({{"2", home / "Games/Second/"}}));
    home.Write(kHeroicFlatpak + "gog_store/installed.json", Installed({{"3", home / "Games/Third"}}));
    // Three ways of naming a prefix: as it is, Proton's (whose Wine prefix is its pfx folder), from home.
    home.Write("xdg/heroic/GamesConfig/1.json", GameSettings("1", (home / "Prefixes/first").string(), "wine"));
    // The type "proton" is what adds the last step: Prefixes/second becomes Prefixes/second/pfx.
    // Game 3 below has no type and no config.json to supply one, so its prefix stays as written
    // once ~ is replaced by the home folder.
    home.Write(kHeroic + "GamesConfig/2.json", GameSettings("2", (home / "Prefixes/second").string(), "proton"));
    home.Write(kHeroicFlatpak + "GamesConfig/3.json", GameSettings("3", "~/Prefixes/third"));

    EXPECT_EQ(FindHeroicGames(environment),
              (std::vector<LauncherGame>{Heroic(home / "Prefixes/first", home / "Games/First", "First"),
                                         Heroic(home / "Prefixes/second/pfx", home / "Games/Second/", "Second"),
                                         Heroic(home / "Prefixes/third", home / "Games/Third", "Third")}));

    // The same folder reached twice lists its games once; a relative XDG_CONFIG_HOME is ignored.
    environment.xdgConfigHome = "xdg";
    // The real folder has to go before a link can take its name.
    fs::remove_all(home / kHeroicFlatpak);
    // The slash at the end is cut off because the link itself is being named, and a new link
    // cannot be made under a name ending in a slash.
    home.Link(kHeroicFlatpak.substr(0, kHeroicFlatpak.size() - 1), home / ".config/heroic");
    // One game is left: First was found through the absolute XDG path, which is no longer set,
    // Third went with the removed folder, and Second must not appear again through the link.
    EXPECT_EQ(FindHeroicGames(environment),
              (std::vector<LauncherGame>{Heroic(home / "Prefixes/second/pfx", home / "Games/Second/", "Second")}));
}

TEST_F(LauncherGamesTest, HeroicListsOnlyWindowsGamesInEitherFileForm) {
    // Older versions wrote a bare array; titles, when given, name the game.
    const std::string entries =
        R"([{"appName": "1", "install_path": "/g/win", "platform": "windows", "title": "Heroes V"},
            {"appName": "2", "install_path": "/g/linux", "platform": "linux"},
            {"appName": "3", "install_path": "/g/mac", "platform": "osx"},
            {"appName": "4", "install_path": "/g/odd", "platform": 7},
            {"appName": "5", "install_path": "/g/unsaid"},
            "stray", 12, null, [], {"platform": "windows"},
            {"appName": "6", "install_path": "relative/path"}])";
    // Two of the entries survive. A missing platform counts as Windows, but one that is present
    // and not a string, such as 7, does not. Entries that are not objects, that lack their fields
    // or that give a relative install path are dropped without losing their neighbours. Game 5 has
    // no title and takes "unsaid" from its folder.
    const std::vector<LauncherGame> expected{Heroic({}, "/g/win", "Heroes V"), Heroic({}, "/g/unsaid", "unsaid")};
    // The same entries are written bare and then wrapped in an object, over the same file, so both
    // forms have to give the same games.
    for (const std::string& text : {entries, R"({"version": 1, "installed": )" + entries + "}"}) {
        home.Write(kHeroic + "gog_store/installed.json", text);
        EXPECT_EQ(FindHeroicGames(environment), expected) << text;
    }
}

// How a game with no prefix setting of its own gets one: from the defaults in config.json, named
// after the game, and only when Wine made it.
struct DefaultPrefixCase {
    // Becomes part of the test's name, where gtest accepts letters, digits and underscores and
    // wants no two alike in a suite.
    const char* name;
    // Without a value no file is written, which is a different case from a file that is present
    // but malformed.
    std::optional<std::string> gameSettings; // GamesConfig/1.json
    std::optional<std::string> config;       // config.json
    std::vector<std::string> prefixes;       // made under home
    std::string expected;                    // under home; empty for no prefix
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// ::testing::Test, and a second copy of that base would make its members ambiguous.
class HeroicDefaultPrefixTest : public LauncherGamesTest, public ::testing::WithParamInterface<DefaultPrefixCase> {};

// Writes one installed game with the case's settings, makes the case's folders and checks which
// prefix is chosen. Install folder and title are checked too, since they must not change with the
// prefix.
TEST_P(HeroicDefaultPrefixTest, FindsThePrefixHeroicWouldUse) {
    const DefaultPrefixCase& c = GetParam();
    // The folder is "Heroes V" and the title "Heroes of Might and Magic V". The two differ so that
    // the prefix found tells which of the names led to it.
    home.Write(kHeroic + "gog_store/installed.json", R"({"installed": [{"appName": "1", "install_path": ")" +
                                                         (home / "Games/Heroes V").string() +
                                                         R"(", "title": "Heroes of Might and Magic V"}]})");
    if (c.gameSettings)
        home.Write(kHeroic + "GamesConfig/1.json", *c.gameSettings);
    if (c.config)
        home.Write(kHeroic + "config.json", *c.config);
    // These folders must exist before the search, because a prefix worked out from the defaults
    // counts when it is on disk. A prefix from the game's own settings is expected even where this
    // list is empty.
    for (const std::string& prefix : c.prefixes)
        home.Prefix(prefix, "", "");

    const std::vector<LauncherGame> games = FindHeroicGames(environment);
    // Stops the test here when the count is wrong, as the lines below index the list.
    ASSERT_EQ(games.size(), 1u);
    // An empty expectation is compared with an empty path. Appending the empty text to home would
    // give the home folder instead, which is not the same as having no prefix.
    EXPECT_EQ(games[0].prefix, c.expected.empty() ? fs::path() : home / c.expected);
    EXPECT_EQ(games[0].installFolder, home / "Games/Heroes V");
    EXPECT_EQ(games[0].title, "Heroes of Might and Magic V");
}

// Both defaults name the same folder and differ in type, so a pfx at the end of the result can
// come from nothing but the type.
const std::string kProtonDefaults =
    R"({"defaultSettings": {"winePrefix": "~/Pfx", "wineVersion": {"type": "proton", "name": "GE-Proton"}}})";
const std::string kWineDefaults = R"({"defaultSettings": {"winePrefix": "~/Pfx", "wineVersion": {"type": "wine"}}})";

// The first case makes both Pfx/Heroes of Might and Magic V and Pfx, and the title's folder wins;
// the next two show the install folder's name and then the default itself being taken. With no
// usable config.json the default is Games/Heroic/Prefixes/default under home. An own prefix
// without a type borrows it from the defaults, so ~/Own becomes Own/pfx, while an own type of
// "wine" keeps it at Own.
INSTANTIATE_TEST_SUITE_P(
    DefaultPrefixes, HeroicDefaultPrefixTest,
    ::testing::Values(
        DefaultPrefixCase{"NamedAfterTheTitle",
                          std::nullopt,
                          kWineDefaults,
                          {"Pfx/Heroes of Might and Magic V", "Pfx"},
                          "Pfx/Heroes of Might and Magic V"},
        DefaultPrefixCase{"NamedAfterTheInstallFolder", std::nullopt, kWineDefaults, {"Pfx/Heroes V"}, "Pfx/Heroes V"},
        DefaultPrefixCase{"TheDefaultItself", std::nullopt, kWineDefaults, {"Pfx"}, "Pfx"},
        DefaultPrefixCase{"ProtonsPfxFolder",
                          std::nullopt,
                          kProtonDefaults,
                          {"Pfx/Heroes of Might and Magic V", "Pfx/Heroes of Might and Magic V/pfx"},
                          "Pfx/Heroes of Might and Magic V/pfx"},
        DefaultPrefixCase{
            "ProtonFromTheDefaultsForAnOwnPrefix", R"({"1": {"winePrefix": "~/Own"}})", kProtonDefaults, {}, "Own/pfx"},
        DefaultPrefixCase{
            "WineOfTheGameOverTheDefaults", GameSettings("1", "~/Own", "wine"), kProtonDefaults, {}, "Own"},
        DefaultPrefixCase{"HeroicsOwnDefaultWithoutConfig",
                          std::nullopt,
                          std::nullopt,
                          {"Games/Heroic/Prefixes/default/Heroes of Might and Magic V"},
                          "Games/Heroic/Prefixes/default/Heroes of Might and Magic V"},
        DefaultPrefixCase{"NoneUnlessWineMadeIt", std::nullopt, kWineDefaults, {}, ""},
        DefaultPrefixCase{"SettingsOfAnotherGameIgnored", GameSettings("2", "~/Other"), kWineDefaults, {"Pfx"}, "Pfx"},
        DefaultPrefixCase{"MalformedSettingsIgnored",
                          R"({"1": {"winePrefix": "~/Own")",
                          R"({"defaultSettings": )",
                          {"Games/Heroic/Prefixes/default"},
                          "Games/Heroic/Prefixes/default"},
        DefaultPrefixCase{"SettingsOfTheWrongShapeIgnored",
                          R"({"1": {"winePrefix": ["~/Own"], "wineVersion": "proton"}})",
                          R"({"defaultSettings": {"winePrefix": 5, "wineVersion": {"type": null}}})",
                          {"Games/Heroic/Prefixes/default"},
                          "Games/Heroic/Prefixes/default"}),
    test::CaseName);

TEST_F(LauncherGamesTest, LutrisGamesAreReadFromEachGamesFolderByFileName) {
    const std::string flatpak = ".var/app/net.lutris.Lutris/";
    // Written before the a-heroes-1 record but expected after it: within a folder the games are
    // sorted by file name, not by when they were made.
    home.Write(".local/share/lutris/games/b-heroes-2.yml", LutrisFile("~/Games/heroes-b"));
    home.Write(".local/share/lutris/games/a-heroes-1.yml",
               LutrisFile((home / "Games/heroes-a").string(),
                          (home / "Games/heroes-a/drive_c/Program Files/Heroes V/bin/H5_Game.exe").string()));
    // The text is a valid record, so it is the missing .yml ending alone that keeps this file out.
    home.Write(".local/share/lutris/games/notes.txt", LutrisFile("~/Games/not-a-game"));
    // A native game names no prefix, only its program; a file naming neither is no game.
    home.Write(".config/lutris/games/native.yml", "game:\n  exe: ~/Games/native/run.sh\nsystem: {}\n");
    home.Write(".config/lutris/games/empty.yml", "system: {}\n");
    home.Write(flatpak + "data/lutris/games/flatpak-data.yml", LutrisFile("~/Games/flatpak-data"));
    home.Write(flatpak + "config/lutris/games/flatpak-config.yml", LutrisFile("~/Games/flatpak-config"));

    // Sorting stays within a folder, and the folders keep their own order: data, config, the
    // Flatpak's data, the Flatpak's config. That is why "native" stands before "flatpak-data", and
    // "flatpak-data" before "flatpak-config".
    EXPECT_EQ(FindLutrisGames(environment),
              (std::vector<LauncherGame>{
                  Lutris(home / "Games/heroes-a",
                         home / "Games/heroes-a/drive_c/Program Files/Heroes V/bin/H5_Game.exe", "a-heroes-1"),
                  Lutris(home / "Games/heroes-b", {}, "b-heroes-2"), Lutris({}, home / "Games/native/run.sh", "native"),
                  Lutris(home / "Games/flatpak-data", {}, "flatpak-data"),
                  Lutris(home / "Games/flatpak-config", {}, "flatpak-config")}));

    // XDG_DATA_HOME and XDG_CONFIG_HOME come first when they are set.
    environment.xdgDataHome = home / "data";
    environment.xdgConfigHome = home / "config";
    home.Write("data/lutris/games/z-data.yml", LutrisFile("/games/data"));
    home.Write("config/lutris/games/a-config.yml", LutrisFile("/games/config"));
    const std::vector<LauncherGame> games = FindLutrisGames(environment);
    // Five games from before and two new ones: the XDG folders are searched in addition to those
    // under home, not in their place.
    ASSERT_EQ(games.size(), 7u);
    EXPECT_EQ(games[0], Lutris("/games/data", {}, "z-data"));
    // Index 3 follows from the folder order: z-data, then the two games of ~/.local/share, then
    // this one. Both data folders come before either config folder.
    EXPECT_EQ(games[3], Lutris("/games/config", {}, "a-config"));
}

// What each launcher runs its game with: the record's own Wine or Proton, else Heroic's default.
TEST_F(LauncherGamesTest, RecordsNameTheWineOrProtonTheirGameRunsWith) {
    struct Case {
        const char* name;
        std::optional<std::string> gameSettings; // Heroic's GamesConfig/1.json
        std::string expectedWine;                // under home; empty for none
        bool expectedProton;
    };
    const std::string config = R"({"defaultSettings": {"winePrefix": "~/Pfx", "wineVersion": {"type": "proton", )"
                               R"("bin": "~/Proton - Experimental/proton"}}})";
    // The defaults say Proton throughout, so the case with its own Wine build shows that a game's
    // own type and program both win over them.
    for (const Case& c :
         {Case{"own Proton",
               R"({"1": {"winePrefix": "~/Own", "wineVersion": {"type": "proton", "bin": "~/GE/proton"}}})",
               "GE/proton", true},
          Case{"own Wine build",
               R"({"1": {"winePrefix": "~/Own", "wineVersion": {"type": "wine", "bin": "~/w/wine"}}})", "w/wine",
               false},
          Case{"the default Proton", R"({"1": {"winePrefix": "~/Own"}})", "Proton - Experimental/proton", true},
          Case{"no settings of its own", std::nullopt, "Proton - Experimental/proton", true}}) {
        // Without this the last case, which writes no settings, would still read the
        // GamesConfig/1.json left by the case before it.
        fs::remove_all(home / ".config/heroic");
        home.Write(kHeroic + "gog_store/installed.json", Installed({{"1", home / "Games/Tribes"}}));
        home.Write(kHeroic + "config.json", config);
        if (c.gameSettings)
            home.Write(kHeroic + "GamesConfig/1.json", *c.gameSettings);
        const std::vector<LauncherGame> games = FindHeroicGames(environment);
        ASSERT_EQ(games.size(), 1u) << c.name;
        EXPECT_EQ(games[0].wine, home / c.expectedWine) << c.name;
        EXPECT_EQ(games[0].proton, c.expectedProton) << c.name;
        EXPECT_EQ(games[0].appName, "1") << c.name;
        EXPECT_EQ(games[0].launcherFolder, home / ".config/heroic") << c.name;
    }

    // Lutris names a build by its version: the one in its runners folder beside the games folder.
    home.Write(".local/share/lutris/games/tribes.yml", LutrisFile("~/Games/tribes"));
    const std::vector<LauncherGame> lutris = FindLutrisGames(environment);
    ASSERT_EQ(lutris.size(), 1u);
    // Lutris gives a version and no path, so the path is put together from the runners folder and
    // lutris-7.2. The test never makes that folder, which means the build is named whether or not
    // it is there.
    EXPECT_EQ(lutris[0].wine, home / ".local/share/lutris/runners/wine/lutris-7.2/bin/wine");
    EXPECT_FALSE(lutris[0].proton);
}

struct LutrisTextCase {
    const char* name;
    std::string text;
    std::string prefix;
    std::string exe;
};

// Needs no fake home, because the parser is given text and touches no files.
class LutrisTextTest : public ::testing::TestWithParam<LutrisTextCase> {};

// Paths come back as the record spells them: "~/Games/h5" keeps its ~ here and is turned into a
// full path later, in the search. A field that is missing or unusable is an empty text.
TEST_P(LutrisTextTest, ReadsTheGameSection) {
    const LutrisGameConfig config = ParseLutrisGameConfig(GetParam().text);
    EXPECT_EQ(config.prefix, GetParam().prefix);
    EXPECT_EQ(config.exe, GetParam().exe);
}

// A bare ~ is YAML's null and gives no prefix, unlike ~/Games/h5. A text that fails to parse gives
// nothing at all, even when a good prefix stands above the broken line, as in UnclosedList. Binary
// passes its length of 8 because the literal contains a zero byte, where a plain C string would
// end.
INSTANTIATE_TEST_SUITE_P(
    LutrisTexts, LutrisTextTest,
    ::testing::Values(LutrisTextCase{"Plain", "game:\n  exe: /g/x.exe\n  prefix: /g\n", "/g", "/g/x.exe"},
                      LutrisTextCase{"QuotedWithSpaces", "game: {prefix: \"/g/Heroes V\", exe: 'C:\\x.exe'}\n",
                                     "/g/Heroes V", "C:\\x.exe"},
                      LutrisTextCase{"FromHome", "game:\n  prefix: ~/Games/h5\n", "~/Games/h5", ""},
                      LutrisTextCase{"NullPrefix", "game:\n  prefix: ~\n  exe: null\n", "", ""},
                      LutrisTextCase{"ListAndMapValues", "game:\n  prefix: [/a, /b]\n  exe: {path: /x}\n", "", ""},
                      LutrisTextCase{"OtherSectionsOnly", "wine:\n  prefix: /g\nsystem:\n  exe: /g/x.exe\n", "", ""},
                      LutrisTextCase{"GameNotAMap", "game: /g\n", "", ""},
                      LutrisTextCase{"TopLevelList", "- game\n- /g\n", "", ""},
                      LutrisTextCase{"UnclosedList", "game:\n  prefix: /g\n  exe: [/g/x.exe\n", "", ""},
                      LutrisTextCase{"BadIndent", "game:\n  prefix: /g\n   exe: /g/x.exe\n", "", ""},
                      LutrisTextCase{"TabIndented", "game:\n\tprefix: /g\n", "", ""},
                      LutrisTextCase{"Empty", "", "", ""},
                      LutrisTextCase{"Binary", std::string("\xff\xfe\0\x01game", 8), "", ""}),
    test::CaseName);

TEST_F(LauncherGamesTest, BrokenOrOddRecordsAreSkippedAndTheRestStillFound) {
    // Malformed JSON in one Heroic folder, a FIFO in another, an endless device in a third; a
    // record too large to be one; the Flatpak's is fine.
    environment.xdgConfigHome = home / "xdg";
    home.Write(kHeroic + "gog_store/installed.json", R"({"installed": [{"appName": "1", "install_path": "/g/a"})");
    home.Folder("xdg/heroic/gog_store");
    // Opening a FIFO to read blocks until somebody opens it to write, and nobody does here. A
    // search that opened it in the ordinary way would hang instead of failing.
    ASSERT_EQ(::mkfifo((home / "xdg/heroic/gog_store/installed.json").c_str(), 0644), 0);
    // The one good Heroic record stands in the folder searched last, so both bad ones have to be
    // passed before it is reached.
    home.Write(kHeroicFlatpak + "gog_store/installed.json", Installed({{"2", "/g/flatpak"}}));
    home.Folder(kHeroicFlatpak + "GamesConfig");
    ASSERT_EQ(::mkfifo((home / (kHeroicFlatpak + "GamesConfig/2.json")).c_str(), 0644), 0)
        << "the game's settings are a FIFO too";

    home.Write(".local/share/lutris/games/a.yml", LutrisFile("/g/lutris-a"));
    // The prefix can be read before the error, yet the record is expected to be dropped whole and
    // not half used.
    home.Write(".local/share/lutris/games/b.yml", "game:\n  prefix: /g/lutris-b\n  exe: [unclosed\n");
    ASSERT_EQ(::mkfifo((home / ".local/share/lutris/games/c.yml").c_str(), 0644), 0);
    // Reading this to its end would never finish, so the search cannot rely on reaching one.
    home.Link(".local/share/lutris/games/d.yml", "/dev/zero");
    // Valid YAML, but past the size any record has.
    home.Write(".local/share/lutris/games/e.yml", LutrisFile("/g/huge") + "#" + std::string(5u << 20, 'x') + "\n");
    // A folder can have a name that ends in .yml as well, and must not be taken for a record.
    home.Folder(".local/share/lutris/games/f.yml");
    home.Write(".local/share/lutris/games/g.yml", LutrisFile("/g/lutris-g"));

    // Heroic's games come before those of Lutris. The Heroic game is listed without a prefix
    // because its settings could not be read, and the records a and g show that the search goes on
    // past the bad files between them.
    EXPECT_EQ(FindLauncherGames(environment),
              (std::vector<LauncherGame>{Heroic({}, "/g/flatpak", "flatpak"), Lutris("/g/lutris-a", {}, "a"),
                                         Lutris("/g/lutris-g", {}, "g")}));
}

TEST_F(LauncherGamesTest, UnreadableFoldersHideOnlyWhatIsInThem) {
    home.Write(kHeroic + "gog_store/installed.json", Installed({{"1", "/g/heroic"}}));
    home.Write(kHeroic + "GamesConfig/1.json", GameSettings("1", "/g/prefix"));
    home.Write(".local/share/lutris/games/a.yml", LutrisFile("/g/lutris"));
    home.Write(".config/lutris/games/b.yml", LutrisFile("/g/older"));
    fs::permissions(home / kHeroic / "GamesConfig", fs::perms::none);
    fs::permissions(home / ".local/share/lutris/games", fs::perms::none);

    // Losing GamesConfig costs the Heroic game its prefix but not its place in the list. Losing
    // the first Lutris folder hides a.yml, and b.yml in the other folder is still found.
    std::vector<LauncherGame> expected{Heroic({}, "/g/heroic", "heroic"), Lutris("/g/older", {}, "b")};
    // Permission bits do not stop root from reading, so under root the folders would not be hidden
    // at all. The comparison is made inside the call, which then hands back a single bool.
    EXPECT_TRUE(test::RunUnprivileged([&] { return FindLauncherGames(environment) == expected; }));
}

TEST_F(LauncherGamesTest, NothingIsFoundWithoutAHomeOrAnyRecords) {
    EXPECT_TRUE(FindLauncherGames(environment).empty());
    home.Write(kHeroic + "gog_store/installed.json", Installed({{"1", "/g/heroic"}}));
    home.Write(".local/share/lutris/games/a.yml", LutrisFile("~/Games/a"));
    environment.home.clear();
    // The records are still on disk, so the empty result comes from the cleared home alone.
    EXPECT_TRUE(FindLauncherGames(environment).empty());
    // With only XDG folders to go by, a path from home still means nothing.
    environment.xdgDataHome = home / ".local/share";
    // The record a.yml can be reached again through XDG_DATA_HOME, but its prefix is ~/Games/a and
    // it names no program. With no home to put in place of ~, nothing is left to make a game of.
    EXPECT_TRUE(FindLauncherGames(environment).empty());
}

} // namespace
} // namespace morvane
