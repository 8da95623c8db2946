/*
 * Checks how option controls are filled from configuration documents and how they are written
 * back, mostly by comparing exact line texts. The usual path is to build documents from literal
 * lines or a corpus file, read them into the control state, change some controls, write, and
 * compare the documents again. A write with no read before it puts the initial controls into the
 * documents, while a write after a read leaves untouched lines in their stored spelling. A control
 * that could not be shown is marked unread and waits for an explicit change mark before it is
 * written. The read and write tables state their expectations as short texts, so a new rule
 * usually needs one more row and no new test body.
 */
#include "core/catalogue/AllParams.h"

#include "core/Error.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using Lines = std::vector<std::string>;

// Lines go in without a line end, in the order given, so index i of the list is line i of the
// document. Tests rely on that when they later ask for Line(1) or Line(3). An empty list gives an
// empty document.
ConfigDocument Document(const Lines& lines) {
    ConfigDocument document;
    for (const std::string& line : lines)
        document.Append(line);
    return document;
}

// Builds the text a document is expected to give for these lines: CR LF follows each line, the
// last one included. An empty list gives an empty string, the same text an untouched document has.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// One control's state as a short text, so tables of cases can name what they expect.
std::string Show(const CatalogueState& state, std::string_view control) {
    // The row is used at once, so the control has to be a name the catalogue holds; a mistyped
    // name in a table of cases ends here and not in a failed comparison.
    const CatalogueRow* row = FindCatalogueRow(control);
    std::string shown;
    // The row's kind decides which getter is asked, because a slider has a position, a list an
    // index and a text field only its text. A kind without a case of its own would show as an
    // empty text.
    switch (row->kind) {
    case ControlKind::CheckBox:
        shown = state.Checked(control) ? "on" : "off";
        break;
    case ControlKind::Slider:
        shown = "position " + std::to_string(state.Position(control));
        break;
    case ControlKind::ChoiceList:
        shown = "index " + std::to_string(state.SelectedIndex(control));
        // The held text is added only for a list that reads by item text and has nothing selected,
        // as in "index -1 holds 1720x1080". A list that reads an index shows a bare "index -1",
        // which is what combat_dynamic_mode = 2 gives.
        if (row->read == ReadRule::ItemText && state.SelectedIndex(control) < 0 && !state.ChoiceText(control).empty())
            shown += " holds " + state.ChoiceText(control);
        break;
    case ControlKind::EditableList:
    case ControlKind::TextField:
        shown = "text " + state.Text(control);
        break;
    case ControlKind::NumberField:
        // Number and text are shown together because they are separate state: a case such as 12 in
        // a field that ends at 10 has to show that both were brought to 10.
        shown = "value " + std::to_string(state.Value(control)) + " text " + state.Text(control);
        break;
    case ControlKind::ColourSwatch:
        shown = "rgb " + WriteRgb(state.Colour(control));
        break;
    }
    // The mark goes last, whatever the kind, so a test can take the text from before a read, add "
    // unread" and compare.
    if (state.IsUnread(control))
        shown += " unread";
    return shown;
}

// The three documents of a profile with the catalogue's two operations.
struct Profile {
    // Read and written, like autoexec below; several controls have a line in only one of the two,
    // and hero_trace writes to both.
    ConfigDocument user;
    ConfigDocument autoexec;
    // Receives the console's key binding on a write. A read does not take it, so nothing in it can
    // change the state.
    ConfigDocument input;
    // Starts with the controls' initial values, which are not always the values a read gives for
    // an absent line: combat_starting_delay_time starts at 100 but reads as 1000 when its line is
    // missing.
    CatalogueState state;

    // Fills the state from the two documents and returns the rows that failed; a failed row does
    // not stop the others. Uses the default console password.
    ReadReport Read() { return GetAllParams(state, user, autoexec); }
    // Edits the three documents in place. It can throw MorvaneError halfway, and the rows handled
    // before that point are then already in the documents.
    void Write() { SetAllParams(state, user, autoexec, input); }
};

// ---- golden documents ----------------------------------------------------------------------

const Lines kGoldenUser = {
    "setvar gfx_nopixelshaders = 0",
    "setvar gfx_water_reflection = 0",
    "setvar gfx_fullscreen = 0",
    "setvar hero_trace = 0",
    "setvar gfx_lm_calc = 0",
    "setvar gfx_lm_quality = 0",
    "setvar combat_transparent_walls = 0",
    "setvar gfx_effect_alpha_treshold = 0",
    "setvar gfx_static_nooverwrite = 0",
    "setvar gfx_particles = 0",
    "setvar gfx_vsync = 0",
    "setvar gfx_fix_ban_np2 = 0",
    "setvar gfx_fix_nv_np2_hack = 0",
    "setvar save_before_combat = 0",
    "setvar alt_highlight_adventure_objects = 0",
    "setvar quick_combat_show_progress = 0",
    "setvar quick_combat_step_limit = 100",
    "setvar Options.Tooltips.RightClickEnabled = 0",
    "setvar combat_new_autoplacing = 0",
    "setvar sound_ambient_enable = 0",
    "setvar ui_open_atb_bar = 0",
    "setvar ui_open_hero_town_list = 0",
    "setvar ui_open_minimap = 0",
    "setvar ui_open_res_bar = 0",
    "setvar view_state = 0",
    "setvar custom_game_show_mp_maps = 0",
    "setvar adventure_quick_combat = 0",
    "setvar movement_reminder = 0",
    "setvar invert_camera = 0",
    "setvar tutorial_show = 0",
    "setvar autosave = 0",
    "setvar prefer_special_hero_trail = 0",
    "setvar game_scrollsensitivity = 0",
    "setvar Options.Tooltips.HoverTimeout = 0",
    "setvar adventure_speed_human = 1",
    "setvar adventure_speed_ai = 1",
    "setvar combat_show_grid = 0",
    "setvar combat_show_movement_shade = 0",
    "setvar combat_show_target_shade = 0",
    "setvar camera_cinematic = 0",
    "setvar combat_dynamic_mode = 0",
    "setvar combat_time_factor = 1",
    "setvar sound_musicvolume = 0",
    "setvar sound_sfxvolume = 0",
    "setvar ui_use_hwcursor = 0",
    "setvar h5_simple_render = 0",
    "setvar gfx_resolution = 640x480",
    // The normal quality preset, the list's initial item.
    "setvar gfx_depth_tex_resolution = 1024",
    "setvar gfx_dynamic_lights = 1",
    "setvar gfx_noshadows = 0",
    "setvar gfx_quality = 2",
    "setvar gfx_texture_mip = 0",
    "setvar gfx_gamma = 1",
    "setvar gfx_fsaa = 0",
    "setvar gfx_anisotropic_filter = 0",
    "setvar adv_camera_mode = 0",
};

// These are initial control values in write order. The bare "mainmenu" is the switch's off form
// and stays last. One control gives the three ATBAction lines, its 500 divided by 1000 being 0.5,
// and hero_trace appears here without setvar as well as in the user document. The port lines end
// after the blank because their initial text is empty; a read without those lines would have put a
// default port there.
const Lines kGoldenAutoexec = {
    "setvar disable_3dtown = 0",
    "setvar gfx_tnl_mode = 0",
    "hero_trace 0",
    "setvar dev_console_password = 0",
    "setvar game_writelog = 0",
    "setvar show_adventure_cell = 0",
    "setvar ATBAction_AddRemove_Time = 0.5",
    "setvar ATBAction_FadeOut_Time = 0.5",
    "setvar ATBAction_Move_Time = 0.5",
    "setvar ATBBar_Icon_Width = 59",
    "setvar ui_flying_signs_speed = 1",
    "setvar ui_sign_duration = 8000",
    "minimize_on_deactivate 0",
    "change_tb_fade 0 255 255 255",
    "change_tb_fade 1 255 64 64",
    "change_tb_fade 2 96 255 96",
    "change_tb_fade 3 255 255 255",
    "change_tb_fade 4 0 200 255",
    "icon_fade 0.5",
    "icon_alpha 0.5",
    "setvar builded_selection = 0",
    "setvar combat_starting_delay_time = 100",
    "setvar net_ubi_cdkey_port = ",
    "setvar net_game_port = ",
    "setvar net_lan_match_maker_port = ",
    "setvar credits_move_speed = 40",
    "mainmenu",
};

