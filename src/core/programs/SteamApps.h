#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

} // namespace morvane
