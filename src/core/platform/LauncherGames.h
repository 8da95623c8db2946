#pragma once

// The games that the launchers Heroic (its GOG games) and Lutris keep records of, read so Morvane
// can look for the game in the Wine prefixes and install folders they made. Linux only: the core
// has it only when it is not built for Windows.

#include "core/platform/Environment.h"
#include "core/platform/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr const char* kHeroicLauncher = "Heroic";
inline constexpr const char* kLutrisLauncher = "Lutris";

// One game as a launcher records it. Paths are absolute and as the record writes them, a leading
// "~/" taken from the home folder; nothing is canonicalised and nothing need exist.
struct LauncherGame {
    std::string launcher;                // kHeroicLauncher or kLutrisLauncher
    std::filesystem::path prefix;        // the Wine prefix the launcher runs the game in; empty when unknown
    std::filesystem::path installFolder; // Heroic: the game's install folder; Lutris: empty
    std::filesystem::path executable;    // Lutris: the program it starts, when given; Heroic: empty
    std::string title;                   // Heroic: the game's title (else its folder's name); Lutris: the file's name
    // What the launcher runs the game with: Heroic's wineVersion.bin (a Wine binary, or Proton's
    // `proton` script), Lutris's Wine build of its runner's version; empty for the system's Wine.
    std::filesystem::path wine;
    bool proton = false;                  // Heroic runs it with Proton: `prefix` is <winePrefix>/pfx
    std::string appName;                  // Heroic: the game's id, as heroic://launch names it
    std::filesystem::path launcherFolder; // Heroic: the config folder that lists the game

    // The same game: the same record of the same install, whatever runs it.
    bool operator==(const LauncherGame& other) const {
        return launcher == other.launcher && prefix == other.prefix && installFolder == other.installFolder &&
               executable == other.executable && title == other.title;
    }
};

// Heroic's Windows GOG games: each config folder ($XDG_CONFIG_HOME/heroic, ~/.config/heroic, then
// the Flatpak's) lists them in gog_store/installed.json. Their Wine or Proton is the game's own
// wineVersion, else the default one. The prefix is the game's own setting in
// GamesConfig/<appName>.json, else the first of <default prefix>/<title> and the default prefix
// itself that is a Wine prefix, where the default comes from config.json (~/Games/Heroic/Prefixes/default
// when it names none). Proton runs a game in the "pfx" folder of its prefix setting.
std::vector<LauncherGame> FindHeroicGames(const Environment& environment);

// Lutris's games: the *.yml files of its games folders ($XDG_DATA_HOME/lutris/games,
// ~/.local/share/lutris/games, the older $XDG_CONFIG_HOME/lutris/games and ~/.config/lutris/games,
// then the Flatpak's data and config folders), each folder's files by name. A file counts when its
// "game" section names a prefix or an executable. A runner version names the Wine build
// <lutris data>/runners/wine/<version>/bin/wine (beside the games folder, else in ~/.local/share).
std::vector<LauncherGame> FindLutrisGames(const Environment& environment);

// Heroic's games, then Lutris's, each record once.
std::vector<LauncherGame> FindLauncherGames(const Environment& environment);

// The install folder a launcher's record names: Heroic's own, or two levels above the program Lutris
// starts (bin/h5_game.exe, bina1/h5_game.exe). Empty when it names neither.
std::filesystem::path InstallFolderOf(const LauncherGame& game);

// Whether Heroic's config folder is the one of its Flatpak. Inline, since the start plans ask on
// every system while the records are read on Linux only.
inline bool IsHeroicFlatpakFolder(const std::filesystem::path& folder) {
    return PathToUtf8(folder).find("/.var/app/com.heroicgameslauncher.hgl/") != std::string::npos;
}

// The texts behind those searches. Each takes whatever bytes a file held: malformed text, or an
// entry of the wrong shape, gives nothing for it instead of an error.

// One entry of Heroic's gog_store/installed.json ({"installed": [...]}, or the bare array that
// older versions wrote); entries for a platform other than Windows are left out.
struct HeroicInstall {
    std::string appName;
    std::string installPath;
    std::string title; // empty when the entry has none
};
std::vector<HeroicInstall> ParseHeroicInstalled(std::string_view text);

// Heroic's Wine settings of a game (GamesConfig/<appName>.json, under the key appName) or its
// defaults (config.json, under "defaultSettings").
struct HeroicWineSettings {
    std::string winePrefix;     // as written, perhaps starting with "~/"; empty when not given
    std::optional<bool> proton; // whether wineVersion.type is "proton"; nothing when no type is given
    std::string wineBin;        // wineVersion.bin: the Wine binary or the proton script; empty when not given
};
HeroicWineSettings ParseHeroicGameSettings(std::string_view text, const std::string& appName);
HeroicWineSettings ParseHeroicDefaultSettings(std::string_view text);

// The "game" section of a Lutris game file: its prefix and exe, and the "wine" section's version
// (the name of a Wine build under Lutris's runners/wine), as written; empty when not given.
struct LutrisGameConfig {
    std::string prefix;
    std::string exe;
    std::string wineVersion;
};
LutrisGameConfig ParseLutrisGameConfig(std::string_view text);

} // namespace morvane
