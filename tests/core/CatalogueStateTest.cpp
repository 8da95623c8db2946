/*
 * Exercises the state behind the catalogue's controls: each test builds a CatalogueState, changes
 * it by control name through a setter and reads it back through the getters. The setters differ in
 * what they do with input out of range: sliders and number fields clamp, choice lists fall back to
 * no selection, and text that gives no valid number leaves the number as it was. A name that is
 * unknown, or a control of the wrong kind, throws std::invalid_argument. Unread marks are kept per
 * control beside these values.
 */
#include "core/catalogue/CatalogueState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace morvane {
namespace {

TEST(CatalogueState, StartsInTheDeclaredInitialStates) {
    const CatalogueState state;
    EXPECT_EQ(state.SelectedIndex("gfx_quality"), 2);
    EXPECT_EQ(state.SelectedIndex("gfx_resolution"), 0);
    EXPECT_EQ(state.Position("gfx_gamma"), 4);
    EXPECT_EQ(state.Value("ATBAction"), 500);
    // A number field has its digits as text from the start, before any setter has run.
    EXPECT_EQ(state.Text("ATBAction"), "500");
    EXPECT_EQ(state.Text("combat_starting_delay_time"), "100");
    EXPECT_EQ(state.Text("icon_alpha"), "50");
    EXPECT_EQ(state.Text("net_game_port"), "");
    EXPECT_EQ(state.Colour("change_tb_fade_4"), (Rgb{0, 200, 255}));
    EXPECT_FALSE(state.Checked("CheckBox2"));
    EXPECT_TRUE(state.UnreadControls().empty());
}

TEST(CatalogueState, SliderHoldsPositionsAtTheNearerEnd) {
    CatalogueState state;
    // This slider runs from 0 to 4, so 7 is held at 4 and -3 at 0.
    state.SetPosition("gfx_quality_ex", 7);
    EXPECT_EQ(state.Position("gfx_quality_ex"), 4);
    state.SetPosition("gfx_quality_ex", -3);
    EXPECT_EQ(state.Position("gfx_quality_ex"), 0);
    state.SetPosition("gfx_quality_ex", 3);
    EXPECT_EQ(state.Position("gfx_quality_ex"), 3);
}

TEST(CatalogueState, ChoiceListIndexOutsideTheItemsSelectsNone) {
    CatalogueState state;
    state.SetSelectedIndex("combat_dynamic_mode", 1);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), 1);
    // The list has two items, so 2 is the first index outside. It selects none, where a slider
    // would have stayed at its last position.
    state.SetSelectedIndex("combat_dynamic_mode", 2);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
    state.SetSelectedIndex("combat_dynamic_mode", -5);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
    // This is 2^32, which becomes 0 when cut to 32 bits and would select the first item. The range
    // has to be checked on the full value.
    state.SetSelectedIndex("combat_dynamic_mode", 4294967296LL);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
}

