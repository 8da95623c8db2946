#include "core/programs/LaunchPlan.h"

#include "FakeHome.h"
#include "core/Error.h"
#include "core/programs/SteamApps.h"

#include <gtest/gtest.h>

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

constexpr const char* kCommon = "lib/steamapps/common/Heroes of Might and Magic 5";

class LaunchPlanTest : public ::testing::Test {
protected:
    LaunchPlanTest() {
        for (const char* tool : {"wine", "steam", "xdg-open"})
            AddTool(tool);
        context.pathVariable = "relative/bin::" + Bin().string();
        context.environment.home = home.Root();
        context.environment.user = "alice";
        context.windows = false;
    }

    fs::path Bin() const { return home / "bin"; }
    void AddTool(const std::string& name) const {
        fs::permissions(home.Write("bin/" + name, "#!/bin/sh\n"), fs::perms::owner_all, fs::perm_options::add);
    }
    void RemoveTool(const std::string& name) const { fs::remove(Bin() / name); }
    fs::path Executable(const std::string& relative) const {
        const fs::path path = home.Write(relative, "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
        return path;
    }

    // The message of the MorvaneError a plan throws; empty when it does not throw.
    template <typename Plan> static std::string Refusal(Plan plan) {
        try {
            plan();
        } catch (const MorvaneError& error) {
            return error.what();
        }
        return {};
    }

    FakeHome home;
    LaunchContext context;
};

TEST_F(LaunchPlanTest, AWindowsProgramRunsThroughWineInThePrefixHoldingIt) {
    const fs::path prefix = home.Prefix("wine-h5", "", "");
    home.Write("wine-h5/drive_c/Tools/MapEd/MapEd.EXE", "MZ");
    const LaunchPlan plan = PlanProgramStart(
        {"Map editor", (home / "wine-h5/drive_c/Tools/MapEd/MapEd.EXE").string(), "-a \"b c\""}, context);
    EXPECT_EQ(plan.kind, LaunchPlan::Kind::Run);
    EXPECT_EQ(plan.program, Bin() / "wine");
    EXPECT_EQ(plan.arguments,
              (std::vector<std::string>{(prefix / "drive_c/Tools/MapEd/MapEd.EXE").string(), "-a", "b c"}));
    EXPECT_EQ(plan.environment, (Environment{{"WINEPREFIX", prefix.string()}}));
    EXPECT_EQ(plan.workingFolder, prefix / "drive_c/Tools/MapEd");

    // Reached through the prefix's drive link, the file is still in that prefix.
    const LaunchPlan throughLink =
        PlanProgramStart({"Map editor", (home / "wine-h5/dosdevices/c:/Tools/MapEd/MapEd.EXE").string(), ""}, context);
    EXPECT_EQ(throughLink.environment, (Environment{{"WINEPREFIX", prefix.string()}}));
}

TEST_F(LaunchPlanTest, AWindowsProgramOutsideAnyPrefixKeepsWinesOwnChoice) {
    home.Write("tools/patcher.exe", "MZ");
    const LaunchPlan plan = PlanProgramStart({"Patcher", (home / "tools/patcher.exe").string(), ""}, context);
    EXPECT_EQ(plan.program, Bin() / "wine");
    EXPECT_EQ(plan.arguments, std::vector<std::string>{(home / "tools/patcher.exe").string()});
    EXPECT_TRUE(plan.environment.empty());
    EXPECT_EQ(plan.workingFolder, home / "tools");
}

TEST_F(LaunchPlanTest, ANativeProgramRunsItselfWithItsParameters) {
    const fs::path tool = Executable("tools/backup profiles.sh");
    const LaunchPlan plan = PlanProgramStart({"Backup", tool.string(), "--to '/mnt/my disk' -v"}, context);
    EXPECT_EQ(plan.program, tool);
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"--to", "/mnt/my disk", "-v"}));
    EXPECT_TRUE(plan.environment.empty());
    EXPECT_EQ(plan.workingFolder, home / "tools");
}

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