// Everything is appended to empty documents, so comparing the whole text checks the order of the
// rows as well as their values. The input document stays empty because the console box is off at
// first.
TEST(GoldenDocuments, InitialControlsIntoEmptyDocumentsFollowTheWriteOrder) {
    Profile profile;
    profile.Write();
    EXPECT_EQ(profile.user.Text(), Joined(kGoldenUser));
    EXPECT_EQ(profile.autoexec.Text(), Joined(kGoldenAutoexec));
    EXPECT_EQ(profile.input.Text(), "");
}

// The second write has to find the line the first one made and replace it. If a row were looked up
// under another name or prefix than it is written with, its line would appear twice here.
TEST(GoldenDocuments, WritingTwiceChangesNothingMore) {
    Profile profile;
    profile.Write();
    const std::string user = profile.user.Text();
    const std::string autoexec = profile.autoexec.Text();
    profile.Write();
    EXPECT_EQ(profile.user.Text(), user);
    EXPECT_EQ(profile.autoexec.Text(), autoexec);
}

// The controls changed here cover a box, slider, number field, text field and swatch, so each of
// these has to survive the way through its text form and back.
TEST(GoldenDocuments, ReadingWhatWasWrittenWritesTheSameDocuments) {
    Profile written;
    written.state.SetChecked("mainmenu", true);
    // Read from autoexec.cfg but written to user.cfg: only "on" reads back as itself.
    written.state.SetChecked("combat_new_autoplacing", true);
    // Turning the console on also puts the key binding into the input document, so all three
    // documents have something to compare.
    written.state.SetChecked("dev_console_password", true);
    // With the switch on, the group's own controls supply the quality lines, so the two settings
    // that follow reach the document. With it off, the preset of the list would be written over
    // them.
    written.state.SetChecked(kExtendedQualitySwitch, true);
    written.state.SetChecked("gfx_noshadows", true);
    written.state.SetPosition("gfx_quality_ex", 3);
    // Written as 0.25 to three lines, of which only the move time is read back: 0.25 times 1000
    // gives 250 again.
    written.state.SetValue("ATBAction", 250);
    written.state.SetText("net_game_port", "8890");
    written.state.SetColour("change_tb_fade_2", Rgb{1, 2, 3});
    written.Write();

    Profile reread;
    // The documents are copied but the state is not, so whatever the second profile knows comes
    // from the text alone.
    reread.user = written.user;
    reread.autoexec = written.autoexec;
    reread.input = written.input;
    EXPECT_TRUE(reread.Read().Ok());
    // Nothing was changed after the read, so this write must leave the copied lines as they are.
    reread.Write();
    EXPECT_EQ(reread.user.Text(), written.user.Text());
    EXPECT_EQ(reread.autoexec.Text(), written.autoexec.Text());
    // The binding is already in the copy, so a second one here would mean that the write did not
    // recognise its own line.
    EXPECT_EQ(reread.input.Text(), written.input.Text());
    // The switch turned on above gives the trailer its 1; off, the line would be a bare
    // "mainmenu".
    EXPECT_EQ(reread.autoexec.Line(reread.autoexec.Count() - 1), "mainmenu 1");
}

// ---- the game's own files ------------------------------------------------------------------

std::string FileBytes(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as it is stored. Text mode would turn it into a single line feed on
    // Windows, and the comparison with the document's text would fail.
    std::ifstream stream(path, std::ios::binary);
    // Reads to the end of the stream, zero bytes included. A file that does not open gives an
    // empty string.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(GoldenCorpus, GameWrittenUserCfgSurvivesReadAndWriteByteForByte) {
    // MORVANE_TEST_DATA has to expand to a path whose corpus directory holds the sample files.
    const std::filesystem::path path = std::filesystem::path(MORVANE_TEST_DATA) / "corpus" / "user.cfg";
    Profile profile;
    profile.user.LoadFromFile(path);

    const ReadReport report = profile.Read();
    // The game stores the quality as 0.25, which neither quality control can show: that is no
    // fault, both stay unread, and the five quality lines must come back untouched.
    EXPECT_TRUE(report.Ok()) << report.Message();
    // Nothing is selected, yet the report stays clean: being unread is a state of the control,
    // while a failure is a text that could not be converted.
    EXPECT_EQ(Show(profile.state, "gfx_quality"), "index -1 unread");
    EXPECT_TRUE(profile.state.IsUnread("gfx_quality_ex"));
    // A quality of 0.25 equals no preset's text, so the read turns the group on by itself.
    EXPECT_TRUE(profile.state.Checked(kExtendedQualitySwitch));
    // Index 13 is the entry 1920x1080, as the test that picks this index and writes it shows.
    EXPECT_EQ(Show(profile.state, "gfx_resolution"), "index 13");
    // Volume sliders count in tenths, so position 1 stands for about 0.1 whatever the number of
    // decimals in the file.
    EXPECT_EQ(Show(profile.state, "sound_musicvolume"), "position 1");

    profile.Write();
    // The comparison is with the bytes on disk and not with a copy of the loaded document, so a
    // change made by loading, such as a lost line end, would be noticed too.
    EXPECT_EQ(profile.user.Text(), FileBytes(path));
}

TEST(GoldenCorpus, PickingALevelInTheGameWrittenProfileWritesThatLevel) {
    const std::filesystem::path path = std::filesystem::path(MORVANE_TEST_DATA) / "corpus" / "user.cfg";
    Profile profile;
    profile.user.LoadFromFile(path);
    ASSERT_TRUE(profile.Read().Ok());
    // The first half of the test depends on the group being on; with it off, the pick below would
    // write a whole preset and say nothing about the group.
    ASSERT_TRUE(profile.state.Checked(kExtendedQualitySwitch));

    // With the group on, the level the user picks reaches gfx_quality; the group's own read values
    // keep the other four lines; the slider, still unread, writes nothing over it.
    profile.state.SetSelectedIndex("gfx_quality", 3);
    // The list was unread, and an unread control is not written until it is marked, even when it
    // has been given a new index.
    profile.state.MarkChanged("gfx_quality");
    profile.Write();
    EXPECT_EQ(GetParam(profile.user, "gfx_quality", "setvar", "-"), "3");
    EXPECT_EQ(GetParam(profile.user, "gfx_noshadows", "setvar", "-"), "1");
    // Both values are what the file held. High has shadows, so a 1 for gfx_noshadows also shows
    // that the preset was not applied.
    EXPECT_EQ(GetParam(profile.user, "gfx_texture_mip", "setvar", "-"), "1");

    // With the group off the whole High row is written.
    profile.state.SetChecked(kExtendedQualitySwitch, false);
    // The list still stands at index 3, so turning the group off hands all five variables over to
    // that preset.
    profile.state.MarkChanged(kExtendedQualitySwitch);
    profile.Write();
    // Row 3 belongs to list index 3, and high[i] is the text for the variable in columns[i]; the
    // loop needs both in the same column order.
    const auto high = QualityPresets()[3];
    const auto columns = QualityPresetColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(GetParam(profile.user, columns[i].variable, "setvar", "-"), high[i]) << columns[i].variable;
}

