/*
 * Checks how a start on Linux is planned, comparing the program, arguments, environment and
 * working folder of each LaunchPlan with what the files on disk call for; no plan is ever carried
 * out. A test lays out prefixes, Steam libraries or launcher records in a FakeHome, passes the
 * fixture's LaunchContext to one of the Plan functions and looks at the result, or catches the
 * MorvaneError through Refusal and searches its text. Many tests add or remove files between
 * calls, so the later expectations in them depend on the earlier writes and cannot be reordered
 * freely. The second fixture builds on the first and adds a game recorded by Heroic. Windows
 * planning is covered here as well, by switching a flag in the context.
 */
#include "core/programs/LaunchPlan.h"
#include "support/TestEditions.h"

#include "FakeHome.h"
#include "core/Error.h"
#include "core/programs/SteamApps.h"
#include "core/programs/WineSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Starting programs on Linux: Wine prefixes, Steam libraries and the desktop's handler.
#ifndef _WIN32

namespace morvane {
namespace {

using test::FakeHome;
using test::GameKey;
namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// Relative to the fake home. The last part has to match the "installdir" of a manifest in
// lib/steamapps for the folder to count as a Steam app.
constexpr const char* kCommon = "lib/steamapps/common/Heroes of Might and Magic 5";

// GoogleTest constructs the fixture anew for each test, so a tool removed or a context field
// changed in one test does not reach the next.
class LaunchPlanTest : public ::testing::Test {
protected:
    // Gives every test a working set of tools, so a test about something missing has to take it
    // away itself with RemoveTool.
    LaunchPlanTest() {
        for (const char* tool : {"wine", "steam", "xdg-open"})
            AddTool(tool);
        // Splits into three entries: a relative folder, an empty one and the fake bin/. The first
        // two stand in front on purpose of the lookup: tests expecting Bin() / "wine" also show
        // that such entries do not stop the search.
        context.pathVariable = "relative/bin::" + Bin().string();
        context.environment.home = home.Root();
        context.environment.user = "alice";
        // Selects the Linux rules. The flag is plain data, which lets the OnWindows tests set it
        // to true and check the Windows plans although this code is compiled only elsewhere.
        context.windows = false;
    }