TEST_F(LaunchPlanTest, AStartThatCannotBeginNamesWhatIsMissing) {
    home.Write("tools/patcher.exe", "MZ");
    const ProgramEntry exe{"Patcher", (home / "tools/patcher.exe").string(), ""};
    const ProgramEntry gone{"Gone", (home / "tools/gone.exe").string(), ""};
    EXPECT_NE(Refusal([&] { PlanProgramStart(gone, context); }).find(gone.Path + "\": the file does not exist"),
              std::string::npos);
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
    fs::remove(Bin() / "wine");
    home.Write("bin/wine", "not executable");
    fs::permissions(home.Write("other/wine", "#!/bin/sh\n"), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(FindOnPath("wine", Bin().string() + ":" + (home / "other").string()), home / "other/wine");
    EXPECT_EQ(FindOnPath("wine", "other:" + Bin().string()), std::nullopt);
    EXPECT_EQ(FindOnPath("wine", ""), std::nullopt);
}

TEST_F(LaunchPlanTest, TheGameRunsThroughWineInThePrefixHoldingIt) {
    const fs::path prefix = home.Prefix(".wine", GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    home.Write(".wine/drive_c/Games/H5/BIN/H5_Game.exe", "MZ");
    home.Write(".wine/drive_c/Games/H5/bina1/h5_game.EXE", "MZ");
    const std::string gamePath = (home / ".wine/drive_c/Games/H5").string();

    const LaunchPlan game = PlanGameStart(gamePath, false, context);
    EXPECT_EQ(game.program, Bin() / "wine");
    EXPECT_EQ(game.arguments, std::vector<std::string>{(prefix / "drive_c/Games/H5/BIN/H5_Game.exe").string()});
    EXPECT_EQ(game.environment, (Environment{{"WINEPREFIX", prefix.string()}}));
    EXPECT_EQ(game.workingFolder, prefix / "drive_c/Games/H5/BIN");

    const LaunchPlan addon = PlanGameStart(gamePath, true, context);
    EXPECT_EQ(addon.arguments, std::vector<std::string>{(prefix / "drive_c/Games/H5/bina1/h5_game.EXE").string()});
    EXPECT_EQ(addon.workingFolder, prefix / "drive_c/Games/H5/bina1");
}

TEST_F(LaunchPlanTest, AGameOutsideItsPrefixRunsInThePrefixWhoseRegistryNamesIt) {
    home.Prefix(".wine", "", "", true, "alice");
    const fs::path named =
        home.Prefix("Games/heroes", GameKey("Z:\\\\" + (home / "opt/h5").string().substr(1)), "", true, "alice");
    home.Write("opt/h5/bin/h5_game.exe", "MZ");
    const LaunchPlan plan = PlanGameStart((home / "opt/h5").string(), false, context);
    EXPECT_EQ(plan.program, Bin() / "wine");
    EXPECT_EQ(plan.environment, (Environment{{"WINEPREFIX", named.string()}}));
}

TEST_F(LaunchPlanTest, ASteamInstallStartsThroughSteam) {
    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    home.Write(std::string(kCommon) + "/bina1/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15170.acf",
               "\"AppState\" { \"appid\" \"15170\" \"installdir\" \"Heroes of Might and Magic 5\" }");
    home.Write("lib/steamapps/appmanifest_228980.acf",
               "\"AppState\" { \"appid\" \"228980\" \"installdir\" \"Steamworks Shared\" }");
    const std::string gamePath = (home / kCommon).string();

    const LaunchPlan game = PlanGameStart(gamePath, false, context);
    EXPECT_EQ(game.program, Bin() / "steam");
    EXPECT_EQ(game.arguments, (std::vector<std::string>{"-applaunch", "15170"}));
    EXPECT_TRUE(game.environment.empty());
    EXPECT_EQ(game.workingFolder, home / kCommon / "bin");
    // Only the game's manifest names the folder: the add-on's start goes to that app too.
    EXPECT_EQ(PlanGameStart(gamePath, true, context).arguments, (std::vector<std::string>{"-applaunch", "15170"}));

    home.Write("lib/steamapps/appmanifest_15380.acf",
               "\"AppState\" { \"appid\" \"15380\" \"installdir\" \"heroes of might and magic 5\" }");
    EXPECT_EQ(PlanGameStart(gamePath, true, context).arguments, (std::vector<std::string>{"-applaunch", "15380"}));
    EXPECT_EQ(PlanGameStart(gamePath + "/", false, context).arguments,
              (std::vector<std::string>{"-applaunch", "15170"}));

    RemoveTool("steam");
    const LaunchPlan byAddress = PlanGameStart(gamePath, false, context);
    EXPECT_EQ(byAddress.program, Bin() / "xdg-open");
    EXPECT_EQ(byAddress.arguments, std::vector<std::string>{"steam://rungameid/15170"});
    RemoveTool("xdg-open");
    EXPECT_NE(Refusal([&] { PlanGameStart(gamePath, false, context); }).find("neither \"steam\" nor \"xdg-open\""),
              std::string::npos);
}

TEST_F(LaunchPlanTest, ALibraryFolderNoManifestNamesIsNoSteamApp) {
    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15170.acf", "\"AppState\" { \"installdir\" \"Another Game\" }");
    EXPECT_EQ(FindSteamAppOfFolder(home / kCommon, "15170"), std::nullopt);
    EXPECT_EQ(PlanGameStart((home / kCommon).string(), false, context).program, Bin() / "wine");
    EXPECT_EQ(FindSteamAppOfFolder(home / "lib/steamapps/Heroes of Might and Magic 5", "15170"), std::nullopt);
}

TEST_F(LaunchPlanTest, AGameInAProtonPrefixStartsThroughSteamNeverTheSystemsWine) {
    const std::string pfx = "lib/steamapps/compatdata/2533000/pfx";
    home.Prefix(pfx, GameKey("C:\\\\Games\\\\H5"), "");
    home.Write(pfx + "/drive_c/Games/H5/bin/h5_game.exe", "MZ");
    const LaunchPlan plan = PlanGameStart((home / pfx / "drive_c/Games/H5").string(), false, context);
    EXPECT_EQ(plan.program, Bin() / "steam");
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"-applaunch", "2533000"}));
    EXPECT_EQ(ProtonPrefixAppId(home / pfx), "2533000");
    EXPECT_EQ(ProtonPrefixAppId(home / "lib/steamapps/compatdata/x/pfx"), std::nullopt);
}

