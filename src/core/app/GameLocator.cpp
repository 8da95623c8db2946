#include "core/app/GameLocator.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#ifndef _WIN32
#include "core/platform/LauncherGames.h"
#endif
#include "core/platform/SteamLibraries.h"
#include "core/platform/WindowsPath.h"
#include "core/platform/WinePaths.h"
#include "core/platform/WinePrefixes.h"
#include "core/platform/WineRegistry.h"

#ifdef _WIN32
#include "core/platform/WindowsApi.h"

#include <knownfolders.h>
#include <shlobj.h>
#endif

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace morvane {

namespace {

#ifndef _WIN32

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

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
    const WineRegistry registry = OpenPrefixRegistry(prefix, user, {{}, {kShellFolders, kUserShellFolders}});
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

struct GameLocator::Findings {
    std::array<std::string, kInstallCount> gamePaths;
    // Prefixes whose documents folder may hold each edition's profiles, searched in order.
    std::array<std::vector<fs::path>, kEditionCount> prefixes;
};

GameLocator::GameLocator(Environment environment) : m_environment(std::move(environment)) {}

GameLocator::~GameLocator() = default;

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

// Windows answers from its registry (the game's installers', then Steam's) and its shell directly;
// there is nothing to search for or keep.

namespace {

constexpr const char* kSteamKey = "Software\\Valve\\Steam";

// The install's folder in a library of the Steam installation the registry names, by the app
// manifests of the install's Steam apps; empty when Steam has none.
std::string SteamInstallPath(const Registry& registry, const GameInstall& install) {
    const auto steam = registry.ReadString(RegistryRoot::CurrentUser, kSteamKey, "SteamPath");
    if (!steam || steam->empty())
        return {};
    for (const fs::path& library : SteamLibrariesOf(PathFromUtf8(*steam)))
        for (const std::string_view appId : install.SteamAppIds())
            if (auto dir = ReadAppInstallDir(library, std::string(appId))) {
                fs::path folder = JoinCaseInsensitive(JoinCaseInsensitive(library, "steamapps"), "common") / PathFromUtf8(*dir);
                if (InstallOfFolder(folder, &install) == &install)
                    return PathToUtf8(folder.make_preferred());
            }
    return {};
}

} // namespace

std::string GameLocator::FindGamePath(const GameInstall& install) const {
    return FoundOrNothing([&install]() -> std::string {
        const auto registry = OpenWindowsRegistry();
        for (const NamedInstall& named : ReadInstallPaths(*registry))
            if (named.install == &install ||
                (named.install == nullptr && InstallOfFolder(PathFromUtf8(named.path)) == &install))
                return named.path;
        return SteamInstallPath(*registry, install);
    });
}

namespace {

// The user's documents folder as the shell knows it, so a folder moved elsewhere (to OneDrive, a
// network share or another drive) is the one used; empty when the shell knows none.
std::string DocumentsFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr)
        folder = PathToUtf8(fs::path(path));
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

std::string GameLocator::FindProfilesPath(const Edition& edition) const {
    return FoundOrNothing([&edition]() -> std::string {
        const std::string documents = DocumentsFolder();
        if (documents.empty())
            return {};
        const std::string folder = documents + "\\" + std::string(edition.documentsProfiles);
        return IsExistingFolder(folder) ? folder : std::string();
    });
}

#else

namespace {

// A place the game may be installed, with the prefix it runs in, in the order they are tried.
struct Candidate {
    fs::path folder;
    fs::path prefix;                           // empty when none is known
    const GameInstall* named = nullptr;        // the install the source names it for, if it tells
    const GameInstall* known = nullptr;        // a registry's install: taken without looking at the files
    std::vector<fs::path> steamLibraries = {}; // where its Steam apps' Proton prefixes are
};

} // namespace

const GameLocator::Findings& GameLocator::Locate() const {
    if (m_findings)
        return *m_findings;
    auto findings = std::make_unique<Findings>();
    const std::vector<WinePrefix> prefixes = FindWinePrefixes(m_environment);
    const std::vector<fs::path> libraries = FindSteamLibraries(m_environment);

    std::vector<Candidate> candidates;
    // A prefix whose registry names the game is where the game runs.
    for (const WinePrefix& prefix : prefixes) {
        std::vector<fs::path> prefixLibraries;
        if (!prefix.steamLibrary.empty())
            prefixLibraries.push_back(prefix.steamLibrary);
        for (const FoundInstall& found : InstallsNamedBy(prefix.path, m_environment.user))
            candidates.push_back({found.folder, prefix.path, found.install, found.install, prefixLibraries});
    }
    // A launcher's record names the install folder (Heroic) or the program (Lutris) and its prefix.
    for (const LauncherGame& game : FindLauncherGames(m_environment)) {
        const fs::path folder = InstallFolderOf(game);
        if (!folder.empty())
            candidates.push_back({folder, game.prefix, nullptr, nullptr, {}});
    }
    // No registry names it: a Steam install still has the game's files, and Proton makes the app's
    // prefix only when the game first runs.
    for (const GameInstall& install : GameInstalls()) {
        for (const std::string_view appId : install.SteamAppIds()) {
            for (const fs::path& library : libraries)
                if (auto dir = ReadAppInstallDir(library, std::string(appId)))
                    candidates.push_back({JoinCaseInsensitive(library, "steamapps/common/" + *dir),
                                          ProtonPrefixPath(library, std::string(appId)),
                                          &install,
                                          nullptr,
                                          {library}});
        }
        if (!install.steamFolder.empty())
            for (const fs::path& library : libraries)
                candidates.push_back(
                    {JoinCaseInsensitive(library, "steamapps/common/" + std::string(install.steamFolder)),
                     ProtonPrefixPath(library, std::string(install.SteamAppIds().front())),
                     &install,
                     nullptr,
                     {library}});
    }
    for (const fs::path& library : libraries)
        for (const fs::path& folder : SortedSubFolders(JoinCaseInsensitive(library, "steamapps/common")))
            candidates.push_back({folder, {}, nullptr, nullptr, {library}});

    for (const GameInstall& install : GameInstalls()) {
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&install](const Candidate& candidate) {
            const GameInstall* is =
                candidate.known != nullptr ? candidate.known : InstallOfFolder(candidate.folder, candidate.named);
            return is == &install;
        });
        std::vector<fs::path> searched;
        if (found != candidates.end()) {
            findings->gamePaths[static_cast<std::size_t>(install.index)] = PathToUtf8(found->folder);
            AddPrefixOnce(searched, found->prefix);
            // Steam runs each of the install's apps in a prefix of its own, the candidate's library first.
            // A game Steam does not run keeps its profiles in its own prefix only.
            std::vector<fs::path> steamLibraries = found->steamLibraries;
            if (!steamLibraries.empty())
                steamLibraries.insert(steamLibraries.end(), libraries.begin(), libraries.end());
            for (const fs::path& library : steamLibraries)
                for (const std::string_view appId : install.SteamAppIds())
                    AddPrefixOnce(searched, ProtonPrefixPath(library, std::string(appId)));
        } else {
            // The game is nowhere to be found, yet its profiles may be: any prefix the game has run in.
            for (const WinePrefix& prefix : prefixes)
                searched.push_back(prefix.path);
        }
        for (const Edition& edition : Editions())
            if (edition.install == install.index)
                findings->prefixes[static_cast<std::size_t>(edition.index)] = searched;
    }
    m_findings = std::move(findings);
    return *m_findings;
}

std::string GameLocator::FindGamePath(const GameInstall& install) const {
    return FoundOrNothing([this, &install] { return Locate().gamePaths[static_cast<std::size_t>(install.index)]; });
}

std::string GameLocator::FindProfilesPath(const Edition& edition) const {
    return FoundOrNothing([this, &edition]() -> std::string {
        const Findings& findings = Locate();
        for (const fs::path& prefix : findings.prefixes[static_cast<std::size_t>(edition.index)]) {
            for (const fs::path& documents : DocumentsFolders(prefix, m_environment.user)) {
                const fs::path folder =
                    ResolveCaseInsensitive(documents / WindowsTail(std::string(edition.documentsProfiles)));
                if (IsExistingFolder(PathToUtf8(folder)))
                    return PathToUtf8(folder);
            }
        }
        return {};
    });
}

#endif

} // namespace morvane