    fs::path Bin() const { return home / "bin"; }
    // A Windows program's first bytes, enough for its PE header to tell what it is built for.
    fs::path WindowsProgram(const std::string& relative, std::uint16_t machine) const {
        // The DOS header is 0x40 bytes long and its field at 0x3c holds the offset of the PE
        // signature. Writing 0x40 there puts the signature directly behind the header, at the end
        // of the string built so far.
        std::string bytes(0x40, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[0x3c] = 0x40;
        // The length 4 is needed because a string made from the bare literal would end at its
        // first zero byte and lose half the signature. The machine number follows in little-endian
        // order, so 0x014c becomes the bytes 4c 01.
        bytes += std::string("PE\0\0", 4) + static_cast<char>(machine & 0xff) + static_cast<char>(machine >> 8);
        return home.Write(relative, bytes + std::string(200, '\0'));
    }
    // Debian's `apt install wine`: the fake wine of bin/ with the 64-bit part of Wine only.
    void InstallWineWithout32BitPart() const { home.Folder("lib/x86_64-linux-gnu/wine/x86_64-windows"); }
    // A Steam installation in the home folder with the game's Proton prefix and, when `proton` is
    // given, that Proton in the library.
    fs::path SteamWithGamePrefix() const {
        // The path returned is pfx itself. Tests take its parent, compatdata/15170, where they
        // need the folder that goes into STEAM_COMPAT_DATA_PATH or holds config_info.
        home.Folder(".local/share/Steam/steamapps/common");
        return home.Prefix(".local/share/Steam/steamapps/compatdata/15170/pfx", "", "");
    }
    // Returns the folder and not the script in it, so tests append "proton" to get the program
    // they expect.
    fs::path Proton(const std::string& name) const {
        const fs::path folder = home.Folder(".local/share/Steam/steamapps/common/" + name);
        fs::permissions(
            home.Write(".local/share/Steam/steamapps/common/" + name + "/proton", "#!/usr/bin/env python3\n"),
            fs::perms::owner_all, fs::perm_options::add);
        return folder;
    }
    // The permission bits matter: FindOnPath passes over a file of the right name that is not
    // executable.
    void AddTool(const std::string& name) const {
        fs::permissions(home.Write("bin/" + name, "#!/bin/sh\n"), fs::perms::owner_all, fs::perm_options::add);
    }
    // Removing a tool that is not there is no error, since fs::remove then just returns false. The
    // Heroic test relies on this when it clears tools it has not added yet.
    void RemoveTool(const std::string& name) const { fs::remove(Bin() / name); }
    // Unlike AddTool, takes a path anywhere in the fake home, so the file is not on the PATH, and
    // adds only the owner's execute bit.
    fs::path Executable(const std::string& relative) const {
        const fs::path path = home.Write(relative, "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
        return path;
    }

    // The message of the MorvaneError a plan throws; empty when it does not throw.
    template <typename Plan> static std::string Refusal(Plan plan) {
        // A plan that wrongly succeeds gives an empty text, in which find returns npos, so the
        // EXPECT_NE checks on the result fail as they should. An exception of another type is not
        // caught here and fails the test by itself.
        try {
            plan();
        } catch (const MorvaneError& error) {
            return error.what();
        }
        return {};
    }

    // The constructor points the context's PATH and home folder in here, so that tools and
    // launcher records come from the files a test wrote and not from the machine running it.
    FakeHome home;
    LaunchContext context;
};

// The prefix is derived from the path alone: the folder above drive_c becomes WINEPREFIX, while
// the registry texts given to Prefix are empty. The upper-case .EXE still counts as a Windows
// program.
TEST_F(LaunchPlanTest, AWindowsProgramRunsThroughWineInThePrefixHoldingIt) {
    const fs::path prefix = home.Prefix("wine-h5", "", "");
    home.Write("wine-h5/drive_c/Tools/MapEd/MapEd.EXE", "MZ");
    const LaunchPlan plan = PlanProgramStart(
        {"Map editor", (home / "wine-h5/drive_c/Tools/MapEd/MapEd.EXE").string(), "-a \"b c\""}, context);
    // Run plans carry a program with arguments; the other kind, OpenWithDesktop, carries a target
    // and appears in the Windows tests.
    EXPECT_EQ(plan.kind, LaunchPlan::Kind::Run);
    EXPECT_EQ(plan.program, Bin() / "wine");
    // The parameter string -a "b c" is split as a shell would: two arguments, with the quotes gone
    // and the space kept inside the second.
    EXPECT_EQ(plan.arguments,
              (std::vector<std::string>{(prefix / "drive_c/Tools/MapEd/MapEd.EXE").string(), "-a", "b c"}));
    // The environment is a vector of pairs, so this comparison and those like it also fix the
    // order of the variables, not just their values.
    EXPECT_EQ(plan.environment, (Environment{{"WINEPREFIX", prefix.string()}}));
    EXPECT_EQ(plan.workingFolder, prefix / "drive_c/Tools/MapEd");

    // Reached through the prefix's drive link, the file is still in that prefix.
    const LaunchPlan throughLink =
        PlanProgramStart({"Map editor", (home / "wine-h5/dosdevices/c:/Tools/MapEd/MapEd.EXE").string(), ""}, context);
    EXPECT_EQ(throughLink.environment, (Environment{{"WINEPREFIX", prefix.string()}}));
}

// No folder above tools/ is a prefix, so WINEPREFIX is left out and Wine falls back on its own
// default or on what the player's environment says.
TEST_F(LaunchPlanTest, AWindowsProgramOutsideAnyPrefixKeepsWinesOwnChoice) {
    home.Write("tools/patcher.exe", "MZ");
    const LaunchPlan plan = PlanProgramStart({"Patcher", (home / "tools/patcher.exe").string(), ""}, context);
    EXPECT_EQ(plan.program, Bin() / "wine");
    EXPECT_EQ(plan.arguments, std::vector<std::string>{(home / "tools/patcher.exe").string()});
    // An environment of the plan's own here would override that choice.
    EXPECT_TRUE(plan.environment.empty());
    EXPECT_EQ(plan.workingFolder, home / "tools");
}

// The execute bit and the lack of an .exe ending make this a program of its own. The space in its
// file name does no harm because only the parameters are split; in them, single quotes group words
// just as double quotes do.
TEST_F(LaunchPlanTest, ANativeProgramRunsItselfWithItsParameters) {
    const fs::path tool = Executable("tools/backup profiles.sh");
    const LaunchPlan plan = PlanProgramStart({"Backup", tool.string(), "--to '/mnt/my disk' -v"}, context);
    EXPECT_EQ(plan.program, tool);
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"--to", "/mnt/my disk", "-v"}));
    EXPECT_TRUE(plan.environment.empty());
    EXPECT_EQ(plan.workingFolder, home / "tools");
}

// The stored parameters of a document are dropped: the handler gets the path and nothing else. A
// file is opened from its own folder, whereas a web address has no folder and leaves workingFolder
// empty.
TEST_F(LaunchPlanTest, AnyOtherFileOpensWithTheDesktopsHandler) {
    const fs::path notes = home.Write("docs/notes.txt", "hello");
    const LaunchPlan plan = PlanProgramStart({"Notes", notes.string(), "ignored"}, context);
    EXPECT_EQ(plan.program, Bin() / "xdg-open");
    EXPECT_EQ(plan.arguments, std::vector<std::string>{notes.string()});
    EXPECT_EQ(plan.workingFolder, home / "docs");

    const LaunchPlan site = PlanOpen("https://example.org/h5?x=1", context);
    EXPECT_EQ(site.program, Bin() / "xdg-open");
    EXPECT_EQ(site.arguments, std::vector<std::string>{"https://example.org/h5?x=1"});
    EXPECT_TRUE(site.workingFolder.empty());
}

// The cases that blame the file or its parameters come first, while all tools are present, so
// their messages cannot be about a missing tool. Only then are the tools removed one by one.
TEST_F(LaunchPlanTest, AStartThatCannotBeginNamesWhatIsMissing) {
    home.Write("tools/patcher.exe", "MZ");
    const ProgramEntry exe{"Patcher", (home / "tools/patcher.exe").string(), ""};
    const ProgramEntry gone{"Gone", (home / "tools/gone.exe").string(), ""};
    EXPECT_NE(Refusal([&] { PlanProgramStart(gone, context); }).find(gone.Path + "\": the file does not exist"),
              std::string::npos);
    // The quote in -x "open is not closed, so the parameters cannot be split into arguments; the
    // start is refused rather than guessing where the quote ends.
    EXPECT_NE(Refusal([&] {
                  PlanProgramStart({"Q", exe.Path, "-x \"open"}, context);
              }).find("quote open"),
              std::string::npos);
    EXPECT_NE(Refusal([&] { PlanOpen((home / "nothing.html").string(), context); }).find("the file does not exist"),
              std::string::npos);

    RemoveTool("wine");
    EXPECT_NE(Refusal([&] { PlanProgramStart(exe, context); }).find("no \"wine\" on the PATH"), std::string::npos);
    RemoveTool("xdg-open");
    EXPECT_NE(Refusal([&] { PlanOpen("https://example.org", context); }).find("no \"xdg-open\" on the PATH"),
              std::string::npos);
}

TEST_F(LaunchPlanTest, ToolsAreLookedForOnlyInAbsoluteFoldersAndMustBeExecutable) {
    // Removed first because a file overwritten in place keeps its mode, and the wine made by the
    // constructor is executable.
    fs::remove(Bin() / "wine");
    home.Write("bin/wine", "not executable");
    fs::permissions(home.Write("other/wine", "#!/bin/sh\n"), fs::perms::owner_all, fs::perm_options::add);
    // bin/ comes first but its wine is not executable, so the search goes on to the next folder
    // instead of stopping at the first matching name.
    EXPECT_EQ(FindOnPath("wine", Bin().string() + ":" + (home / "other").string()), home / "other/wine");
    // Both entries fail, each for its own reason: "other" is relative, and the wine in bin/ cannot
    // be executed. An empty PATH likewise yields nullopt and not an error.
    EXPECT_EQ(FindOnPath("wine", "other:" + Bin().string()), std::nullopt);
    EXPECT_EQ(FindOnPath("wine", ""), std::nullopt);
}

// The two editions share one game folder and differ in the subfolder of their program: the base
// game starts from bin, Hammers of Fate from bina1.
TEST_F(LaunchPlanTest, TheGameRunsThroughWineInThePrefixHoldingIt) {
    const fs::path prefix = home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    // The odd capitals are deliberate. Wine ignores case but the Linux file system does not, so
    // the planner has to find bin/h5_game.exe under any spelling and put the spelling found on
    // disk into the plan.
    home.Write(".wine/drive_c/Games/H5/BIN/H5_Game.exe", "MZ");
    home.Write(".wine/drive_c/Games/H5/bina1/h5_game.EXE", "MZ");
    const std::string gamePath = (home / ".wine/drive_c/Games/H5").string();

    const LaunchPlan game = PlanGameStart(gamePath, test::Game(), context);
    EXPECT_EQ(game.program, Bin() / "wine");
    EXPECT_EQ(game.arguments, std::vector<std::string>{(prefix / "drive_c/Games/H5/BIN/H5_Game.exe").string()});
    // Wine's "fixme" chatter would fill the error output kept while the game runs.
    EXPECT_EQ(game.environment, (Environment{{"WINEPREFIX", prefix.string()}, {"WINEDEBUG", "fixme-all"}}));
    EXPECT_EQ(game.workingFolder, prefix / "drive_c/Games/H5/BIN");
    EXPECT_TRUE(game.watched);

    const LaunchPlan addon = PlanGameStart(gamePath, test::HammersOfFate(), context);
    EXPECT_EQ(addon.arguments, std::vector<std::string>{(prefix / "drive_c/Games/H5/bina1/h5_game.EXE").string()});
    EXPECT_EQ(addon.workingFolder, prefix / "drive_c/Games/H5/bina1");

    // The player's own choice of Wine's messages stands.
    context.wineDebug = "+loaddll";
    EXPECT_EQ(PlanGameStart(gamePath, test::Game(), context).environment,
              (Environment{{"WINEPREFIX", prefix.string()}, {"WINEDEBUG", "+loaddll"}}));
}

// The game lies outside both prefixes, so its path says nothing about where to run it. Only the
// registry of Games/heroes names the folder, and that prefix wins over .wine although .wine is
// Wine's default.
TEST_F(LaunchPlanTest, AGameOutsideItsPrefixRunsInThePrefixWhoseRegistryNamesIt) {
    home.Prefix(".wine", "", "", true, "alice");
    // Wine maps Z: to the root folder, so /tmp/t/opt/h5 becomes Z:, an escaped backslash and
    // tmp/t/opt/h5. substr(1) drops the leading slash, which the backslashes replace.
    const fs::path named =
        home.Prefix("Games/heroes", GameKey("Z:\\\\" + (home / "opt/h5").string().substr(1)), "", true, "alice");
    home.Write("opt/h5/bin/h5_game.exe", "MZ");
    const LaunchPlan plan = PlanGameStart((home / "opt/h5").string(), test::Game(), context);
    EXPECT_EQ(plan.program, Bin() / "wine");
    EXPECT_EQ(plan.environment, (Environment{{"WINEPREFIX", named.string()}, {"WINEDEBUG", "fixme-all"}}));
}

// Walks through the choices in order: the steam tool, then xdg-open with a steam address, then a
// refusal naming both. Each step removes the tool used before it.
TEST_F(LaunchPlanTest, ASteamInstallStartsThroughSteam) {
    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    home.Write(std::string(kCommon) + "/bina1/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15170.acf",
               "\"AppState\" { \"appid\" \"15170\" \"installdir\" \"Heroes of Might and Magic 5\" }");
    // A second app in the same library whose installdir is another folder. It must not be taken
    // for the game merely because its manifest lies beside the right one.
    home.Write("lib/steamapps/appmanifest_228980.acf",
               "\"AppState\" { \"appid\" \"228980\" \"installdir\" \"Steamworks Shared\" }");
    const std::string gamePath = (home / kCommon).string();

    const LaunchPlan game = PlanGameStart(gamePath, test::Game(), context);
    EXPECT_EQ(game.program, Bin() / "steam");
    EXPECT_EQ(game.arguments, (std::vector<std::string>{"-applaunch", "15170"}));
    EXPECT_TRUE(game.environment.empty());
    // Steam reports its own failures; its long-running client is not to be watched.
    EXPECT_FALSE(game.watched);
    // The working folder is still that of the game's program, even though the program started is
    // Steam.
    EXPECT_EQ(game.workingFolder, home / kCommon / "bin");
    // Only the game's manifest names the folder: the add-on's start goes to that app too.
    EXPECT_EQ(PlanGameStart(gamePath, test::HammersOfFate(), context).arguments,
              (std::vector<std::string>{"-applaunch", "15170"}));

    // Now two manifests name the same folder, and each edition gets the app of its own: 15380 for
    // the add-on, 15170 for the base game. The lower-case installdir shows that folder names are
    // compared without regard to case.
    home.Write("lib/steamapps/appmanifest_15380.acf",
               "\"AppState\" { \"appid\" \"15380\" \"installdir\" \"heroes of might and magic 5\" }");
    EXPECT_EQ(PlanGameStart(gamePath, test::HammersOfFate(), context).arguments,
              (std::vector<std::string>{"-applaunch", "15380"}));
    // A trailing slash must not leave an empty last folder name, which no installdir would match.
    EXPECT_EQ(PlanGameStart(gamePath + "/", test::Game(), context).arguments,
              (std::vector<std::string>{"-applaunch", "15170"}));

    // Without the tool, the desktop's handler is given Steam's own address scheme, with the same
    // app number that -applaunch would have received.
    RemoveTool("steam");
    const LaunchPlan byAddress = PlanGameStart(gamePath, test::Game(), context);
    EXPECT_EQ(byAddress.program, Bin() / "xdg-open");
    EXPECT_EQ(byAddress.arguments, std::vector<std::string>{"steam://rungameid/15170"});
    RemoveTool("xdg-open");
    EXPECT_NE(
        Refusal([&] { PlanGameStart(gamePath, test::Game(), context); }).find("neither \"steam\" nor \"xdg-open\""),
        std::string::npos);
}

// Lying under steamapps/common is not enough for a Steam start; without a matching manifest the
// game is an ordinary Windows program and goes to Wine.
TEST_F(LaunchPlanTest, ALibraryFolderNoManifestNamesIsNoSteamApp) {
    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    // The file name carries the game's app number, but installdir names another folder. The number
    // alone does not make the folder that app's.
    home.Write("lib/steamapps/appmanifest_15170.acf", "\"AppState\" { \"installdir\" \"Another Game\" }");
    EXPECT_EQ(FindSteamAppOfFolder(home / kCommon, "15170"), std::nullopt);
    EXPECT_EQ(PlanGameStart((home / kCommon).string(), test::Game(), context).program, Bin() / "wine");
    EXPECT_EQ(FindSteamAppOfFolder(home / "lib/steamapps/Heroes of Might and Magic 5", "15170"), std::nullopt);
}

// The app number is read from the prefix's path, compatdata/2533000/pfx, and not from the edition,
// whose own number would be 15170. No manifest exists here, so the path is the only source.
TEST_F(LaunchPlanTest, AGameInAProtonPrefixStartsThroughSteamNeverTheSystemsWine) {
    const std::string pfx = "lib/steamapps/compatdata/2533000/pfx";
    home.Prefix(pfx, GameKey("C:\\\\Games\\\\H5"), "");
    home.Write(pfx + "/drive_c/Games/H5/bin/h5_game.exe", "MZ");
    const LaunchPlan plan = PlanGameStart((home / pfx / "drive_c/Games/H5").string(), test::Game(), context);
    EXPECT_EQ(plan.program, Bin() / "steam");
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"-applaunch", "2533000"}));
    EXPECT_EQ(ProtonPrefixAppId(home / pfx), "2533000");
    // The folder above pfx must be a number to be an app; "x" is not, so there is no app to start.
    EXPECT_EQ(ProtonPrefixAppId(home / "lib/steamapps/compatdata/x/pfx"), std::nullopt);
}

