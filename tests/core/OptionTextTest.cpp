/*
 * Checks setting and showing options by name against a full profile. SetOptionText changes only
 * the CatalogueState; DocumentsToSave combines that state with the loaded documents into the ones
 * to save, and GetAllParams reads documents back into a state. OptionValueText then gives the
 * value and, for a list, the name of the chosen entry. Most checks go through this whole round, so
 * they judge what a saved profile holds and not what the state claims.
 */
#include "core/catalogue/OptionText.h"
#include "core/Error.h"
#include "core/catalogue/AllParams.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvane;

namespace {

// Both roots are macros the build has to define. The user and input files come from the corpus,
// autoexec.cfg from the template directory.
const std::filesystem::path kCorpus = std::filesystem::path(MORVANE_TEST_DATA) / "corpus";
const std::filesystem::path kTemplates = MORVANE_TEMPLATE_DIR;

// The game's own user.cfg and the shipped autoexec.cfg, read as the window reads them.
struct ReadProfile {
    // The state is filled last because GetAllParams takes its values from the documents loaded
    // above it. The input document has no part in that; it is kept because DocumentsToSave needs
    // it.
    ReadProfile() {
        userCfg.LoadFromFile(kCorpus / "user.cfg");
        autoexecCfg.LoadFromFile(kTemplates / "autoexec.cfg");
        inputCfg.LoadFromFile(kCorpus / "input.cfg");
        GetAllParams(state, userCfg, autoexecCfg);
    }

    // Throws instead of returning null, so a misspelt name in a case fails with that name. The
    // exception is no MorvaneError, so the refusal test cannot mistake it for a refused value.
    const NamedOption& Option(std::string_view name) const {
        const NamedOption* option = FindNamedOption(name);
        if (option == nullptr)
            throw std::invalid_argument("no option " + std::string(name));
        return *option;
    }

    // What the profile's files hold for the option after a save of the state.
    OptionValue ValueAfterSave(std::string_view name) const {
        // Saves into new documents and reads them into a new state, so a value that was set but
        // never written cannot show up here. The profile itself stays as it was.
        const ProfileDocuments saved = DocumentsToSave(state, userCfg, autoexecCfg, inputCfg);
        CatalogueState reread;
        GetAllParams(reread, saved.UserCfg, saved.AutoexecCfg);
        return OptionValueText(Option(name), reread, saved.UserCfg, saved.AutoexecCfg);
    }

    CatalogueState state;
    ConfigDocument userCfg;
    ConfigDocument autoexecCfg;
    ConfigDocument inputCfg;
};

// The text given and the text stored may differ: "off" is stored as "0", "2.0" as "2", and "high"
// as "3" with the entry shown as "High".
struct AcceptedCase {
    const char* name;
    const char* option;
    const char* text;
    const char* stored; // what the file then holds
    const char* entry;  // the entry name get shows; empty for none
};

class AcceptedValue : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedValue, IsWhatTheSavedFileHolds) {
    const AcceptedCase& c = GetParam();
    ReadProfile profile;
    // Only the state changes here. The loaded documents still hold the old values until the save
    // in the next step.
    SetOptionText(profile.state, profile.Option(c.option), c.text);
    const OptionValue saved = profile.ValueAfterSave(c.option);
    EXPECT_EQ(saved.value, c.stored);
    EXPECT_EQ(saved.entry, c.entry);
}

