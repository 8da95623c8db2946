#pragma once

#include <string>
#include <vector>

namespace morvane {

// Names (UTF-8) in the order the desktop shows file names: alphabetical in every script and
// without regard to letter case, by the Unicode collation of the user's locale (the root
// collation when the locale is "C"), so "Ёлка" stands beside "Елена" and "Ärger" beside "Anna".
// Names the collation holds equal keep their byte order, so the order is the same on every run.
std::vector<std::string> SortedForDisplay(std::vector<std::string> names);

} // namespace morvane
