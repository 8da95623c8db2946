#pragma once

#include "core/platform/WineRegistry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// What the search for Wine prefixes and Steam libraries reads from the process environment,
// gathered in one place so it can be given explicitly (tests build a fake home).
struct Environment {
    std::filesystem::path home;        // $HOME
    std::filesystem::path winePrefix;  // $WINEPREFIX, empty when unset
    std::filesystem::path xdgDataHome; // $XDG_DATA_HOME, empty when unset (then ~/.local/share)
    std::string user;                  // the login name; plain Wine names the prefix's user after it

    static Environment FromProcess();

    std::filesystem::path DataHome() const;
};

// Steam app ids of the game and of its add-on.
inline constexpr const char* kGameAppId = "15170";
inline constexpr const char* kAddonAppId = "15380";

struct WinePrefix {
    std::filesystem::path path;         // canonical
    std::filesystem::path steamLibrary; // Proton prefixes only: the library holding it
    std::string steamAppId;             // Proton prefixes only
};

// Every Wine prefix on this machine, in the order they are searched for the game: $WINEPREFIX,
// ~/.wine, the Proton prefixes of the game and the add-on in every Steam library, every other
// Proton prefix, Lutris games under ~/Games, then Bottles (native and Flatpak). A prefix is a
// folder holding system.reg or user.reg; each is listed once, by its canonical path.
std::vector<WinePrefix> FindWinePrefixes(const Environment& environment);

// <library>/steamapps/compatdata/<appId>/pfx, resolved without regard to letter case.
std::filesystem::path ProtonPrefixPath(const std::filesystem::path& library, const std::string& appId);

bool IsWinePrefix(const std::filesystem::path& folder);

// The Windows user whose profile the prefix holds: the folder under drive_c/users other than
// Public, preferring `preferredUser` (the login name plain Wine uses), then Proton's steamuser,
// then the first by name. Empty when there is none.
std::string FindPrefixUser(const std::filesystem::path& prefix, const std::string& preferredUser);

// The registry of a prefix, with %USERPROFILE% and its kin set for the prefix's user.
WineRegistry OpenPrefixRegistry(const std::filesystem::path& prefix, const std::string& user);

// Maps a Windows path ("C:\users\x", "z:/home/x") to the file system through the prefix's
// dosdevices links; each part is matched exactly or, failing that, ignoring letter case, and
// parts that do not exist keep their spelling. Nothing for paths without a drive letter or a
// drive the prefix does not have.
std::optional<std::filesystem::path> MapWindowsPath(const std::filesystem::path& prefix,
                                                    const std::string& windowsPath);

} // namespace morvane
