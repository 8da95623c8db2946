// Drives the built morvane-cli as a whole process over a made-up game install, checking what it
// prints, its exit status and the bytes of the files it leaves.

#include "CliRun.h"
#include "FakeHome.h"
#include "core/catalogue/AllParams.h"
#include "core/catalogue/Presets.h"
#include "core/platform/FileLock.h"
#include "core/profile/ConfigDocument.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/WaitForFile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(MORVANE_TEST_DATA) / "corpus";
// CliHome fills the profiles Second and Hof1 from these files, so a test can compare an untouched
// Second with them directly.
const fs::path kTemplates = MORVANE_TEMPLATE_DIR;

// Makes an expected file from an original one. The changes are applied in order, each to the first
// place where its text occurs, so {"setvar autosave = 1", "setvar autosave = 0"} alters one line
// and leaves the other bytes alone. A text that is not found throws: otherwise a change that no
// longer fits the original would quietly turn into the expectation that nothing changes.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
            throw std::invalid_argument("no line " + from);
        text.replace(at, from.size(), to);
    }
    return text;
}

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // An empty text gives no lines, and blank lines are kept as empty strings: "a\n\nb\n" gives
    // "a", "" and "b". A carriage return before the line break stays part of its line.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// One run of the command and everything it should leave behind. The texts may hold the marks
// {profiles} and {addon}, because the real folders are different in each run.
struct CliCase {
    const char* name;
    std::vector<std::string> arguments; // after --settings <file>
    int exitCode;
    std::string out;
    std::string err;
    // What should differ in Player's user.cfg afterwards, in the form Replaced takes. An empty
    // list is an expectation too: the file keeps its bytes and no backup appears. The list for
    // autoexec.cfg works the same way.
    std::vector<std::pair<std::string, std::string>> userChanges;
    std::vector<std::pair<std::string, std::string>> autoexecChanges;
};

// The fixture holds nothing; the test makes a new home for each case, so what one case writes is
// not seen by the next.
class CliCommand : public ::testing::TestWithParam<CliCase> {};

// Checks the whole outcome of a case, not just the output: whatever a command prints, Player's
// three files are compared byte for byte with what the case expects. A command that fails with the
// right message but has already written something therefore fails here.
TEST_P(CliCommand, PrintsExitsAndWritesAsExpected) {
    const CliCase& c = GetParam();
    test::CliHome home;
    std::vector<std::string> arguments{"--settings", home.IniPath().string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const test::CliResult result = test::RunCli(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, home.Expand(c.out));
    EXPECT_EQ(result.err, home.Expand(c.err));

    // The expected bytes are built from the originals the home was filled with, not from the files
    // on disk, which the command may have changed.
    const std::string user = Replaced(home.OriginalUser(), c.userChanges);
    const std::string autoexec = Replaced(home.OriginalAutoexec(), c.autoexecChanges);
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), user);
    EXPECT_EQ(test::ReadBytes(home.Profile() / "autoexec.cfg"), autoexec);
    // No case changes an input option, so this file must come through every command untouched.
    EXPECT_EQ(test::ReadBytes(home.Profile() / "input.cfg"), home.OriginalInput());
    // A backup keeps what the file held before the first save that changed it, and only then.
    EXPECT_EQ(fs::exists(home.Profile() / "user.cfg.bak"), !c.userChanges.empty());
    // A backup is expected exactly where a change is, so a save that rewrites a file with the same
    // bytes and makes a backup of it would be noticed.
    EXPECT_EQ(fs::exists(home.Profile() / "autoexec.cfg.bak"), !c.autoexecChanges.empty());
    if (!c.userChanges.empty()) {
        EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg.bak"), home.OriginalUser());
    }
}

// The star belongs to Second because the home's settings name it as the current profile; Hof1 gets
// none. The last line has no folder, since those settings hold no ProfilesTOEPath.
const std::string kList = "Heroes of Might and Magic V (game): {profiles}\n"
                          "  Player\n"
                          "* Second\n"
                          "Hammers of Fate (hof): {addon}\n"
                          "  Hof1\n"
                          "Tribes of the East (toe): no profiles folder set\n";

