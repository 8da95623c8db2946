#pragma once

#include <filesystem>
#include <string>

namespace morvane {

// What the searches for Wine prefixes, Steam libraries and the games of other launchers read from
// the process environment, gathered in one place so it can be given explicitly (tests build a fake
// home).
struct Environment {
    std::filesystem::path home;          // $HOME
    std::filesystem::path winePrefix;    // $WINEPREFIX, empty when unset
    std::filesystem::path xdgDataHome;   // $XDG_DATA_HOME, empty when unset (then ~/.local/share)
    std::filesystem::path xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset (then ~/.config)
    std::string user;                    // the login name; plain Wine names the prefix's user after it

    static Environment FromProcess();

    std::filesystem::path DataHome() const;
    std::filesystem::path ConfigHome() const;
};

} // namespace morvane
