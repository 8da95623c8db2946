/*
 * Works out where the settings file and the data folders are, from the executable's folder and a
 * few environment values. SettingsFilePath tries the place beside the executable, then the
 * configuration folder, then .config in the home folder. It creates nothing, so
 * EnsureSettingsFolder has to run before the first write.
 */
#include "core/settings/SettingsLocation.h"

#include "core/platform/FileSystem.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

constexpr const char* kSettingsFileName = "morvane.ini";
// The folder of Morvane's own under the per-user configuration folder: %APPDATA%\Morvane on
// Windows, as Windows programs name theirs; $XDG_CONFIG_HOME/morvane on Linux.
#ifdef _WIN32
constexpr const char* kSettingsFolderName = "Morvane";
#else
constexpr const char* kSettingsFolderName = "morvane";
#endif

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and empty look the same to callers.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

SettingsEnvironment CurrentSettingsEnvironment() {
    SettingsEnvironment environment;
#ifdef _WIN32
    // The field carries %APPDATA% here, so one path choice serves both platforms.
    environment.xdgConfigHome = EnvironmentValue("APPDATA");
    environment.home = EnvironmentValue("USERPROFILE");
#else
    environment.xdgConfigHome = EnvironmentValue("XDG_CONFIG_HOME");
    environment.home = EnvironmentValue("HOME");
    if (environment.home.empty()) {
        // The account record belongs to the C library and a later call may overwrite it, so the
        // folder is copied at once.
        if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr)
            environment.home = account->pw_dir;
    }
#endif
    return environment;
}

// With the error_code overloads a folder that cannot be examined counts as absent instead of
// throwing.
bool IsInstalledLayout(const fs::path& appDir) {
    std::error_code ec;
    return !fs::is_directory(appDir / "template", ec) &&
           fs::is_directory(appDir / ".." / "share" / "morvane" / "template", ec);
}

fs::path SettingsFilePath(const fs::path& appDir, const SettingsEnvironment& environment) {
    const fs::path beside = appDir / kSettingsFileName;
    // An installed Morvane never writes into the system's program folder, even run as root.
    if (!IsInstalledLayout(appDir) && (IsWritable(appDir) || IsExistingFile(beside)))
        return beside;

    // A relative $XDG_CONFIG_HOME is invalid and must be ignored.
    fs::path configHome = PathFromUtf8(environment.xdgConfigHome);
    if (environment.xdgConfigHome.empty() || !configHome.is_absolute()) {
        if (environment.home.empty())
            return beside; // nowhere better: the first write reports the read-only folder
        // A home of /home/ann leads to /home/ann/.config/morvane/morvane.ini on Linux.
        configHome = PathFromUtf8(environment.home) / ".config";
    }
    return configHome / kSettingsFolderName / kSettingsFileName;
}

fs::path SettingsFilePath(const fs::path& appDir) {
    return SettingsFilePath(appDir, CurrentSettingsEnvironment());
}

void EnsureSettingsFolder(const fs::path& iniPath) {
    std::error_code ignored;
    fs::create_directories(iniPath.parent_path(), ignored);
}

fs::path FindDataFolder(const fs::path& appDir, const std::string& name) {
    std::error_code ec;
    const fs::path beside = appDir / PathFromUtf8(name);
    if (fs::is_directory(beside, ec))
        return beside;
    const fs::path installed = appDir / ".." / "share" / "morvane" / PathFromUtf8(name);
    if (fs::is_directory(installed, ec)) {
        // Resolves the "..": /usr/games/../share/morvane/template becomes
        // /usr/share/morvane/template, if no links are involved. Should that fail, the unresolved
        // path still works.
        const fs::path canonical = fs::weakly_canonical(installed, ec);
        return ec ? installed : canonical;
    }
    return beside;
}

} // namespace morvane
