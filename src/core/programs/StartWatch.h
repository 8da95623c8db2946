#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// How long a started game is watched: a start that Wine refuses ends well within it, and a game
// that runs past it is left alone for good.
inline constexpr std::chrono::milliseconds kStartWatchTime{5000};
// The most lines of a refused start's error output the error box shows (the last ones).
inline constexpr std::size_t kMaxShownErrorLines = 20;
// The most error output kept while watching; Wine may write much more in a game's first seconds.
inline constexpr std::size_t kMaxWatchedErrorBytes = 64u << 10;

// How a watched start ended within the watch time.
struct EarlyEnd {
    int exitCode = 0;
    bool crashed = false;    // ended by a signal
    std::string errorOutput; // what it wrote to its standard error
};

// Whether a line is one of Wine's own errors: "wine: ...", an "err:" channel line, or Debian's
// note that Wine's 32-bit part is missing.
bool IsWineErrorLine(std::string_view line);

// The verdict on a start that ended within the watch time: nothing when it ended well (a launcher
// such as `steam -applaunch` hands the game on and ends at once); otherwise the message for the
// error box, in the language of `languageFile`, with the last kMaxShownErrorLines lines of the
// error output that are no "fixme" chatter. A failure exit, a crash, or an exit 0 with Wine's
// own error lines (Debian's wine script reports a missing wine32 and ends with 0) is a failure.
std::optional<std::string> JudgeEarlyEnd(const EarlyEnd& end, const std::string& subject,
                                         const std::filesystem::path& languageFile);

} // namespace morvane
