#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvane {

// Maps a Windows path ("C:\users\x", "z:/home/x") to the file system through the prefix's
// dosdevices links; each part is matched exactly or, failing that, ignoring letter case, and
// parts that do not exist keep their spelling. Nothing for paths without a drive letter or a
// drive the prefix does not have.
std::optional<std::filesystem::path> MapWindowsPath(const std::filesystem::path& prefix,
                                                    const std::string& windowsPath);

} // namespace morvane
