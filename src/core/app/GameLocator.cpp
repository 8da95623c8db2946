#include "core/app/GameLocator.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "core/platform/SteamLibraries.h"
#include "core/platform/WindowsPath.h"
#include "core/platform/WinePaths.h"
#include "core/platform/WinePrefixes.h"
#include "core/platform/WineRegistry.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace morvane {

bool HoldsGameExecutable(const fs::path& folder) {
    return IsExistingFile(JoinCaseInsensitive(folder, "bin/h5_game.exe"));
}

namespace {

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const char* kGameProfiles = "My Games\\Heroes of Might and Magic V\\Profiles";
constexpr const char* kAddonProfiles = "My Games\\Heroes of Might and Magic V\\Hammers of Fate\\Profiles";

#ifndef _WIN32

void AddPrefixOnce(std::vector<fs::path>& prefixes, const fs::path& prefix) {
    if (!IsWinePrefix(prefix))
        return;
    std::error_code ec;
    const fs::path canonical = fs::canonical(prefix, ec);
    if (!ec && std::find(prefixes.begin(), prefixes.end(), canonical) == prefixes.end())
        prefixes.push_back(canonical);
}

std::vector<fs::path> SortedSubFolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (fs::is_directory(it->path(), typeError))
            folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A relative Windows path as a path of this system.
fs::path WindowsTail(const std::string& tail) {
    fs::path path;
    for (const std::string& part : SplitWindowsPath(tail))
        path /= PathFromUtf8(part);
    return path;
}

// The folders that may be the prefix user's documents, best first: the registry's "Personal"
// from Shell Folders, then from User Shell Folders (an expandable text such as
// %USERPROFILE%\Documents), then the folders Wine and older Wine create by default.
std::vector<fs::path> DocumentsFolders(const fs::path& prefix, const std::string& loginName) {
    std::vector<fs::path> folders;
    const std::string user = FindPrefixUser(prefix, loginName);
    const WineRegistry registry = OpenPrefixRegistry(prefix, user);
    for (const char* key : {kShellFolders, kUserShellFolders}) {
        auto personal = registry.ReadString(RegistryRoot::CurrentUser, key, "Personal");
        if (!personal || personal->empty())
            continue;
        if (auto mapped = MapWindowsPath(prefix, *personal))
            folders.push_back(*mapped);
    }
    if (!user.empty()) {
        const fs::path profile = JoinCaseInsensitive(prefix, "drive_c/users/" + user);
        folders.push_back(JoinCaseInsensitive(profile, "Documents"));
        folders.push_back(JoinCaseInsensitive(profile, "My Documents"));
    }
    return folders;
}

#endif

} // namespace

std::optional<std::string> ReadGameInstallPath(const Registry& registry) {
    const std::vector<std::string> versions = registry.ListSubkeys(RegistryRoot::LocalMachine, kGameRegistryKey);
    if (versions.empty())
        return std::nullopt;
    return registry.ReadString(RegistryRoot::LocalMachine, std::string(kGameRegistryKey) + "\\" + versions.front(),
                               "InstallPath");
}

struct GameLocator::Findings {
    std::string gamePath;
    // Prefixes whose documents folder holds the profiles, searched in order.
    std::vector<fs::path> gamePrefixes;
    std::vector<fs::path> addonPrefixes;
};

GameLocator::GameLocator(Environment environment) : m_environment(std::move(environment)) {}

GameLocator::~GameLocator() = default;

std::optional<fs::path> GameFolderNamedBy(const fs::path& prefix, const std::string& user) {
    const WineRegistry registry = OpenPrefixRegistry(prefix, FindPrefixUser(prefix, user));
    const auto installPath = ReadGameInstallPath(registry);
    if (!installPath || installPath->empty())
        return std::nullopt;
    return MapWindowsPath(prefix, *installPath);
}

std::optional<fs::path> FindPrefixNamingGame(const fs::path& gameFolder, const Environment& environment) {
    for (const WinePrefix& prefix : FindWinePrefixes(environment)) {
        const auto named = GameFolderNamedBy(prefix.path, environment.user);
        std::error_code error;
        if (named && fs::equivalent(*named, gameFolder, error) && !error)
            return prefix.path;
    }
    return std::nullopt;
}

namespace {

// A folder or registry file that cannot be read means nothing is found there; any other failure is
// a fault and goes on.
template <typename Search> std::string FoundOrNothing(const Search& search) {
    try {
        return search();
    } catch (const std::system_error&) {
        return {};
    } catch (const MorvaneError&) {
        return {};
    }
}

} // namespace

#ifdef _WIN32

// Windows answers from its registry directly; there is nothing to search for or keep.

