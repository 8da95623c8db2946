#pragma once

#include "core/catalogue/CatalogueState.h"
#include "core/catalogue/ValueEncodings.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

// The three one-click presets of the main window. They change control states only; the values
// reach the documents through SetAllParams like any other edit.
enum class Preset { Defaults, Performance, Convenience };
inline constexpr std::size_t kPresetCount = 3;

// What one preset gives one control. `number` is a slider's position, a list's item index or a
// number field's value; an editable list then shows that item's text.
struct PresetValue {
    enum class Kind { Unchanged, Check, Position, Item, Value, Text, Colour };

    Kind kind = Kind::Unchanged;
    bool checked = false;
    int number = 0;
    std::string_view text{};
    Rgb colour{};

    bool Sets() const { return kind != Kind::Unchanged; }
};

// One control that at least one preset sets, with its value in each preset (indexed by Preset).
struct PresetRow {
    std::string_view control;
    std::array<PresetValue, kPresetCount> values;

    const PresetValue& Value(Preset preset) const { return values[static_cast<std::size_t>(preset)]; }
};

// Every row: first those in the order Defaults sets them, then those only Performance sets.
std::span<const PresetRow> PresetRows();

// The controls a preset sets, in the order it sets them.
std::span<const std::string_view> PresetOrder(Preset preset);

// Puts the preset's values into the state, one control after another in the preset's order. Every
// control it sets counts as changed, so a value the profile could not be read for is written again.
void ApplyPreset(CatalogueState& state, Preset preset);

} // namespace morvane
