#pragma once

#include <filesystem>
#include <string>

namespace morvane {

// The parts of the environment that decide where the settings file lives; passed in so the
// choice can be tested without touching the real environment.
struct SettingsEnvironment {
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // $HOME (or the account's home folder), empty when unknown
};

// The environment of this process.
SettingsEnvironment CurrentSettingsEnvironment();

// Whether the executable in `appDir` is an installed one: its templates are not beside it but in
// the share/morvane folder of its prefix (/usr/games/morvane with /usr/share/morvane/template).
bool IsInstalledLayout(const std::filesystem::path& appDir);

// morvane.ini beside the executable when that folder is writable or already holds one (portable
// use, a build tree); otherwise, and always for an installed Morvane,
// $XDG_CONFIG_HOME/morvane/morvane.ini, by default ~/.config/morvane/morvane.ini.
std::filesystem::path SettingsFilePath(const std::filesystem::path& appDir, const SettingsEnvironment& environment);
std::filesystem::path SettingsFilePath(const std::filesystem::path& appDir);

// Creates the folder that is to hold the settings file, with its parents. Failure is ignored:
// the first write then reports it with the file's path.
void EnsureSettingsFolder(const std::filesystem::path& iniPath);

// The data folder `name` (language, template): beside the executable, else in the installed
// share/morvane folder next to it. When neither exists the path beside the executable is given.
std::filesystem::path FindDataFolder(const std::filesystem::path& appDir, const std::string& name);

} // namespace morvane
