/*
 * Takes one snapshot of the process environment and works out the per-user data and configuration
 * folders from it. An unset variable and an empty one both read as empty, and the folders are
 * derived from the stored fields on each call.
 */
#include "core/platform/Environment.h"

#include "core/platform/FileSystem.h"

#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

Environment Environment::FromProcess() {
    Environment environment;
    environment.home = PathFromUtf8(EnvironmentText("HOME"));
    environment.winePrefix = PathFromUtf8(EnvironmentText("WINEPREFIX"));
    environment.xdgDataHome = PathFromUtf8(EnvironmentText("XDG_DATA_HOME"));
    environment.xdgConfigHome = PathFromUtf8(EnvironmentText("XDG_CONFIG_HOME"));
    environment.user = EnvironmentText("USER");
    if (environment.user.empty())
        environment.user = EnvironmentText("LOGNAME");
#ifndef _WIN32
    // The account database is asked only for what the variables left empty, so a set HOME or USER
    // wins over it.
    if (environment.home.empty() || environment.user.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid())) {
            if (environment.home.empty() && entry->pw_dir != nullptr)
                environment.home = entry->pw_dir;
            if (environment.user.empty() && entry->pw_name != nullptr)
                environment.user = entry->pw_name;
        }
    }
#endif
    return environment;
}

fs::path Environment::DataHome() const {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!xdgDataHome.empty() && xdgDataHome.is_absolute())
        return xdgDataHome;
    // With home "/home/a" and XDG_DATA_HOME unset or "data", this gives "/home/a/.local/share".
    // Without a home the result is empty, as joining would give a path relative to the current
    // folder.
    return home.empty() ? fs::path() : home / ".local/share";
}

fs::path Environment::ConfigHome() const {
    // A relative XDG_CONFIG_HOME is ignored too.
    if (!xdgConfigHome.empty() && xdgConfigHome.is_absolute())
        return xdgConfigHome;
    return home.empty() ? fs::path() : home / ".config";
}

} // namespace morvane