// In these cases status 2 goes with a wrongly written command and a pointer to --help, status 1
// with a proper command that is refused, such as for a value out of range or an unknown profile.
// Cases that fail leave both change lists empty, which asserts that nothing was written even when
// another value in the same command was valid. ResetGivesTheGamesOwnValue names two options but
// expects one changed line, because autosave already holds its default of 1. In
// SetALongValueIsEchoedCut a value of 5000 characters comes back as its first 300 and an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliCommand,
    ::testing::Values(
        CliCase{"GetOneFlag", {"get", "Player", "autosave"}, 0, "autosave = 1\n", "", {}, {}},
        CliCase{"GetChoiceListsWithTheirEntryNames",
                {"get", "Player", "combat_dynamic_mode", "adv_camera_mode", "gfx_quality"},
                0,
                "combat_dynamic_mode = 0 (Standard)\nadv_camera_mode = 2 (Classic)\ngfx_quality = 0.25\n",
                "",
                {},
                {}},
        CliCase{"GetAsJson",
                {"get", "--json", "Player", "gfx_resolution", "combat_dynamic_mode", "change_tb_fade_1"},
                0,
                "{\"gfx_resolution\":{\"value\":\"1920x1080\"},\"combat_dynamic_mode\":{\"value\":\"0\",\"entry\":"
                "\"Standard\"},\"change_tb_fade_1\":{\"value\":\"255 64 64\"}}\n",
                "",
                {},
                {}},
        CliCase{"GetProfileNamedInOtherLetterCase", {"get", "PLAYER", "autosave"}, 0, "autosave = 1\n", "", {}, {}},
        CliCase{"GetOfTheAddonsProfile",
                {"--edition", "hof", "get", "Hof1", "gfx_resolution"},
                0,
                "gfx_resolution = 1024x768\n",
                "",
                {},
                {}},
        CliCase{"GetOfTheAddonsProfileByTheShortEditionOption",
                {"-e", "hof", "get", "--value", "Hof1", "gfx_resolution"},
                0,
                "1024x768\n",
                "",
                {},
                {}},
        CliCase{"OptionsAfterTheArguments",
                {"get", "Player", "autosave", "--edition=game", "--value"},
                0,
                "1\n",
                "",
                {},
                {}},
        CliCase{"AProfileNamedLikeACommand",
                {"get", "list", "autosave"},
                1,
                "",
                "morvane-cli: no profile 'list' in {profiles}\n",
                {},
                {}},
        CliCase{"GetValuesAlone",
                {"get", "--value", "Player", "autosave", "gfx_resolution", "combat_dynamic_mode"},
                0,
                "1\n1920x1080\n0\n",
                "",
                {},
                {}},
        CliCase{"GetValueOfTheCurrentProfile",
                {"--edition", "hof", "get", "--value", ".", "gfx_resolution"},
                0,
                "1024x768\n",
                "",
                {},
                {}},
        CliCase{"GetValueWithJson",
                {"get", "--value", "--json", "Player", "autosave"},
                2,
                "",
                "morvane-cli: --value and --json exclude each other; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"GetValueOfNoNamedOption",
                {"get", "--value", "Player"},
                2,
                "",
                "morvane-cli: 'get --value' needs a profile and the options to print; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetWithValue",
                {"set", "--value", "Player", "autosave=0"},
                2,
                "",
                "morvane-cli: --value is not an option of 'set'; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"GetUnknownVariableSuggestsTheClosest",
                {"get", "Player", "autosav"},
                2,
                "",
                "morvane-cli: no option 'autosav' (did you mean autosave?); try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{
            "GetUnknownProfile", {"get", "Nobody"}, 1, "", "morvane-cli: no profile 'Nobody' in {profiles}\n", {}, {}},
        CliCase{"SetTwoValuesChangesOnlyTheirLines",
                {"set", "Player", "gfx_resolution=1280x720", "autosave=off"},
                0,
                "",
                "",
                {{"setvar autosave = 1", "setvar autosave = 0"},
                 {"setvar gfx_resolution = 1920x1080", "setvar gfx_resolution = 1280x720"}},
                {}},
        CliCase{"SetAnAutoexecValue",
                {"set", "Player", "disable_3dtown=on", "change_tb_fade_2=1 2 3"},
                0,
                "",
                "",
                {},
                {{"setvar disable_3dtown = 0", "setvar disable_3dtown = 1"},
                 {"change_tb_fade 2 96 255 96", "change_tb_fade 2 1 2 3"}}},
        CliCase{"SetByEntryName",
                {"set", "Player", "combat_dynamic_mode=dynamic"},
                0,
                "",
                "",
                {{"setvar combat_dynamic_mode = 0", "setvar combat_dynamic_mode = 1"}},
                {}},
        CliCase{"SetTheValueAlreadyStoredWritesNothing", {"set", "Player", "autosave=1"}, 0, "", "", {}, {}},
        // The Steam Deck's screen: listed although the game's own list lacks it.
        CliCase{"SetAWideResolution",
                {"set", "Player", "gfx_resolution=1280x800"},
                0,
                "",
                "",
                {{"setvar gfx_resolution = 1920x1080", "setvar gfx_resolution = 1280x800"}},
                {}},
        CliCase{"SetWithOneInvalidValueWritesNothing",
                {"set", "Player", "autosave=off", "gfx_resolution=1720x1080"},
                1,
                "",
                "morvane-cli: gfx_resolution: '1720x1080' is not a value of this option; it takes one of 640x480, "
                "800x600, 848x480, 1024x768, 1152x864, 1280x720, 1280x768, 1280x960, 1280x1024, 1360x768, 1600x900, "
                "1600x1024, 1600x1200, 1920x1080, 1920x1200, 1920x1440, 1280x800, 1366x768, 2560x1080, 2560x1440, "
                "2560x1600, 3440x1440, 3840x2160\n",
                {},
                {}},
        CliCase{"SetNumberOutOfRange",
                {"set", "Player", "quick_combat_step_limit=1001"},
                1,
                "",
                "morvane-cli: quick_combat_step_limit: '1001' is not a value of this option; it takes a number from 1 "
                "to 1000\n",
                {},
                {}},
        CliCase{"SetNumberBetweenTheSlidersSteps",
                {"set", "Player", "sound_musicvolume=0.42"},
                1,
                "",
                "morvane-cli: sound_musicvolume: '0.42' is not a value of this option; it takes a number from 0 to 1 "
                "in steps of 0.1\n",
                {},
                {}},
        CliCase{"SetUnknownVariable",
                {"set", "Player", "autosave=0", "nosuch=1"},
                2,
                "",
                "morvane-cli: no option 'nosuch' ('morvane-cli options' lists them); try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetMistypedVariableSuggestsSeveral",
                {"set", "Player", "change_tb_fade=1 2 3"},
                2,
                "",
                "morvane-cli: no option 'change_tb_fade' (did you mean change_tb_fade_0, change_tb_fade_1 or "
                "change_tb_fade_2?); try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"GetPartOfAVariablesName",
                {"get", "Player", "musicvolume"},
                2,
                "",
                "morvane-cli: no option 'musicvolume' (did you mean sound_musicvolume?); try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetTheSameVariableTwice",
                {"set", "Player", "autosave=0", "gfx_resolution=800x600", "AUTOSAVE=1"},
                2,
                "",
                "morvane-cli: autosave is given twice; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetALongValueIsEchoedCut",
                {"set", "Player", "autosave=" + std::string(5000, 'x')},
                1,
                "",
                "morvane-cli: autosave: '" + std::string(300, 'x') +
                    "…' is not a value of this option; it takes 0, 1, on, off, true or false\n",
                {},
                {}},
        CliCase{"SetWithoutEqualsSign",
                {"set", "Player", "autosave"},
                2,
                "",
                "morvane-cli: 'autosave' is no VARIABLE=VALUE; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetWithoutValues",
                {"set", "Player"},
                2,
                "",
                "morvane-cli: 'set' needs a profile and at least one VARIABLE=VALUE; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetWithJson",
                {"set", "--json", "Player", "autosave=0"},
                2,
                "",
                "morvane-cli: --json is not an option of 'set'; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"SetDryRunShowsTheChangesAndWritesNothing",
                {"set", "--dry-run", "Player", "gfx_resolution=1280x720", "autosave=off", "combat_dynamic_mode=0"},
                0,
                "autosave: 1 -> 0\ngfx_resolution: 1920x1080 -> 1280x720\n",
                "",
                {},
                {}},
        CliCase{"SetDryRunWithAnInvalidValue",
                {"set", "--dry-run", "Player", "autosave=maybe"},
                1,
                "",
                "morvane-cli: autosave: 'maybe' is not a value of this option; it takes 0, 1, on, off, true or "
                "false\n",
                {},
                {}},
        CliCase{"ResetGivesTheGamesOwnValue",
                {"reset", "Player", "gfx_resolution", "autosave"},
                0,
                "",
                "",
                {{"setvar gfx_resolution = 1920x1080", "setvar gfx_resolution = 1024x768"}},
                {}},
        CliCase{"ResetDryRun",
                {"reset", "--dry-run", "Player", "gfx_resolution"},
                0,
                "gfx_resolution: 1920x1080 -> 1024x768\n",
                "",
                {},
                {}},
        CliCase{"ResetWithoutOptions",
                {"reset", "Player"},
                2,
                "",
                "morvane-cli: 'reset' needs a profile and at least one VARIABLE; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"GetDryRun",
                {"get", "--dry-run", "Player"},
                2,
                "",
                "morvane-cli: --dry-run is not an option of 'get'; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{
            "PresetsUnknown",
            {"presets", "fastest"},
            2,
            "",
            "morvane-cli: unknown preset 'fastest' (defaults, performance or convenience); try 'morvane-cli --help'\n",
            {},
            {}},
        CliCase{
            "PresetUnknown",
            {"preset", "Player", "fastest"},
            2,
            "",
            "morvane-cli: unknown preset 'fastest' (defaults, performance or convenience); try 'morvane-cli --help'\n",
            {},
            {}},
        CliCase{"UnknownOption",
                {"--frobnicate", "list"},
                2,
                "",
                "morvane-cli: unknown option '--frobnicate'; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"UnknownCommand",
                {"show"},
                2,
                "",
                "morvane-cli: unknown command 'show'; try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"NoCommand", {}, 2, "", "morvane-cli: no command given; try 'morvane-cli --help'\n", {}, {}},
        CliCase{"UnknownEdition",
                {"--edition", "hota", "list"},
                2,
                "",
                "morvane-cli: unknown edition 'hota' (game, hof or toe); try 'morvane-cli --help'\n",
                {},
                {}},
        CliCase{"TribesOfTheEastWithoutItsFolder",
                {"--edition=toe", "set", "Player", "autosave=0"},
                1,
                "",
                "morvane-cli: no profiles folder is set for Tribes of the East (toe); choose it in Morvane's "
                "settings\n",
                {},
                {}},
        CliCase{"ListMarksTheCurrentProfile", {"list"}, 0, kList, "", {}, {}},
        CliCase{
            "ListOneEdition", {"list", "--edition", "hof"}, 0, "Hammers of Fate (hof): {addon}\n  Hof1\n", "", {}, {}},
        CliCase{"VersionAndLicence",
                {"--version"},
                0,
                "morvane-cli 2.0\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
                "<https://gnu.org/licenses/gpl.html>.\nThis is free software: you are free to change and "
                "redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.\n",
                "",
                {},
                {}}),
    test::CaseNameOfField());

