/*
 * Turns a Windows path into a host path: device prefix and drive letter are taken off, the drive's
 * folder is found in the prefix, and the remaining parts are appended and matched to names on
 * disk.
 */
#include "core/platform/WinePaths.h"

#include "core/platform/FileSystem.h"
#include "core/platform/WindowsPath.h"

#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

std::optional<fs::path> MapWindowsPath(const fs::path& prefix, const std::string& windowsPath) {
    std::string_view path = windowsPath;
    for (std::string_view device : {"\\\\?\\", "\\??\\"})
        if (path.substr(0, device.size()) == device)
            path.remove_prefix(device.size());
    if (path.size() < 2 || path[1] != ':')
        return std::nullopt;
    char letter = path[0];
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z')
        return std::nullopt;

    const fs::path devices = prefix / "dosdevices";
    const fs::path device = devices / std::string{letter, ':'};
    std::error_code ec;
    fs::path base;
    // symlink_status looks at the link itself, where is_directory would follow it. A link is read
    // so the result starts at its target rather than inside dosdevices.
    if (fs::is_symlink(fs::symlink_status(device, ec))) {
        const fs::path target = fs::read_symlink(device, ec);
        if (ec)
            return std::nullopt;
        // A relative target counts from the folder holding the link: "../drive_c" in dosdevices
        // becomes drive_c beside it.
        base = target.is_absolute() ? target : (devices / target).lexically_normal();
    } else if (fs::is_directory(device, ec)) {
        base = device;
    } else if (letter == 'c' && fs::is_directory(prefix / "drive_c", ec)) {
        // A prefix Wine has not started yet has no dosdevices; C: is drive_c all the same.
        base = prefix / "drive_c";
    } else {
        return std::nullopt;
    }

    fs::path mapped = base;
    for (const std::string& part : SplitWindowsPath(path.substr(2)))
        mapped /= PathFromUtf8(part);
    return ResolveCaseInsensitive(mapped);
}

} // namespace morvane