// Three degrees of absence give three messages: the folder exists without its program, the folder
// itself does not exist, or no folder was set. The first names the full path of the program that
// was looked for, bin/h5_game.exe included.
TEST_F(LaunchPlanTest, AGameThatIsGoneIsReported) {
    home.Folder("games/h5/bin");
    EXPECT_NE(Refusal([&] {
                  PlanGameStart((home / "games/h5").string(), test::Game(), context);
              }).find("games/h5/bin/h5_game.exe\": the file does not exist"),
              std::string::npos);
    EXPECT_NE(Refusal([&] {
                  PlanGameStart((home / "games/none").string(), test::Game(), context);
              }).find("folder \"" + (home / "games/none").string() + "\" does not exist"),
              std::string::npos);
    // An edition whose folder was never set is not installed: there is no folder to name.
    EXPECT_EQ(Refusal([&] { PlanGameStart("", test::TribesOfTheEast(), context); }),
              "Tribes of the East is not installed, or its folder is not set.");
}

// A Tribes of the East that Heroic installed from GOG and runs with Proton, as Heroic records it.
class LauncherGameStartTest : public LaunchPlanTest {
protected:
    // The base fixture's constructor has already run, so home and the tools are ready. The game is
    // kept outside its prefix, which means that only Heroic's records connect the two; they are
    // left to each test to write.
    LauncherGameStartTest() {
        home.Write("Games/Heroic/Tribes/bin/H5_Game.exe", "MZ");
        // Proton made its prefix in pfx/ and left its version beside it.
        home.Prefix("Games/Heroic/Prefixes/Tribes/pfx", "", "");
        home.Write("Games/Heroic/Prefixes/Tribes/version", "8.0-5\n");
    }

