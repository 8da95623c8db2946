/*
 * Tests the preset table, what applying a preset does to the control state, and which lines then
 * reach the configuration documents. The table is checked against the catalogue, so that its
 * values fit their controls. The parameterised tests on applying start from a state in which
 * controls are moved and marked unread, apply a preset and compare. The last tests carry on
 * through SetAllParams and look for the written lines.
 */
#include "core/catalogue/Presets.h"

#include "core/catalogue/AllParams.h"
#include "core/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace morvane;

namespace {

// Feeds the parameterised suite below; a preset missing here is not run through it.
constexpr Preset kPresets[] = {Preset::Defaults, Preset::Performance, Preset::Convenience};

const char* NameOf(Preset preset) {
    switch (preset) {
    case Preset::Defaults:
        return "Defaults";
    case Preset::Performance:
        return "Performance";
    case Preset::Convenience:
        return "Convenience";
    }
    // Reached by a value without a case. GoogleTest accepts letters, digits and underscores in
    // parameter names, so this one would be rejected when the suite is registered.
    return "?";
}

std::string PresetName(const ::testing::TestParamInfo<Preset>& info) {
    return NameOf(info.param);
}

ConfigDocument MakeDocument(const std::vector<std::string>& lines) {
    ConfigDocument document;
    for (const std::string& line : lines)
        document.Append(line);
    return document;
}

// Compares whole lines, so a different spacing or number format, such as 0.50 for 0.5, does not
// count as found.
bool Holds(const ConfigDocument& document, const std::string& line) {
    const std::vector<std::string> lines = document.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every control away from its initial state and unread, so what a preset sets and what it leaves
// alone stand apart.
CatalogueState ScrambledState() {
    CatalogueState state;
    // Walks the catalogue rather than the preset table, so controls without a preset row are
    // scrambled too.
    for (const CatalogueRow& row : CatalogueRows()) {
        switch (row.kind) {
        case ControlKind::CheckBox:
            state.SetChecked(row.control, !state.Checked(row.control));
            break;
        case ControlKind::Slider:
            state.SetPosition(row.control, 1);
            break;
        case ControlKind::ChoiceList:
            // No item selected, an index no preset may set, as the table test requires 0 or more.
            state.SetSelectedIndex(row.control, -1);
            break;
        case ControlKind::EditableList:
        case ControlKind::TextField:
            state.SetText(row.control, "7");
            break;
        case ControlKind::NumberField:
            // Offset from the row's own minimum: a minimum of 10 gives 13.
            state.SetValue(row.control, row.minimum + 3);
            break;
        case ControlKind::ColourSwatch:
            state.SetColour(row.control, {1, 2, 3});
            break;
        }
        // Follows the setters, so the mark stands whatever they do to it.
        state.MarkUnread(row.control);
    }
    return state;
}

// One control's state as text, whatever its kind.
std::string Describe(const CatalogueState& state, const CatalogueRow& row) {
    switch (row.kind) {
    case ControlKind::CheckBox:
        return state.Checked(row.control) ? "on" : "off";
    case ControlKind::Slider:
        return "position " + std::to_string(state.Position(row.control));
    case ControlKind::ChoiceList:
        return "item " + std::to_string(state.SelectedIndex(row.control));
    case ControlKind::EditableList:
    case ControlKind::TextField:
        return "text " + state.Text(row.control);
    case ControlKind::NumberField:
        // Both forms go in, so a change to the number alone or to the typed text alone still shows
        // up in the comparison.
        return "value " + std::to_string(state.Value(row.control)) + " text " + state.Text(row.control);
    case ControlKind::ColourSwatch: {
        const Rgb colour = state.Colour(row.control);
        return "colour " + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
               std::to_string(colour.blue);
    }
    }
    return {};
}

// --- The table itself --------------------------------------------------------------------------

TEST(PresetTableTest, EveryValueFitsItsControl) {
    // Holds views, not copies, so the names must outlive the loop. For a name already there,
    // insert reports false in second.
    std::set<std::string_view> seen;
    for (const PresetRow& presetRow : PresetRows()) {
        SCOPED_TRACE(std::string(presetRow.control));
        EXPECT_TRUE(seen.insert(presetRow.control).second) << "listed twice";
        const CatalogueRow* row = FindCatalogueRow(presetRow.control);
        // Ends the test on an unknown control, since the checks below read through row.
        ASSERT_NE(row, nullptr);
        bool setByAny = false;
        for (const PresetValue& value : presetRow.values) {
            using Kind = PresetValue::Kind;
            setByAny = setByAny || value.Sets();
            switch (value.kind) {
            case Kind::Unchanged:
                break;
            case Kind::Check:
                EXPECT_EQ(row->kind, ControlKind::CheckBox);
                break;
            case Kind::Position:
                EXPECT_EQ(row->kind, ControlKind::Slider);
                // Slider positions count from 0, and the maximum is itself a valid position.
                EXPECT_TRUE(value.number >= 0 && value.number <= row->maximum) << value.number;
                break;
            case Kind::Item:
                // Both list kinds take an item by index; with five items, 0 to 4 pass.
                EXPECT_TRUE(row->kind == ControlKind::ChoiceList || row->kind == ControlKind::EditableList);
                EXPECT_TRUE(value.number >= 0 && static_cast<std::size_t>(value.number) < row->items.size());
                break;
            case Kind::Value:
                // Set through the arrows, so within their range.
                EXPECT_EQ(row->kind, ControlKind::NumberField);
                EXPECT_TRUE(value.number >= row->minimum && value.number <= row->maximum) << value.number;
                break;
            case Kind::Text:
                EXPECT_EQ(row->kind, ControlKind::TextField);
                EXPECT_LE(value.text.size(), static_cast<std::size_t>(row->maxChars));
                break;
            case Kind::Colour:
                EXPECT_EQ(row->kind, ControlKind::ColourSwatch);
                break;
            }
        }
        EXPECT_TRUE(setByAny) << "a row no preset sets";
    }
    // The camera mode is the one option control no preset touches.
    EXPECT_EQ(seen.count("adv_camera_mode"), 0u);
    // The names seen are distinct and found in the catalogue, so being one short leaves a single
    // control out. A new option control without a preset row breaks this sum.
    EXPECT_EQ(seen.size() + 1, CatalogueRows().size());
}

class PresetTest : public ::testing::TestWithParam<Preset> {};

TEST_P(PresetTest, OrderNamesEveryRowThePresetSetsOnce) {
    const Preset preset = GetParam();
    const auto order = PresetOrder(preset);
    const std::set<std::string_view> ordered(order.begin(), order.end());
    // A set drops duplicates: three entries with one repeated give 2 against 3.
    EXPECT_EQ(ordered.size(), order.size()) << "a control set twice";
    std::set<std::string_view> set;
    for (const PresetRow& row : PresetRows())
        if (row.Value(preset).Sets())
            set.insert(row.control);
    // Equality catches both a row missing from the order and an entry the preset does not set.
    EXPECT_EQ(ordered, set);
}

TEST_P(PresetTest, SetsItsRowsMarksThemReadAndLeavesTheOthers) {
    const Preset preset = GetParam();
    // Kept untouched as the reference for the controls the preset leaves alone.
    const CatalogueState before = ScrambledState();
    CatalogueState state = before;
    ApplyPreset(state, preset);

    for (const PresetRow& presetRow : PresetRows()) {
        SCOPED_TRACE(std::string(presetRow.control));
        const PresetValue& value = presetRow.Value(preset);
        const std::string_view control = presetRow.control;
        const CatalogueRow& row = *FindCatalogueRow(control);
        // The catalogue's controls started unread, so a cleared mark here comes from applying the
        // preset.
        EXPECT_EQ(state.IsUnread(control), !value.Sets());
        using Kind = PresetValue::Kind;
        switch (value.kind) {
        case Kind::Unchanged:
            break;
        case Kind::Check:
            EXPECT_EQ(state.Checked(control), value.checked);
            break;
        case Kind::Position:
            EXPECT_EQ(state.Position(control), value.number);
            break;
        case Kind::Item:
            // An editable list is checked by the text of the chosen item, a choice list by its
            // index.
            if (row.kind == ControlKind::EditableList)
                EXPECT_EQ(state.Text(control), row.items[static_cast<std::size_t>(value.number)]);
            else
                EXPECT_EQ(state.SelectedIndex(control), value.number);
            break;
        case Kind::Value:
            EXPECT_EQ(state.Value(control), value.number);
            EXPECT_EQ(state.Text(control), std::to_string(value.number)); // plain digits in the field
            break;
        case Kind::Text:
            EXPECT_EQ(state.Text(control), value.text);
            break;
        case Kind::Colour:
            EXPECT_EQ(state.Colour(control), value.colour);
            break;
        }
    }

    // Everything the preset does not set is as it was, the camera mode included.
    const auto order = PresetOrder(preset);
    for (const CatalogueRow& row : CatalogueRows()) {
        // Skips what the preset sets, going by its order, which the test above ties to the table.
        if (std::find(order.begin(), order.end(), row.control) != order.end())
            continue;
        EXPECT_EQ(Describe(state, row), Describe(before, row)) << row.control;
        EXPECT_TRUE(state.IsUnread(row.control)) << row.control;
    }
}

TEST_P(PresetTest, ApplyingTwiceIsApplyingOnce) {
    CatalogueState once = ScrambledState();
    ApplyPreset(once, GetParam());
    // Copied after the first pass, so the second starts from a state the preset has already
    // shaped.
    CatalogueState twice = once;
    ApplyPreset(twice, GetParam());
    EXPECT_EQ(twice, once);
}

INSTANTIATE_TEST_SUITE_P(, PresetTest, ::testing::ValuesIn(kPresets), PresetName);

// --- What the documents receive ---------------------------------------------------------------

TEST(PresetWriteTest, DefaultsLeaveTheQualityToTheListAndSetTheDesignedNumbers) {
    CatalogueState state = ScrambledState();
    // Turned on first, so the switch being off afterwards is the preset's doing.
    state.SetChecked(kExtendedQualitySwitch, true);
    ApplyPreset(state, Preset::Defaults);
    ConfigDocument user, autoexec, input;
    SetAllParams(state, user, autoexec, input);
    // The switch is off, so the five variables follow item 4 of the list, whatever the group shows.
    for (const char* line : {"setvar gfx_depth_tex_resolution = 1024", "setvar gfx_dynamic_lights = 1",
                             "setvar gfx_noshadows = 0", "setvar gfx_quality = 4", "setvar gfx_texture_mip = 0"})
        EXPECT_TRUE(Holds(user, line)) << line;
    for (const char* line : {"setvar combat_starting_delay_time = 1000", "setvar net_ubi_cdkey_port = 42500",
                             "setvar net_game_port = 8888", "setvar net_lan_match_maker_port = 8889", "icon_fade 0.5",
                             "change_tb_fade 4 0 200 255"})
        EXPECT_TRUE(Holds(autoexec, line)) << line;
    // The documents began empty, so this line was put there by SetAllParams, after the settings.
    EXPECT_EQ(autoexec.Lines().back(), "mainmenu");
}

TEST(PresetWriteTest, PerformanceSwitchesTheExtendedQualityGroupOnAndWritesIt) {
    CatalogueState state = ScrambledState();
    // Starts the opposite way to the test above: off, so that the preset itself must turn the
    // switch on. The five graphics variables then come from the group.
    state.SetChecked(kExtendedQualitySwitch, false);
    ApplyPreset(state, Preset::Performance);
    EXPECT_TRUE(state.Checked(kExtendedQualitySwitch));
    ConfigDocument user, autoexec, input;
    SetAllParams(state, user, autoexec, input);
    for (const char* line : {"setvar gfx_depth_tex_resolution = 512", "setvar gfx_dynamic_lights = 0",
                             "setvar gfx_noshadows = 1", "setvar gfx_quality = 0", "setvar gfx_texture_mip = 4",
                             "setvar sound_musicvolume = 0", "setvar gfx_resolution = 800x600"})
        EXPECT_TRUE(Holds(user, line)) << line;
}

TEST(PresetWriteTest, APresetWritesTheRowsItSetsEvenWhereTheProfileCouldNotBeRead) {
    ConfigDocument user = MakeDocument({"setvar autosave = yes", "setvar invert_camera = maybe"});
    const ConfigDocument autoexec = MakeDocument({"mainmenu"});
    CatalogueState state;
    const ReadReport report = GetAllParams(state, user, autoexec);
    // Without a failed read and the unread mark, the test would pass without touching the case it
    // is about.
    ASSERT_FALSE(report.Ok());
    ASSERT_TRUE(state.IsUnread("autosave"));
    ApplyPreset(state, Preset::Convenience);
    ConfigDocument autoexecOut = autoexec, input;
    SetAllParams(state, user, autoexecOut, input);
    EXPECT_EQ(user.Line(0), "setvar autosave = 1");
    // Convenience leaves invert_camera alone: its unreadable line stays as it was.
    EXPECT_EQ(user.Line(1), "setvar invert_camera = maybe");
}

} // namespace
