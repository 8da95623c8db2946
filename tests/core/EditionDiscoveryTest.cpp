// Tribes of the East wherever today's stores and launchers put it: a first start finds it, lists
// its profiles, saves an edit into its own files and starts it in its own prefix.

#include "FakeHome.h"
#include "core/app/GameLocator.h"
#include "core/app/ProfileSession.h"
#include "core/app/StartupFolders.h"
#include "core/catalogue/OptionText.h"
#include "core/programs/LaunchPlan.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/TestEditions.h"

#include <gtest/gtest.h>

#ifndef _WIN32

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::FakeHome;

constexpr const char* kProfilesUnderDocuments = "My Games/Heroes of Might and Magic V - Tribes of the East/Profiles";
const fs::path kCorpus = fs::path(MORVANE_TEST_DATA) / "corpus";

// Where one case puts the game: its install folder, the documents folder its profiles are in, and
// how its start must look.
struct Placed {
    fs::path install;
    fs::path documents;
    fs::path prefix;        // WINEPREFIX of a start through Wine; empty for a start through Steam
    std::string steamAppId; // the app Steam starts; empty for a start through Wine
    fs::path proton = {};   // the launcher's Proton that starts it: `proton run`, never Wine
};

// The install as the game's packaging shows it: bin/H5_Game.exe and its Profiles folder with the
// game's own autoexec_a2.cfg and default profile.
void InstallTribes(const FakeHome& home, const fs::path& install) {
    const std::string root = fs::relative(install, home.Root()).string();
    home.Write(root + "/bin/H5_Game.exe", "MZ");
    home.Write(root + "/profiles/autoexec_a2.cfg", "game's own autoexec\r\n");
    home.Folder(root + "/profiles/default_profile");
}

// A Wine prefix whose registry names the install, as its installer leaves it.
Placed InWinePrefix(const FakeHome& home) {
    const fs::path prefix = home.Prefix(
        ".wine",
        "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\3.1] 1700000000\n"
        "\"InstallPath\"=\"C:\\\\Games\\\\Tribes\"\n\n",
        "", true, "alice");
    InstallTribes(home, prefix / "drive_c/Games/Tribes");
    return {prefix / "drive_c/Games/Tribes", prefix / "drive_c/users/alice/Documents", prefix, {}};
}

// Steam with a second library on a removable card, named by libraryfolders.vdf, holding app 15370;
// Proton made its prefix when the game first ran.
Placed InSteamLibraryOnACard(const FakeHome& home) {
    const fs::path card = home / "run/media/deck/card";
    home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (home / ".local/share/Steam").string() +
                   "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + card.string() + "\"\n\t}\n}\n");
    home.Write("run/media/deck/card/steamapps/appmanifest_15370.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"15370\"\n\t\"installdir\"\t\t\"Heroes of Might and Magic 5 Tribes of "
               "the East\"\n}\n");
    const fs::path install = card / "steamapps/common/Heroes of Might and Magic 5 Tribes of the East";
    InstallTribes(home, install);
    const fs::path prefix =
        home.Prefix("run/media/deck/card/steamapps/compatdata/15370/pfx", "[Software\\\\Wine] 1\n", "");
    return {install, prefix / "drive_c/users/steamuser/Documents", {}, "15370"};
}

// GOG's Tribes of the East installed by Heroic, run with Proton: the prefix is its setting's pfx.
Placed InHeroicPrefix(const FakeHome& home) {
    const fs::path install = home / "Games/Heroic/Heroes of Might and Magic V - Tribes of the East";
    InstallTribes(home, install);
    home.Write(".config/heroic/gog_store/installed.json",
               "{\"installed\": [{\"appName\": \"1207659188\", \"install_path\": \"" + install.string() +
                   "\", \"platform\": \"windows\", \"title\": \"Heroes of Might and Magic 5: Tribes of the East\"}]}");
    const fs::path setting = home / "Games/Heroic/Prefixes/default/Tribes";
    home.Write(".config/heroic/GamesConfig/1207659188.json",
               "{\"1207659188\": {\"winePrefix\": \"" + setting.string() +
                   "\", \"wineVersion\": {\"type\": \"proton\", \"name\": \"Proton - Proton 8.0\", \"bin\": \"" +
                   (home / "Proton 8.0/proton").string() + "\"}}, \"version\": \"v0\"}");
    const fs::path proton = home.Write("Proton 8.0/proton", "#!/usr/bin/env python3\n");
    fs::permissions(proton, fs::perms::owner_all, fs::perm_options::add);
    const fs::path prefix = home.Prefix("Games/Heroic/Prefixes/default/Tribes/pfx", "[Software\\\\Wine] 1\n", "");
    return {install, prefix / "drive_c/users/steamuser/Documents", prefix, {}, proton};
}

