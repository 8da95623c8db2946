#include "core/profile/ProfileList.h"

#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"
#include "core/platform/TextCodec.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "core/platform/WindowsApi.h"
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsHidden(const fs::path& entry, const std::string& name) {
    if (name.empty() || name[0] == '.')
        return true;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(entry.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
        return true;
#else
    (void)entry;
#endif
    return false;
}

} // namespace

std::vector<std::string> ListProfiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    try {
        std::error_code ec;
        fs::directory_iterator it(PathFromUtf8(folder), ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            std::error_code typeError;
            if (!IsHidden(it->path(), name) && fs::is_directory(it->path(), typeError))
                names.push_back(name);
        }
    } catch (...) {
        // An unreadable folder lists nothing rather than stopping the program.
        names.clear();
    }
    return SortedByFolding(std::move(names));
}

int SelectProfile(const std::vector<std::string>& names, const std::string& currentProfile) {
    if (names.empty())
        return -1;
    if (currentProfile.empty())
        return 0;
    // The exact spelling first: beside "Дракон", a folder "дракон" is another profile on Linux.
    const auto find = [&](auto&& matches) {
        const auto found = std::find_if(names.begin(), names.end(), matches);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    };
    const std::string wanted = FoldLetterCase(currentProfile);
    for (const int index :
         {find([&](const std::string& name) { return name == currentProfile; }),
          find([&](const std::string& name) { return ProfileNameForSettings(name) == currentProfile; }),
          find([&](const std::string& name) { return FoldLetterCase(name) == wanted; }),
          find([&](const std::string& name) { return FoldLetterCase(ProfileNameForSettings(name)) == wanted; })})
        if (index >= 0)
            return index;
    return 0;
}

std::string ProfileNameForSettings(const std::string& name) {
    return IsValidUtf8(name) ? name : Windows1251ToUtf8(name);
}

} // namespace morvane