// This edition's files end in _a2, and the profile lies in a folder of its own. The contents are
// the same as those of the original game's Player, so a save that went to the wrong edition would
// change a file checked at the end.
TEST(Cli, TribesOfTheEastSavesIntoItsOwnFilesOnly) {
    test::CliHome home;
    const fs::path profiles = home.Root() / "toe profiles";
    test::WriteBytes(profiles / "Orc" / "user_a2.cfg", home.OriginalUser());
    test::WriteBytes(profiles / "Orc" / "autoexec_a2.cfg", home.OriginalAutoexec());
    test::WriteBytes(profiles / "Orc" / "input_a2.cfg", home.OriginalInput());
    // The added line joins the [Main] section that the home's settings file ends with.
    test::WriteBytes(home.IniPath(), test::ReadBytes(home.IniPath()) + "ProfilesTOEPath=" + profiles.string() + "\r\n");

    const std::string settings = home.IniPath().string();
    // With --edition the listing is held to that edition's heading and profiles. Orc has no star,
    // as the settings name Second as the current profile.
    EXPECT_EQ(test::RunCli({"--settings", settings, "--edition", "toe", "list"}).out,
              "Tribes of the East (toe): " + profiles.string() + "\n  Orc\n");
    // Player is not mentioned here, yet its user.cfg holds the same autosave line; the last check
    // shows that it kept it.
    const test::CliResult set = test::RunCli({"--settings", settings, "--edition", "toe", "set", "Orc", "autosave=0"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(test::ReadBytes(profiles / "Orc" / "user_a2.cfg"),
              Replaced(home.OriginalUser(), {{"setvar autosave = 1", "setvar autosave = 0"}}));
    EXPECT_EQ(test::ReadBytes(profiles / "Orc" / "input_a2.cfg"), home.OriginalInput());
    // The original game's profile is another one's.
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser());
}

// A Tribes of the East profile as the game leaves it: a user and an input file, no autoexec file.
TEST(Cli, AProfileTheGameMadeIsReadWithoutWritingAndSetAsTheWindowWould) {
    test::CliHome home;
    const fs::path tribes = home.Root() / "Tribes";
    test::WriteBytes(tribes / "bin/H5_Game.exe", "MZ");
    // The install's own autoexec file is the one source of ui_sign_duration in this test, as the
    // profile has no such file. The 6000 that get prints can only have come from here.
    test::WriteBytes(tribes / "profiles/autoexec_a2.cfg", "setvar ui_sign_duration = 6000\r\n");
    const fs::path orc = home.Root() / "toe profiles/Orc";
    test::WriteBytes(orc / "user_a2.cfg", home.OriginalUser());
    test::WriteBytes(orc / "input_a2.cfg", home.OriginalInput());
    // Both the game's folder and its profiles folder are named, because the command has to find
    // the install's autoexec file as well as the profile.
    test::WriteBytes(home.IniPath(), test::ReadBytes(home.IniPath()) + "GameTOEPath=" + tribes.string() +
                                         "\r\nProfilesTOEPath=" + (home.Root() / "toe profiles").string() + "\r\n");
    const std::string settings = home.IniPath().string();

    const test::CliResult get =
        test::RunCli({"--settings", settings, "--edition", "toe", "get", "Orc", "ui_sign_duration", "autosave"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    // One value comes from the install's file and the other from the profile's own user file, in
    // the order they were asked for.
    EXPECT_EQ(get.out, "ui_sign_duration = 6000\nautosave = 1\n");
    EXPECT_FALSE(fs::exists(orc / "autoexec_a2.cfg")); // get writes nothing

    // One refused value changes nothing, not even the copy a load makes.
    EXPECT_EQ(test::RunCli({"--settings", settings, "--edition", "toe", "set", "Orc", "ui_sign_duration=x"}).exitCode,
              1);
    EXPECT_FALSE(fs::exists(orc / "autoexec_a2.cfg"));

    // This set names options of two files, and one of the files does not exist in the profile yet.
    const test::CliResult set =
        test::RunCli({"--settings", settings, "--edition", "toe", "set", "Orc", "ui_sign_duration=7000", "autosave=0"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const std::string autoexec = test::ReadBytes(orc / "autoexec_a2.cfg");
    // The profile now has an autoexec file of its own, made from the install's text with 6000
    // turned into 7000. The test pins down its first line and prints the whole text if that
    // differs.
    EXPECT_TRUE(autoexec.starts_with("setvar ui_sign_duration = 7000\r\n")) << autoexec;
    // The save goes to both places: the install's copy must hold the same bytes as the profile's.
    EXPECT_EQ(test::ReadBytes(tribes / "profiles/autoexec_a2.cfg"), autoexec);
    EXPECT_EQ(test::ReadBytes(orc / "user_a2.cfg"),
              Replaced(home.OriginalUser(), {{"setvar autosave = 1", "setvar autosave = 0"}}));
    // The original game's install keeps its own autoexec file only.
    EXPECT_EQ(test::ReadBytes(home.Game() / "Profiles/autoexec.cfg"), "game's own\r\n");
    EXPECT_FALSE(fs::exists(home.Game() / "Profiles/autoexec_a2.cfg"));
}

TEST(Cli, AnEditionThatIsNotInstalledIsNotStarted) {
    test::CliHome home;
    // The settings place Tribes of the East alone and choose it with Game=2, while the command
    // line asks for the original game. The command must answer for the edition it was asked about
    // and not fall back on the one that the settings name.
    test::WriteBytes(home.Root() / "toe.ini", "[Main]\r\nGameTOEPath=" + home.Root().string() + "\r\nGame=2\r\n");
    // PATH and HOME are pointed into the temporary home, so that neither a Wine nor a game
    // belonging to the machine's user can affect the result. The tools folder is not created,
    // which leaves PATH without any program.
    const test::CliResult result =
        test::RunCli({"--settings", (home.Root() / "toe.ini").string(), "--edition", "game", "run"},
                     {"PATH=" + (home.Root() / "tools").string(), "HOME=" + home.Root().string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "morvane-cli: Heroes of Might and Magic V is not installed, or its folder is not set.\n");
}

TEST(Cli, HelpGoesToStandardOutputAndNamesTheExitStatuses) {
    // The three spellings must behave alike, and they are run without a settings file.
    for (const char* help : {"--help", "-h", "help"}) {
        const test::CliResult result = test::RunCli({help});
        EXPECT_EQ(result.exitCode, 0) << help;
        // A search from the back that may start only at position 0 tests whether the text begins
        // with the usage line.
        EXPECT_EQ(result.out.rfind("Usage: morvane-cli", 0), 0u) << help;
        // The searched text contains the line break between "wrong" and "usage", so wrapping this
        // paragraph of the help differently means changing it here too.
        EXPECT_NE(result.out.find("0 done, 1 refused or failed (one line on standard error), 2 wrong\nusage, 75 "
                                  "refused for now"),
                  std::string::npos);
        EXPECT_EQ(result.err, "");
    }
}

// The commands --help lists, each once, in its order: the first word of each line under "Commands:".
std::vector<std::string> HelpCommands(const std::string& help) {
    // Reading starts after the "Commands:" line and stops at the first blank line behind it. Lines
    // indented by exactly two blanks name a command; those indented further continue a description
    // and are passed over.
    std::vector<std::string> commands;
    bool listing = false;
    for (const std::string& line : Lines(help)) {
        if (line == "Commands:") {
            listing = true;
        } else if (listing && line.empty()) {
            break;
        } else if (listing && line.starts_with("  ") && line[2] != ' ') {
            // For a line such as "  get PROFILE" the next blank is at 5, so three characters from
            // position 2 give "get". When no blank follows, the rest of the line is taken.
            const std::string command = line.substr(2, line.find(' ', 2) - 2);
            // A command that has several usage lines is kept at its first place.
            if (std::find(commands.begin(), commands.end(), command) == commands.end())
                commands.push_back(command);
        }
    }
    return commands;
}

// The commands the manual page's COMMANDS section heads its entries with.
std::vector<std::string> ManPageCommands(const std::string& page) {
    std::vector<std::string> commands;
    const std::vector<std::string> lines = Lines(page);
    // If the page has no such section, the search ends at the last position, the loop does not run
    // and the result is empty, which the comparison in the test then shows.
    const auto section = std::find(lines.begin(), lines.end(), ".SH COMMANDS");
    // The loop stops one line early because the body reads the line after the current one.
    for (auto line = section; line != lines.end() && line + 1 != lines.end(); ++line) {
        // The section's own heading starts with .SH as well and must not end the loop; the next
        // heading does.
        if (line != section && line->starts_with(".SH"))
            break;
        // In the man page language .TP begins an entry whose head is the line that follows it.
        if (*line != ".TP")
            continue;
        const std::string& head = *(line + 1);
        // The first word is a formatting request, so the name starts after the first blank. A head
        // such as ".B list" has its name at 3 and yields "list"; a blank or a quotation mark after
        // the name would end it.
        const std::size_t start = head.find(' ') + 1;
        commands.push_back(head.substr(start, head.find_first_of(" \"", start) - start));
    }
    return commands;
}

TEST(Cli, HelpAndTheManualPageListTheSameCommands) {
    const test::CliResult help = test::RunCli({"help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::vector<std::string> listed = HelpCommands(help.out);
    // The names are written out here as well. If both readers found nothing, two empty lists would
    // agree; this comparison prevents that. A new command has to be added to the help, the manual
    // page and this list, in the same order.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"list", "get", "set", "preset", "options", "presets", "reset", "run", "help"}));
    EXPECT_EQ(ManPageCommands(test::ReadBytes(MORVANE_CLI_MAN_PAGE)), listed);
}

// "." is the profile the window opens: a launch option names no profile.
TEST(Cli, TheCurrentProfileIsSetWithoutItsName) {
    test::CliHome home;
    const fs::path second = home.Profiles() / "Second/user.cfg";
    // Second is filled from the templates, so its bytes are taken from the disk before the command
    // runs and not from the originals used for Player.
    const std::string before = test::ReadBytes(second);
    const test::CliResult set = test::RunCli({"--settings", home.IniPath().string(), "set", ".", "autosave=0"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(test::ReadBytes(second), Replaced(before, {{"setvar autosave = 1", "setvar autosave = 0"}}));
    // Player is the first profile in the listing; its unchanged file shows that "." means the
    // current profile and not the first one.
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser());
}

// A game in a Wine prefix, found from Linux.
#ifndef _WIN32
// A fresh home with the game in a Wine prefix and no settings file: the command finds the game as
// the window's first start does, stores the folders in the settings file and writes no profile.
struct FreshHomeCase {
    const char* name;
    const char* prefix;     // under the home
    // When false, the variable is passed with an empty value, which replaces one that the test's
    // own environment may hold.
    bool namedByWinePrefix; // WINEPREFIX names it; otherwise it is unset
};

// The home is made inside the test, since the place of its prefix depends on the case.
class CliInAFreshHome : public ::testing::TestWithParam<FreshHomeCase> {};

TEST_P(CliInAFreshHome, FindsTheGameAndItsCurrentProfileWithoutTheWindow) {
    const FreshHomeCase& c = GetParam();
    test::FakeHome home;
    // In C++ this literal stands for C:\\Games\\H5 with doubled backslashes, the way Wine's
    // registry files write a path. It has to agree with the install folder built below,
    // drive_c/Games/H5.
    const fs::path prefix = home.Prefix(c.prefix, test::GameKey("C:\\\\Games\\\\H5"), "", true, "alice");
    const fs::path install = prefix / "drive_c/Games/H5";
    test::WriteBytes(install / "bin/H5_Game.exe", "MZ");
    test::WriteBytes(install / "profiles/autoexec.cfg", "game's own\r\n");
    // The user folder carries the same name as the one given to the prefix and to USER.
    const fs::path profiles = prefix / "drive_c/users/alice/Documents/My Games/Heroes of Might and Magic V/Profiles";
    // The game's own current profile is not the first one listed.
    test::WriteBytes(profiles / "global.cfg", "setvar profile_name = Player\r\n");
    // Aaron comes before Player in the listing and holds the template's resolution, 1024x768,
    // whereas Player has 1920x1080. The resolution that get prints therefore tells which of the
    // two profiles was read.
    test::WriteBytes(profiles / "Aaron/user.cfg", test::ReadBytes(kTemplates / "user.cfg"));
    test::WriteBytes(profiles / "Player/user.cfg", test::CliHome::OriginalUser());
    test::WriteBytes(profiles / "Player/input.cfg", test::CliHome::OriginalInput());
    // This file is not written by the test. The first command has to create it together with its
    // folders.
    const fs::path settings = home / "config/morvane/morvane.ini";
    // The XDG variables are emptied, which counts as unset by their specification, so the folders
    // of the user running the tests do not come into play.
    const std::vector<std::string> environment{
        "HOME=" + home.Root().string(), "USER=alice",
        "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "WINEPREFIX=" + (c.namedByWinePrefix ? prefix.string() : std::string())};

    // The profile is given as ".", so the command must find the install, the profiles folder and
    // the game's current profile before it can print anything.
    const test::CliResult get = test::RunCli(
        {"--settings", settings.string(), "get", "--value", ".", "autosave", "gfx_resolution"}, environment);
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "1\n1920x1080\n");
    EXPECT_EQ(get.err, "");
    // A get writes nothing into the profile, not even the autoexec file a load would copy.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(profiles / "Player"))
        files.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"input.cfg", "user.cfg"}));

    // What was found is kept, as the window's first start keeps it, and list names it.
    const std::string stored = test::ReadBytes(settings);
    // The stored folders are looked for as parts of the file, which may hold other settings
    // besides.
    EXPECT_NE(stored.find("GamePath=" + install.string()), std::string::npos) << stored;
    EXPECT_NE(stored.find("ProfilesPath=" + profiles.string()), std::string::npos) << stored;
    const test::CliResult list = test::RunCli({"--settings", settings.string(), "list"}, environment);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The star on Player comes from profile_name in the game's global.cfg. The other editions are
    // listed too, although none of their folders was found.
    EXPECT_EQ(list.out, "Heroes of Might and Magic V (game): " + profiles.string() +
                            "\n  Aaron\n* Player\nHammers of Fate (hof): no profiles folder set\n"
                            "Tribes of the East (toe): no profiles folder set\n");
}

INSTANTIATE_TEST_SUITE_P(Cli, CliInAFreshHome,
                         ::testing::Values(FreshHomeCase{"PlainWinePrefix", ".wine", false},
                                           FreshHomeCase{"PrefixNamedByWinePrefix", "games/heroes", true}),
                         test::CaseNameOfField());

// A preset saves what the window's preset and save write: the same documents, byte for byte.
#endif

TEST(Cli, APresetWritesWhatTheWindowsPresetWrites) {
    for (const auto& [name, preset] :
         {std::pair{"defaults", Preset::Defaults}, std::pair{"performance", Preset::Performance},
          std::pair{"convenience", Preset::Convenience}}) {
        test::CliHome home;
        // The expected files are worked out before the command runs, as it overwrites the very
        // files these documents are loaded from.
        ConfigDocument user, autoexec, input;
        user.LoadFromFile(home.Profile() / "user.cfg");
        autoexec.LoadFromFile(home.Profile() / "autoexec.cfg");
        input.LoadFromFile(home.Profile() / "input.cfg");
        CatalogueState state;
        // From here the steps are those of a save made in the window: read the options into a
        // state, apply the preset to it, and turn the state back into documents. Calling the
        // shared functions keeps the test free of a list of preset values.
        GetAllParams(state, user, autoexec);
        ApplyPreset(state, preset);
        ProfileDocuments expected = DocumentsToSave(state, user, autoexec, input);
        test::TempDir written;
        // Saving the expected documents to files of their own lets the comparison cover encoding
        // and line ends too, not just the text in memory.
        expected.UserCfg.SaveToFile(written / "user.cfg");
        expected.AutoexecCfg.SaveToFile(written / "autoexec.cfg");

        const test::CliResult result = test::RunCli({"--settings", home.IniPath().string(), "preset", "Player", name});
        EXPECT_EQ(result.exitCode, 0) << name << result.err;
        EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), test::ReadBytes(written / "user.cfg")) << name;
        EXPECT_EQ(test::ReadBytes(home.Profile() / "autoexec.cfg"), test::ReadBytes(written / "autoexec.cfg")) << name;
        // Guards against a preset that does nothing: the comparisons above would hold if neither
        // side changed a byte.
        EXPECT_NE(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser()) << name;
        // The game reads its copy of the profile's autoexec file.
        EXPECT_EQ(test::ReadBytes(home.Game() / "Profiles/autoexec.cfg"), test::ReadBytes(written / "autoexec.cfg"))
            << name;
    }
}

// A dry run names exactly the options the preset then changes, with their values before and after.
TEST(Cli, APresetsDryRunShowsWhatItsSaveChanges) {
    for (const char* preset : {"defaults", "performance", "convenience"}) {
        test::CliHome home;
        const std::string settings = home.IniPath().string();
        // The dry run comes first, on the original files. Its output is kept and compared at the
        // end with what the real run turns out to change.
        const test::CliResult dryRun = test::RunCli({"--settings", settings, "preset", "--dry-run", "Player", preset});
        EXPECT_EQ(dryRun.exitCode, 0) << preset << dryRun.err;
        EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser()) << preset;
        EXPECT_FALSE(fs::exists(home.Profile() / "user.cfg.bak")) << preset;

        // Taken after the dry run and before the real one, so that these lines and the later ones
        // differ by the preset alone.
        const std::vector<std::string> before = Lines(test::RunCli({"--settings", settings, "get", "Player"}).out);
        ASSERT_EQ(test::RunCli({"--settings", settings, "preset", "Player", preset}).exitCode, 0) << preset;
        const std::vector<std::string> after = Lines(test::RunCli({"--settings", settings, "get", "Player"}).out);
        // Both runs list the same options in the same order, which lets the loop below pair lines
        // by index.
        ASSERT_EQ(before.size(), after.size());
        std::string changes;
        // Cuts a line of get down to its stored value: "combat_dynamic_mode = 0 (Standard)" gives
        // first "0 (Standard)" and then "0". A value without an entry name, such as "255 64 64",
        // is returned whole. Dry runs print values without entry names, so these have to go before
        // the texts can be compared.
        const auto value = [](const std::string& line) {
            const std::string shown = line.substr(line.find(" = ") + 3);
            return shown.substr(0, shown.find(" ("));
        };
        // Writes the expected report in the dry run's own form, for instance "autosave: 1 -> 0",
        // and in the order of get. Comparing whole texts checks that no option is left out, added
        // or moved.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (value(before[i]) != value(after[i]))
                changes += before[i].substr(0, before[i].find(" = ")) + ": " + value(before[i]) + " -> " +
                           value(after[i]) + "\n";
        // Two empty reports would agree as well, so the preset must change something in this
        // profile.
        EXPECT_FALSE(changes.empty()) << preset;
        EXPECT_EQ(dryRun.out, changes) << preset;
    }
}

// What `presets` lists for a preset is what get shows once it is applied to the game's own files.
TEST(Cli, ThePresetsListingShowsTheValuesAPresetWrites) {
    for (const char* preset : {"defaults", "performance", "convenience"}) {
        test::CliHome home;
        const std::string settings = home.IniPath().string();
        // Asked for before the preset is applied, so the listing cannot simply repeat what the
        // profile already holds.
        const test::CliResult listed = test::RunCli({"--settings", settings, "presets", preset});
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        std::vector<std::string> lines = Lines(listed.out);
        // The lower bound makes sure that there is something to compare; the loop over an almost
        // empty listing would prove little.
        ASSERT_GT(lines.size(), 5u) << preset;
        EXPECT_EQ(lines.front(), preset);
        // With the heading removed, what remains are the option lines, each indented by two
        // blanks.
        lines.erase(lines.begin());
        // Second is used because it starts from the template files, while Player holds other
        // values.
        std::vector<std::string> options{"get", "Second"};
        // In "  autosave = 1" the separator is at 10, so the eight characters from position 2 are
        // the option's name.
        for (const std::string& line : lines)
            options.push_back(line.substr(2, line.find(" = ") - 2));
        options.insert(options.begin(), {"--settings", settings});
        ASSERT_EQ(test::RunCli({"--settings", settings, "preset", "Second", preset}).exitCode, 0);
        const test::CliResult got = test::RunCli(options);
        ASSERT_EQ(got.exitCode, 0) << got.err;
        const std::vector<std::string> shown = Lines(got.out);
        // Options given by name come back in the order they were asked for, which makes an index
        // match; the sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(shown.size(), lines.size());
        // The entry name behind a chosen value is cut off here, and the two blanks at the start of
        // the listing's line there, which leaves "name = value" on both sides.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(shown[i].substr(0, shown[i].find(" (")), lines[i].substr(2)) << preset;
    }
    const test::CliHome home;
    const test::CliResult json = test::RunCli({"--settings", home.IniPath().string(), "presets", "--json"});
    EXPECT_EQ(json.exitCode, 0);
    // The JSON form holds all presets when none is named, so the second one is looked for behind
    // the first.
    EXPECT_TRUE(json.out.starts_with("{\"defaults\":{\"")) << json.out;
    EXPECT_NE(json.out.find("},\"performance\":{\""), std::string::npos);
    EXPECT_NE(json.out.find("\"gfx_resolution\":\"800x600\""), std::string::npos);
}

// Whatever get prints, set takes back without changing a byte: for every option of the profiles
// the game wrote, and of one holding values no control can show (a volume between the slider's
// steps, the game's own quality fraction, a bare "mainmenu" line, a colour with extra blanks).
TEST(Cli, SettingEveryValueGetPrintsChangesNoByte) {
    // The second change needs no knowledge of the old gamma value: it puts 1.05 in front of it and
    // turns the old one into a comment. The volume of 0.42 lies between the slider's steps of 0.1
    // and would be refused if a user asked for it anew.
    const std::string between =
        Replaced(test::CliHome::OriginalUser(), {{"setvar sound_musicvolume = 0.1", "setvar sound_musicvolume = 0.42"},
                                                 {"setvar gfx_gamma = ", "setvar gfx_gamma = 1.05 //"}});
    for (const auto& [name, user] :
         {std::pair{std::string("user.cfg"), test::ReadBytes(kCorpus / "user.cfg")},
          std::pair{std::string("user-older.cfg"), test::ReadBytes(kCorpus / "user-older.cfg")},
          std::pair{std::string("in-between values"), between}}) {
        test::CliHome home;
        test::WriteBytes(home.Profile() / "user.cfg", user);
        // The colour gets double blanks and one at the end. Reading it into three numbers and
        // writing them out again would lose these, and the comparison of bytes would fail.
        const std::string autoexec =
            Replaced(home.OriginalAutoexec(), {{"change_tb_fade 2 96 255 96", "change_tb_fade 2  96 255  96 "}});
        test::WriteBytes(home.Profile() / "autoexec.cfg", autoexec);
        const std::string settings = home.IniPath().string();
        // The list starts with five words, and the option names follow from index 5. The two
        // places below that use the number 5 depend on this.
        std::vector<std::string> get{"--settings", settings, "get", "--value", "Player"};
        // The names are taken from a plain get, so that an option added later is covered without a
        // change here.
        for (const std::string& line : Lines(test::RunCli({"--settings", settings, "get", "Player"}).out))
            get.push_back(line.substr(0, line.find(" = ")));
        const test::CliResult got = test::RunCli(get);
        ASSERT_EQ(got.exitCode, 0) << got.err;
        const std::vector<std::string> values = Lines(got.out);
        // With --value nothing but position links a value to its option. A value that took two
        // lines, or none, would shift those after it, and this check stops the test before they
        // are paired.
        ASSERT_EQ(values.size(), get.size() - 5) << name;

        std::vector<std::string> set{"--settings", settings, "set", "Player"};
        // Pairs each name with the value printed for it, giving words such as "autosave=1". All of
        // them go into a single set.
        for (std::size_t i = 0; i < values.size(); ++i)
            set.push_back(get[i + 5] + "=" + values[i]);
        const test::CliResult result = test::RunCli(set);
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
        EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), user) << name;
        EXPECT_EQ(test::ReadBytes(home.Profile() / "autoexec.cfg"), autoexec) << name;
        // The bytes would also match if the file had been rewritten with the same text; the
        // absence of a backup speaks against that.
        EXPECT_FALSE(fs::exists(home.Profile() / "user.cfg.bak")) << name;
    }
}

// `options` describes every option get knows, in the language Morvane's window shows, with the
// edition's own file names and what set takes.
TEST(Cli, TheOptionsListingDescribesEveryOptionInTheChosenLanguage) {
    test::CliHome home;
    const std::string settings = home.IniPath().string();
    const test::CliResult listed = test::RunCli({"--settings", settings, "options"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The leading line break ties the match to the start of a line, so the name cannot be found
    // inside a longer one. The range, the step and the default are all written out in this one
    // entry.
    EXPECT_NE(listed.out.find("\nsound_musicvolume\n  label: Music volume\n  file: user.cfg\n  kind: slider\n"
                              "  takes: a number from 0 to 1 in steps of 0.1\n  default: 0.8\n"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("\nchange_tb_fade_2\n  label: "), std::string::npos);
    EXPECT_NE(listed.out.find("\n  file: autoexec.cfg\n  kind: colour\n  takes: three numbers from 0 to 255, "
                              "\"R G B\"\n  default: 96 255 96\n"),
              std::string::npos);
    std::vector<std::string> named;
    // Names stand at the start of a line and their details are indented, so a line that is neither
    // empty nor indented is a name.
    for (const std::string& line : Lines(listed.out))
        if (!line.empty() && line[0] != ' ')
            named.push_back(line);
    std::vector<std::string> got;
    for (const std::string& line : Lines(test::RunCli({"--settings", settings, "get", "Player"}).out))
        got.push_back(line.substr(0, line.find(" = ")));
    // Compares order as well as content: an option known to get but not described, or the other
    // way round, shows up here.
    EXPECT_EQ(named, got);

    // The language is chosen in the settings file, as the window stores it. The first listing was
    // made before this line was added and shows the English labels.
    test::WriteBytes(home.IniPath(), test::ReadBytes(home.IniPath()) + "Language=Русский\r\n");
    const test::CliResult json = test::RunCli({"--settings", settings, "--edition", "hof", "options", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // In the chosen language the label is translated, while the name, the kind and what set takes
    // remain in English for scripts to rely on. The file is user_a1.cfg because the add-on's
    // edition was asked for.
    EXPECT_NE(json.out.find("{\"name\":\"autosave\",\"label\":\"Автосохранение\",\"file\":\"user_a1.cfg\",\"kind\":"
                            "\"check box\",\"takes\":\"0, 1, on, off, true or false\",\"values\":[\"0\",\"1\"],"
                            "\"default\":\"1\"}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"name\":\"sound_musicvolume\",\"label\":\"Громкость музыки\",\"file\":\"user_a1.cfg\","
                            "\"kind\":\"slider\",\"takes\":\"a number from 0 to 1 in steps of 0.1\",\"minimum\":\"0\","
                            "\"maximum\":\"1\",\"step\":\"0.1\""),
              std::string::npos);
}

// A running game seen in Linux's process list, and another writer that is a forked process.
#ifndef _WIN32
// A process whose command line names the game's executable, as Wine shows the running game.
class FakeGame {
public:
    explicit FakeGame(const fs::path& exe) {
        // The program that runs is /bin/sleep, but its first argument is the game's path. Linux
        // shows these arguments in the process list, and that is where the command looks for the
        // game.
        std::string first = exe.string();
        // A writable array, since the argument list takes pointers to non-const characters. Ten
        // minutes are longer than the test needs; the destructor ends the process sooner.
        char seconds[] = "600";
        char* argv[] = {first.data(), seconds, nullptr};
        if (posix_spawn(&m_pid, "/bin/sleep", nullptr, nullptr, argv, nullptr) != 0)
            m_pid = -1;
    }
    ~FakeGame() {
        if (m_pid > 0) {
            // Killing alone would leave a zombie in the process list; waiting for it removes the
            // entry.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Tells whether the process could be started, not whether it is still running.
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

TEST(Cli, WhileTheGameRunsASetIsRefusedUnlessForced) {
    test::CliHome home;
    // The object must live to the end of the test: all three commands below have to run while the
    // game does.
    const FakeGame game(home.Game() / "bin/H5_Game.exe");
    ASSERT_TRUE(game.Running());
    const std::vector<std::string> set{"--settings", home.IniPath().string(), "set", "Player", "autosave=0"};

    const test::CliResult refused = test::RunCli(set);
    EXPECT_EQ(refused.exitCode, 75); // worth trying again once the game has ended
    EXPECT_EQ(refused.err, "morvane-cli: Heroes of Might and Magic V is running and writes its options when it "
                           "ends; close it first, or use --force\n");
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser());
    // No backup either, so the refusal came before the save touched anything.
    EXPECT_FALSE(fs::exists(home.Profile() / "user.cfg.bak"));

    // The add-on's game is another program: its profiles stay free to change.
    const test::CliResult addon =
        test::RunCli({"--settings", home.IniPath().string(), "--edition", "hof", "set", "Hof1", "autosave=0"});
    EXPECT_EQ(addon.exitCode, 0) << addon.err;

    // The same command with one word added, so the difference in outcome can be put down to
    // --force.
    std::vector<std::string> forced = set;
    forced.push_back("--force");
    const test::CliResult saved = test::RunCli(forced);
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"),
              Replaced(home.OriginalUser(), {{"setvar autosave = 1", "setvar autosave = 0"}}));
}

TEST(Cli, AValueSetIsWhatGetShowsNext) {
    test::CliHome home;
    const std::string settings = home.IniPath().string();
    // The three values are of different kinds: an entry given by its name, a step of a slider, and
    // a number with two decimals. Get then shows the first as "3 (High)", the stored number with
    // its entry's name.
    ASSERT_EQ(test::RunCli({"--settings", settings, "set", "Player", "gfx_quality=High", "sound_musicvolume=0.7",
                            "ATBAction_Move_Time=0.25"})
                  .exitCode,
              0);
    EXPECT_EQ(test::RunCli(
                  {"--settings", settings, "get", "Player", "gfx_quality", "sound_musicvolume", "ATBAction_Move_Time"})
                  .out,
              "gfx_quality = 3 (High)\nsound_musicvolume = 0.7\nATBAction_Move_Time = 0.25\n");
}

// The game keeps the last line of a variable set twice: get shows that one, and set writes every
// line of it, each keeping its comment.
TEST(Cli, AVariableSetTwiceShowsItsLastLineAndIsSetOnEveryLine) {
    test::CliHome home;
    const fs::path user = home.Profile() / "user.cfg";
    // The original file already sets autosave to 1 further up, so this line makes it the second
    // setting of the variable, with the other value and a comment behind it.
    const std::string twice = home.OriginalUser() + "setvar autosave = 0 // set again\r\n";
    test::WriteBytes(user, twice);
    const std::string settings = home.IniPath().string();
    EXPECT_EQ(test::RunCli({"--settings", settings, "get", "Player", "autosave"}).out, "autosave = 0\n");

    const test::CliResult set = test::RunCli({"--settings", settings, "set", "Player", "autosave=1"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    // One change is enough here: the earlier line already reads 1, and the last one goes from 0 to
    // 1 with its comment kept. Afterwards both lines agree.
    EXPECT_EQ(test::ReadBytes(user),
              Replaced(twice, {{"setvar autosave = 0 // set again", "setvar autosave = 1 // set again"}}));
    EXPECT_EQ(test::RunCli({"--settings", settings, "get", "Player", "autosave"}).out, "autosave = 1\n");
}

// A text as UTF-16, little-endian, after its byte order mark: Notepad's "Unicode".
std::string Utf16LittleEndian(std::u16string_view text) {
    // The mark's own two bytes, FF FE, are in the same low-byte-first order as the text after
    // them.
    std::string bytes("\xFF\xFE", 2);
    for (const char16_t unit : text) {
        // The low byte goes first whatever the byte order of the machine: "A" becomes 41 00, and
        // the Cyrillic "я", U+044F, becomes 4F 04.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A profile file saved as UTF-16 is read as text and written back as UTF-16, every byte but the
// changed options' own.
TEST(Cli, AUtf16ProfileFileKeepsItsEncodingAndEveryUntouchedByte) {
    test::CliHome home;
    const fs::path user = home.Profile() / "user.cfg";
    // The text brings together what a careless save would lose: letters outside ASCII, line ends
    // of both kinds, a comment behind a value, and a setting that is none of the options asked
    // for.
    test::WriteBytes(user, Utf16LittleEndian(u"// Настройки игрока\r\nsetvar autosave = 1\r\n"
                                             u"setvar gfx_gamma = 1 // яркость\nsetvar game_own = 7\r\n"));
    const std::string settings = home.IniPath().string();
    EXPECT_EQ(test::RunCli({"--settings", settings, "get", "Player", "autosave", "gfx_gamma"}).out,
              "autosave = 1\ngfx_gamma = 1\n");

    // The new gamma value is two characters longer than the old one, so the rest of the file has
    // to move by four bytes and still come out unchanged.
    const test::CliResult set = test::RunCli({"--settings", settings, "set", "Player", "autosave=0", "gfx_gamma=1.2"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(test::ReadBytes(user), Utf16LittleEndian(u"// Настройки игрока\r\nsetvar autosave = 0\r\n"
                                                       u"setvar gfx_gamma = 1.2 // яркость\nsetvar game_own = 7\r\n"));
}

// Run starts the game as the window's Run game does, here through Wine in the prefix that holds
// it, and returns without waiting for it.
TEST(Cli, RunStartsTheGameThroughWineInItsPrefix) {
    test::CliHome home;
    // The script below reports its working folder. With links in the temporary path already
    // resolved, that folder can be compared with the expected one as text.
    const fs::path root = fs::canonical(home.Root());
    // Together with drive_c this registry file gives the folder the look of a Wine prefix.
    test::WriteBytes(root / "prefix/user.reg", "WINE REGISTRY Version 2\n");
    test::WriteBytes(root / "prefix/drive_c/Games/H5/bin/H5_Game.exe", "MZ");
    // This script takes the place of wine. It writes the prefix, the working folder and its
    // arguments into `ran`, with bars between them, and creates `ran.done` afterwards, so the
    // second file appears only once the first is complete. It uses nothing but the shell's own
    // commands, as PATH will hold no others.
    test::WriteBytes(root / "tools/wine", "#!/bin/sh\nprintf '%s|%s|%s' \"$WINEPREFIX\" \"$PWD\" \"$*\" > \"" +
                                              (root / "ran").string() + "\"\n: > \"" + (root / "ran.done").string() +
                                              "\"\n");
    // WriteBytes makes a plain file; without the right to execute, the script could not be
    // started.
    fs::permissions(root / "tools/wine", fs::perms::owner_all, fs::perm_options::add);
    test::WriteBytes(root / "run.ini", "[Main]\r\nGamePath=" + (root / "prefix/drive_c/Games/H5").string() + "\r\n");

    // PATH holds the tools folder alone, so the wine that is found is the script above even on a
    // machine with a real one.
    const test::CliResult result = test::RunCli({"--settings", (root / "run.ini").string(), "run"},
                                                {"PATH=" + (root / "tools").string(), "HOME=" + root.string()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // The command returns without waiting for the game, so the file may not be there yet.
    const std::string ran = test::WaitForFile(root / "ran");
    const fs::path bin = root / "prefix/drive_c/Games/H5/bin";
    // The three parts in order: the prefix that contains the game, the folder of the executable as
    // the working folder, and the executable as the one argument.
    EXPECT_EQ(ran, (root / "prefix").string() + "|" + bin.string() + "|" + (bin / "H5_Game.exe").string());
}

// ---- writers of one profile take turns ----------------------------------------------------------

std::string ValueIn(const fs::path& file, const std::string& variable) {
    // Reads the file in the test's own process, without running the command, so a check does not
    // depend on get. A variable that is not set gives "(none)", which differs from every value the
    // tests compare it with.
    ConfigDocument document;
    document.LoadFromFile(file);
    return GetParam(document, variable, "setvar", "(none)");
}

// Two scripts change one profile at the same moment: each change ends in the file, every time.
TEST(Cli, TwoSetsAtOnceOnOneProfileBothKeepTheirChange) {
    test::CliHome home;
    const std::string settings = home.IniPath().string();
    // A clash depends on timing and may not show in a single round, hence the repetition.
    for (int round = 0; round < 50; ++round) {
        // The values alternate so that both commands have something to write in each round. With
        // the same values every time, a lost change would go unnoticed from the second round on.
        const std::string autosave = round % 2 == 0 ? "0" : "1";
        const std::string music = round % 2 == 0 ? "0.3" : "0.7";
        // Both are started before either is waited for. Without turns, each could read the old
        // file and the later save would then undo the other's change; the two checks at the end of
        // the round look for exactly that.
        test::CliProcess first({"--settings", settings, "set", "Player", "autosave=" + autosave});
        test::CliProcess second({"--settings", settings, "set", "Player", "sound_musicvolume=" + music});
        const test::CliResult firstResult = first.Wait();
        const test::CliResult secondResult = second.Wait();
        // A failed assertion ends the test at once and names the round, leaving the files as that
        // round left them.
        ASSERT_EQ(firstResult.exitCode, 0) << "round " << round << ": " << firstResult.err;
        ASSERT_EQ(secondResult.exitCode, 0) << "round " << round << ": " << secondResult.err;
        ASSERT_EQ(ValueIn(home.Profile() / "user.cfg", "autosave"), autosave) << "round " << round;
        ASSERT_EQ(ValueIn(home.Profile() / "user.cfg", "sound_musicvolume"), music) << "round " << round;
    }
}

// A set that names options of two files writes both or neither.
TEST(Cli, ASetOverSeveralFilesWritesAllOrNothing) {
    test::CliHome home;
    // Only autoexec.cfg is made read-only. Of the options set below, autosave belongs to user.cfg
    // and mainmenu to this file, so the first could be written and the second cannot.
    fs::permissions(home.Profile() / "autoexec.cfg", fs::perms::owner_read | fs::perms::group_read);
    const test::CliResult result =
        test::RunCli({"--settings", home.IniPath().string(), "set", "Player", "autosave=0", "mainmenu=1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "morvane-cli: Cannot create file \"" + (home.Profile() / "autoexec.cfg").string() +
                              "\". Permission denied.\n");
    // The file that could have been written is the important one here: it must not hold the new
    // autosave value on its own.
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser());
    EXPECT_EQ(test::ReadBytes(home.Profile() / "autoexec.cfg"), home.OriginalAutoexec());
    // The names in the folder show that neither a backup nor a half-written file was left behind;
    // the lock file is the one addition.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(home.Profile()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".morvane-lock", "autoexec.cfg", "input.cfg", "user.cfg"}));
}

// Another writer holding the profile keeps a set waiting a few seconds, then it gives up having
// changed nothing; once that writer is gone (killed, even), the set goes through.
TEST(Cli, ASetGivesUpWhileAnotherWriterHoldsTheProfileAndNotOnceItIsGone) {
    test::CliHome home;
    const fs::path taken = home.Root() / "taken";
    // The lock is held by a process of its own, which can then be killed while it holds it.
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::error_code error;
        // With no waiting time the attempt succeeds at once or not at all. The lock stays held
        // because the child pauses below and does not leave this block.
        const FileLock lock = FileLock::Acquire(home.Profile() / ".morvane-lock", std::chrono::milliseconds(0), error);
        // Doubles as the signal to the parent, which waits for this file to have content.
        test::WriteBytes(taken, lock.Held() ? "held" : "not held");
        ::pause();
        ::_exit(0);
    }
    // Without this wait the command could run before the child has the lock, and it would then
    // succeed.
    while (test::ReadBytes(taken).empty())
        ::usleep(1000);
    // Tells a lock that was refused to the child from one that is held; in the first case the rest
    // would prove nothing.
    ASSERT_EQ(test::ReadBytes(taken), "held");
    const std::vector<std::string> set{"--settings", home.IniPath().string(), "set", "Player", "autosave=0"};
    const test::CliResult refused = test::RunCli(set);
    EXPECT_EQ(refused.exitCode, 75); // worth trying again
    // The holder does not let go, so this call takes as long as the command is prepared to wait.
    EXPECT_EQ(refused.err, "morvane-cli: another save of this profile is under way\n");
    EXPECT_EQ(test::ReadBytes(home.Profile() / "user.cfg"), home.OriginalUser());

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The parent has already waited for the killed child, so the lock's owner is certainly gone
    // when the same command is tried again.
    const test::CliResult saved = test::RunCli(set);
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(ValueIn(home.Profile() / "user.cfg", "autosave"), "0");
}

// ---- a launch option that logs ---------------------------------------------------------------

// A shell line as a launcher runs it, with the game's start standing in as `echo started`.
test::CliResult RunShellLine(const test::CliHome& home, const std::string& cliWords) {
    const fs::path out = home.Root() / "shell.out";
    // The program and the settings path stand in single quotes because paths may contain blanks.
    // The given words are put in as they are, so a caller quotes its own paths. The semicolon lets
    // the echo run whatever the command's status is.
    const std::string line = "'" + std::string(MORVANE_CLI) + "' --settings '" + home.IniPath().string() + "' " +
                             cliWords + " ; echo started";
    // The line is handed to a second shell in double quotes, so it must not contain any itself.
    // The redirection applies to that shell as a whole and thus catches both the command's output
    // and the echo's.
    const int status = std::system(("/bin/sh -c \"" + line + "\" > '" + out.string() + "' 2>/dev/null").c_str());
    // The status is that of the last command in the line, the echo. Standard error was thrown
    // away, so its part of the result is empty.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(out), ""};
}

// The log's lines without the time each begins with ("2026-12-15 06:10:00 +0000 ").
std::vector<std::string> LoggedLines(const fs::path& log) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(test::ReadBytes(log))) {
        // The time with its zone and the blank after it takes 26 characters, at positions 0 to 25.
        // The separators are tested at 4, 10, 13 and 25, which checks the layout without knowing
        // the time.
        EXPECT_TRUE(line.size() > 26 && line[4] == '-' && line[10] == ' ' && line[13] == ':' && line[25] == ' ')
            << line;
        // A line too short to hold a time is kept whole, so that a later failure shows what it
        // said.
        lines.push_back(line.size() > 26 ? line.substr(26) : line);
    }
    return lines;
}

TEST(Cli, ALaunchOptionLogsARefusalAndTheGameStillStarts) {
    test::CliHome home;
    // The folder of the log is made when it is missing.
    const fs::path log = home.Root() / "state/morvane/launch.log";
    // The "." makes this the current profile, Second, which is why that profile's file is checked
    // next.
    const test::CliResult refused = RunShellLine(home, "--log '" + log.string() + "' set . autosave=maybe");
    // Nothing but the echo reaches standard output, so the refusal did not get in the launcher's
    // way.
    EXPECT_EQ(refused.out, "started\n");
    EXPECT_EQ(test::ReadBytes(home.Profiles() / "Second/user.cfg"), test::ReadBytes(kTemplates / "user.cfg"));

    const test::CliResult applied =
        RunShellLine(home, "--log '" + log.string() + "' set . autosave=0 gfx_resolution=800x600");
    EXPECT_EQ(applied.out, "started\n");
    // Both runs wrote to the same log: one line for the refusal and one for each of the two
    // changed options. Three lines mean that the second run added to the file and did not start it
    // again.
    std::vector<std::string> lines = LoggedLines(log);
    ASSERT_EQ(lines.size(), 3u) << test::ReadBytes(log);
    EXPECT_TRUE(lines[0].starts_with("morvane-cli: autosave: 'maybe' is not a value of this option")) << lines[0];
    // The refusal came first and stays in front. The lines of the second run are sorted because
    // the test does not depend on the order in which they were logged.
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(lines[1], "game profile Second: autosave: 1 -> 0");
    EXPECT_EQ(lines[2], "game profile Second: gfx_resolution: 1024x768 -> 800x600");
}

TEST(Cli, ALogThatCannotBeWrittenChangesNoExitStatus) {
    test::CliHome home;
    // A regular file where the log's folder should be: no user, root neither, can make it.
    test::WriteBytes(home.Root() / "file", "");
    // The path leads through a regular file, so the folder it needs cannot be created.
    const std::string unwritable = (home.Root() / "file/launch.log").string();
    const std::string settings = home.IniPath().string();
    // One command that succeeds, one that names an unknown option of the game, and one that has an
    // unknown option of the command itself. The log must not change the status of any of them.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"set", "Player", "autosave=0"},
          std::vector<std::string>{"set", "Player", "nosuch=1"}, std::vector<std::string>{"--frobnicate", "list"}}) {
        std::vector<std::string> plain{"--settings", settings};
        plain.insert(plain.end(), words.begin(), words.end());
        // The log is named before the other words, so it is already known when the unknown option
        // is met.
        std::vector<std::string> logged{"--log", unwritable};
        logged.insert(logged.end(), plain.begin(), plain.end());
        // The expected status comes from the same command without a log. The first pair sets
        // autosave to 0 twice; the second time there is nothing to write, and that counts as
        // success too.
        const int expected = test::RunCli(plain).exitCode;
        EXPECT_EQ(test::RunCli(logged).exitCode, expected) << words.back();
    }
    EXPECT_FALSE(fs::exists(unwritable));
}

// The page's list of what the presets write is the presets' own, not a copy that ages.
TEST(Cli, TheCommandLinePageListsWhatThePresetsWrite) {
    test::CliHome home;
    const std::string page = test::ReadBytes(MORVANE_COMMAND_LINE_PAGE);
    // The invisible comment marks the place in the page, and the fence behind it opens the block
    // that holds the listing. Both must stand in the page exactly like this.
    const std::string mark = "<!-- presets performance convenience -->\n```text\n";
    const std::size_t start = page.find(mark);
    ASSERT_NE(start, std::string::npos);
    const std::size_t from = start + mark.size();
    // Takes the text from behind the opening fence up to the closing one, with the last line break
    // included, as the command prints one there too.
    const std::string listed = page.substr(from, page.find("```", from) - from);
    // The same presets in the same order as the page's mark names them.
    const test::CliResult presets =
        test::RunCli({"--settings", home.IniPath().string(), "presets", "performance", "convenience"});
    ASSERT_EQ(presets.exitCode, 0) << presets.err;
    // When a preset changes, the page is brought up to date by pasting the command's output into
    // the block.
    EXPECT_EQ(listed, presets.out);
}

// Help lists the presets' values from the presets themselves, within a terminal's 80 columns but
// for the launch option it shows, which is copied whole.
TEST(Cli, HelpListsWhatThePresetsWriteWithinEightyColumns) {
    const test::CliResult help = test::RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    for (const std::string& line : Lines(help.out)) {
        if (!line.starts_with("morvane-cli --log ")) {
            // The size counts bytes, so a letter outside ASCII would use up more than one of the
            // 80.
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    // These values are written out here, so a change to the presets has to be made here too.
    EXPECT_NE(help.out.find("performance: Options.Tooltips.HoverTimeout=1e+006 ui_use_hwcursor=1"), std::string::npos)
        << help.out;
    // A value with blanks is shown in quotation marks, so it can be copied into a shell as one
    // word.
    EXPECT_NE(help.out.find("change_tb_fade_1=\"255 0 0\""), std::string::npos) << help.out;
    // The semicolon lets the game start even when the preset is refused, the behaviour that the
    // logging test checks with an echo in the game's place.
    EXPECT_NE(help.out.find("preset . performance ; %command%"), std::string::npos);
}
#endif

} // namespace