    // Heroic's records in `configFolder`: the game installed, and its Wine settings.
    void HeroicRecords(const std::string& configFolder, const std::string& type, const std::string& bin) const {
        // The appName here is also the file name and the key of the settings below, and has to be
        // the same in all three places for the install path to lead to the settings. configFolder
        // is joined as plain text, so it must end with a slash.
        home.Write(configFolder + "gog_store/installed.json",
                   R"({"installed": [{"platform": "windows", "appName": "1207658930", "install_path": ")" +
                       (home / "Games/Heroic/Tribes").string() + R"(", "title": "Tribes of the East"}]})");
        // winePrefix names the folder above pfx/. For a Proton game that is the compatibility data
        // folder as it stands.
        home.Write(configFolder + "GamesConfig/1207658930.json",
                   R"({"1207658930": {"winePrefix": ")" + (home / "Games/Heroic/Prefixes/Tribes").string() +
                       R"(", "wineVersion": {"bin": ")" + bin + R"(", "name": "x", "type": ")" + type + R"("}}})");
    }
    // Unlike Proton(), returns the script itself and puts it outside the Steam library, so the
    // path in Heroic's record is the only way to find it.
    fs::path ProtonScript() const {
        const fs::path script = home.Write("Proton 8.0/proton", "#!/usr/bin/env python3\n");
        fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
        return script;
    }
    // Plans from the files as they are at the moment of the call, so a test can rewrite the
    // records and call it again.
    LaunchPlan Plan() const { return PlanGameStart(Game(), test::TribesOfTheEast(), context); }
    std::string Game() const { return (home / "Games/Heroic/Tribes").string(); }
    fs::path Exe() const { return home / "Games/Heroic/Tribes/bin/H5_Game.exe"; }
};

