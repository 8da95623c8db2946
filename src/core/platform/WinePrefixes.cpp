/*
 * Collects the Wine prefixes on the machine and answers questions about one: which user it holds
 * and what its registry says. FindWinePrefixes walks the known places in order of preference and
 * hands each candidate to a PrefixList, which drops folders that are no prefix and those already
 * listed. Since the first find keeps its place, the order of the steps there is the order callers
 * see. Folders that are missing or cannot be listed simply add nothing.
 */
#include "core/platform/WinePrefixes.h"

#include "core/platform/FileSystem.h"
#ifndef _WIN32
#include "core/platform/LauncherGames.h"
#endif
#include "core/platform/SteamLibraries.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The sub-folders of `folder`, sorted by name so the search order never depends on the file
// system's listing order.
std::vector<fs::path> SubFolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // An error ends the loop and keeps what was found so far; a missing folder gives an empty
    // list. Links to folders count as folders.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (IsFolder(it->path()))
            folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Steam app ids in numeric order; anything else after them.
bool AppIdLess(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string();
    const std::string y = b.filename().string();
    auto numeric = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (numeric(x) != numeric(y))
        return numeric(x);
    // Compares digit strings by length first, so "400" comes before "1000", and without converting
    // them no id is too long to compare.
    if (x.size() != y.size() && numeric(x))
        return x.size() < y.size();
    return x < y;
}

// Gathers prefixes in the order they are added, unique by canonical path.
class PrefixList {
public:
    void Add(const fs::path& folder, const fs::path& steamLibrary = {}, const std::string& appId = {}) {
        if (folder.empty() || !IsWinePrefix(folder))
            return;
        std::error_code ec;
        const fs::path canonical = fs::canonical(folder, ec);
        if (ec)
            return;
        // The first entry wins with its library and app id, so adding a prefix again under another
        // origin neither moves nor changes it.
        for (const WinePrefix& known : m_prefixes)
            if (known.path == canonical)
                return;
        m_prefixes.push_back(WinePrefix{canonical, steamLibrary, appId});
    }

    // Moves the list out, so it is the last call made on the object.
    std::vector<WinePrefix> Take() { return std::move(m_prefixes); }

private:
    std::vector<WinePrefix> m_prefixes;
};

} // namespace

// Either registry file is enough, but the files must be regular ones; an empty folder or a drive_c
// alone is not a prefix.
bool IsWinePrefix(const fs::path& folder) {
    return IsFolder(folder) && (IsFile(folder / "system.reg") || IsFile(folder / "user.reg"));
}

fs::path ProtonPrefixPath(const fs::path& library, const std::string& appId) {
    return ResolveCaseInsensitive(library / "steamapps" / "compatdata" / appId / "pfx");
}

std::vector<WinePrefix> FindWinePrefixes(const Environment& environment,
                                         std::span<const std::string_view> steamAppIds) {
    PrefixList prefixes;
    // Comes before the check of the home folder, so an explicitly set prefix is found even when no
    // home is known.
    if (!environment.winePrefix.empty())
        prefixes.Add(environment.winePrefix);
    if (environment.home.empty())
        return prefixes.Take();
    const fs::path& home = environment.home;
    prefixes.Add(home / ".wine");

    const std::vector<fs::path> libraries = FindSteamLibraries(environment);
    // Apps are the outer loop: the first app's prefix in any library goes before the second app's
    // in the first library.
    for (const std::string_view appId : steamAppIds)
        for (const fs::path& library : libraries)
            prefixes.Add(ProtonPrefixPath(library, std::string(appId)), library, std::string(appId));
    for (const fs::path& library : libraries) {
        std::vector<fs::path> apps = SubFolders(ResolveCaseInsensitive(library / "steamapps" / "compatdata"));
        // Replaces the order by name, in which "1000" would precede "400". Apps from the loop
        // above turn up here again and are dropped by Add().
        std::sort(apps.begin(), apps.end(), AppIdLess);
        for (const fs::path& app : apps)
            prefixes.Add(app / "pfx", library, app.filename().string());
    }

#ifndef _WIN32
    // The prefixes Heroic and Lutris recorded for their games.
    for (const LauncherGame& game : FindLauncherGames(environment))
        prefixes.Add(game.prefix);
#endif

    // Lutris keeps the prefix in the game's folder or in a prefix/ or pfx/ folder inside it.
    for (const fs::path& game : SubFolders(home / "Games")) {
        for (const fs::path& candidate : {game, game / "prefix", game / "pfx"}) {
            // Asks for more than IsWinePrefix() does, both drive_c and user.reg, and the first of
            // the three that has them ends the search for this game.
            if (IsFolder(candidate / "drive_c") && IsFile(candidate / "user.reg")) {
                prefixes.Add(candidate);
                break;
            }
        }
    }

    for (const fs::path& bottles : {environment.DataHome() / "bottles/bottles", home / ".local/share/bottles/bottles",
                                    home / ".var/app/com.usebottles.bottles/data/bottles/bottles"})
        for (const fs::path& bottle : SubFolders(bottles))
            prefixes.Add(bottle);
    return prefixes.Take();
}

// `users` comes out sorted because SubFolders() sorts, so the fallback to its first entry gives
// the same user on each run. The name is returned as spelled on disk, even if `preferredUser`
// differs in case.
std::string FindPrefixUser(const fs::path& prefix, const std::string& preferredUser) {
    std::vector<std::string> users;
    for (const fs::path& folder : SubFolders(JoinCaseInsensitive(prefix, "drive_c/users"))) {
        const std::string name = PathToUtf8(folder.filename());
        const std::string folded = FoldLetterCase(name);
        if (name.empty() || name[0] == '.' || folded == "public" || folded == "default" || folded == "default user" ||
            folded == "all users")
            continue;
        users.push_back(name);
    }
    if (users.empty())
        return {};
    // The wanted names are the outer loop, so a match for `preferredUser` beats steamuser wherever
    // the two stand in the list.
    for (const std::string& wanted : {preferredUser, std::string("steamuser")}) {
        if (wanted.empty())
            continue;
        for (const std::string& name : users)
            if (FoldLetterCase(name) == FoldLetterCase(wanted))
                return name;
    }
    return users.front();
}

WineRegistry OpenPrefixRegistry(const fs::path& prefix, const std::string& user, WineRegistry::Scopes scopes) {
    return WineRegistry(prefix, PrefixVariables(user), std::move(scopes));
}

} // namespace morvane
