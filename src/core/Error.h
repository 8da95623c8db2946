#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

// The one failure type of the core. Its message is the text the user sees in the error box,
// already complete ("Cannot open file ...", "Unable to write to ...").
class MorvaneError : public std::runtime_error {
public:
    explicit MorvaneError(const std::string& message) : std::runtime_error(message) {}
};

// Replaces each "%s" in turn by the next argument; the program's message texts are written this way.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args);

// The system's reason for the last failed call (errno), as a sentence for the error box.
std::string SystemReason(int errorNumber);

} // namespace morvane