// The game stores volumes as 0.199999; changing another option must leave them as they stand, and
// setting that option back leaves nothing to write at all.
TEST(GoldenCorpus, ChangingOneOptionRewritesOnlyItsLine) {
    const std::filesystem::path path = std::filesystem::path(MORVANE_TEST_DATA) / "corpus" / "user.cfg";
    Profile profile;
    profile.user.LoadFromFile(path);
    // FindParamLine gives the index of the variable's line, or Count() if there is none, so the
    // sample file has to hold both volume lines for these replacements.
    profile.user.Replace(FindParamLine(profile.user, "sound_musicvolume", "setvar"),
                         "setvar sound_musicvolume = 0.199999");
    profile.user.Replace(FindParamLine(profile.user, "sound_sfxvolume", "setvar"), "setvar sound_sfxvolume = 0.299999");
    profile.autoexec = Document({"setvar credits_move_speed = 40", "mainmenu 1"});
    // Clears the edited marks left by preparing the documents, so that Edited() further down
    // speaks only of what a save did.
    for (ConfigDocument* document : {&profile.user, &profile.autoexec, &profile.input})
        document->MarkUnedited(); // as loaded
    // Copies to compare with later, taken after the preparation and before anything is read or
    // saved.
    const ConfigDocument user = profile.user;
    const ConfigDocument autoexec = profile.autoexec;
    ASSERT_TRUE(profile.Read().Ok());
    // 0.199999 times ten rounds to position 2, whose own spelling is 0.2. Writing the slider
    // without need would therefore alter the line, which is exactly what must not happen below.
    ASSERT_EQ(Show(profile.state, "sound_musicvolume"), "position 2");

    profile.state.SetValue("quick_combat_step_limit", 250);
    profile.state.MarkChanged("quick_combat_step_limit");
    // The result has documents of its own with the edits in them, so the same loaded documents can
    // be given again for each further save.
    ProfileDocuments saved = DocumentsToSave(profile.state, profile.user, profile.autoexec, profile.input);
    Lines changed;
    // Comparing by index works because a changed option replaces its line where it stands; an
    // added or moved line would shift the rest and show up as many changes.
    for (std::size_t i = 0; i < user.Count(); ++i)
        if (saved.UserCfg.Line(i) != user.Line(i))
            changed.emplace_back(saved.UserCfg.Line(i));
    EXPECT_EQ(saved.UserCfg.Count(), user.Count());
    EXPECT_EQ(changed, Lines{"setvar quick_combat_step_limit = 250"});
    EXPECT_FALSE(saved.AutoexecCfg.Edited());
    EXPECT_FALSE(saved.InputCfg.Edited());
    // The documents given stay as loaded.
    EXPECT_EQ(profile.user, user);

    // Sets the value back to the one that was read. No call takes back the earlier change mark, so
    // the state has to compare the control with its read value to find nothing left to save.
    profile.state.SetValue("quick_combat_step_limit", 100);
    saved = DocumentsToSave(profile.state, profile.user, profile.autoexec, profile.input);
    EXPECT_FALSE(saved.UserCfg.Edited());
    EXPECT_FALSE(profile.state.AnyChanged());

    // The main menu switch alone moves only the autoexec trailer.
    profile.state.SetChecked("mainmenu", false);
    // The switch was read from "mainmenu 1" and no change mark is set, so the new value alone must
    // be enough for a control that was read without trouble.
    saved = DocumentsToSave(profile.state, profile.user, profile.autoexec, profile.input);
    EXPECT_FALSE(saved.UserCfg.Edited());
    EXPECT_EQ(saved.AutoexecCfg.Lines(), (Lines{"setvar credits_move_speed = 40", "mainmenu"}));
}

// credits_move_speed keeps the text typed, up to 10000, beyond the 1000 its arrows reach.
TEST(SetAllParams, ANumberTypedBeyondTheArrowsRangeIsAChangeAndWritten) {
    Profile profile;
    profile.autoexec = Document({"setvar credits_move_speed = 40", "mainmenu 1"});
    profile.Read();
    profile.state.SetText("credits_move_speed", "5000");
    profile.state.MarkChanged("credits_move_speed");
    // Checked before the write, so that a change the state fails to notice is told apart from a
    // line the write fails to replace.
    ASSERT_TRUE(profile.state.IsChanged("credits_move_speed"));
    profile.Write();
    EXPECT_EQ(GetParam(profile.autoexec, "credits_move_speed", "setvar", "-"), "5000");
}

// The game wrote a wide resolution the game's own list lacks.
TEST(GoldenCorpus, OlderUserCfgShowsItsWideResolutionAndKeepsIt) {
    const std::filesystem::path path = std::filesystem::path(MORVANE_TEST_DATA) / "corpus" / "user-older.cfg";
    Profile profile;
    profile.user.LoadFromFile(path);
    // Taken before the read, so the final comparison covers the read as well as the write.
    const ConfigDocument original = profile.user;

    EXPECT_TRUE(profile.Read().Ok());
    // Index 15 is 1920x1440 and index 16 is 1280x800 in other cases here, so entries from 16 on
    // lie beyond the older sizes. The lower bound leaves this test valid when further entries move
    // the exact index.
    EXPECT_GE(profile.state.SelectedIndex("gfx_resolution"), 16);
    EXPECT_EQ(profile.state.ChoiceText("gfx_resolution"), "2560x1440");
    EXPECT_FALSE(profile.state.IsUnread("gfx_resolution"));
    // The five quality lines of this file match a preset, the one at list index 1, so the group
    // stays off and the list can show it.
    EXPECT_FALSE(profile.state.Checked(kExtendedQualitySwitch));
    EXPECT_EQ(profile.state.SelectedIndex("gfx_quality"), 1);

    profile.Write();
    EXPECT_EQ(profile.user.Lines(), original.Lines());
}

// ---- reading -------------------------------------------------------------------------------

struct ReadCase {
    // Labels the case in the test output. googletest wants such labels unique within a suite and
    // made of letters, digits and underscores.
    std::string name;
    Lines user;
    Lines autoexec;
    // The control's name in the catalogue, which can differ from the variable in the line:
    // Tooltips_HoverTimeout reads Options.Tooltips.HoverTimeout.
    std::string control;
    // The text Show gives after the read, " unread" included where the value has no place on the
    // control.
    std::string expected;
};

class GetAllParamsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GetAllParamsReadTest, SetsTheControl) {
    Profile profile;
    // In a TEST_P body GetParam() is googletest's member and returns the current case. It hides
    // the document function of the same name, which the plain TEST bodies call.
    profile.user = Document(GetParam().user);
    profile.autoexec = Document(GetParam().autoexec);
    const ReadReport report = profile.Read();
    // Holds for the unread cases too: a number that is in no table leaves the control unread
    // without being a failure.
    EXPECT_TRUE(report.Ok()) << report.Message();
    EXPECT_EQ(Show(profile.state, GetParam().control), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    GetAllParamsRead, GetAllParamsReadTest,
    ::testing::Values(
        ReadCase{"HoverAbsentIsInTheTable", {}, {}, "Tooltips_HoverTimeout", "position 0"},
        ReadCase{"HoverMillion",
                 {"setvar Options.Tooltips.HoverTimeout = 1e+006"},
                 {},
                 "Tooltips_HoverTimeout",
                 "position 5"},
        ReadCase{"HoverMillionSpelledOut",
                 {"setvar Options.Tooltips.HoverTimeout = 1000000"},
                 {},
                 "Tooltips_HoverTimeout",
                 "position 5"},
        ReadCase{
            "SpeedNotInTable", {"setvar adventure_speed_human = 4"}, {}, "adventure_speed_human", "position 0 unread"},
        ReadCase{"SpeedAbsentDefaultNotInTable", {}, {}, "adventure_speed_ai", "position 0 unread"},
        ReadCase{"GammaWrittenWithFraction", {"setvar gfx_gamma = 1.0"}, {}, "gfx_gamma", "position 4"},
        ReadCase{"GammaOffTable", {"setvar gfx_gamma = 1.3"}, {}, "gfx_gamma", "position 4 unread"},
        ReadCase{"ResolutionCapitalX", {"setvar gfx_resolution = 1024X768"}, {}, "gfx_resolution", "index 3"},
        ReadCase{"ResolutionSteamDeck", {"setvar gfx_resolution = 1280x800"}, {}, "gfx_resolution", "index 16"},
        // A size no entry holds is the list's own value, kept as the file spells it.
        ReadCase{"ResolutionNotListedIsHeld",
                 {"setvar gfx_resolution = 1720x1080"},
                 {},
                 "gfx_resolution",
                 "index -1 holds 1720x1080"},
        ReadCase{"ResolutionNotListedCapitalX",
                 {"setvar gfx_resolution = 5120X2880"},
                 {},
                 "gfx_resolution",
                 "index -1 holds 5120X2880"},
        ReadCase{"ResolutionNoSize", {"setvar gfx_resolution = 1024 x 768"}, {}, "gfx_resolution", "index -1 unread"},
        ReadCase{"ResolutionAbsent", {}, {}, "gfx_resolution", "index -1 unread"},
        ReadCase{"DepthTextureNotListed",
                 {"setvar gfx_depth_tex_resolution = 2048"},
                 {},
                 "gfx_depth_tex_resolution",
                 "index -1 unread"},
        ReadCase{"CombatModeDynamic", {"setvar combat_dynamic_mode = 1"}, {}, "combat_dynamic_mode", "index 1"},
        ReadCase{"CombatModeBeyondList", {"setvar combat_dynamic_mode = 2"}, {}, "combat_dynamic_mode", "index -1"},
        ReadCase{"MusicTenths", {"setvar sound_musicvolume = 0.7"}, {}, "sound_musicvolume", "position 7"},
        ReadCase{"MusicHalfDown", {"setvar sound_musicvolume = 0.25"}, {}, "sound_musicvolume", "position 2"},
        ReadCase{"MusicHalfUp", {"setvar sound_musicvolume = 0.75"}, {}, "sound_musicvolume", "position 8"},
        ReadCase{"MusicCommented", {"setvar sound_musicvolume = 0.7 // quiet"}, {}, "sound_musicvolume", "position 7"},
        // Any number that is not a level 0 to 4 leaves both quality controls unread, unreported.
        ReadCase{"QualityListBeyondItems", {"setvar gfx_quality = 7"}, {}, "gfx_quality", "index -1 unread"},
        ReadCase{"QualitySliderBeyondItsEnd", {"setvar gfx_quality = 7"}, {}, "gfx_quality_ex", "position 0 unread"},
        ReadCase{"QualityGameFraction", {"setvar gfx_quality = 0.25"}, {}, "gfx_quality", "index -1 unread"},
        ReadCase{"QualityGameFractionSlider", {"setvar gfx_quality = 0.25"}, {}, "gfx_quality_ex", "position 0 unread"},
        ReadCase{"QualityNegative", {"setvar gfx_quality = -1"}, {}, "gfx_quality", "index -1 unread"},
        ReadCase{"QualityHugeWholeNumber",
                 {"setvar gfx_quality = " + std::string(100, '7')},
                 {},
                 "gfx_quality",
                 "index -1 unread"},
        ReadCase{"QualityLevel", {"setvar gfx_quality = 3"}, {}, "gfx_quality", "index 3"},
        ReadCase{"QualityLevelSlider", {"setvar gfx_quality = 3"}, {}, "gfx_quality_ex", "position 3"},
        ReadCase{"MipHugeHeldAtRange",
                 {"setvar gfx_texture_mip = 99999999999999999999999"},
                 {},
                 "gfx_texture_mip",
                 "value 10 text 10"},
        ReadCase{"MipBeyondRange", {"setvar gfx_texture_mip = 12"}, {}, "gfx_texture_mip", "value 10 text 10"},
        ReadCase{"HeroTraceFromUserOnly", {"setvar hero_trace = 0"}, {"hero_trace 1"}, "hero_trace", "off"},
        ReadCase{"HeroTraceIgnoresAutoexec", {}, {"setvar hero_trace = 1"}, "hero_trace", "off"},
        ReadCase{
            "ConsolePassword", {}, {"setvar dev_console_password = faust-der-eisriese"}, "dev_console_password", "on"},
        ReadCase{"ConsolePasswordOtherCase",
                 {},
                 {"setvar dev_console_password = Faust-der-Eisriese"},
                 "dev_console_password",
                 "off"},
        ReadCase{"AutoplacingOnlyInUser", {"setvar combat_new_autoplacing = 0"}, {}, "combat_new_autoplacing", "on"},
        ReadCase{"AtbQuarter", {}, {"setvar ATBAction_Move_Time = 0.25"}, "ATBAction", "value 250 text 250"},
        ReadCase{"AtbBelowRange", {}, {"setvar ATBAction_Move_Time = 0.005"}, "ATBAction", "value 10 text 10"},
        ReadCase{
            "AtbOnlyMoveTimeIsRead", {}, {"setvar ATBAction_FadeOut_Time = 0.9"}, "ATBAction", "value 500 text 500"},
        ReadCase{"DelayAbsent", {}, {}, "combat_starting_delay_time", "value 1000 text 1000"},
        ReadCase{"SignDurationNotWrapped",
                 {},
                 {"setvar ui_sign_duration = 70000"},
                 "ui_sign_duration",
                 "value 20000 text 20000"},
        ReadCase{"StepLimitHex",
                 {"setvar quick_combat_step_limit = $10"},
                 {},
                 "quick_combat_step_limit",
                 "value 16 text 16"},
        ReadCase{"CreditsBelowRange", {}, {"setvar credits_move_speed = 5"}, "credits_move_speed", "value 10 text 10"},
        ReadCase{"SwatchFromCommandLine", {}, {"change_tb_fade 1 10 20 30"}, "change_tb_fade_1", "rgb 10 20 30"},
        ReadCase{"SwatchComponentWraps", {}, {"change_tb_fade 1 300 64 64"}, "change_tb_fade_1", "rgb 44 64 64"},
        ReadCase{"SwatchAbsentTakesDefault", {}, {}, "change_tb_fade_4", "rgb 0 200 0"},
        ReadCase{"IconPercent", {}, {"icon_alpha 0.07"}, "icon_alpha", "text 7"},
        ReadCase{"IconAbsent", {}, {}, "icon_fade", "text 50"},
        ReadCase{"MinimizeAbsent", {}, {}, "minimize_on_deactivate", "on"},
        ReadCase{"BuildedSelectionAbsent", {}, {}, "builded_selection", "on"},
        ReadCase{"PortAbsent", {}, {}, "net_game_port", "text 8888"},
        ReadCase{"PortBeyond16Bits", {}, {"setvar net_game_port = 70000"}, "net_game_port", "text 70000"},
        ReadCase{"PortWithLetters", {}, {"setvar net_ubi_cdkey_port = 42x"}, "net_ubi_cdkey_port", "text 42x"},
        ReadCase{"FlagWord", {"setvar autosave = TRUE"}, {}, "autosave", "on"},
        ReadCase{"FlagFraction", {"setvar autosave = 0.0"}, {}, "autosave", "off"},
        ReadCase{
            "CommentAboveLineIsNotTheLine", {"// setvar autosave = 0", "setvar autosave = 1"}, {}, "autosave", "on"}),
    test::CaseName);

struct FailureCase {
    std::string name;
    Lines user;
    Lines autoexec;
    std::string control;
    // The message of the single failure, without the variable's name in front; the report's joined
    // message adds that name.
    std::string message;
};

class GetAllParamsFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GetAllParamsFailureTest, ReportsTheRowAndKeepsItsControl) {
    Profile profile;
    profile.user = Document(GetParam().user);
    profile.autoexec = Document(GetParam().autoexec);
    // Taken from the fresh state before the read, since the point is that a failed row leaves its
    // control as it was.
    const std::string before = Show(profile.state, GetParam().control);

    const ReadReport report = profile.Read();
    // Absent variables are no failures, so the one bad line must be the only entry. The assertion
    // also keeps the next lines from indexing an empty list.
    ASSERT_EQ(report.failures.size(), 1u) << report.Message();
    EXPECT_EQ(report.failures[0].control, GetParam().control);
    EXPECT_EQ(report.failures[0].message, GetParam().message);
    EXPECT_EQ(Show(profile.state, GetParam().control), before + " unread");
}

