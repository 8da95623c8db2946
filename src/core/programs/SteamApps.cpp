/*
 * Works out from folder names and Steam's own files which app a path belongs to and which Proton
 * folder goes with its prefix. FindSteamAppOfTool climbs from a file through its parent folders
 * and asks ProtonPrefixAppId, then FindSteamAppOfFolder, at each step. The compatData folder it
 * returns has the form FindProtonOfApp takes, whose search goes from the paths in config_info to
 * the Protons installed in the libraries. Folder listings report errors through an error code, so
 * a folder that cannot be listed yields no matches instead of an exception.
 */
#include "core/programs/SteamApps.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/platform/SteamLibraries.h"

#include <algorithm>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {

namespace {

// The id stays text and later becomes a folder name, so anything but digits is refused. The empty
// text needs its own test because all_of is true for it.
bool IsAppId(std::string_view text) {
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool NameIs(const fs::path& path, std::string_view name) {
    return FoldLetterCase(PathToUtf8(path.filename())) == FoldLetterCase(name);
}

// The path without a trailing separator, so its last part is the folder's own name.
fs::path WithoutTrailingSeparator(const fs::path& path) {
    // Normalizing keeps a final slash: /games/pfx/ has an empty filename, and its parent_path is
    // /games/pfx.
    fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// Orders ids by value without converting them: the shorter one is smaller, so 70 comes before 220,
// which plain text order would reverse. This holds for ids without leading zeros.
bool AppIdLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Judges the path exactly as given; FindSteamAppOfFolder resolves links and removes a trailing
// separator first, since with one parent_path would give the folder itself instead of common.
std::optional<std::string> AppOfFolder(const fs::path& folder, const std::string& preferredAppId) {
    const fs::path common = folder.parent_path();
    const fs::path steamApps = common.parent_path();
    if (!folder.has_filename() || !NameIs(common, "common") || !NameIs(steamApps, "steamapps"))
        return std::nullopt;
    const fs::path library = steamApps.parent_path();
    const std::string dir = FoldLetterCase(PathToUtf8(folder.filename()));

    std::vector<std::string> apps;
    std::error_code error;
    // A failed step ends the loop, and the ids gathered until then still count.
    for (fs::directory_iterator it(steamApps, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = PathToUtf8(it->path().filename());
        constexpr std::string_view prefix = "appmanifest_";
        constexpr std::string_view suffix = ".acf";
        const std::string folded = FoldLetterCase(name);
        // At least one character must remain between prefix and suffix: appmanifest_.acf has
        // exactly their 16 characters and is skipped, while appmanifest_220.acf gives 220.
        if (folded.size() <= prefix.size() + suffix.size() || !folded.starts_with(prefix) || !folded.ends_with(suffix))
            continue;
        const std::string id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (!IsAppId(id))
            continue;
        const auto installDir = ReadAppInstallDir(library, id);
        if (installDir && FoldLetterCase(*installDir) == dir)
            apps.push_back(id);
    }
    if (apps.empty())
        return std::nullopt;
    if (std::find(apps.begin(), apps.end(), preferredAppId) != apps.end())
        return preferredAppId;
    return *std::min_element(apps.begin(), apps.end(), AppIdLess);
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsProtonFolder(const fs::path& folder) {
    return IsFile(folder / "proton");
}

// The Proton folder a path of config_info lies in: what stands before its files/ (dist/ in older
// Protons) folder.
std::optional<fs::path> ProtonFolderOfPath(std::string_view line) {
    for (const std::string_view inside : {"/files/", "/dist/"}) {
        const auto at = line.find(inside);
        if (at != std::string_view::npos && at > 0) {
            // The line /lib/common/Proton 8.0/files/share is cut to /lib/common/Proton 8.0.
            const fs::path folder = PathFromUtf8(std::string(line.substr(0, at)));
            // The folder is checked on the disk because config_info can name a Proton that is no
            // longer installed; the search then goes on.
            if (folder.is_absolute() && IsProtonFolder(folder))
                return folder;
        }
    }
    return std::nullopt;
}

// "Proton 8.0" as {8, 0}; nothing for "Proton - Experimental" and the like.
std::optional<std::pair<int, int>> ProtonNumber(const std::string& name) {
    constexpr std::string_view prefix = "Proton ";
    if (!name.starts_with(prefix))
        return std::nullopt;
    std::istringstream in(name.substr(prefix.size()));
    int major = 0;
    int minor = 0;
    char dot = 0;
    if (!(in >> major))
        return std::nullopt;
    // "Proton 10" has no dot to read, so the minor number stays 0 and the result is {10, 0}.
    if (in >> dot && dot == '.')
        in >> minor;
    return std::pair{major, minor};
}

std::vector<fs::path> InstalledProtons(const std::vector<fs::path>& libraries) {
    std::vector<fs::path> protons;
    for (const fs::path& library : libraries) {
        std::error_code error;
        const fs::path common = JoinCaseInsensitive(JoinCaseInsensitive(library, "steamapps"), "common");
        for (fs::directory_iterator it(common, error); !error && it != fs::directory_iterator(); it.increment(error))
            if (PathToUtf8(it->path().filename()).starts_with("Proton") && IsProtonFolder(it->path()))
                protons.push_back(it->path());
    }
    // Directory order is unspecified, and FindProtonOfApp takes the front of this list as its last
    // resort, so the list must be sorted by name.
    std::sort(protons.begin(), protons.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return protons;
}

} // namespace

std::optional<SteamToolApp> FindSteamAppOfTool(const fs::path& file, const std::string& preferredAppId,
                                               const std::vector<fs::path>& libraries) {
    // The innermost folder is asked first, and the climb stops at the root or at an empty path.
    // For steamapps/common/Heroes/tools/edit.exe it asks about tools, then about Heroes.
    for (fs::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (auto app = ProtonPrefixAppId(folder))
            return SteamToolApp{*app, WithoutTrailingSeparator(folder).parent_path()};
        const auto app = FindSteamAppOfFolder(folder, preferredAppId);
        if (!app)
            continue;
        // Two steps up from /lib/steamapps/common/Heroes is /lib/steamapps, so app 220 gets
        // /lib/steamapps/compatdata/220.
        const fs::path own = folder.parent_path().parent_path() / "compatdata" / *app;
        std::error_code error;
        if (!fs::is_directory(own, error))
            for (const fs::path& library : libraries) {
                const fs::path other = JoinCaseInsensitive(library, "steamapps") / "compatdata" / *app;
                if (fs::is_directory(other, error))
                    return SteamToolApp{*app, other};
            }
        return SteamToolApp{*app, own};
    }
    return std::nullopt;
}

std::optional<fs::path> FindProtonOfApp(const fs::path& compatData, const std::vector<fs::path>& libraries) {
    std::error_code error;
    const auto configInfo = ReadWholeFile(compatData / "config_info", error);
    std::string version;
    if (configInfo) {
        std::istringstream lines(*configInfo);
        std::string line;
        // Taking the first line off here keeps the version for the name match below and leaves the
        // loop only the lines after it.
        std::getline(lines, version);
        while (std::getline(lines, line))
            if (auto folder = ProtonFolderOfPath(line))
                return folder;
    }
    // Reached when config_info is unreadable or none of its paths leads to an existing Proton
    // folder.
    const std::vector<fs::path> protons = InstalledProtons(libraries);
    if (protons.empty())
        return std::nullopt;
    // config_info's first line is the version, such as "8.0-105": Proton 8.0 made the prefix.
    const std::string madeBy = "Proton " + version.substr(0, version.find('-'));
    // Without a version nothing can match by name, and the choice falls to the numbers below.
    for (const fs::path& proton : protons)
        if (!version.empty() && PathToUtf8(proton.filename()) == madeBy)
            return proton;
    std::optional<fs::path> newest;
    // This start value is below the pair of a name such as "Proton 8.0", so the first numbered
    // folder replaces it. Pairs compare the major number first: {10, 0} beats {9, 5}, although
    // "Proton 10.0" sorts before "Proton 9.5" as text.
    std::pair<int, int> newestNumber{-1, -1};
    for (const fs::path& proton : protons) {
        const auto number = ProtonNumber(PathToUtf8(proton.filename()));
        if (number && *number > newestNumber) {
            newestNumber = *number;
            newest = proton;
        }
    }
    // `newest` stays empty when the installed Protons all lack a number, as "Proton -
    // Experimental" does.
    return newest ? newest : protons.front();
}

std::optional<std::string> FindSteamAppOfFolder(const fs::path& gameFolder, const std::string& preferredAppId) {
    const fs::path folder = WithoutTrailingSeparator(gameFolder);
    if (auto app = AppOfFolder(folder, preferredAppId))
        return app;
    // The folder may be reached through a link (~/.steam/steam is one to the real Steam folder).
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    // A path that resolves to itself was already tried above, and one that cannot be resolved has
    // no second form to try.
    if (error || canonical == folder)
        return std::nullopt;
    return AppOfFolder(canonical, preferredAppId);
}

// Goes by the folder names alone and does not touch the disk, so the prefix need not exist yet.
std::optional<std::string> ProtonPrefixAppId(const fs::path& prefix) {
    const fs::path folder = WithoutTrailingSeparator(prefix);
    const fs::path app = folder.parent_path();
    const fs::path compatData = app.parent_path();
    if (!NameIs(folder, "pfx") || !NameIs(compatData, "compatdata") || !NameIs(compatData.parent_path(), "steamapps"))
        return std::nullopt;
    const std::string id = PathToUtf8(app.filename());
    if (!IsAppId(id))
        return std::nullopt;
    return id;
}

} // namespace morvane
