/*
 * Reads the target machine from a Windows program's header and looks on the disk for the 32-bit
 * part of a Wine installation. The two public functions do not call each other. FindWine32Support
 * derives install roots from the command's path, has WineLibraryFolders list the library folders
 * under each, and tests those for Wine's Windows parts. A folder that cannot be examined counts as
 * absent.
 */
#include "core/programs/WineSupport.h"

#include <array>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {

namespace {

// Starts at the last byte, so 4c 01 becomes 0x014c whatever the host's byte order. The result has
// room for at most four bytes.
std::uint32_t LittleEndian(const unsigned char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsExisting(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// The folders that may hold Wine's lib*/wine for the Wine installed under `installRoot`.
std::vector<fs::path> WineLibraryFolders(const fs::path& installRoot) {
    std::vector<fs::path> folders;
    for (const char* lib : {"lib", "lib64", "lib32"}) {
        const fs::path folder = installRoot / lib;
        if (!IsFolder(folder))
            continue;
        folders.push_back(folder);
        // Debian's multiarch folders: lib/x86_64-linux-gnu, lib/i386-linux-gnu.
        std::error_code error;
        for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
            if (it->path().filename().string().ends_with("-linux-gnu") && IsFolder(it->path()))
                folders.push_back(it->path());
    }
    return folders;
}

} // namespace

std::optional<std::uint16_t> ReadPeMachine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 64> stub{};
    if (!in.read(reinterpret_cast<char*>(stub.data()), stub.size()) || stub[0] != 'M' || stub[1] != 'Z')
        return std::nullopt;
    // The last four bytes of the 64-byte stub give the PE header's position; a shorter file has
    // already failed the read above.
    const std::uint32_t headerOffset = LittleEndian(&stub[0x3c], 4);
    std::array<unsigned char, 6> header{};
    // An offset past the end of the file is caught by the read at the latest.
    if (!in.seekg(headerOffset) || !in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    if (header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(LittleEndian(&header[4], 2));
}

Wine32Support FindWine32Support(const fs::path& wine) {
    // /usr/bin/wine gives the root /usr. If it is a link to /opt/wine/bin/wine, the root /opt/wine
    // is searched as well.
    std::vector<fs::path> roots = {wine.parent_path().parent_path()};
    std::error_code error;
    const fs::path real = fs::canonical(wine, error);
    if (!error && real.parent_path().parent_path() != roots.front())
        roots.push_back(real.parent_path().parent_path());
    bool has64 = false;
    for (const fs::path& root : roots) {
        for (const fs::path& folder : WineLibraryFolders(root)) {
            // Debian splits the 32-bit part in two: libwine:i386 brings its Windows part, wine32
            // the loader lib/wine/wine.
            const bool multiarch = folder.parent_path() != root;
            // The parent of /usr/lib is the root /usr, but that of /usr/lib/i386-linux-gnu is
            // /usr/lib, which marks it as multiarch and makes the loader a condition too.
            if (IsFolder(folder / "wine/i386-windows") && (!multiarch || IsExisting(root / "lib/wine/wine")))
                return Wine32Support::Present;
            // Only remembered, not returned, because a folder still to come may hold the 32-bit
            // part.
            has64 = has64 || IsFolder(folder / "wine/x86_64-windows");
        }
    }
    return has64 ? Wine32Support::Missing : Wine32Support::Unknown;
}

} // namespace morvane