// An empty value is not the same as an absent line: "setvar autosave =" fails, while no line at
// all takes the default. A swatch splits its numbers at single blanks, so "96 255" lacks its third
// part and "1  2 3" has an empty second one; both are reported as ''.
INSTANTIATE_TEST_SUITE_P(
    GetAllParamsFailure, GetAllParamsFailureTest,
    ::testing::Values(
        FailureCase{"FlagWord", {"setvar autosave = yes"}, {}, "autosave", "'yes' is not a valid boolean value"},
        FailureCase{"FlagEmpty", {"setvar autosave ="}, {}, "autosave", "'' is not a valid boolean value"},
        FailureCase{"ListIndexWord",
                    {"setvar combat_dynamic_mode = one"},
                    {},
                    "combat_dynamic_mode",
                    "'one' is not a valid integer value"},
        FailureCase{"NumberFieldWord",
                    {},
                    {"setvar credits_move_speed = fast"},
                    "credits_move_speed",
                    "'fast' is not a valid integer value"},
        FailureCase{
            "SwatchTwoNumbers", {}, {"change_tb_fade 2 96 255"}, "change_tb_fade_2", "'' is not a valid integer value"},
        FailureCase{"SwatchDoubleBlank",
                    {},
                    {"change_tb_fade 3 1  2 3"},
                    "change_tb_fade_3",
                    "'' is not a valid integer value"}),
    test::CaseName);

TEST(GetAllParams, AbsentVariablesReadWithoutFailureAndOnlyTableMissesStayUnread) {
    Profile profile;
    EXPECT_TRUE(profile.Read().Ok());
    // These six have no entry for the value they get when their line is absent. The comparison
    // includes the order. gfx_quality is not among them, because it then shows index 0.
    EXPECT_EQ(profile.state.UnreadControls(),
              (std::vector<std::string_view>{"adventure_speed_human", "adventure_speed_ai", "combat_time_factor",
                                             "gfx_resolution", "gfx_gamma", "gfx_depth_tex_resolution"}));
}

TEST(GetAllParams, TableMissKeepsThePreviousPosition) {
    Profile profile;
    // Position 3 is not the initial one, so the test can tell a position that was kept from one
    // that was reset to 0, which the table case for the same value cannot.
    profile.state.SetPosition("adventure_speed_human", 3);
    profile.user = Document({"setvar adventure_speed_human = 4"});
    profile.Read();
    EXPECT_EQ(Show(profile.state, "adventure_speed_human"), "position 3 unread");
}

TEST(GetAllParams, AVariableWithTwoControlsIsReportedOnceByName) {
    Profile profile;
    profile.user = Document({"setvar gfx_quality = high"});
    // The list and its slider both read gfx_quality and both trip over the word. The report names
    // the variable once, yet both controls have to be marked, or a write could replace the line
    // through the other one.
    const ReadReport report = profile.Read();
    EXPECT_EQ(report.Message(), "gfx_quality: 'high' is not a valid integer value");
    EXPECT_TRUE(profile.state.IsUnread("gfx_quality"));
    EXPECT_TRUE(profile.state.IsUnread("gfx_quality_ex"));
}

TEST(GetAllParams, OneBadRowDoesNotStopTheOthers) {
    Profile profile;
    profile.user = Document({"setvar autosave = yes", "setvar tutorial_show = 1", "setvar combat_dynamic_mode = one",
                             "setvar gfx_fsaa = 4"});
    // Good and bad lines are mixed in both documents, so a read that gave up at the first error
    // would leave out some of the values checked at the end.
    profile.autoexec = Document({"change_tb_fade 0 1 2", "setvar game_writelog = 1"});

    const ReadReport report = profile.Read();
    ASSERT_EQ(report.failures.size(), 3u);
    // Messages come in read order: the autoexec colours before the standard page.
    EXPECT_EQ(report.Message(), "change_tb_fade 0: '' is not a valid integer value\n"
                                "autosave: 'yes' is not a valid boolean value\n"
                                "combat_dynamic_mode: 'one' is not a valid integer value");
    EXPECT_EQ(Show(profile.state, "tutorial_show"), "on");
    // The slider's position is the place of 4 in its table, not the number itself.
    EXPECT_EQ(Show(profile.state, "gfx_fsaa"), "position 2");
    EXPECT_EQ(Show(profile.state, "game_writelog"), "on");
}

TEST(GetAllParams, MainMenuTrailerDecidesTheBoxOrLeavesIt) {
    struct Case {
        Lines autoexec;
        // The box before the read. Cases that differ only in this value show whether a trailer
        // sets the box or leaves it alone.
        bool before;
        bool expected;
    };
    // "mainmenu 1" turns the box on and a bare "mainmenu" turns it off. "mainmenu 0" and an absent
    // line decide nothing, so the expected value there is the one from before.
    const std::vector<Case> cases = {
        {{"mainmenu 1"}, false, true},
        {{"mainmenu"}, true, false},
        {{"mainmenu 0"}, true, true},
        {{"mainmenu 0"}, false, false},
        {{}, true, true},
        // The game runs both lines: the last one decides.
        {{"mainmenu", "mainmenu 1"}, false, true},
        {{"mainmenu 1", "mainmenu"}, true, false},
    };
    for (const Case& c : cases) {
        Profile profile;
        profile.state.SetChecked("mainmenu", c.before);
        profile.autoexec = Document(c.autoexec);
        profile.Read();
        EXPECT_EQ(profile.state.Checked("mainmenu"), c.expected) << Joined(c.autoexec) << " before " << c.before;
    }
}

// ---- the extended quality group ------------------------------------------------------------

struct QualityCase {
    std::string name;
    Lines user; // dynamic_lights, noshadows, depth_tex_resolution, texture_mip, quality
    // True when the five stored texts together equal no preset, in which case the read turns the
    // group on.
    bool extended;
};

class GetAllParamsQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(GetAllParamsQualityTest, SwitchesTheGroupOnWhenNoPresetMatches) {
    Profile profile;
    profile.user = Document(GetParam().user);
    profile.Read();
    EXPECT_EQ(profile.state.Checked(kExtendedQualitySwitch), GetParam().extended);
    // The switch follows from the five lines together, so it has a definite value even when none
    // of them is stored.
    EXPECT_FALSE(profile.state.IsUnread(kExtendedQualitySwitch));
}

// The quality tests put their five lines first, and a write replaces lines where they stand, so
// lines appended for other rows do not disturb this comparison. A shorter document gives what it
// has.
Lines FirstFiveLines(const ConfigDocument& document) {
    const Lines lines = document.Lines();
    // The template argument of min is needed because 5 is an int and size() is not, and the cast
    // gives the iterator the signed offset it works with.
    return Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, lines.size())));
}

Lines QualityLines(const char* lights, const char* shadows, const char* depth, const char* mip, const char* quality) {
    return {std::string("setvar gfx_dynamic_lights = ") + lights, std::string("setvar gfx_noshadows = ") + shadows,
            std::string("setvar gfx_depth_tex_resolution = ") + depth, std::string("setvar gfx_texture_mip = ") + mip,
            std::string("setvar gfx_quality = ") + quality};
}

// The normal preset is 1, 0, 1024, 0, 2, and the two cases near it change only the last text,
// which is enough to lose the match. With nothing stored there are no texts to match, so the group
// is on there too.
INSTANTIATE_TEST_SUITE_P(
    GetAllParamsQuality, GetAllParamsQualityTest,
    ::testing::Values(QualityCase{"NormalPreset", QualityLines("1", "0", "1024", "0", "2"), false},
                      QualityCase{"VeryLowPreset", QualityLines("0", "1", "512", "2", "0"), false},
                      QualityCase{"HighWithoutShadows", QualityLines("1", "1", "1024", "0", "3"), true},
                      QualityCase{"NothingStored", {}, true},
                      // The decision compares spellings: 1.0 is no preset text.
                      QualityCase{"NumberSpelledDifferently", QualityLines("1", "0", "1024", "0", "2.0"), true},
                      QualityCase{"QualityBeyondList", QualityLines("1", "0", "1024", "0", "7"), true}),
    test::CaseName);