// A Lutris game whose installer put the game into its prefix without touching the registry.
Placed InLutrisGame(const FakeHome& home) {
    const fs::path prefix = home.Prefix("Games/heroes-v-tribes", "", "", true, "alice");
    const fs::path install =
        prefix / "drive_c/Program Files (x86)/Ubisoft/Heroes of Might and Magic V - Tribes of the East";
    InstallTribes(home, install);
    home.Write(".local/share/lutris/games/heroes-v-tribes-of-the-east-1700000000.yml",
               "game:\n  exe: " + (install / "bin/H5_Game.exe").string() + "\n  prefix: " + prefix.string() +
                   "\nsystem: {}\nwine:\n  version: lutris-7.2\n");
    return {install, prefix / "drive_c/users/alice/Documents", prefix, {}};
}

struct DiscoveryCase {
    const char* name;
    Placed (*place)(const FakeHome& home);
};

class EditionDiscoveryTest : public ::testing::TestWithParam<DiscoveryCase> {
protected:
    EditionDiscoveryTest() {
        for (const char* tool : {"wine", "steam"})
            fs::permissions(home.Write("bin/" + std::string(tool), "#!/bin/sh\n"), fs::perms::owner_all,
                            fs::perm_options::add);
        environment.home = home.Root();
        environment.user = "alice";
    }

    FakeHome home;
    Environment environment;
    fs::path ini = home.Folder("app") / "morvane.ini";
};

