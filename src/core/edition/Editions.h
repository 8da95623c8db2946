#pragma once

#include "core/settings/MorvaneSettings.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One installation of the game on disk. The original game and Hammers of Fate share one (the
// add-on installs into the game's folder); Tribes of the East is a complete game of its own.
struct GameInstall {
    int index = 0;                     // position in GameInstalls()
    const TextSetting* path = nullptr; // Morvane's setting that holds its folder
    std::string_view registryKey;      // under HKEY_LOCAL_MACHINE; each version a subkey with InstallPath
    std::string_view steamFolder;      // its folder under steamapps/common when Steam's own name is known
    std::string_view gogGameName;      // the "gameName" of its key under HKLM\Software\GOG.com\Games
    std::string_view autoexecFile;     // the file its Profiles folder holds; it tells the installs apart

    // The Steam apps installed in this folder: its editions\' apps, in table order.
    std::vector<std::string_view> SteamAppIds() const;
};

// One edition of the game as a player meets it: its own profiles and option files, started from its
// own executable. Everything Morvane does per edition reads this table; another edition is one more row.
struct Edition {
    int index = 0;                                // position in Editions()
    std::string_view name;                        // how the command line names it: game, hof, toe
    std::string_view title;                       // the game's own name for it
    int stored = 0;                               // its value of settings::kGame
    std::string_view fileSuffix;                  // of its option files: user<suffix>.cfg, input<suffix>.cfg ...
    int install = 0;                              // index into GameInstalls()
    std::string_view executableFolder;            // under the install folder, holding h5_game.exe
    std::string_view documentsProfiles;           // its profiles folder under the user's documents (Windows path)
    const TextSetting* profilesPath = nullptr;    // Morvane's setting that holds its profiles folder
    const TextSetting* consolePassword = nullptr; // the text that turns its developer console on
    std::string_view steamAppId;                  // the Steam app that starts it
    std::string_view selectAction;                // the window's command that lists its profiles
    std::string_view runAction;                   // the window's command that starts it

    // Its file for a role ("user", "autoexec", "global", "input"): user_a1.cfg for Hammers of Fate.
    std::string FileName(std::string_view role) const;
    const GameInstall& Install() const;
};

inline constexpr std::size_t kInstallCount = 2;
inline constexpr std::size_t kEditionCount = 3;

// The folders Morvane works with, as the settings file holds them: each install's folder and
// each edition's profiles folder.
struct EditionFolders {
    std::array<std::string, kInstallCount> installs; // by GameInstall::index
    std::array<std::string, kEditionCount> profiles; // by Edition::index

    std::string& Game(const Edition& edition) { return installs[static_cast<std::size_t>(edition.install)]; }
    const std::string& Game(const Edition& edition) const {
        return installs[static_cast<std::size_t>(edition.install)];
    }
    std::string& Profiles(const Edition& edition) { return profiles[static_cast<std::size_t>(edition.index)]; }
    const std::string& Profiles(const Edition& edition) const {
        return profiles[static_cast<std::size_t>(edition.index)];
    }
};

// The folders as the settings file holds them now.
EditionFolders ReadEditionFolders(const SettingsSnapshot& settings);
// Every folder as one settings write each (in table order: installs, then profiles).
std::vector<SettingValue> EditionFolderSettings(const EditionFolders& folders);

std::span<const GameInstall> GameInstalls();
std::span<const Edition> Editions();
const Edition& OriginalEdition();

// The edition called `name` exactly; nullptr for any other text.
const Edition* FindEdition(std::string_view name);
// The edition whose settings::kGame value is `stored`; the original game for any other value.
const Edition& EditionStoredAs(int stored);
// The edition Morvane's window used last (settings::kGame).
const Edition& StoredEdition(const SettingsSnapshot& settings);
// The edition whose window command (select or run) is `action`; nullptr for other commands.
const Edition* EditionOfAction(std::string_view action);

} // namespace morvane