TEST(SetAllParamsQuality, PresetOnlyWhileTheGroupIsOff) {
    Profile profile;
    profile.user = Document(QualityLines("1", "0", "1024", "0", "2"));
    profile.Read();
    // The group shows other values, but while it is off the list's preset decides.
    profile.state.SetChecked("gfx_noshadows", true);
    // Index 0 stands for the row 0, 1, 512, 2, 0. The 1 for shadows would come from the group as
    // well, so it is the other four lines that show the preset was written.
    profile.state.SetSelectedIndex("gfx_quality", 0);
    profile.Write();
    EXPECT_EQ(FirstFiveLines(profile.user), QualityLines("0", "1", "512", "2", "0"));
}

TEST(SetAllParamsQuality, GroupOverridesThePresetWhileOn) {
    Profile profile;
    profile.user = Document(QualityLines("1", "1", "1024", "0", "3"));
    profile.Read();
    ASSERT_TRUE(profile.state.Checked(kExtendedQualitySwitch));
    // Nothing has been changed yet, so the stored combination, which no preset has, must come
    // through as it is.
    profile.Write();
    EXPECT_EQ(FirstFiveLines(profile.user), QualityLines("1", "1", "1024", "0", "3"));

    profile.state.SetValue("gfx_texture_mip", 12);
    profile.Write();
    EXPECT_EQ(profile.user.Line(3), "setvar gfx_texture_mip = 10");
}

TEST(SetAllParamsQuality, NoListSelectionAndGroupOffWritesNoneOfTheFive) {
    Profile profile;
    profile.user = Document(QualityLines("1", "0", "1024", "0", "7"));
    profile.Read();
    // Quality 7 left the list without a selection and turned the group on. With the group off as
    // well, neither side has a value to offer, so the stored lines stay even though the switch is
    // marked as changed.
    profile.state.SetChecked(kExtendedQualitySwitch, false);
    profile.state.MarkChanged(kExtendedQualitySwitch);
    profile.Write();
    EXPECT_EQ(FirstFiveLines(profile.user), QualityLines("1", "0", "1024", "0", "7"));
}

TEST(SetAllParamsQuality, NothingStoredAppendsTheGroupWithoutATextureSize) {
    Profile profile;
    profile.Read();
    // Needed because a read followed by a plain write adds no lines for absent variables. The
    // marking does not reach unread controls, which is why the texture size, with no entry
    // selected, still gets no line below.
    profile.state.MarkAllChanged();
    ASSERT_TRUE(profile.state.Checked(kExtendedQualitySwitch));
    // Were the group off, this index would write the very low preset, with 1 for shadows and 2 for
    // the mip level. The zeros checked below therefore come from the group.
    ASSERT_EQ(profile.state.SelectedIndex("gfx_quality"), 0);
    profile.Write();
    EXPECT_EQ(FindParamLine(profile.user, "gfx_depth_tex_resolution", "setvar"), profile.user.Count());
    EXPECT_EQ(GetParam(profile.user, "gfx_noshadows", "setvar", "-"), "0");
    EXPECT_EQ(GetParam(profile.user, "gfx_texture_mip", "setvar", "-"), "0");
    EXPECT_EQ(GetParam(profile.user, "gfx_quality", "setvar", "-"), "0");
}

TEST(SetAllParamsQuality, UnreadGroupControlKeepsItsLineAgainstThePreset) {
    Profile profile;
    profile.user = Document(QualityLines("1", "maybe", "1024", "0", "2"));
    const ReadReport report = profile.Read();
    ASSERT_EQ(report.failures.size(), 1u);
    // "maybe" is no preset's text, so the switch is on. The shadows box itself is unread, and its
    // line must keep the bad word and not take the 0 the normal preset has.
    ASSERT_TRUE(profile.state.Checked(kExtendedQualitySwitch));
    profile.Write();
    EXPECT_EQ(profile.user.Line(1), "setvar gfx_noshadows = maybe");
}

// ---- writing -------------------------------------------------------------------------------

struct RoundTripCase {
    std::string name;
    // Says which document gets the stored line; the other one stays empty.
    CfgDocument document;
    std::string stored;
    // The line after everything is marked as changed. It equals the stored one where the control
    // has no value to write.
    std::string written;
};

class SetAllParamsRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Untouched, every stored spelling stays as it is; written, the value takes the write's own form.
TEST_P(SetAllParamsRoundTripTest, KeepsWhatWasReadAndWritesItInItsOwnForm) {
    Profile profile;
    // A reference, so that the assignment below fills the profile's own document and later checks
    // see what the write did to it.
    ConfigDocument& document = GetParam().document == CfgDocument::UserCfg ? profile.user : profile.autoexec;
    document = Document({GetParam().stored});
    profile.Read();
    profile.Write();
    // Compares the complete list, so the untouched write may neither respell the line nor append
    // rows for absent variables.
    EXPECT_EQ(document.Lines(), Lines{GetParam().stored});
    // Marks the controls that were read but not the unread ones, so a gamma of 1.3 stays in place
    // here, although marking that control by name would have it written.
    profile.state.MarkAllChanged();
    profile.Write();
    // Only the first line is compared, since the second write also adds lines for the other rows.
    EXPECT_EQ(document.Line(0), GetParam().written);
}

constexpr auto kUser = CfgDocument::UserCfg;
constexpr auto kAutoexec = CfgDocument::AutoexecCfg;

// The written form comes from the control and not from the stored text: 1000000 becomes the
// table's 1e+006, a volume of 0.25 becomes position 2 and then 0.2, and 300 becomes 44. Two cases
// turn on where a value is read. The 0 for combat_new_autoplacing stands in the user document,
// which is not read for it, so the default "on" writes 1. The 0.9 for the add and remove time is
// ignored too, and the default 500 writes 0.5.
INSTANTIATE_TEST_SUITE_P(
    SetAllParamsRoundTrip, SetAllParamsRoundTripTest,
    ::testing::Values(
        RoundTripCase{"HoverMillion", kUser, "setvar Options.Tooltips.HoverTimeout = 1e+006",
                      "setvar Options.Tooltips.HoverTimeout = 1e+006"},
        RoundTripCase{"HoverMillionInTableSpelling", kUser, "setvar Options.Tooltips.HoverTimeout = 1000000",
                      "setvar Options.Tooltips.HoverTimeout = 1e+006"},
        RoundTripCase{"SpeedOffTableStays", kUser, "setvar adventure_speed_human = 4",
                      "setvar adventure_speed_human = 4"},
        RoundTripCase{"GammaOffTableStays", kUser, "setvar gfx_gamma = 1.3", "setvar gfx_gamma = 1.3"},
        RoundTripCase{"ResolutionLowerCased", kUser, "setvar gfx_resolution = 1024X768",
                      "setvar gfx_resolution = 1024x768"},
        RoundTripCase{"ResolutionNotListedStays", kUser, "setvar gfx_resolution = 5120X2880",
                      "setvar gfx_resolution = 5120X2880"},
        RoundTripCase{"ResolutionNoSizeStays", kUser, "setvar gfx_resolution = native",
                      "setvar gfx_resolution = native"},
        RoundTripCase{"CombatModeBeyondListStays", kUser, "setvar combat_dynamic_mode = 2",
                      "setvar combat_dynamic_mode = 2"},
        RoundTripCase{"CameraModeBeyondListStays", kUser, "setvar adv_camera_mode = 5", "setvar adv_camera_mode = 5"},
        RoundTripCase{"MusicHalfToEven", kUser, "setvar sound_musicvolume = 0.25", "setvar sound_musicvolume = 0.2"},
        RoundTripCase{"MusicFull", kUser, "setvar sound_musicvolume = 1.0", "setvar sound_musicvolume = 1"},
        RoundTripCase{"BadFlagStays", kUser, "setvar autosave = yes", "setvar autosave = yes"},
        RoundTripCase{"FlagWordNormalised", kUser, "setvar autosave = true", "setvar autosave = 1"},
        RoundTripCase{"AutoplacingGoesToUser", kUser, "setvar combat_new_autoplacing = 0",
                      "setvar combat_new_autoplacing = 1"},
        RoundTripCase{"AtbAddRemoveIsNotRead", kAutoexec, "setvar ATBAction_AddRemove_Time = 0.9",
                      "setvar ATBAction_AddRemove_Time = 0.5"},
        RoundTripCase{"CreditsRaised", kAutoexec, "setvar credits_move_speed = 5", "setvar credits_move_speed = 10"},
        RoundTripCase{"PortKept", kAutoexec, "setvar net_game_port = 70000", "setvar net_game_port = 70000"},
        RoundTripCase{"SwatchWrapped", kAutoexec, "change_tb_fade 1 300 64 64", "change_tb_fade 1 44 64 64"},
        RoundTripCase{"BadSwatchStays", kAutoexec, "change_tb_fade 1 300 64", "change_tb_fade 1 300 64"},
        RoundTripCase{"IconPercent", kAutoexec, "icon_alpha 0.07", "icon_alpha 0.07"},
        RoundTripCase{"ConsoleOtherCaseTurnedOff", kAutoexec, "setvar dev_console_password = Faust-der-Eisriese",
                      "setvar dev_console_password = 0"},
        RoundTripCase{"DelayHeldAtRange", kAutoexec, "setvar combat_starting_delay_time = 20000",
                      "setvar combat_starting_delay_time = 10000"}),
    test::CaseName);

