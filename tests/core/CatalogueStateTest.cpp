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
    state.SetSelectedIndex("combat_dynamic_mode", 2);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
    state.SetSelectedIndex("combat_dynamic_mode", -5);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
    state.SetSelectedIndex("combat_dynamic_mode", 4294967296LL);
    EXPECT_EQ(state.SelectedIndex("combat_dynamic_mode"), -1);
}

TEST(CatalogueState, NumberFieldValueIsClampedAndShownAsDigits) {
    CatalogueState state;
    // 70000 must not wrap through 16 bits (4464 would lie inside the range).
    state.SetValue("ui_sign_duration", 70000);
    EXPECT_EQ(state.Value("ui_sign_duration"), 20000);
    EXPECT_EQ(state.Text("ui_sign_duration"), "20000");
    state.SetValue("ATBAction", 5);
    EXPECT_EQ(state.Value("ATBAction"), 10);
    EXPECT_EQ(state.Text("ATBAction"), "10");
    state.SetValue("ui_sign_duration", 12345);
    EXPECT_EQ(state.Text("ui_sign_duration"), "12345");
}

TEST(CatalogueState, NumberFieldValueFollowsALegibleTextOnly) {
    CatalogueState state;
    state.SetText("credits_move_speed", "0500");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    EXPECT_EQ(state.Text("credits_move_speed"), "0500");
    // Beyond the range, or not a number: the value shown before stays.
    state.SetText("credits_move_speed", "5000");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    EXPECT_EQ(state.Text("credits_move_speed"), "5000");
    state.SetText("credits_move_speed", "abc");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
    state.SetText("credits_move_speed", "");
    EXPECT_EQ(state.Value("credits_move_speed"), 500);
}

TEST(CatalogueState, RefusesUnknownControlsAndOtherKinds) {
    CatalogueState state;
    EXPECT_THROW(state.Checked("no_such_control"), std::invalid_argument);
    EXPECT_THROW(state.SetPosition("autosave", 1), std::invalid_argument);
    EXPECT_THROW(state.Value("icon_alpha"), std::invalid_argument);
    EXPECT_THROW(state.SetChecked("gfx_quality", true), std::invalid_argument);
    EXPECT_THROW(state.MarkChanged("Label16"), std::invalid_argument);
}

TEST(CatalogueState, ChangingAControlClearsItsUnreadMarkOnly) {
    CatalogueState state;
    state.MarkUnread("gfx_gamma");
    state.MarkUnread("adventure_speed_ai");
    state.MarkChanged("gfx_gamma");
    EXPECT_FALSE(state.IsUnread("gfx_gamma"));
    EXPECT_EQ(state.UnreadControls(), (std::vector<std::string_view>{"adventure_speed_ai"}));
}

} // namespace
} // namespace morvane
