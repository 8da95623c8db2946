#pragma once

#include "core/MessageKeys.h"
#include "core/catalogue/Catalogue.h"

#include <optional>
#include <span>
#include <string_view>

namespace morvane {

// A choice list whose items are words: their texts in item order, and the item selected once
// they are in.
struct ListItemTexts {
    std::string_view control;
    std::span<const LanguageKey> items;
    int selected = 0;
};

// Every key, each once, in the order Morvane reads them: [Main], the main window's frame, its
// option controls (each choice list's items right after its caption and hint), the other windows,
// the messages.
std::span<const LanguageKey> LanguageKeys();
// The declared key of that section and key, letter case ignored as the file format does; nullptr
// for a key Morvane never reads.
const LanguageKey* FindLanguageKey(std::string_view section, std::string_view key);

// The eighteen actions in the order their texts are read; the program slots read none.
std::span<const CaptionAndHint> ActionTexts();
// nullptr for an action without language texts.
const CaptionAndHint* FindActionTexts(std::string_view action);
// The four menus of the menu bar, left to right.
std::span<const LanguageKey> MenuTexts();
// Defaults, Performance, Convenience.
std::span<const CaptionAndHint> PresetButtonTexts();

// [Tabs]: the two game pages share one text, which they show followed by their suffix.
LanguageKey PageCaptionKey(const CataloguePage& page);
// Nothing for the groups without a caption.
std::optional<LanguageKey> GroupCaptionKey(const CatalogueGroup& group);

// Every option control and the town-icon heading, in the order their texts are read. `name` is
// the catalogue control (the row's label shows the caption when it has one) or the heading label.
std::span<const CaptionAndHint> OptionControlTexts();
// By control or heading label name; nullptr for anything else.
const CaptionAndHint* FindOptionControlTexts(std::string_view name);
// combat_dynamic_mode, gfx_quality and adv_camera_mode.
std::span<const ListItemTexts> ChoiceListItemTexts();

} // namespace morvane