// The corpus profile holds autosave 1, resolution 1920x1080, gamma 1, quality 0.25, music 0.1.
INSTANTIATE_TEST_SUITE_P(
    OptionText, AcceptedValue,
    ::testing::Values(AcceptedCase{"FlagOff", "autosave", "off", "0", ""},
                      AcceptedCase{"FlagZero", "autosave", "0", "0", ""},
                      AcceptedCase{"FlagFalseInCapitals", "autosave", "FALSE", "0", ""},
                      AcceptedCase{"FlagOnInAutoexec", "disable_3dtown", "on", "1", ""},
                      AcceptedCase{"FlagTrue", "gfx_vsync", "true", "1", ""},
                      AcceptedCase{"ResolutionByItemText", "gfx_resolution", "1280x720", "1280x720", ""},
                      AcceptedCase{"ResolutionIgnoringCase", "gfx_resolution", "1280X720", "1280x720", ""},
                      AcceptedCase{"ResolutionWide", "gfx_resolution", "1280x800", "1280x800", ""},
                      AcceptedCase{"QualityByEntryName", "gfx_quality", "high", "3", "High"},
                      AcceptedCase{"QualityByIndex", "gfx_quality", "0", "0", "VeryLow"},
                      AcceptedCase{"CombatModeByName", "combat_dynamic_mode", "Dynamic", "1", "Dynamic"},
                      AcceptedCase{"CameraByIndex", "adv_camera_mode", "1", "1", "Horizontal"},
                      AcceptedCase{"GammaByTableText", "gfx_gamma", "1.5", "1.5", ""},
                      AcceptedCase{"GammaBySameNumber", "gfx_gamma", "2.0", "2", ""},
                      AcceptedCase{"HoverTimeoutNever", "Options.Tooltips.HoverTimeout", "1e+006", "1e+006", ""},
                      AcceptedCase{"VolumeAsStored", "sound_musicvolume", "0.7", "0.7", ""},
                      AcceptedCase{"VolumeFull", "sound_sfxvolume", "1", "1", ""},
                      AcceptedCase{"ScrollSpeedPosition", "game_scrollsensitivity", "0", "0", ""},
                      AcceptedCase{"StepLimitTop", "quick_combat_step_limit", "1000", "1000", ""},
                      AcceptedCase{"CreditsTopOfField", "credits_move_speed", "1000", "1000", ""},
                      AcceptedCase{"AtbTimeInSeconds", "ATBAction_Move_Time", "0.25", "0.25", ""},
                      AcceptedCase{"IconAlphaAsFraction", "icon_alpha", "0.8", "0.8", ""},
                      AcceptedCase{"Port", "net_game_port", "9000", "9000", ""},
                      AcceptedCase{"ColourTriple", "change_tb_fade_1", "10 20 30", "10 20 30", ""},
                      AcceptedCase{"NameIgnoringCase", "GFX_Resolution", "800x600", "800x600", ""}),
    test::CaseNameOfField());

// Each case gives a text the option must refuse, even where it looks close: 0.55 lies within 0 to
// 1 but is no slider position, and "0x10" would be 16, inside 1 to 1000, but is not written in
// decimal.
struct RefusedCase {
    const char* name;
    const char* option;
    const char* text;
    const char* takes; // part of the message that says what the option takes
};

class RefusedValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValue, ThrowsNamingTheOptionAndChangesNothing) {
    const RefusedCase& c = GetParam();
    ReadProfile profile;
    // A full copy, compared at the end, shows that a refused text leaves no part of the state
    // changed, not even a switch or a neighbouring control.
    const CatalogueState before = profile.state;
    try {
        SetOptionText(profile.state, profile.Option(c.option), c.text);
        // FAIL leaves the test at once, so the comparison of states below runs only after a
        // refusal.
        FAIL() << "accepted " << c.text;
    } catch (const MorvaneError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message has to open with the option's name and the quoted text.
        EXPECT_EQ(message.rfind(profile.Option(c.option).name + ": '" + c.text + "'", 0), 0u) << message;
        EXPECT_NE(message.find(c.takes), std::string::npos) << message;
    }
    EXPECT_TRUE(profile.state == before);
}

// The file's own value may be refused as input: the corpus holds 0.25 for gfx_quality, yet setting
// it takes an entry name or an index from 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    OptionText, RefusedValue,
    ::testing::Values(RefusedCase{"FlagWord", "autosave", "yes", "0, 1, on, off, true or false"},
                      RefusedCase{"FlagTwo", "autosave", "2", "on, off"},
                      RefusedCase{"ResolutionNotListed", "gfx_resolution", "1720x1080", "1920x1440, 1280x800"},
                      RefusedCase{"QualityIndexPastEnd", "gfx_quality", "5", "index from 0 to 4"},
                      RefusedCase{"QualityFraction", "gfx_quality", "0.25", "VeryLow, Low"},
                      RefusedCase{"GammaNotInTable", "gfx_gamma", "1.3", "0.5, 0.7"},
                      RefusedCase{"VolumeBetweenSteps", "sound_musicvolume", "0.55", "from 0 to 1"},
                      RefusedCase{"VolumeAboveFull", "sound_musicvolume", "1.1", "from 0 to 1"},
                      RefusedCase{"StepLimitBelowRange", "quick_combat_step_limit", "0", "from 1 to 1000"},
                      RefusedCase{"StepLimitNotDecimal", "quick_combat_step_limit", "0x10", "from 1 to 1000"},
                      RefusedCase{"StepLimitWithBlank", "quick_combat_step_limit", " 5", "from 1 to 1000"},
                      RefusedCase{"CreditsAboveField", "credits_move_speed", "1001", "from 10 to 1000"},
                      RefusedCase{"AtbBelowRange", "ATBAction_Move_Time", "0.005", "from 0.01 to 10"},
                      RefusedCase{"PortEmpty", "net_game_port", "", "from 1 to 99999"},
                      RefusedCase{"ColourTwoParts", "change_tb_fade_0", "1 2", "R G B"},
                      RefusedCase{"ColourPartTooLarge", "change_tb_fade_0", "1 2 256", "R G B"},
                      RefusedCase{"ColourFourParts", "change_tb_fade_0", "1 2 3 4", "R G B"}),
    test::CaseNameOfField());