TEST(CatalogueState, ChoiceTextSelectsAnItemOrHoldsASizeOfAScreenSizeList) {
    struct Case {
        const char* control;
        const char* text;
        bool selects;      // an item
        const char* holds; // what ChoiceText gives back
    };
    const Case cases[] = {
        {"gfx_resolution", "1024X768", true, "1024x768"},    // the item's own spelling
        {"gfx_resolution", "1280x800", true, "1280x800"},    // the Steam Deck's, an item now
        {"gfx_resolution", "5120X2880", false, "5120X2880"}, // as given
        {"gfx_resolution", "1024 x 768", false, ""},
        {"gfx_resolution", "", false, ""},
        {"gfx_depth_tex_resolution", "1024", true, "1024"},
        {"gfx_depth_tex_resolution", "2048", false, ""}, // only a list of screen sizes holds a value
    };
    for (const Case& c : cases) {
        // A new state for each case, so that a selection or held size from the case before cannot
        // pass for this one's result.
        CatalogueState state;
        state.SetChoiceText(c.control, c.text);
        // The index tells a selected item from a held size: 5120X2880 leaves it negative although
        // ChoiceText gives the size back.
        EXPECT_EQ(state.SelectedIndex(c.control) >= 0, c.selects) << c.text;
        EXPECT_EQ(state.ChoiceText(c.control), c.holds) << c.text;
    }

    // Selecting an item by index lets a held size go.
    CatalogueState state;
    state.SetChoiceText("gfx_resolution", "1720x1080");
    state.SetSelectedIndex("gfx_resolution", 1);
    EXPECT_EQ(state.ChoiceText("gfx_resolution"), "800x600");
    state.SetChoiceText("gfx_resolution", "1720x1080");
    // Selecting none must drop the held size too. Otherwise ChoiceText would still answer
    // 1720x1080.
    state.SetSelectedIndex("gfx_resolution", -1);
    EXPECT_EQ(state.ChoiceText("gfx_resolution"), "");
    // Lists storing their index have no item texts.
    EXPECT_THROW(state.SetChoiceText("gfx_quality", "1"), std::invalid_argument);
    EXPECT_THROW(state.ChoiceText("combat_dynamic_mode"), std::invalid_argument);
}

TEST(CatalogueState, NumberFieldValueIsClampedAndShownAsDigits) {
    CatalogueState state;
    // 70000 must not wrap through 16 bits (4464 would lie inside the range).
    state.SetValue("ui_sign_duration", 70000);
    EXPECT_EQ(state.Value("ui_sign_duration"), 20000);
    EXPECT_EQ(state.Text("ui_sign_duration"), "20000");
    // Below the range the value rises to the minimum, and the text shows the corrected 10 rather
    // than the 5 passed in.
    state.SetValue("ATBAction", 5);
    EXPECT_EQ(state.Value("ATBAction"), 10);
    EXPECT_EQ(state.Text("ATBAction"), "10");
    state.SetValue("ui_sign_duration", 12345);
    EXPECT_EQ(state.Text("ui_sign_duration"), "12345");
}

TEST(CatalogueState, NumberFieldValueFollowsALegibleTextOnly) {
    CatalogueState state;
    // The text stays as typed while the value is read as decimal: 0500 is 500, not the octal 320.
    state.SetText("credits_move_speed", "0500");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    EXPECT_EQ(state.Text("credits_move_speed"), "0500");
    // Beyond the range, or not a number: the value shown before stays.
    state.SetText("credits_move_speed", "5000");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    EXPECT_EQ(state.Text("credits_move_speed"), "5000");
    state.SetText("credits_move_speed", "abc");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    // An empty text does not count as 0. The field keeps the last value that was legible and in
    // range.
    state.SetText("credits_move_speed", "");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
}

TEST(CatalogueState, RefusesUnknownControlsAndOtherKinds) {
    CatalogueState state;
    EXPECT_THROW(state.Checked("no_such_control"), std::invalid_argument);
    EXPECT_THROW(state.SetPosition("autosave", 1), std::invalid_argument);
    // icon_alpha shows "50" but is not a number field, so its digits can be had through Text
    // alone.
    EXPECT_THROW(state.Value("icon_alpha"), std::invalid_argument);
    EXPECT_THROW(state.SetChecked("gfx_quality", true), std::invalid_argument);
    // A label's name is refused too, though the catalogue knows it.
    EXPECT_THROW(state.MarkChanged("Label16"), std::invalid_argument);
}

TEST(CatalogueState, ChangingAControlClearsItsUnreadMarkOnly) {
    CatalogueState state;
    // Two marks are set, so that a MarkChanged that cleared them all would be noticed.
    state.MarkUnread("gfx_gamma");
    state.MarkUnread("adventure_speed_ai");
    state.MarkChanged("gfx_gamma");
    EXPECT_FALSE(state.IsUnread("gfx_gamma"));
    EXPECT_EQ(state.UnreadControls(), (std::vector<std::string_view>{"adventure_speed_ai"}));
}

} // namespace
} // namespace morvane