// Proton's script takes the verb "run" before the program. It gets no WINEPREFIX:
// STEAM_COMPAT_DATA_PATH names the folder holding pfx/, and Proton works out the prefix from it.
TEST_F(LauncherGameStartTest, AHeroicProtonGameRunsThroughItsProtonWithItsCompatibilityData) {
    const fs::path proton = ProtonScript();
    HeroicRecords(".config/heroic/", "proton", proton.string());
    const LaunchPlan plan = Plan();
    EXPECT_EQ(plan.program, proton);
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"run", Exe().string()}));
    // Without a Steam installation, Heroic's tools folder stands in for it, as Heroic does.
    EXPECT_EQ(plan.environment,
              (Environment{{"STEAM_COMPAT_DATA_PATH", (home / "Games/Heroic/Prefixes/Tribes").string()},
                           {"STEAM_COMPAT_CLIENT_INSTALL_PATH", (home / ".config/heroic/tools").string()}}));
    EXPECT_EQ(plan.workingFolder, home / "Games/Heroic/Tribes/bin");

    // The record may name Proton's folder instead of its script; a Steam installation found is the client.
    HeroicRecords(".config/heroic/", "proton", (home / "Proton 8.0").string());
    home.Folder(".local/share/Steam/steamapps");
    const LaunchPlan withSteam = Plan();
    EXPECT_EQ(withSteam.program, proton);
    // Index 1 relies on the order checked above, with the data path first and the client path
    // second.
    EXPECT_EQ(withSteam.environment[1], (std::pair<std::string, std::string>{"STEAM_COMPAT_CLIENT_INSTALL_PATH",
                                                                             (home / ".local/share/Steam").string()}));
}

// The record names a Proton that does not exist, so the start is handed to Heroic. Which Heroic is
// asked depends on the config folder the record was found in, not on which tools happen to be on
// the PATH; the cases with the wrong tool alone end in a refusal.
TEST_F(LauncherGameStartTest, WithoutItsProtonHeroicStartsItOrTheStartIsRefused) {
    struct Case {
        const char* name;
        std::string configFolder;
        std::vector<std::string> tools; // on the PATH besides wine, steam and xdg-open
        // The plan's arguments, or empty where the start must be refused. Where a plan is
        // expected, the first entry of tools is its program, so the order of that list matters.
        std::vector<std::string> expected;
    };
    const std::string address = "heroic://launch/gog/1207658930";
    const std::string flatpak = ".var/app/com.heroicgameslauncher.hgl/config/heroic/";
    for (const Case& c :
         {Case{"Heroic on the PATH", ".config/heroic/", {"heroic", "flatpak"}, {address}},
          Case{"Heroic's Flatpak", flatpak, {"flatpak", "heroic"}, {"run", "com.heroicgameslauncher.hgl", address}},
          Case{"no Heroic to ask", ".config/heroic/", {"flatpak"}, {}},
          Case{"a Flatpak record without flatpak", flatpak, {"heroic"}, {}}}) {
        // Clears what the previous case left on the PATH; otherwise a refusal case would find a
        // tool it is meant to lack.
        for (const char* tool : {"heroic", "flatpak"})
            RemoveTool(tool);
        for (const std::string& tool : c.tools)
            AddTool(tool);
        // Both places are emptied so that only this case's record exists. A record left over from
        // the case before could decide the start instead.
        fs::remove_all(home / ".config/heroic");
        fs::remove_all(home / ".var");
        HeroicRecords(c.configFolder, "proton", (home / "gone/Proton 9.0/proton").string());
        if (c.expected.empty()) {
            const std::string refusal = Refusal([&] { Plan(); });
            // The refusal has to name the missing Proton by its full path, which tells the player
            // what to restore.
            EXPECT_NE(refusal.find("Heroic runs it with the Proton \"" + (home / "gone/Proton 9.0/proton").string()),
                      std::string::npos)
                << c.name << ": " << refusal;
            continue;
        }
        const LaunchPlan plan = Plan();
        EXPECT_EQ(plan.program, Bin() / c.tools.front()) << c.name;
        EXPECT_EQ(plan.arguments, c.expected) << c.name;
    }
}

// The game lies inside the prefix and no Heroic record is written. The version file beside pfx/
// still gives the prefix away as Proton's, and its path holds no app number to start through
// Steam. The start is refused although wine is on the PATH.
TEST_F(LauncherGameStartTest, AProtonPrefixNoRecordExplainsIsNeverRunWithTheSystemsWine) {
    home.Write("Games/Heroic/Prefixes/Tribes/pfx/drive_c/Games/Tribes/bin/H5_Game.exe", "MZ");
    const std::string game = (home / "Games/Heroic/Prefixes/Tribes/pfx/drive_c/Games/Tribes").string();
    EXPECT_NE(Refusal([&] {
                  PlanGameStart(game, test::TribesOfTheEast(), context);
              }).find("the prefix \"" + (home / "Games/Heroic/Prefixes/Tribes/pfx").string() + "\" is Proton's"),
              std::string::npos);
}

