#include "core/programs/SteamApps.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/platform/SteamLibraries.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsAppId(std::string_view text) {
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool NameIs(const fs::path& path, std::string_view name) {
    return FoldLetterCase(PathToUtf8(path.filename())) == FoldLetterCase(name);
}

// The path without a trailing separator, so its last part is the folder's own name.
fs::path WithoutTrailingSeparator(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

bool AppIdLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::optional<std::string> AppOfFolder(const fs::path& folder, const std::string& preferredAppId) {
    const fs::path common = folder.parent_path();
    const fs::path steamApps = common.parent_path();
    if (!folder.has_filename() || !NameIs(common, "common") || !NameIs(steamApps, "steamapps"))
        return std::nullopt;
    const fs::path library = steamApps.parent_path();
    const std::string dir = FoldLetterCase(PathToUtf8(folder.filename()));

    std::vector<std::string> apps;
    std::error_code error;
    for (fs::directory_iterator it(steamApps, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = PathToUtf8(it->path().filename());
        constexpr std::string_view prefix = "appmanifest_";
        constexpr std::string_view suffix = ".acf";
        const std::string folded = FoldLetterCase(name);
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

} // namespace

std::optional<std::string> FindSteamAppOfFolder(const fs::path& gameFolder, const std::string& preferredAppId) {
    const fs::path folder = WithoutTrailingSeparator(gameFolder);
    if (auto app = AppOfFolder(folder, preferredAppId))
        return app;
    // The folder may be reached through a link (~/.steam/steam is one to the real Steam folder).
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    if (error || canonical == folder)
        return std::nullopt;
    return AppOfFolder(canonical, preferredAppId);
}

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
