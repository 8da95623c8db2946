#pragma once

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The entries of the screen resolution list (gfx_resolution), whose texts are the values the game
// stores: "1920x1080".

// A size in pixels; sizes order by width, then height.
struct ScreenSize {
    int width = 0;
    int height = 0;

    auto operator<=>(const ScreenSize&) const = default;
};

// The size a stored text names: two whole numbers joined by an x of either case ("2560X1440"), in
// plain digits without a leading zero. Nothing for any other text.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
// The text the game stores for a size: "1920x1080".
std::string ScreenSizeText(ScreenSize size);

// The list's entries: the game's own sixteen sizes first, in the game's order (presets and older
// profiles pick them by position), then today's wide screens and the player's own `screen` (when
// known and not empty) by width and then height. A size is listed once: a screen that already is
// an entry adds nothing.
std::vector<std::string> ResolutionChoices(std::optional<ScreenSize> screen);

// Where a size that no entry of `choices` (ResolutionChoices) has goes among them: in size order
// after the game's own sizes; a text that is no size goes last.
std::size_t ExtraSizePosition(const std::vector<std::string>& choices, std::string_view text);

// ResolutionChoices without a screen: the items of the catalogue's resolution row, which is all a
// profile can be given without a window.
std::span<const std::string_view> ListedResolutions();

} // namespace morvane
