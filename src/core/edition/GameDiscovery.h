#pragma once

#include "core/edition/Editions.h"
#include "core/platform/Environment.h"
#include "core/platform/LauncherGames.h"
#include "core/platform/Registry.h"
#include "core/platform/WinePrefixes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the game's installs are and which prefix runs them: the look-ups the game locator (app) and
// the launch planner (programs) are both built on.

namespace morvane {

// Every Wine prefix on this machine in the order FindWinePrefixes(environment, steamAppIds) gives,
// the Proton prefixes of the game's Steam apps (every edition's, in table order) first among Steam's.
std::vector<WinePrefix> FindWinePrefixes(const Environment& environment);

// Whether a folder is an installation folder of the game: it holds bin/h5_game.exe, in any letter case.
bool HoldsGameExecutable(const std::filesystem::path& folder);

// Which install a folder holding the game's executable is: the one whose autoexec file its Profiles
// folder holds (autoexec_a2.cfg: Tribes of the East). A folder that holds none of them is taken for
// `named`, the install that named it, or else for the original game's. Nothing when the folder does
// not hold the game's executable.
const GameInstall* InstallOfFolder(const std::filesystem::path& folder, const GameInstall* named = nullptr);

// One install folder a registry names, and the install it names it for (nullptr when the name does
// not tell, e.g. a store's bundle).
struct NamedInstall {
    std::string path;
    const GameInstall* install = nullptr;
};

// "InstallPath" of the first subkey of the install's Ubisoft key, as the game's installer wrote it.
// Nothing when the key, its subkeys or the value are missing or the value is not a string.
std::optional<std::string> ReadGameInstallPath(const Registry& registry,
                                               const GameInstall& install = GameInstalls().front());
// Every install folder the registry names, in order: each install's Ubisoft key, then the GOG
// entries (HKLM\Software\GOG.com\Games\<id>, values gameName and path) of the game's editions.
std::vector<NamedInstall> ReadInstallPaths(const Registry& registry);

// The install folders the registry of the Wine prefix `prefix` names, as paths of this system,
// each with the install it is (its files tell, else the registry's name for it). `user` is the login
// name the prefix's user folder is looked up by.
struct FoundInstall {
    std::filesystem::path folder;
    const GameInstall* install = nullptr;
};
std::vector<FoundInstall> InstallsNamedBy(const std::filesystem::path& prefix, const std::string& user);
// The first prefix, in the search order of FindWinePrefixes, whose registry names `gameFolder` as
// an install folder of the game, else the prefix a launcher's record gives for it: the one the game
// runs in.
std::optional<std::filesystem::path> FindPrefixNamingGame(const std::filesystem::path& gameFolder,
                                                          const Environment& environment);

// The launcher's record (Heroic, Lutris) of the game in `gameFolder`, or of the game run in
// `prefix`: how its launcher starts it. Nothing on Windows, and for a game no launcher records.
std::optional<LauncherGame> FindLauncherGameOf(const std::filesystem::path& gameFolder,
                                               const std::optional<std::filesystem::path>& prefix,
                                               const Environment& environment);

} // namespace morvane
