#pragma once

#include <string>
#include <vector>

namespace morvane {

// The profiles in a profiles folder: the names of its sub-folders (links to folders count),
// leaving out hidden ones (names starting with '.'; on Windows also the hidden and system
// attributes). Files are ignored. Sorted without regard to letter case, ties by exact text, so
// the order is the same on every run. An empty, missing or unreadable folder gives no names.
std::vector<std::string> ListProfiles(const std::string& folder);

// The entry to select: the one spelled exactly `currentProfile` (or whose settings form,
// ProfileNameForSettings, it is), else the first equal to it by FoldLetterCase, else the first;
// -1 when there are no names.
int SelectProfile(const std::vector<std::string>& names, const std::string& currentProfile);

// The entry to open: the one `storedProfile` names (Morvane's last, as SelectProfile matches it),
// else the one `gameProfile` names, else the first; -1 when there are no names.
int SelectProfileToOpen(const std::vector<std::string>& names, const std::string& storedProfile,
                        const std::string& gameProfile);

// The profile the game itself uses now: the `setvar profile_name = <folder>` line of its global file
// (global.cfg, global_a2.cfg ...) in the profiles folder, the last one when set twice; empty when
// the file or the line is missing.
std::string GameCurrentProfile(const std::string& profilesFolder, const std::string& globalFile);

// How a profile name is kept in the settings file, which holds UTF-8 only. A folder name that is
// not valid UTF-8 (made by an older Windows tool in the Cyrillic code page) is stored as its
// Windows-1251 reading: every byte maps to its own character, so the name is found again.
std::string ProfileNameForSettings(const std::string& name);

} // namespace morvane