// The launchers name their build differently. Lutris gives a version, which is a folder under
// runners/wine with bin/wine below it; Heroic gives a path to the program, where ~ stands for the
// home folder, so ~/wines/wine-ge/bin/wine is found under the fake home.
TEST_F(LauncherGameStartTest, AWineGameRunsWithTheWineBuildItsLauncherNames) {
    struct Case {
        const char* name;
        std::string record; // relative file, its text below
        std::string text;
        std::string wine; // the build, relative to home
        bool heroic;      // Heroic lists the game
    };
    const fs::path prefix = home.Prefix("Games/tribes-lutris", "", "");
    home.Write("Games/tribes-lutris/drive_c/GOG Games/Tribes/bin/H5_Game.exe", "MZ");
    const std::string game = (prefix / "drive_c/GOG Games/Tribes").string();
    for (const Case& c : {Case{"Lutris's runner version", ".local/share/lutris/games/tribes.yml",
                               "game:\n  exe: " + game + "/bin/H5_Game.exe\n  prefix: " + prefix.string() +
                                   "\nwine:\n  version: wine-ge-8-26-x86_64\n",
                               ".local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/wine", false},
                          Case{"Heroic's Wine build", ".config/heroic/GamesConfig/1207658930.json",
                               R"({"1207658930": {"winePrefix": ")" + prefix.string() +
                                   R"(", "wineVersion": {"bin": "~/wines/wine-ge/bin/wine", "type": "wine"}}})",
                               "wines/wine-ge/bin/wine", true}}) {
        // Both cases describe the same game in the same prefix, so a record from the first would
        // compete with the second if it stayed.
        fs::remove_all(home / ".local/share/lutris");
        fs::remove_all(home / ".config/heroic");
        // Heroic's settings file does not say where the game is installed, so the list of
        // installed games is needed to tie the folder to it. The Lutris record holds the game's
        // program itself.
        if (c.heroic)
            home.Write(".config/heroic/gog_store/installed.json",
                       R"({"installed": [{"platform": "windows", "appName": "1207658930", "install_path": ")" + game +
                           R"("}]})");
        home.Write(c.record, c.text);
        const fs::path build = home.Write(c.wine, "#!/bin/sh\n");
        fs::permissions(build, fs::perms::owner_all, fs::perm_options::add);
        const LaunchPlan plan = PlanGameStart(game, test::TribesOfTheEast(), context);
        EXPECT_EQ(plan.program, build) << c.name;
        // Looks at the first variable only; whatever follows WINEPREFIX is not checked here.
        EXPECT_EQ(plan.environment.front(), (std::pair<std::string, std::string>{"WINEPREFIX", prefix.string()}))
            << c.name;
        // A build that is gone leaves the system's Wine.
        fs::remove(build);
        EXPECT_EQ(PlanGameStart(game, test::TribesOfTheEast(), context).program, Bin() / "wine") << c.name;
    }
}

// Sharing a prefix does not make a record apply: the exe in it points to Drive C's Other folder,
// so its Wine build is not used for the game in Games/H5.
TEST_F(LauncherGameStartTest, AnotherGamesRecordInTheSamePrefixLeavesTheSystemsWine) {
    const fs::path prefix = home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    home.Write(".wine/drive_c/Games/H5/bin/H5_Game.exe", "MZ");
    home.Write(".wine/drive_c/Other/other.exe", "MZ");
    // The build named by the record exists and is executable, so choosing the system's Wine below
    // can only come from the record not applying.
    fs::permissions(home.Write(".local/share/lutris/runners/wine/ge/bin/wine", "#!/bin/sh\n"), fs::perms::owner_all,
                    fs::perm_options::add);
    home.Write(".local/share/lutris/games/other.yml", "game:\n  exe: " + (prefix / "drive_c/Other/other.exe").string() +
                                                          "\n  prefix: " + prefix.string() +
                                                          "\nwine:\n  version: ge\n");
    EXPECT_EQ(PlanGameStart((prefix / "drive_c/Games/H5").string(), test::Game(), context).program, Bin() / "wine");
    // A record naming no program of its own is the prefix's game's.
    home.Write(".local/share/lutris/games/other.yml",
               "game:\n  prefix: " + prefix.string() + "\nwine:\n  version: ge\n");
    EXPECT_EQ(PlanGameStart((prefix / "drive_c/Games/H5").string(), test::Game(), context).program,
              home / ".local/share/lutris/runners/wine/ge/bin/wine");
}

// The PATH is emptied to show that no helper is needed on Windows: an .exe is its own program and
// its parameters are still split into arguments. A document has no program to name, so its plan
// has the kind OpenWithDesktop with the path as target.
TEST_F(LaunchPlanTest, OnWindowsProgramsAndTheGameRunThemselves) {
    context.windows = true;
    context.pathVariable.clear();
    home.Write("tools/patcher.exe", "MZ");
    const LaunchPlan tool = PlanProgramStart({"Patcher", (home / "tools/patcher.exe").string(), "-q"}, context);
    EXPECT_EQ(tool.program, home / "tools/patcher.exe");
    EXPECT_EQ(tool.arguments, std::vector<std::string>{"-q"});

    const fs::path notes = home.Write("docs/notes.txt", "hello");
    const LaunchPlan document = PlanProgramStart({"Notes", notes.string(), ""}, context);
    EXPECT_EQ(document.kind, LaunchPlan::Kind::OpenWithDesktop);
    EXPECT_EQ(document.target, notes.string());

    home.Write("opt/h5/bin/H5_Game.exe", "MZ");
    const LaunchPlan game = PlanGameStart((home / "opt/h5").string(), test::Game(), context);
    EXPECT_EQ(game.program, home / "opt/h5/bin/H5_Game.exe");
    EXPECT_TRUE(game.arguments.empty());
}

