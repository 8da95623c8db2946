#pragma once

#include "core/platform/Environment.h"
#include "core/platform/Registry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The game's key under HKEY_LOCAL_MACHINE; each installed version is a subkey of it.
inline constexpr const char* kGameRegistryKey = "SOFTWARE\\Ubisoft\\Heroes of Might and Magic V";

// Whether a folder is the game's installation folder: it holds bin/h5_game.exe, in any letter case.
bool HoldsGameExecutable(const std::filesystem::path& folder);

// "InstallPath" of the first subkey of the game's key, as the game's installer wrote it.
// Nothing when the key, its subkeys or the value are missing or the value is not a string.
std::optional<std::string> ReadGameInstallPath(const Registry& registry);

// The game's install folder as the registry of the Wine prefix `prefix` names it, as a path of
// this system; nothing when the registry does not name the game or the path maps to no folder.
// `user` is the login name the prefix's user folder is looked up by.
std::optional<std::filesystem::path> GameFolderNamedBy(const std::filesystem::path& prefix, const std::string& user);
// The first prefix, in the search order of FindWinePrefixes, whose registry names `gameFolder` as
// the game's install folder: the one the game runs in.
std::optional<std::filesystem::path> FindPrefixNamingGame(const std::filesystem::path& gameFolder,
                                                          const Environment& environment);

// Finds the game's folder and the profiles folders of the game and of its add-on. On Windows
// they come from the registry. Elsewhere they come from the first Wine prefix (in the order of
// FindWinePrefixes) whose registry names the game, and the documents folder of that same
// prefix; when no prefix does, from a Steam library holding the game (bin/h5_game.exe) and its
// app's Proton prefix.
//
// Results are UTF-8 paths, empty when nothing is found; nothing throws. The search runs once,
// on first use, and its result is kept for the locator's lifetime.
class GameLocator {
public:
    explicit GameLocator(Environment environment);
    ~GameLocator();
    GameLocator(const GameLocator&) = delete;
    GameLocator& operator=(const GameLocator&) = delete;

    // The installation folder; not checked for existence.
    std::string FindGamePath() const;
    // <documents>\My Games\Heroes of Might and Magic V\Profiles, only when that folder exists.
    std::string FindProfilesPath() const;
    // <documents>\My Games\Heroes of Might and Magic V\Hammers of Fate\Profiles, likewise.
    std::string FindProfilesHOFPath() const;

private:
    struct Findings;
    const Findings& Locate() const;
    std::string FindProfiles(bool addon) const;

    Environment m_environment;
    mutable std::unique_ptr<Findings> m_findings;
};

} // namespace morvane