TEST_P(EditionDiscoveryTest, AFirstStartFindsListsSavesAndStartsTribesOfTheEast) {
    const Placed placed = GetParam().place(home);
    const fs::path profiles = placed.documents / kProfilesUnderDocuments;
    const std::string user = test::ReadBytes(kCorpus / "user.cfg");
    test::WriteBytes(profiles / "Orc/user_a2.cfg", user);
    test::WriteBytes(profiles / "Orc/autoexec_a2.cfg", "setvar game_writelog = 0\r\n");
    test::WriteBytes(profiles / "Orc/input_a2.cfg", "bind a 'A'\r\n");
    test::WriteBytes(profiles / "global_a2.cfg", "setvar profile_name = Orc\r\n");

    const GameLocator locator(environment);
    const StartupDecision decision = DecideStartupFolders(ini, locator);
    ASSERT_FALSE(decision.settingsDialogNeeded);
    const Edition& tribes = test::TribesOfTheEast();
    EXPECT_EQ(decision.selected, &tribes);
    EXPECT_EQ(decision.folders.Game(tribes), placed.install.string());
    EXPECT_EQ(decision.folders.Profiles(tribes), profiles.string());
    // A player who owns Tribes of the East only is asked for no other folder.
    EXPECT_EQ(decision.folders.Game(test::Game()), "");

    const std::vector<EditionProfiles> listed = ListEditionProfiles(ini);
    EXPECT_EQ(listed[static_cast<std::size_t>(tribes.index)].names, std::vector<std::string>{"Orc"});

    ProfileSession session(ini, MORVANE_TEMPLATE_DIR, tribes, "Orc");
    session.Set(*FindNamedOption("autosave"), "0");
    ASSERT_EQ(session.Save(false, home / "no-processes"), ProfileSession::Outcome::Saved);
    std::string expected = user;
    const std::string line = "setvar autosave = 1";
    expected.replace(expected.find(line), line.size(), "setvar autosave = 0");
    EXPECT_EQ(test::ReadBytes(profiles / "Orc/user_a2.cfg"), expected);
    EXPECT_EQ(test::ReadBytes(profiles / "Orc/input_a2.cfg"), "bind a 'A'\r\n");

    LaunchContext context;
    context.pathVariable = (home / "bin").string();
    context.environment = environment;
    context.windows = false;
    const LaunchPlan plan = PlanGameStart(decision.folders.Game(tribes), tribes, context);
    if (!placed.proton.empty()) {
        // Heroic's Proton runs it with the compatibility data holding the prefix, as Heroic does.
        EXPECT_EQ(plan.program, placed.proton);
        EXPECT_EQ(plan.arguments, (std::vector<std::string>{"run", (placed.install / "bin/H5_Game.exe").string()}));
        ASSERT_FALSE(plan.environment.empty());
        EXPECT_EQ(plan.environment.front(), (std::pair<std::string, std::string>{
                                                "STEAM_COMPAT_DATA_PATH", placed.prefix.parent_path().string()}));
    } else if (placed.steamAppId.empty()) {
        EXPECT_EQ(plan.program, home / "bin/wine");
        EXPECT_EQ(plan.arguments, std::vector<std::string>{(placed.install / "bin/H5_Game.exe").string()});
        ASSERT_FALSE(plan.environment.empty());
        EXPECT_EQ(plan.environment.front(),
                  (std::pair<std::string, std::string>{"WINEPREFIX", placed.prefix.string()}));
    } else {
        EXPECT_EQ(plan.program, home / "bin/steam");
        EXPECT_EQ(plan.arguments, (std::vector<std::string>{"-applaunch", placed.steamAppId}));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EditionDiscoveryTest,
                         ::testing::Values(DiscoveryCase{"WinePrefixRegistry", InWinePrefix},
                                           DiscoveryCase{"SteamLibraryOnACard", InSteamLibraryOnACard},
                                           DiscoveryCase{"HeroicGogWithProton", InHeroicPrefix},
                                           DiscoveryCase{"LutrisGame", InLutrisGame}),
                         test::CaseNameOfField());

// An install folder's own files tell the editions apart, whatever the store calls it.
TEST(EditionDiscovery, AnInstallFoldersAutoexecFileTellsItsEdition) {
    FakeHome home;
    home.Write("toe/BIN/h5_game.exe", "MZ");
    home.Write("toe/Profiles/AUTOEXEC_A2.CFG", "");
    home.Write("game/bin/H5_Game.exe", "MZ");
    home.Write("game/profiles/autoexec.cfg", "");
    home.Write("game/profiles/autoexec_a1.cfg", "");
    home.Write("bare/bin/H5_Game.exe", "MZ");
    home.Folder("empty/profiles");
    const GameInstall& game = GameInstalls()[0];
    const GameInstall& tribes = GameInstalls()[1];
    EXPECT_EQ(InstallOfFolder(home / "toe"), &tribes);
    EXPECT_EQ(InstallOfFolder(home / "game", &tribes), &game); // the files outweigh the name
    EXPECT_EQ(InstallOfFolder(home / "bare"), &game);
    EXPECT_EQ(InstallOfFolder(home / "bare", &tribes), &tribes);
    EXPECT_EQ(InstallOfFolder(home / "empty"), nullptr);
}

// GOG names its games in its own words; the bundle installs two editions in one folder.
TEST(EditionDiscovery, GogEntriesNameTheirInstalls) {
    FakeHome home;
    const fs::path prefix =
        home.Prefix(".wine",
                    "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1207658930] 1700000000\n"
                    "\"gameName\"=\"Heroes of Might and Magic\\x00ae V - Tribes of the East\"\n\"path\"=\"C:\\\\GOG "
                    "Games\\\\ToE\"\n\n"
                    "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1207658931] 1700000000\n"
                    "\"gameName\"=\"Heroes of Might and Magic 5: Bundle\"\n\"path\"=\"C:\\\\GOG Games\\\\HoMM 5\"\n\n"
                    "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1] 1700000000\n"
                    "\"gameName\"=\"Another Game\"\n\"path\"=\"C:\\\\GOG Games\\\\Other\"\n\n",
                    "", true, "alice");
    home.Write(".wine/drive_c/GOG Games/ToE/bin/H5_Game.exe", "MZ");
    home.Write(".wine/drive_c/GOG Games/HoMM 5/bin/H5_Game.exe", "MZ");
    home.Write(".wine/drive_c/GOG Games/HoMM 5/profiles/autoexec.cfg", "");
    home.Write(".wine/drive_c/GOG Games/Other/bin/H5_Game.exe", "MZ");
    Environment environment;
    environment.home = home.Root();
    environment.user = "alice";
    const GameLocator locator(environment);
    EXPECT_EQ(locator.FindGamePath(GameInstalls()[1]), (prefix / "drive_c/GOG Games/ToE").string());
    EXPECT_EQ(locator.FindGamePath(GameInstalls()[0]), (prefix / "drive_c/GOG Games/HoMM 5").string());
}

} // namespace
} // namespace morvane

#endif
