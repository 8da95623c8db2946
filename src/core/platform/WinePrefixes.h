#pragma once

#include "core/platform/Environment.h"
#include "core/platform/WinePaths.h"
#include "core/platform/WineRegistry.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct WinePrefix {
    std::filesystem::path path;         // canonical
    std::filesystem::path steamLibrary; // Proton prefixes only: the library holding it
    std::string steamAppId;             // Proton prefixes only
};

// Every Wine prefix on this machine, in the order they are searched: $WINEPREFIX, ~/.wine, the Proton
// prefixes of the Steam apps `steamAppIds` (in that order) in every Steam library, every other Proton
// prefix, the prefixes of Heroic's and Lutris' game records, Lutris games under ~/Games, then Bottles
// (native and Flatpak). A prefix is a folder holding system.reg or user.reg; each is listed once, by
// its canonical path. Which apps are the game's is decided above (edition/GameDiscovery.h).
std::vector<WinePrefix> FindWinePrefixes(const Environment& environment, std::span<const std::string_view> steamAppIds);

// <library>/steamapps/compatdata/<appId>/pfx, resolved without regard to letter case.
std::filesystem::path ProtonPrefixPath(const std::filesystem::path& library, const std::string& appId);

bool IsWinePrefix(const std::filesystem::path& folder);

// The Windows user whose profile the prefix holds: the folder under drive_c/users other than
// Public, preferring `preferredUser` (the login name plain Wine uses), then Proton's steamuser,
// then the first by name. Empty when there is none.
std::string FindPrefixUser(const std::filesystem::path& prefix, const std::string& preferredUser);

// The registry of a prefix, with %USERPROFILE% and its kin set for the prefix's user; only the keys
// of `scopes` are read when any are given.
WineRegistry OpenPrefixRegistry(const std::filesystem::path& prefix, const std::string& user,
                                WineRegistry::Scopes scopes = {});

} // namespace morvane