TEST_F(LaunchPlanTest, AGameThatIsGoneIsReported) {
    home.Folder("games/h5/bin");
    EXPECT_NE(Refusal([&] {
                  PlanGameStart((home / "games/h5").string(), false, context);
              }).find("games/h5/bin/h5_game.exe\": the file does not exist"),
              std::string::npos);
    EXPECT_NE(Refusal([&] {
                  PlanGameStart((home / "games/none").string(), false, context);
              }).find("folder \"" + (home / "games/none").string() + "\" does not exist"),
              std::string::npos);
    EXPECT_NE(Refusal([&] { PlanGameStart("", false, context); }).find("does not exist"), std::string::npos);
}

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

    home.Write(std::string(kCommon) + "/bin/H5_Game.exe", "MZ");
    home.Write("lib/steamapps/appmanifest_15170.acf",
               "\"AppState\" { \"installdir\" \"Heroes of Might and Magic 5\" }");
    const LaunchPlan game = PlanGameStart((home / kCommon).string(), false, context);
    EXPECT_EQ(game.program, home / kCommon / "bin/H5_Game.exe");
    EXPECT_TRUE(game.arguments.empty());
}

TEST_F(LaunchPlanTest, TheReadMeFollowsTheLanguageInUse) {
    const fs::path app = home.Folder("app");
    const fs::path english = home.Write("app/language/english.ini", "[Main]\nLanguage=English\n");
    const fs::path russian = home.Write("app/language/ru.ini", "[Main]\nLanguage=Русский\n");
    EXPECT_NE(Refusal([&] { PlanReadMe(app, english, context); }).find("readme.html"), std::string::npos);

    home.Write("app/readme.chm", "ITSF");
    EXPECT_EQ(FindReadMe(app, english), app / "readme.chm");
    home.Write("app/readme.html", "<html>");
    EXPECT_EQ(FindReadMe(app, russian), app / "readme.html");
    home.Write("app/readme.ru.html", "<html>");
    EXPECT_EQ(FindReadMe(app, english), app / "readme.html");
    EXPECT_EQ(FindReadMe(app, russian), app / "readme.ru.html");
    EXPECT_EQ(FindReadMe(app, app / "language/russian.ini"), app / "readme.ru.html");
    EXPECT_EQ(FindReadMe(app, {}), app / "readme.ru.html");

    const LaunchPlan plan = PlanReadMe(app, english, context);
    EXPECT_EQ(plan.program, Bin() / "xdg-open");
    EXPECT_EQ(plan.arguments, std::vector<std::string>{(app / "readme.html").string()});
    EXPECT_EQ(plan.workingFolder, app);
}

} // namespace
} // namespace morvane

#endif
