#pragma once

#include "core/edition/Editions.h"
#include "core/platform/WinePrefixes.h"
#include "core/programs/ProgramList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

#ifdef _WIN32
inline constexpr bool kNativeWindows = true;
#else
inline constexpr bool kNativeWindows = false;
#endif

// What a start may look at besides the files themselves.
struct LaunchContext {
    std::string pathVariable; // $PATH: where wine, steam and xdg-open are looked for
    Environment environment;  // where Wine prefixes and Steam libraries are
    bool windows = kNativeWindows;
    std::filesystem::path languageFile; // the language of the error messages; none: English
    std::string wineDebug;              // $WINEDEBUG, empty when unset
};

// What to start, decided before anything runs. The executor only carries it out: it runs
// `program` with `arguments` as a list (never through a shell), in `workingFolder`, with
// `environment` set on top of Morvane's own; or, for OpenWithDesktop (Windows only), hands
// `target` to the desktop.
struct LaunchPlan {
    enum class Kind { Run, OpenWithDesktop };
    Kind kind = Kind::Run;
    std::filesystem::path program; // absolute
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    std::filesystem::path workingFolder; // empty: Morvane's own
    std::string target;
    std::string subject; // what the user asked for, for the error box when the start fails
    // The game through the system's Wine: watched for its first seconds (StartWatch.h), since Wine
    // may refuse it without a word. Steam and the desktop report their own failures.
    bool watched = false;

    bool operator==(const LaunchPlan&) const = default;
};

// Each planner throws MorvaneError, naming what is missing in the language of the context, when the
// start cannot even begin: the file is gone; wine, steam or xdg-open is not on the PATH; a 32-bit
// program meets a Wine without its 32-bit part (FindWine32Support); a Steam app's tool finds no
// Proton.

// An external program: a .exe of a Steam app (in its Proton prefix or its steamapps/common folder,
// FindSteamAppOfTool) through that app's Proton, `<proton>/proton run`, with the app's prefix and
// the Steam installation in STEAM_COMPAT_DATA_PATH and STEAM_COMPAT_CLIENT_INSTALL_PATH; any other
// .exe through wine, in the Wine prefix that holds it (WINEPREFIX) when it lies inside one; an executable file
// directly; any other file through the desktop's handler (xdg-open), which takes no parameters. Parameters are split
// with SplitStartParameters. The working folder is the folder of the program's file.
LaunchPlan PlanProgramStart(const ProgramEntry& entry, const LaunchContext& context);

// The executable of an edition under an install folder: <gamePath>/bin/h5_game.exe for the game and
// Tribes of the East, bina1/ for Hammers of Fate; letter case ignored.
std::filesystem::path GameExecutable(const std::string& gamePath, const Edition& edition);

// The edition's executable (GameExecutable), started in its bin folder. A folder that is a Steam library's
// steamapps/common/<dir> named by an app manifest starts through Steam (`steam -applaunch <id>`, else
// steam://rungameid/<id> through xdg-open), and so does a game whose prefix is a Proton prefix: the system's Wine must
// not change a prefix that Steam's Proton runs. A launcher's game (FindLauncherGameOf) starts as its launcher
// does: Heroic's Proton game through `<proton> run` with STEAM_COMPAT_DATA_PATH and
// STEAM_COMPAT_CLIENT_INSTALL_PATH, else through Heroic itself, else it is refused; a game with a Wine build of
// its own through that build. Any other Proton prefix is refused. Otherwise wine runs it in the prefix that holds
// the game, or else in the first prefix whose registry names this game folder; that start is
// watched, and without a WINEDEBUG of the player's own Wine's "fixme" chatter is turned off, since
// the game's error output is kept while it runs.
// An edition whose folder is not set is refused as not installed.
LaunchPlan PlanGameStart(const std::string& gamePath, const Edition& edition, const LaunchContext& context);

// A file or a web address, opened with the desktop's handler. An address without its scheme
// ("www.host.com") opens as https.
LaunchPlan PlanOpen(const std::string& fileOrAddress, const LaunchContext& context);

// The read-me (FindReadMe) through the desktop's handler, in `appDir`.
LaunchPlan PlanReadMe(const std::filesystem::path& appDir, const std::filesystem::path& languageFile,
                      const LaunchContext& context);

// The read-me to open: readme.<language>.html for the language in use, else readme.html, else
// readme.chm, from `appDir`; empty when there is none. The Russian read-me goes with a Russian
// language file and with the built-in texts, which are Russian.
std::filesystem::path FindReadMe(const std::filesystem::path& appDir, const std::filesystem::path& languageFile);

// The executable file `name` in the first absolute folder of `pathVariable` that has one.
// Empty and relative entries are passed over, so no file of the current folder is ever run.
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view pathVariable);

// The Wine prefix whose tree holds `file` (through links resolved), if any.
std::optional<std::filesystem::path> FindPrefixHolding(const std::filesystem::path& file);

} // namespace morvane
