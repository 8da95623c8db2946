/*
 * Holds the values of three presets in one table and applies a chosen preset to the control
 * states. Each table row names a control and gives its value per preset, with Keep for a preset
 * that leaves it alone. ApplyPreset walks the preset's list of control names, finds the catalogue
 * row and the table row for each, and lets SetControl call the setter that fits the kind of value.
 * The order for Defaults and Convenience is derived from the table, while Performance has its own
 * handwritten list, which must be kept in step with the table. A name missing from the catalogue
 * or the table ends the run with an exception.
 */
#include "core/catalogue/Presets.h"

#include "core/catalogue/Catalogue.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Kind = PresetValue::Kind;

// A default PresetValue has the kind Unchanged, so Sets() is false for it. RowsInTableOrder then
// drops the control from the order, and SetControl would return without touching it.
constexpr PresetValue Keep{};
// On and Off both set the control. Off is a real value that unchecks the box and marks it changed,
// unlike Keep.
constexpr PresetValue On{.kind = Kind::Check, .checked = true};
constexpr PresetValue Off{.kind = Kind::Check, .checked = false};

// Names a slider position, which is not the value the file holds: for the look-up sliders of the
// catalogue it is an index into their table, and for scaled ones a count of steps.
constexpr PresetValue Position(int position) {
    return {.kind = Kind::Position, .number = position};
}

// The index counts from zero, so Item(0) is the first entry. For an editable list SetControl
// replaces it with that item's text, which means that reordering the catalogue's items changes
// what a preset selects.
constexpr PresetValue Item(int index) {
    return {.kind = Kind::Item, .number = index};
}

// Carries the number itself instead of a place in a list or on a slider; SetControl hands it to
// SetValue unchanged. Defaults gives "quick_combat_step_limit" 100 this way and Convenience gives
// it 10.
constexpr PresetValue Value(int value) {
    return {.kind = Kind::Value, .number = value};
}

// Keeps a view and not a copy, so the text must outlive the table; string literals do.
constexpr PresetValue Text(std::string_view text) {
    return {.kind = Kind::Text, .text = text};
}

// Channels come in the order red, green, blue, each from 0 to 255 by its type. Colour(255, 64, 64)
// is thus a light red.
constexpr PresetValue Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {.kind = Kind::Colour, .colour = {red, green, blue}};
}

