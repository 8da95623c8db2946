#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Splits stored start parameters into arguments the way a shell splits words, so no shell ever
// runs them. Blanks (space, tab, line breaks) separate words. '...' keeps everything as written.
// "..." keeps blanks and single quotes; in it a backslash escapes '"' and '\'. Outside quotes a
// backslash escapes a blank, a quote or a backslash. A backslash before any other character
// stays, so Windows paths (C:\Games\Heroes) pass unchanged. Nothing is expanded: no $HOME, no ~,
// no wildcards. "" and '' give an empty argument.
// Nothing when a quote is left open: guessing where it should end could pass a different command.
std::optional<std::vector<std::string>> SplitStartParameters(std::string_view text);

} // namespace morvane