std::string GameLocator::FindGamePath() const {
    return FoundOrNothing([] { return ReadGameInstallPath(*OpenWindowsRegistry()).value_or(std::string()); });
}

std::string GameLocator::FindProfiles(bool addon) const {
    return FoundOrNothing([addon]() -> std::string {
        const auto registry = OpenWindowsRegistry();
        for (const char* key : {kShellFolders, kUserShellFolders}) {
            auto personal = registry->ReadString(RegistryRoot::CurrentUser, key, "Personal");
            if (!personal || personal->empty())
                continue;
            const std::string folder = *personal + "\\" + (addon ? kAddonProfiles : kGameProfiles);
            if (IsExistingFolder(folder))
                return folder;
        }
        return {};
    });
}

#else

const GameLocator::Findings& GameLocator::Locate() const {
    if (m_findings)
        return *m_findings;
    auto findings = std::make_unique<Findings>();
    const std::vector<WinePrefix> prefixes = FindWinePrefixes(m_environment);

    for (const WinePrefix& prefix : prefixes) {
        const auto mapped = GameFolderNamedBy(prefix.path, m_environment.user);
        if (!mapped)
            continue;
        findings->gamePath = PathToUtf8(*mapped);
        findings->gamePrefixes = {prefix.path};
        findings->addonPrefixes = {prefix.path};
        // Steam runs the add-on as its own app, in a prefix of its own beside the game's.
        if (prefix.steamAppId == kGameAppId || prefix.steamAppId == kAddonAppId)
            AddPrefixOnce(
                findings->addonPrefixes,
                ProtonPrefixPath(prefix.steamLibrary, prefix.steamAppId == kGameAppId ? kAddonAppId : kGameAppId));
        m_findings = std::move(findings);
        return *m_findings;
    }

    // No registry names the game: a Steam install still has the game's files, and Proton makes
    // the app's prefix only when the game first runs.
    struct Install {
        fs::path library;
        fs::path folder;
        std::string appId;
    };
    std::vector<Install> installs;
    const std::vector<fs::path> libraries = FindSteamLibraries(m_environment);
    for (const char* appId : {kGameAppId, kAddonAppId})
        for (const fs::path& library : libraries)
            if (auto dir = ReadAppInstallDir(library, appId))
                installs.push_back({library, JoinCaseInsensitive(library, "steamapps/common/" + *dir), appId});
    for (const fs::path& library : libraries)
        for (const fs::path& folder : SortedSubFolders(JoinCaseInsensitive(library, "steamapps/common")))
            installs.push_back({library, folder, {}});

    for (const Install& install : installs) {
        if (!HoldsGameExecutable(install.folder))
            continue;
        findings->gamePath = PathToUtf8(install.folder);
        const std::string appId = install.appId.empty() ? std::string(kGameAppId) : install.appId;
        for (auto* list : {&findings->gamePrefixes, &findings->addonPrefixes}) {
            AddPrefixOnce(*list, ProtonPrefixPath(install.library, appId));
            for (const fs::path& library : libraries)
                AddPrefixOnce(*list, ProtonPrefixPath(library, kGameAppId));
        }
        for (const fs::path& library : libraries)
            AddPrefixOnce(findings->addonPrefixes, ProtonPrefixPath(library, kAddonAppId));
        m_findings = std::move(findings);
        return *m_findings;
    }

    // The game is nowhere to be found, yet its profiles may be: any prefix the game has run in.
    for (const WinePrefix& prefix : prefixes) {
        findings->gamePrefixes.push_back(prefix.path);
        findings->addonPrefixes.push_back(prefix.path);
    }
    m_findings = std::move(findings);
    return *m_findings;
}

std::string GameLocator::FindGamePath() const {
    return FoundOrNothing([this] { return Locate().gamePath; });
}

std::string GameLocator::FindProfiles(bool addon) const {
    return FoundOrNothing([this, addon]() -> std::string {
        const Findings& findings = Locate();
        for (const fs::path& prefix : addon ? findings.addonPrefixes : findings.gamePrefixes) {
            for (const fs::path& documents : DocumentsFolders(prefix, m_environment.user)) {
                const fs::path folder =
                    ResolveCaseInsensitive(documents / WindowsTail(addon ? kAddonProfiles : kGameProfiles));
                if (IsExistingFolder(PathToUtf8(folder)))
                    return PathToUtf8(folder);
            }
        }
        return {};
    });
}

#endif

std::string GameLocator::FindProfilesPath() const {
    return FindProfiles(false);
}

std::string GameLocator::FindProfilesHOFPath() const {
    return FindProfiles(true);
}

} // namespace morvane
