#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane {

// The one failure type of the core. Its message is the text the user sees in the error box,
// already complete ("Cannot open file ...", "Unable to write to ...").
class MorvaneError : public std::runtime_error {
public:
    explicit MorvaneError(const std::string& message) : std::runtime_error(message) {}
};

// A refusal that may pass when tried again unchanged: the game runs, or another save holds the
// profile. A script retries these; the window shows them like any other.
class BusyError : public MorvaneError {
public:
    using MorvaneError::MorvaneError;
};

// The most characters of one quoted value an error box shows; a longer value is cut and ends in
// "…", so a 10 MB line in a profile still gives a box one can read.
inline constexpr std::size_t kMaxQuotedCharacters = 300;

// `text` cut after kMaxQuotedCharacters characters (UTF-8 sequences are never split), with "…"
// added when anything was cut.
std::string ShortenForMessage(std::string_view text);

// Replaces each "%s" in turn by the next argument, shortened by ShortenForMessage; the program's
// message texts are written this way.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args);

// The system's reason for the last failed call (errno), as a sentence for the error box.
std::string SystemReason(int errorNumber);

} // namespace morvane