TEST(OptionText, NamesAreTheGameVariablesWithTheQualityListForTheSharedOne) {
    // The quality list, not the extended group's slider, stands for gfx_quality.
    ASSERT_NE(FindNamedOption("gfx_quality"), nullptr);
    EXPECT_EQ(FindNamedOption("gfx_quality")->row->control, "gfx_quality");
    EXPECT_EQ(FindNamedOption("gfx_quality_ex"), nullptr);
    EXPECT_EQ(FindNamedOption("CheckBox2"), nullptr);
    // A variable with a blank is named with '_'; a control name is no option name.
    ASSERT_NE(FindNamedOption("change_tb_fade_4"), nullptr);
    // The name has an underscore where the variable has a blank, so a file lookup must use the
    // variable and not the name.
    EXPECT_EQ(FindNamedOption("change_tb_fade_4")->row->variable, "change_tb_fade 4");
    EXPECT_EQ(FindNamedOption("Tooltips_HoverTimeout"), nullptr);
    EXPECT_EQ(FindNamedOption("ATBAction"), nullptr);
    // Comparing addresses proves that each name leads back to its own entry. Two entries sharing a
    // name would fail here, as the search can return only one of them.
    for (const NamedOption& option : NamedOptions())
        EXPECT_EQ(FindNamedOption(option.name), &option) << option.name;
}

TEST(OptionText, AQualityLevelWritesItsPresetEvenWhileTheExtendedGroupWasInUse) {
    ReadProfile profile;
    // The corpus profile's own fractions switch the extended group on.
    ASSERT_TRUE(profile.state.Checked(kExtendedQualitySwitch));
    // The level has to win over the extended group, which is still switched on from the loaded
    // fractions; otherwise the save would keep those fractions.
    SetOptionText(profile.state, profile.Option("gfx_quality"), "VeryHigh");
    const ProfileDocuments saved =
        DocumentsToSave(profile.state, profile.userCfg, profile.autoexecCfg, profile.inputCfg);
    // Index 4 is VeryHigh, as the levels count from 0 for VeryLow. Values and columns run in
    // parallel: preset[i] belongs to columns[i].
    const auto preset = QualityPresets()[4];
    const auto columns = QualityPresetColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(GetParam(saved.UserCfg, columns[i].variable, "setvar", ""), preset[i]) << columns[i].variable;
}

TEST(OptionText, AnExtendedQualityControlIsWrittenSinceSettingItTurnsItsGroupOn) {
    ReadProfile profile;
    SetOptionText(profile.state, profile.Option("gfx_quality"), "Normal");
    const ProfileDocuments normal =
        DocumentsToSave(profile.state, profile.userCfg, profile.autoexecCfg, profile.inputCfg);
    // A second profile starts from the saved Normal level, because the corpus profile would have
    // the extended group on from the beginning and prove nothing.
    ReadProfile atNormal;
    atNormal.userCfg = normal.UserCfg;
    // The constructor has already filled this state from the corpus file, so it is emptied before
    // reading the replaced document; the switch must not linger from the first read.
    atNormal.state = CatalogueState();
    GetAllParams(atNormal.state, atNormal.userCfg, atNormal.autoexecCfg);
    ASSERT_FALSE(atNormal.state.Checked(kExtendedQualitySwitch));

    // With the group off, its values would not reach the file. Reading back 7 therefore shows that
    // setting the control also turned the group on.
    SetOptionText(atNormal.state, atNormal.Option("gfx_texture_mip"), "7");
    EXPECT_EQ(atNormal.ValueAfterSave("gfx_texture_mip").value, "7");
}

TEST(OptionText, GetShowsTheFileTextAndTheDefaultForAnAbsentLine) {
    ReadProfile profile;
    EXPECT_EQ(OptionValueText(profile.Option("gfx_quality"), profile.state, profile.userCfg, profile.autoexecCfg).value,
              "0.25");
    // A fraction selects no entry: no name is shown for it.
    EXPECT_EQ(OptionValueText(profile.Option("gfx_quality"), profile.state, profile.userCfg, profile.autoexecCfg).entry,
              "");
    // One empty document stands in for both files, so the values below can come only from the
    // catalogue's defaults.
    ConfigDocument empty;
    CatalogueState fresh;
    GetAllParams(fresh, empty, empty);
    EXPECT_EQ(OptionValueText(profile.Option("quick_combat_step_limit"), fresh, empty, empty).value, "100");
    EXPECT_EQ(OptionValueText(profile.Option("change_tb_fade_4"), fresh, empty, empty).value, "0 200 0");
}

} // namespace