TEST(SetAllParams, AtbFieldWritesTheSameTextToAllThreeTimings) {
    struct Case {
        std::string moveTime;
        std::string written;
    };
    // 0.25 is 250 thousandths and comes back as it was. 0.005 is 5, raised to 10 and written as
    // 0.01. 12 is 12000, held at 10000 and written as 10.
    for (const Case& c : std::vector<Case>{{"0.25", "0.25"}, {"0.005", "0.01"}, {"12", "10"}}) {
        Profile profile;
        profile.autoexec = Document({"setvar ATBAction_Move_Time = " + c.moveTime});
        profile.Read();
        // Without a change the two timings missing from the document would not be added, and the
        // move time would keep its stored text.
        profile.state.MarkAllChanged();
        profile.Write();
        for (const char* variable : {"ATBAction_AddRemove_Time", "ATBAction_FadeOut_Time", "ATBAction_Move_Time"})
            EXPECT_EQ(GetParam(profile.autoexec, variable, "setvar", "-"), c.written) << variable << " " << c.moveTime;
    }
}

TEST(SetAllParams, ChangingOneControlChangesOnlyItsLines) {
    struct Case {
        std::string control;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(CatalogueState&);
        std::vector<std::string> changedLines; // the new texts, in document order
    };
    // One control can own several lines: ATBAction writes 1234 as 1.234 to three of them, and
    // hero_trace has one line in each document, the user document's listed first. The other cases
    // name the single line of their control.
    const std::vector<Case> cases = {
        {"autosave", [](CatalogueState& s) { s.SetChecked("autosave", true); }, {"setvar autosave = 1"}},
        {"Tooltips_HoverTimeout",
         [](CatalogueState& s) { s.SetPosition("Tooltips_HoverTimeout", 5); },
         {"setvar Options.Tooltips.HoverTimeout = 1e+006"}},
        {"sound_sfxvolume",
         [](CatalogueState& s) { s.SetPosition("sound_sfxvolume", 3); },
         {"setvar sound_sfxvolume = 0.3"}},
        {"gfx_resolution",
         [](CatalogueState& s) { s.SetSelectedIndex("gfx_resolution", 15); },
         {"setvar gfx_resolution = 1920x1440"}},
        {"change_tb_fade_1",
         [](CatalogueState& s) {
             // Differs from this swatch's initial 255 64 64, so its line has to change.
             s.SetColour("change_tb_fade_1", Rgb{0, 200, 0});
         },
         {"change_tb_fade 1 0 200 0"}},
        {"net_game_port",
         [](CatalogueState& s) { s.SetText("net_game_port", "9000"); },
         {"setvar net_game_port = 9000"}},
        {"icon_alpha", [](CatalogueState& s) { s.SetText("icon_alpha", "5"); }, {"icon_alpha 0.05"}},
        {"ATBAction",
         [](CatalogueState& s) { s.SetValue("ATBAction", 1234); },
         {"setvar ATBAction_AddRemove_Time = 1.234", "setvar ATBAction_FadeOut_Time = 1.234",
          "setvar ATBAction_Move_Time = 1.234"}},
        {"hero_trace",
         [](CatalogueState& s) { s.SetChecked("hero_trace", true); },
         {"setvar hero_trace = 1", "hero_trace 1"}},
    };
    for (const Case& c : cases) {
        Profile profile;
        // Fills the empty documents with the initial rows, so the later change finds its line
        // there and replaces it. On empty documents it would be appended and the line counts would
        // grow.
        profile.Write();
        const Lines user = profile.user.Lines();
        const Lines autoexec = profile.autoexec.Lines();

        c.change(profile.state);
        profile.state.MarkChanged(c.control);
        profile.Write();

        Lines changed;
        // The loops below index the new documents by the old sizes, so the counts have to agree
        // before they run.
        ASSERT_EQ(profile.user.Count(), user.size()) << c.control;
        ASSERT_EQ(profile.autoexec.Count(), autoexec.size()) << c.control;
        for (std::size_t i = 0; i < user.size(); ++i)
            if (profile.user.Line(i) != user[i])
                changed.emplace_back(profile.user.Line(i));
        for (std::size_t i = 0; i < autoexec.size(); ++i)
            if (profile.autoexec.Line(i) != autoexec[i])
                changed.emplace_back(profile.autoexec.Line(i));
        EXPECT_EQ(changed, c.changedLines) << c.control;
    }
}

// A resolution the file holds and no entry has is written only when the player picks another one.
TEST(SetAllParams, AHeldResolutionIsKeptUntilAnotherIsPicked) {
    Profile profile;
    profile.user = Document({"setvar gfx_resolution = 5120X2880"});
    profile.Read();
    // Picks an entry of the list first, so that going back to the held size is a real second
    // change and not a call without effect.
    profile.state.SetChoiceText("gfx_resolution", "1280x800");
    profile.state.MarkChanged("gfx_resolution");
    profile.state.SetChoiceText("gfx_resolution", "5120X2880"); // picked back
    profile.state.MarkChanged("gfx_resolution");
    // The text again equals what was read, and that outweighs both change marks, so the stored
    // spelling with its capital X survives.
    EXPECT_FALSE(profile.state.IsChanged("gfx_resolution"));
    profile.Write();
    EXPECT_EQ(profile.user.Lines(), Lines{"setvar gfx_resolution = 5120X2880"});

    // The player's screen is a size of no entry either; picked, it is written.
    profile.state.SetChoiceText("gfx_resolution", "2880x1800");
    profile.state.MarkChanged("gfx_resolution");
    profile.Write();
    EXPECT_EQ(profile.user.Lines(), Lines{"setvar gfx_resolution = 2880x1800"});
}

