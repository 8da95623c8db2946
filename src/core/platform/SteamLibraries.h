#pragma once

#include "core/platform/Environment.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One entry of a Valve KeyValues text (libraryfolders.vdf, appmanifest_*.acf): either a
// "key" "value" pair or a "key" { ... } block.
struct VdfNode {
    std::string key;
    std::string value;
    std::vector<VdfNode> children;
    bool isBlock = false;

    // The first child whose key matches without regard to letter case.
    const VdfNode* Child(std::string_view name) const;
};

// The top-level entries. Tolerant: a text cut short closes its open blocks, and a stray '}'
// ends the text, so a file Steam is rewriting still gives what it holds. A block nested more than
// 64 levels deep is kept empty.
std::vector<VdfNode> ParseVdf(std::string_view text);

// The library paths named by a libraryfolders.vdf text, in both of its forms:
// "libraryfolders" { "0" { "path" "..." } } and the older "LibraryFolders" { "1" "..." }.
std::vector<std::string> ParseLibraryFolders(std::string_view text);

// The Steam installations under the home folder that hold steamapps/, each once by its
// canonical path: ~/.steam/steam, ~/.steam/root, the data home's Steam, ~/.steam/debian-installation,
// Flatpak and Snap.
std::vector<std::filesystem::path> FindSteamRoots(const Environment& environment);

// The libraries of the Steam installation `root`: the root itself, then those its
// libraryfolders.vdf names, each once by canonical path and only when it holds steamapps/.
std::vector<std::filesystem::path> SteamLibrariesOf(const std::filesystem::path& root);

// Every Steam library: each root, followed by the libraries its libraryfolders.vdf names, each
// once by canonical path and only when it holds steamapps/.
std::vector<std::filesystem::path> FindSteamLibraries(const Environment& environment);

// The folder name under steamapps/common of an installed app, from its appmanifest_<id>.acf.
std::optional<std::string> ReadAppInstallDir(const std::filesystem::path& library, const std::string& appId);

} // namespace morvane