// The table is laid out by hand: one control per line, then Defaults, Performance, Convenience.
// clang-format off
constexpr PresetRow kRows[] = {
    {"adventure_quick_combat",          {Off,                     Keep,                  On}},
    {"movement_reminder",               {On,                      Keep,                  On}},
    {"invert_camera",                   {On,                      Keep,                  Keep}},
    {"tutorial_show",                   {On,                      Keep,                  Off}},
    {"autosave",                        {On,                      Keep,                  On}},
    {"prefer_special_hero_trail",       {Off,                     Keep,                  Keep}},
    {"game_scrollsensitivity",          {Position(1),             Keep,                  Position(2)}},
    {"Tooltips_HoverTimeout",           {Position(2),             Position(5),           Position(5)}},
    {"adventure_speed_human",           {Position(0),             Keep,                  Position(3)}},
    {"adventure_speed_ai",              {Position(2),             Keep,                  Position(3)}},
    {"combat_show_grid",                {Off,                     Keep,                  On}},
    {"combat_show_movement_shade",      {On,                      Keep,                  On}},
    {"combat_show_target_shade",        {On,                      Keep,                  On}},
    {"camera_cinematic",                {On,                      Keep,                  Off}},
    {"combat_dynamic_mode",             {Item(0),                 Keep,                  Keep}},
    {"combat_time_factor",              {Position(0),             Keep,                  Position(4)}},
    {"sound_musicvolume",               {Position(8),             Position(0),           Keep}},
    {"sound_sfxvolume",                 {Position(8),             Position(0),           Keep}},
    {"ui_use_hwcursor",                 {Off,                     On,                    Keep}},
    {"h5_simple_render",                {Off,                     Off,                   Keep}},
    {"gfx_resolution",                  {Item(3),                 Item(1),               Keep}},
    {"gfx_quality",                     {Item(4),                 Item(0),               Keep}},
    {"gfx_gamma",                       {Position(4),             Keep,                  Keep}},
    {"gfx_fsaa",                        {Position(2),             Position(0),           Keep}},
    {"gfx_anisotropic_filter",          {Position(3),             Position(0),           Keep}},
    {"gfx_nopixelshaders",              {Off,                     On,                    Keep}},
    {"disable_3dtown",                  {Off,                     On,                    Keep}},
    {"gfx_tnl_mode",                    {Off,                     On,                    Keep}},
    {"gfx_water_reflection",            {On,                      Off,                   Keep}},
    {"gfx_effect_alpha_treshold",       {Off,                     On,                    Keep}},
    {"hero_trace",                      {On,                      Off,                   Keep}},
    {"gfx_fullscreen",                  {On,                      On,                    Keep}},
    {"CheckBox2",                       {Off,                     On,                    Keep}},
    {"gfx_lm_calc",                     {On,                      Off,                   Keep}},
    {"gfx_lm_quality",                  {On,                      Off,                   Keep}},
    {"combat_transparent_walls",        {On,                      Off,                   Keep}},
    {"gfx_static_nooverwrite",          {On,                      On,                    Keep}},
    {"gfx_particles",                   {On,                      Off,                   Keep}},
    {"gfx_vsync",                       {On,                      Keep,                  Keep}},
    {"gfx_fix_ban_np2",                 {Off,                     On,                    Keep}},
    {"gfx_fix_nv_np2_hack",             {Off,                     On,                    Keep}},
    {"save_before_combat",              {Off,                     Keep,                  Keep}},
    {"alt_highlight_adventure_objects", {Off,                     Keep,                  On}},
    {"Tooltips_RightClickEnabled",      {On,                      Keep,                  On}},
    {"quick_combat_show_progress",      {Off,                     Keep,                  On}},
    {"quick_combat_step_limit",         {Value(100),              Keep,                  Value(10)}},
    {"dev_console_password",            {Off,                     Keep,                  On}},
    {"game_writelog",                   {Off,                     Keep,                  On}},
    {"builded_selection",               {On,                      Keep,                  Off}},
    {"change_tb_fade_0",                {Colour(255, 255, 255),   Keep,                  Colour(255, 255, 255)}},
    {"change_tb_fade_1",                {Colour(255, 64, 64),     Keep,                  Colour(255, 0, 0)}},
    {"change_tb_fade_2",                {Colour(96, 255, 96),     Keep,                  Colour(0, 255, 0)}},
    {"change_tb_fade_3",                {Colour(255, 255, 255),   Keep,                  Colour(255, 255, 0)}},
    {"change_tb_fade_4",                {Colour(0, 200, 255),     Keep,                  Colour(0, 128, 255)}},
    {"icon_fade",                       {Item(4),                 Keep,                  Item(6)}},
    {"icon_alpha",                      {Item(4),                 Keep,                  Item(6)}},
    {"combat_new_autoplacing",          {On,                      Keep,                  On}},
    {"ATBAction",                       {Value(500),              Keep,                  Value(100)}},
    {"ATBBar_Icon_Width",               {Value(59),               Keep,                  Value(59)}},
    {"combat_starting_delay_time",      {Value(1000),             Keep,                  Value(10)}},
    {"mainmenu",                        {Off,                     Keep,                  Keep}},
    {"minimize_on_deactivate",          {On,                      Keep,                  Keep}},
    {"ui_flying_signs_speed",           {Value(1),                Keep,                  Keep}},
    {"ui_sign_duration",                {Value(8000),             Keep,                  Keep}},
    {"show_adventure_cell",             {Off,                     Keep,                  Keep}},
    {"sound_ambient_enable",            {On,                      Off,                   Keep}},
    {"net_ubi_cdkey_port",              {Text("42500"),           Keep,                  Keep}},
    {"net_game_port",                   {Text("8888"),            Keep,                  Keep}},
    {"net_lan_match_maker_port",        {Text("8889"),            Keep,                  Keep}},
    {"ui_open_atb_bar",                 {On,                      Keep,                  Keep}},
    {"ui_open_res_bar",                 {On,                      Keep,                  Keep}},
    {"ui_open_minimap",                 {On,                      Keep,                  Keep}},
    {"ui_open_hero_town_list",          {On,                      Keep,                  Keep}},
    {"custom_game_show_mp_maps",        {Off,                     Keep,                  Keep}},
    {"view_state",                      {Off,                     Keep,                  Keep}},
    {"credits_move_speed",              {Value(40),               Keep,                  Value(100)}},
    // Set by Performance only, after it has switched the extended quality group on.
    {"gfx_dynamic_lights",              {Keep,                    Off,                   Keep}},
    {"gfx_noshadows",                   {Keep,                    On,                    Keep}},
    {"gfx_depth_tex_resolution",        {Keep,                    Item(0),               Keep}},
    {"gfx_texture_mip",                 {Keep,                    Value(4),              Keep}},
    {"gfx_quality_ex",                  {Keep,                    Position(0),           Keep}},
};

// Performance alone departs from the table's order; the result is the same either way, since only
// CheckBox2 reacts to being set and it only enables or disables its group.
constexpr std::string_view kPerformanceOrder[] = {
    "Tooltips_HoverTimeout", "sound_musicvolume", "sound_sfxvolume", "ui_use_hwcursor", "h5_simple_render",
    "gfx_resolution", "gfx_quality", "gfx_fsaa", "gfx_anisotropic_filter", "gfx_nopixelshaders", "disable_3dtown",
    "gfx_tnl_mode", "gfx_water_reflection", "gfx_effect_alpha_treshold", "hero_trace", "gfx_fullscreen",
    "combat_transparent_walls", "gfx_lm_calc", "gfx_lm_quality", "gfx_static_nooverwrite", "gfx_particles",
    "gfx_fix_ban_np2", "gfx_fix_nv_np2_hack", "CheckBox2", "gfx_dynamic_lights", "gfx_noshadows",
    "gfx_depth_tex_resolution", "gfx_texture_mip", "gfx_quality_ex", "sound_ambient_enable",
};
// clang-format on