TEST(SetAllParams, UnreadRowsWaitForAChange) {
    Profile profile;
    profile.user = Document({"setvar autosave = yes", "setvar gfx_gamma = 1.3", "setvar gfx_resolution = native"});
    profile.Read();
    // A read and a write with nothing between them: the three values the controls cannot show must
    // not be replaced by the initial ones.
    profile.Write();
    EXPECT_EQ(profile.user.Line(0), "setvar autosave = yes");
    EXPECT_EQ(profile.user.Line(1), "setvar gfx_gamma = 1.3");
    EXPECT_EQ(profile.user.Line(2), "setvar gfx_resolution = native");

    // A preset or the user sets the controls: now they are written.
    profile.state.SetChecked("autosave", false);
    // False is what the box already showed, so the setter alone would not count as a change. The
    // mark is what allows the write.
    profile.state.MarkChanged("autosave");
    // Only marked and not moved: the slider still stands at position 4, whose value is 1, and that
    // replaces the 1.3.
    profile.state.MarkChanged("gfx_gamma");
    profile.state.SetSelectedIndex("gfx_resolution", 13);
    profile.state.MarkChanged("gfx_resolution");
    profile.Write();
    EXPECT_EQ(profile.user.Line(0), "setvar autosave = 0");
    EXPECT_EQ(profile.user.Line(1), "setvar gfx_gamma = 1");
    EXPECT_EQ(profile.user.Line(2), "setvar gfx_resolution = 1920x1080");
}

TEST(SetAllParams, AbsentAutoexecVariablesLandBeforeTheTrailer) {
    Profile profile;
    // The trailer is deliberately not the last line, so the write has to move it behind the
    // binding and the new rows.
    profile.autoexec = Document({"// my autoexec", "mainmenu 1", "bind F5 quicksave"});
    profile.Read();
    ASSERT_TRUE(profile.state.Checked("mainmenu"));
    // Makes the write add lines for the absent variables, with the defaults the read gave them.
    profile.state.MarkAllChanged();
    profile.Write();
    const Lines& lines = profile.autoexec.Lines();
    EXPECT_EQ(lines.front(), "// my autoexec");
    EXPECT_EQ(lines[1], "bind F5 quicksave");
    EXPECT_EQ(lines.back(), "mainmenu 1");
    // The old trailer has to be taken out and not just followed by a new one.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("mainmenu"); }),
              1);
    // This is the last ordinary row of the write order, so finding it directly before the trailer
    // shows that the new rows went in ahead of it.
    EXPECT_EQ(lines[lines.size() - 2], "setvar credits_move_speed = 40");
    // This variable is looked up with an empty prefix because its line has no setvar. Its default
    // for an absent line is on, although the box starts off.
    EXPECT_EQ(GetParam(profile.autoexec, "minimize_on_deactivate", "", "-"), "1");
    EXPECT_EQ(GetParam(profile.autoexec, "net_game_port", "setvar", "-"), "8888");
}

TEST(SetAllParams, IconTextThatIsNoIntegerStopsTheWrite) {
    Profile profile;
    // The field accepts the text as it is; it is the write that needs a whole number of percent.
    profile.state.SetText("icon_fade", "5a");
    try {
        profile.Write();
        // Ends the test with a failure if nothing is thrown; without it the test would go on to
        // the checks below.
        FAIL() << "the write went through";
    } catch (const MorvaneError& error) {
        EXPECT_STREQ(error.what(), "'5a' is not a valid integer value");
    }
    // Rows before icon_fade are written, the ones after are not.
    EXPECT_EQ(GetParam(profile.autoexec, "change_tb_fade 4", "", "-"), "0 200 255");
    // FindParamLine gives Count() for a line that is not there. After a throw the documents are
    // half written, and the last check shows that this covers the user document too, as its row
    // comes later in the order.
    EXPECT_EQ(FindParamLine(profile.autoexec, "icon_fade", ""), profile.autoexec.Count());
    EXPECT_EQ(FindParamLine(profile.autoexec, "icon_alpha", ""), profile.autoexec.Count());
    EXPECT_EQ(FindParamLine(profile.user, "combat_new_autoplacing", "setvar"), profile.user.Count());
}

// ---- the developer console -----------------------------------------------------------------

const std::string kBinding = "bind show_console\t\t'`'";

TEST(SetAllParamsConsole, BindingGoesFourthOrLastAndOnlyOnce) {
    struct Case {
        Lines input;
        Lines expected;
    };
    // The binding becomes the fourth line, so d moves down one place; with three lines or fewer it
    // goes to the end. An existing binding to another key counts and keeps its place, and one to 0
    // is replaced where it stands. Names have to match exactly, so show_console_x does not stop
    // the binding from being added.
    const std::vector<Case> cases = {
        {{"a", "b", "c", "d"}, {"a", "b", "c", kBinding, "d"}},
        {{"a", "b", "c"}, {"a", "b", "c", kBinding}},
        {{"a", "b"}, {"a", "b", kBinding}},
        {{}, {kBinding}},
        {{"a", "bind show_console\t\t'~'", "c", "d"}, {"a", "bind show_console\t\t'~'", "c", "d"}},
        // A binding to "0" gives way to the console's own.
        {{"a", "b", "c", "d", "bind show_console 0"}, {"a", "b", "c", "d", kBinding}},
        // The last binding line is the one read; of several, those binding "0" give way and a key the
        // player bound stays.
        {{"bind show_console 0", "b", "bind show_console 'k'"}, {"bind show_console 0", "b", "bind show_console 'k'"}},
        {{"bind show_console 'k'", "b", "bind show_console 0"}, {"bind show_console 'k'", "b", kBinding}},
        {{"bind show_console 0", "b", "bind show_console 0 // none"}, {kBinding, "b", kBinding}},
        // A comment or a longer name is no binding of the console.
        {{"// bind show_console", "bind show_console_x 'k'", "c"},
         {"// bind show_console", "bind show_console_x 'k'", "c", kBinding}},
    };
    for (const Case& c : cases) {
        Profile profile;
        profile.input = Document(c.input);
        profile.state.SetChecked("dev_console_password", true);
        profile.Write();
        EXPECT_EQ(profile.input.Lines(), c.expected) << Joined(c.input);
        // The console is still on, so the write looks for a binding again and must accept the one
        // it finds.
        profile.Write();
        EXPECT_EQ(profile.input.Lines(), c.expected) << "second save, " << Joined(c.input);
        // The profile's write names no password, so the default one is expected in the autoexec
        // document.
        EXPECT_EQ(GetParam(profile.autoexec, "dev_console_password", "setvar", "-"), kDefaultConsolePassword);
    }
}

TEST(SetAllParamsConsole, BoxOffWritesZeroAndLeavesTheBinding) {
    Profile profile;
    profile.input = Document({"a", "b", "c", kBinding});
    profile.autoexec = Document({"setvar dev_console_password = faust-der-eisriese"});
    profile.Read();
    ASSERT_TRUE(profile.state.Checked("dev_console_password"));
    // Turning the box off changes the password line only; the key binding has no effect on the
    // read state and is not taken out.
    profile.state.SetChecked("dev_console_password", false);
    profile.Write();
    EXPECT_EQ(profile.autoexec.Line(0), "setvar dev_console_password = 0");
    EXPECT_EQ(profile.input.Lines(), (Lines{"a", "b", "c", kBinding}));
}

TEST(SetAllParamsConsole, UsesTheConfiguredPassword) {
    // The calls are made directly and not through Profile, whose Read and Write leave the password
    // at its default.
    CatalogueState state;
    ConfigDocument user;
    ConfigDocument autoexec = Document({"setvar dev_console_password = open-sesame"});
    ConfigDocument input;
    GetAllParams(state, user, autoexec, "open-sesame");
    ASSERT_TRUE(state.Checked("dev_console_password"));
    // The same document read against the default password: the stored text no longer matches, so
    // the box turned on by the first read has to go off again.
    GetAllParams(state, user, autoexec);
    EXPECT_FALSE(state.Checked("dev_console_password"));

    state.SetChecked("dev_console_password", true);
    // The box was last read as off, so turning it on is a change, and the line takes the password
    // given here, not the default or the one stored before.
    SetAllParams(state, user, autoexec, input, "swordfish");
    EXPECT_EQ(autoexec.Line(0), "setvar dev_console_password = swordfish");
}

} // namespace
} // namespace morvane
