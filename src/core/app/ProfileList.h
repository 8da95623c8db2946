#pragma once

#include <string>
#include <vector>

namespace morvane {

// The profiles in a profiles folder: the names of its sub-folders (links to folders count),
// leaving out hidden ones (names starting with '.'; on Windows also the hidden and system
// attributes). Files are ignored. Sorted without regard to letter case, ties by exact text, so
// the order is the same on every run. An empty, missing or unreadable folder gives no names.
std::vector<std::string> ListProfiles(const std::string& folder);

// The entry to select: the one equal to `currentProfile` without regard to letter case, else the
// first; -1 when there are no names.
int SelectProfile(const std::vector<std::string>& names, const std::string& currentProfile);

} // namespace morvane