// A Steam game is opened by its address even though its program could be run directly. The
// manifests here hold no "appid" entry, yet the address carries the number from their file names.
TEST_F(LaunchPlanTest, OnWindowsASteamInstallStartsThroughSteamsAddress) {
    context.windows = true;
    context.pathVariable.clear();
    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15170.acf",
               "\"AppState\" { \"installdir\" \"Heroes of Might and Magic 5\" }");

    const LaunchPlan game = PlanGameStart((home / kCommon).string(), test::Game(), context);
    EXPECT_EQ(game.kind, LaunchPlan::Kind::OpenWithDesktop);
    EXPECT_EQ(game.target, "steam://rungameid/15170");
    // subject keeps the path of the game's program, because target holds only an address that says
    // nothing about the file.
    EXPECT_EQ(game.subject, (home / kCommon / "bin/H5_Game.exe").string());

    home.Write(std::string(kCommon) + "/bina1/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15380.acf",
               "\"AppState\" { \"installdir\" \"Heroes of Might and Magic 5\" }");
    EXPECT_EQ(PlanGameStart((home / kCommon).string(), test::HammersOfFate(), context).target,
              "steam://rungameid/15380");
}

// Each write adds a candidate that is preferred to those before it, so the order of these steps is
// the test: first nothing, then readme.chm, then readme.html, then the Russian page.
TEST_F(LaunchPlanTest, TheReadMeFollowsTheLanguageInUse) {
    const fs::path app = home.Folder("app");
    const fs::path english = home.Write("app/language/english.ini", "[Main]\nLanguage=English\n");
    const fs::path russian = home.Write("app/language/ru.ini", "[Main]\nLanguage=Русский\n");
    // With no readme at all the refusal names readme.html, though a .chm would have been accepted
    // too.
    EXPECT_NE(Refusal([&] { PlanReadMe(app, english, context); }).find("readme.html"), std::string::npos);

    home.Write("app/readme.chm", "ITSF");
    EXPECT_EQ(FindReadMe(app, english), app / "readme.chm");
    home.Write("app/readme.html", "<html>");
    // There is no Russian page yet, so the general readme.html serves that language as well.
    EXPECT_EQ(FindReadMe(app, russian), app / "readme.html");
    home.Write("app/readme.ru.html", "<html>");
    EXPECT_EQ(FindReadMe(app, english), app / "readme.html");
    EXPECT_EQ(FindReadMe(app, russian), app / "readme.ru.html");
    // russian.ini was not written in this test, and the next call passes no file at all; both
    // still get the Russian page. The choice therefore does not require a language file that can
    // be read.
    EXPECT_EQ(FindReadMe(app, app / "language/russian.ini"), app / "readme.ru.html");
    EXPECT_EQ(FindReadMe(app, {}), app / "readme.ru.html");

    const LaunchPlan plan = PlanReadMe(app, english, context);
    EXPECT_EQ(plan.program, Bin() / "xdg-open");
    EXPECT_EQ(plan.arguments, std::vector<std::string>{(app / "readme.html").string()});
    EXPECT_EQ(plan.workingFolder, app);
}

// The check needs to know what the program is built for, hence the real PE headers. Tests whose
// files hold only "MZ" are planned without it, as such a file names no machine.
TEST_F(LaunchPlanTest, A32BitProgramNeedsWinesThirtyTwoBitPart) {
    InstallWineWithout32BitPart();
    const fs::path tool32 = WindowsProgram("tools/patcher.exe", kPeMachineI386);
    const fs::path tool64 = WindowsProgram("tools/patcher64.exe", kPeMachineAmd64);
    const std::string refusal = Refusal([&] { PlanProgramStart({"Patcher", tool32.string(), ""}, context); });
    EXPECT_NE(refusal.find("\"" + tool32.string() + "\": it is a 32-bit Windows program"), std::string::npos);
    EXPECT_NE(refusal.find("dpkg --add-architecture i386 && apt update && apt install wine32:i386"), std::string::npos);
    // The same installation runs a 64-bit program, so it is the program's machine that leads to
    // the refusal and not Wine's state alone.
    EXPECT_EQ(PlanProgramStart({"Patcher", tool64.string(), ""}, context).program, Bin() / "wine");

    const fs::path prefix = home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    WindowsProgram(".wine/drive_c/Games/H5/bin/H5_Game.exe", kPeMachineI386);
    const std::string gamePath = (prefix / "drive_c/Games/H5").string();
    // A game start goes through the same check as a tool, and gives the same advice.
    EXPECT_NE(Refusal([&] { PlanGameStart(gamePath, test::Game(), context); }).find("wine32:i386"), std::string::npos);

    // Adds the 32-bit modules and a loader beside the 64-bit part. Nothing else changes, so the
    // plans that were refused above now succeed because of these files.
    home.Folder("lib/i386-linux-gnu/wine/i386-windows");
    home.Write("lib/wine/wine", "ELF");
    EXPECT_EQ(PlanGameStart(gamePath, test::Game(), context).program, Bin() / "wine");
    EXPECT_EQ(PlanProgramStart({"Patcher", tool32.string(), ""}, context).program, Bin() / "wine");
}

// The text from the language file replaces the whole built-in message, which is why it is compared
// in full. The path takes the place of %s.
TEST_F(LaunchPlanTest, ARefusalSpeaksTheLanguageInUse) {
    context.languageFile = home.Write("russian.ini", "[StartErrors]\nNoFile=Не удалось запустить «%s»: файла нет.\n");
    EXPECT_EQ(Refusal([&] {
                  PlanProgramStart({"Gone", "/nowhere/gone.exe", ""}, context);
              }),
              "Не удалось запустить «/nowhere/gone.exe»: файла нет.");
}

