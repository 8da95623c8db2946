#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The Steam app installed in `gameFolder`, when that folder is <library>/steamapps/common/<dir>
// and an appmanifest_<id>.acf of the same library names <dir> as its installdir (letter case
// ignored). When several apps name it, `preferredAppId` wins if it is one of them, otherwise the
// lowest id. Nothing for any other folder.
std::optional<std::string> FindSteamAppOfFolder(const std::filesystem::path& gameFolder,
                                                const std::string& preferredAppId);

// The app id of a Proton prefix, <library>/steamapps/compatdata/<id>/pfx; nothing for a prefix
// that is not Proton's.
std::optional<std::string> ProtonPrefixAppId(const std::filesystem::path& prefix);

// The Steam app a Windows tool belongs to: the app of the Proton prefix that holds the file, or
// the app installed in the steamapps/common/<dir> folder that holds it (`preferredAppId` as with
// FindSteamAppOfFolder). `compatData` is the app's steamapps/compatdata/<id> folder: for an app
// folder, the one of its own library, else the first library's that has one; it may not exist yet
// when the app never ran.
struct SteamToolApp {
    std::string appId;
    std::filesystem::path compatData;

    bool operator==(const SteamToolApp&) const = default;
};
std::optional<SteamToolApp> FindSteamAppOfTool(const std::filesystem::path& file, const std::string& preferredAppId,
                                               const std::vector<std::filesystem::path>& libraries);

// The Proton folder (holding the `proton` script) that an app's prefix runs with: the one whose
// files compatdata/<id>/config_info names (Steam writes the Proton version, then paths inside that
// Proton); else, among the libraries' steamapps/common/Proton*, the one of the version
// config_info names, else the highest numbered, else the first by name. Nothing when no Proton is
// installed.
std::optional<std::filesystem::path> FindProtonOfApp(const std::filesystem::path& compatData,
                                                     const std::vector<std::filesystem::path>& libraries);

} // namespace morvane
