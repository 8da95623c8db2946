#include "core/catalogue/Resolutions.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace morvane {
namespace {

// The sizes the game's own options screen offers, in its order.
constexpr std::string_view kGameResolutions[] = {
    "640x480",   "800x600",  "848x480",  "1024x768",  "1152x864",  "1280x720",  "1280x768",  "1280x960",
    "1280x1024", "1360x768", "1600x900", "1600x1024", "1600x1200", "1920x1080", "1920x1200", "1920x1440",
};

// Screens of today the game runs on as well; 1280x800 is the Steam Deck's. Some are among the
// game's own sizes already and stay where the game lists them.
constexpr std::string_view kWideResolutions[] = {
    "1280x720",  "1366x768",  "1600x900",  "1920x1080", "1920x1200", "2560x1080",
    "2560x1440", "2560x1600", "3440x1440", "3840x2160", "1280x800",
};

// No screen is 100000 pixels across: a longer number is no size.
constexpr std::size_t kMaxDigits = 5;

// One side of a size: plain digits without a leading zero.

std::optional<int> Dimension(std::string_view digits) {
    const bool plain = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!plain || digits.empty() || digits.size() > kMaxDigits || digits.front() == '0')
        return std::nullopt;
    int value = 0;
    static_cast<void>(std::from_chars(digits.data(), digits.data() + digits.size(), value));
    return value;
}

} // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = Dimension(text.substr(0, x));
    const auto height = Dimension(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return ScreenSize{*width, *height};
}

std::string ScreenSizeText(ScreenSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::vector<std::string> ResolutionChoices(std::optional<ScreenSize> screen) {
    std::vector<std::string> choices(std::begin(kGameResolutions), std::end(kGameResolutions));
    std::vector<ScreenSize> listed;
    for (const std::string_view text : kGameResolutions)
        listed.push_back(*ParseScreenSize(text));

    std::vector<ScreenSize> added;
    for (const std::string_view text : kWideResolutions)
        added.push_back(*ParseScreenSize(text));
    if (screen && screen->width > 0 && screen->height > 0)
        added.push_back(*screen);
    std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    for (const ScreenSize size : added)
        if (std::find(listed.begin(), listed.end(), size) == listed.end())
            choices.push_back(ScreenSizeText(size));
    return choices;
}

std::size_t ExtraSizePosition(const std::vector<std::string>& choices, std::string_view text) {
    const auto size = ParseScreenSize(text);
    if (!size)
        return choices.size();
    for (std::size_t i = std::size(kGameResolutions); i < choices.size(); ++i)
        if (const auto listed = ParseScreenSize(choices[i]); listed && *size < *listed)
            return i;
    return choices.size();
}

std::span<const std::string_view> ListedResolutions() {
    static const std::vector<std::string> texts = ResolutionChoices(std::nullopt);
    static const std::vector<std::string_view> items(texts.begin(), texts.end());
    return items;
}

} // namespace morvane
