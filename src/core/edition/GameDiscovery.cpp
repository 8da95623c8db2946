#include "core/edition/GameDiscovery.h"

#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"
#include "core/platform/TextScan.h"
#ifndef _WIN32
#include "core/platform/LauncherGames.h"
#endif
#include "core/platform/WinePaths.h"
#include "core/platform/WineRegistry.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

bool HoldsGameExecutable(const fs::path& folder) {
    return IsExistingFile(JoinCaseInsensitive(folder, "bin/h5_game.exe"));
}

const GameInstall* InstallOfFolder(const fs::path& folder, const GameInstall* named) {
    if (!HoldsGameExecutable(folder))
        return nullptr;
    const fs::path profiles = JoinCaseInsensitive(folder, "Profiles");
    for (const GameInstall& install : GameInstalls())
        if (IsExistingFile(JoinCaseInsensitive(profiles, std::string(install.autoexecFile))))
            return &install;
    return named != nullptr ? named : &GameInstalls().front();
}

std::optional<std::string> ReadGameInstallPath(const Registry& registry, const GameInstall& install) {
    const std::string key(install.registryKey);
    const std::vector<std::string> versions = registry.ListSubkeys(RegistryRoot::LocalMachine, key);
    if (versions.empty())
        return std::nullopt;
    return registry.ReadString(RegistryRoot::LocalMachine, key + "\\" + versions.front(), "InstallPath");
}

namespace {

constexpr const char* kGogGames = "Software\\GOG.com\\Games";

// A store's name of a game, compared without letter case and without its trademark signs.
std::string PlainGameName(const std::string& name) {
    std::string plain = name;
    for (const std::string_view sign : {std::string_view("\xC2\xAE"), std::string_view("\xE2\x84\xA2")})
        for (std::size_t at = plain.find(sign); at != std::string::npos; at = plain.find(sign, at))
            plain.erase(at, sign.size());
    return FoldLetterCase(TrimBlanks(plain));
}

// The install a GOG entry's gameName names; `matches` is false for a game that is not Heroes V.
const GameInstall* GogInstall(const std::string& gameName, bool& matches) {
    const std::string plain = PlainGameName(gameName);
    for (const GameInstall& install : GameInstalls())
        if (plain == PlainGameName(std::string(install.gogGameName))) {
            matches = true;
            return &install;
        }
    // A bundle or a differently worded entry: its folder's files tell which install it is.
    matches = plain.starts_with("heroes of might and magic v") || plain.starts_with("heroes of might and magic 5");
    return nullptr;
}

} // namespace

std::vector<NamedInstall> ReadInstallPaths(const Registry& registry) {
    std::vector<NamedInstall> named;
    for (const GameInstall& install : GameInstalls())
        if (auto path = ReadGameInstallPath(registry, install); path && !path->empty())
            named.push_back({*path, &install});
    for (const std::string& id : registry.ListSubkeys(RegistryRoot::LocalMachine, kGogGames)) {
        const std::string key = std::string(kGogGames) + "\\" + id;
        const auto gameName = registry.ReadString(RegistryRoot::LocalMachine, key, "gameName");
        const auto path = registry.ReadString(RegistryRoot::LocalMachine, key, "path");
        bool matches = false;
        const GameInstall* install = gameName ? GogInstall(*gameName, matches) : nullptr;
        if (matches && path && !path->empty())
            named.push_back({*path, install});
    }
    return named;
}

namespace {

// Every key and GOG entry that can name an install holds the game's name. A prefix's system.reg is
// megabytes of keys; one that never mentions the game (most Proton prefixes on a Steam machine) is
// not worth parsing, and is only skimmed through, a part at a time.
bool MayNameAnInstall(const fs::path& prefix) {
    static const CaselessSearch kName("heroes of might and magic");
    return FileHoldsText(prefix / "system.reg", kName).value_or(true); // the registry reads it as it can
}

} // namespace

std::vector<FoundInstall> InstallsNamedBy(const fs::path& prefix, const std::string& user) {
    if (!MayNameAnInstall(prefix))
        return {};
    // Only the keys that can name an install are read.
    WineRegistry::Scopes scopes{{kGogGames}, {}};
    for (const GameInstall& install : GameInstalls())
        scopes.machine.emplace_back(install.registryKey);
    const WineRegistry registry = OpenPrefixRegistry(prefix, FindPrefixUser(prefix, user), std::move(scopes));
    std::vector<FoundInstall> found;
    for (const NamedInstall& named : ReadInstallPaths(registry)) {
        const auto folder = MapWindowsPath(prefix, named.path);
        if (!folder)
            continue;
        // An installer's word is taken as it stands; the folder's files decide only when it has them.
        const GameInstall* install = InstallOfFolder(*folder, named.install);
        if (install == nullptr)
            install = named.install != nullptr ? named.install : &GameInstalls().front();
        found.push_back({*folder, install});
    }
    return found;
}

std::optional<fs::path> FindPrefixNamingGame(const fs::path& gameFolder, const Environment& environment) {
    for (const WinePrefix& prefix : FindWinePrefixes(environment)) {
        for (const FoundInstall& found : InstallsNamedBy(prefix.path, environment.user)) {
            std::error_code error;
            if (fs::equivalent(found.folder, gameFolder, error) && !error)
                return prefix.path;
        }
    }
#ifndef _WIN32
    // A launcher's game: the prefix its record gives for that folder.
    for (const LauncherGame& game : FindLauncherGames(environment)) {
        const fs::path folder = InstallFolderOf(game);
        std::error_code error;
        if (!folder.empty() && IsWinePrefix(game.prefix) && fs::equivalent(folder, gameFolder, error) && !error)
            return game.prefix;
    }
#endif
    return std::nullopt;
}

std::optional<LauncherGame> FindLauncherGameOf(const fs::path& gameFolder, const std::optional<fs::path>& prefix,
                                               const Environment& environment) {
#ifndef _WIN32
    const std::vector<LauncherGame> games = FindLauncherGames(environment);
    for (const LauncherGame& game : games) {
        std::error_code error;
        const fs::path folder = InstallFolderOf(game);
        if (!folder.empty() && fs::equivalent(folder, gameFolder, error) && !error)
            return game;
    }
    // A record that names no install of its own is the game's when it runs in the game's prefix;
    // one naming another program there is another game's.
    for (const LauncherGame& game : games) {
        std::error_code error;
        if (prefix && InstallFolderOf(game).empty() && !game.prefix.empty() &&
            fs::equivalent(game.prefix, *prefix, error) && !error)
            return game;
    }
#else
    (void)gameFolder;
    (void)prefix;
    (void)environment;
#endif
    return std::nullopt;
}

std::vector<WinePrefix> FindWinePrefixes(const Environment& environment) {
    std::vector<std::string_view> appIds;
    for (const Edition& edition : Editions())
        appIds.push_back(edition.steamAppId);
    return FindWinePrefixes(environment, appIds);
}

} // namespace morvane