// Defaults and Convenience set their rows in the table's order.
std::vector<std::string_view> RowsInTableOrder(Preset preset) {
    // Collects the names of the rows the preset sets and skips those marked Keep.
    // "sound_musicvolume", for example, is in the list for Defaults, where it has position 8, but
    // not in the one for Convenience. The views refer to the literals in kRows, so they stay valid
    // after the function returns.
    std::vector<std::string_view> controls;
    for (const PresetRow& row : kRows)
        if (row.Value(preset).Sets())
            controls.push_back(row.control);
    return controls;
}

// Returns the first row with that exact name, so a second row for the same control would have no
// effect here. The throw matters for names from kPerformanceOrder, which are typed by hand; names
// from RowsInTableOrder come out of the table and are found.
const PresetRow& RowOf(std::string_view control) {
    for (const PresetRow& row : kRows)
        if (row.control == control)
            return row;
    throw std::invalid_argument("no preset row for " + std::string(control));
}

// The kind of the preset value chooses the setter, and the catalogue row supplies the control
// name. The row's own kind is consulted for items alone, so elsewhere the table must give a
// control a value that suits it: a position for a slider, a check for a check box.
void SetControl(CatalogueState& state, const CatalogueRow& row, const PresetValue& value) {
    switch (value.kind) {
    case Kind::Unchanged:
        // Returns instead of breaking, so that a value left alone does not reach MarkChanged below
        // and the control does not count as edited.
        return;
    case Kind::Check:
        state.SetChecked(row.control, value.checked);
        break;
    case Kind::Position:
        state.SetPosition(row.control, value.number);
        break;
    case Kind::Item:
        // An editable list holds text and not a selection, so the item's text is looked up and
        // set. With Item(6) that is the seventh item of the row.
        if (row.kind == ControlKind::EditableList) {
            // The index is used directly on the row's items, so it is checked first; the sign is
            // tested before the cast, which would turn a negative number into a huge one. For
            // other lists the index goes to the state as it is.
            if (value.number < 0 || static_cast<std::size_t>(value.number) >= row.items.size())
                throw std::invalid_argument("no item " + std::to_string(value.number) + " in " +
                                            std::string(row.control));
            state.SetText(row.control, std::string(row.items[static_cast<std::size_t>(value.number)]));
        } else {
            state.SetSelectedIndex(row.control, value.number);
        }
        break;
    case Kind::Value:
        state.SetValue(row.control, value.number);
        break;
    case Kind::Text:
        // The state gets a string of its own, made from the view in the table, such as "8888" for
        // "net_game_port".
        state.SetText(row.control, std::string(value.text));
        break;
    case Kind::Colour:
        state.SetColour(row.control, value.colour);
        break;
    }
    // Shared by every kind except Unchanged, and done even when the control already had the
    // preset's value.
    state.MarkChanged(row.control);
}

} // namespace

// The span covers a constant array with static lifetime, so callers may keep it.
std::span<const PresetRow> PresetRows() {
    return kRows;
}

std::span<const std::string_view> PresetOrder(Preset preset) {
    // Both lists are built on the first call, whichever preset is asked for, and kept afterwards,
    // so the returned span stays valid. They have to be static: a span over a local vector would
    // dangle on return.
    static const std::vector<std::string_view> defaults = RowsInTableOrder(Preset::Defaults);
    static const std::vector<std::string_view> convenience = RowsInTableOrder(Preset::Convenience);
    switch (preset) {
    case Preset::Defaults:
        return defaults;
    case Preset::Performance:
        // A row that gains a Performance value in kRows must also be added to this list, or the
        // preset will not set it. A listed name whose Performance value is Keep does nothing.
        return kPerformanceOrder;
    case Preset::Convenience:
        return convenience;
    }
    // Reached for a value outside the three presets; the empty order makes ApplyPreset do nothing.
    return {};
}

// Works directly on the given state, so if a name is not found, the controls handled before it
// keep their new values.
void ApplyPreset(CatalogueState& state, Preset preset) {
    for (std::string_view control : PresetOrder(preset)) {
        // Two look-ups use the same name: the catalogue row says what kind of control it is and
        // which items it has, and the table row says what to put in it. A control renamed in the
        // catalogue must therefore be renamed in the table and in the Performance order as well.
        const CatalogueRow* row = FindCatalogueRow(control);
        if (row == nullptr)
            throw std::invalid_argument("no catalogue control named " + std::string(control));
        SetControl(state, *row, RowOf(control).Value(preset));
    }
}

} // namespace morvane