// The system's Wine lacks its 32-bit part here and the tool is a 32-bit program, so a plan that
// fell back on Wine would be refused. Proton has to be chosen before that check can matter.
TEST_F(LaunchPlanTest, AToolInTheGamesProtonPrefixRunsThroughTheProtonItWasMadeWith) {
    InstallWineWithout32BitPart();
    const fs::path pfx = SteamWithGamePrefix();
    const fs::path proton7 = Proton("Proton 7.0");
    Proton("Proton 8.0");
    const fs::path compatData = pfx.parent_path();
    // Both the version and the folders recorded here point to Proton 7.0, which is therefore used
    // although the higher Proton 8.0 is installed beside it.
    home.Write(".local/share/Steam/steamapps/compatdata/15170/config_info",
               "7.0-6\n" + (proton7 / "dist/share/fonts/").string() + "\n" + (proton7 / "dist/lib/").string() + "\n");
    const fs::path tool =
        WindowsProgram(".local/share/Steam/steamapps/compatdata/15170/pfx/drive_c/Tools/MapEd.exe", kPeMachineI386);

    const LaunchPlan plan = PlanProgramStart({"Map editor", tool.string(), "-big"}, context);
    EXPECT_EQ(plan.program, proton7 / "proton");
    // The tool's own parameters follow "run" and the program, in their stored order.
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"run", tool.string(), "-big"}));
    EXPECT_EQ(plan.environment,
              (Environment{{"STEAM_COMPAT_DATA_PATH", compatData.string()},
                           {"STEAM_COMPAT_CLIENT_INSTALL_PATH", (home / ".local/share/Steam").string()}}));
    EXPECT_EQ(plan.workingFolder, tool.parent_path());
}

// The tool lies in the game's folder under common/, outside any prefix. The manifest leads from
// that folder to app 15170, and the number leads to compatdata/15170. The test then adds one
// missing piece at a time: the prefix, the Protons and the record of which one made the prefix.
TEST_F(LaunchPlanTest, AToolInTheGamesSteamFolderRunsInTheGamesPrefixNotInTheDefaultOne) {
    const std::string common = ".local/share/Steam/steamapps/common/Heroes of Might and Magic 5";
    home.Write(".local/share/Steam/steamapps/appmanifest_15170.acf",
               "\"AppState\" { \"appid\" \"15170\" \"installdir\" \"Heroes of Might and Magic 5\" }");
    const fs::path tool = WindowsProgram(common + "/editor/H5_MapEditor.exe", kPeMachineI386);
    const ProgramEntry entry{"Editor", tool.string(), ""};
    EXPECT_NE(Refusal([&] { PlanProgramStart(entry, context); }).find("app 15170, which has no Proton prefix yet"),
              std::string::npos);

    // Created only now, since the refusal above needs the app to have no prefix. The prefix alone
    // is still not enough without a Proton to run in it.
    const fs::path compatData = SteamWithGamePrefix().parent_path();
    EXPECT_NE(Refusal([&] { PlanProgramStart(entry, context); }).find("the Proton that app runs with was not found"),
              std::string::npos);

    // No config_info: Steam's own record is gone; the highest numbered Proton runs the tool.
    Proton("Proton - Experimental");
    Proton("Proton 7.0");
    // Of the three, "Proton - Experimental" has no number to compare and 7.0 is lower, so 8.0 is
    // chosen.
    const fs::path proton8 = Proton("Proton 8.0");
    LaunchPlan plan = PlanProgramStart(entry, context);
    EXPECT_EQ(plan.program, proton8 / "proton");
    EXPECT_EQ(plan.environment.front(),
              (std::pair<std::string, std::string>{"STEAM_COMPAT_DATA_PATH", compatData.string()}));
    // config_info names the version of the Proton that made the prefix.
    home.Write(".local/share/Steam/steamapps/compatdata/15170/config_info", "7.0-6\n");
    // The recorded version 7.0-6 belongs to the folder "Proton 7.0": the part after the dash plays
    // no role in the name. It overrides the highest number, so the prefix is not handed to a newer
    // Proton.
    EXPECT_EQ(PlanProgramStart(entry, context).program, home / ".local/share/Steam/steamapps/common/Proton 7.0/proton");
    // Reached through ~/.steam/steam, the link Steam keeps, the tool is still the app's.
    home.Link(".steam/steam", home / ".local/share/Steam");
    plan = PlanProgramStart(
        {"Editor",
         (home / ".steam/steam/steamapps/common/Heroes of Might and Magic 5/editor/H5_MapEditor.exe").string(), ""},
        context);
    EXPECT_EQ(plan.program, home / ".local/share/Steam/steamapps/common/Proton 7.0/proton");
}

// An address that already has a scheme is left as it is, so http is not turned into https. An
// existing file is passed on as its path, and "homepage", with neither a dot nor a scheme, is
// treated as a file and refused because there is none.
TEST_F(LaunchPlanTest, AWebAddressWithoutItsSchemeOpensAsHttps) {
    struct Case {
        std::string stored;
        std::string opened;
    };
    for (const Case& address : {Case{"www.host.com", "https://www.host.com"},
                                Case{"heroes.example.org/forum?x=1", "https://heroes.example.org/forum?x=1"},
                                Case{"http://www.host.com", "http://www.host.com"}})
        EXPECT_EQ(PlanOpen(address.stored, context).arguments, std::vector<std::string>{address.opened})
            << address.stored;
    const fs::path page = home.Write("site/index.html", "<html>");
    EXPECT_EQ(PlanOpen(page.string(), context).arguments, std::vector<std::string>{page.string()});
    EXPECT_NE(Refusal([&] { PlanOpen("homepage", context); }).find("the file does not exist"), std::string::npos);
}

} // namespace
} // namespace morvane

#endif
