/*
 * Lists the profile folders under a given folder in a stable order and finds which entry a
 * remembered name refers to. ListProfiles gives the names as the file system spells them, and
 * SelectProfile returns an index into such a list. A name that is not valid UTF-8 is matched
 * through ProfileNameForSettings, the spelling used for settings.
 */
#include "core/app/ProfileList.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/platform/TextCodec.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsHidden(const fs::path& entry, const std::string& name) {
    if (name.empty() || name[0] == '.')
        return true;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(entry.c_str());
    // When the attributes cannot be read, the entry counts as visible.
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
        // With error codes, a folder that cannot be opened skips the loop, and an error while
        // advancing ends it with the names gathered so far. An exception, by contrast, clears the
        // list.
        fs::directory_iterator it(PathFromUtf8(folder), ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            // A separate error code keeps one entry whose type cannot be read from ending the
            // whole listing.
            std::error_code typeError;
            if (!IsHidden(it->path(), name) && fs::is_directory(it->path(), typeError))
                names.push_back(name);
        }
    } catch (...) {
        // An unreadable folder lists nothing rather than stopping the program.
        names.clear();
    }
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    // Moving the name in the same call is sound: std::move is only a cast, and the string is moved
    // inside emplace_back after the folded key was made. Pairs compare by key, then exact text, so
    // "bob", "anna", "Anna" come out as "Anna", "anna", "bob".
    for (std::string& name : names)
        keyed.emplace_back(FoldLetterCase(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

int SelectProfile(const std::vector<std::string>& names, const std::string& currentProfile) {
    if (names.empty())
        return -1;
    if (!currentProfile.empty()) {
        const std::string wanted = FoldLetterCase(currentProfile);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (FoldLetterCase(names[i]) == wanted)
                return static_cast<int>(i);
        // A folder name that is not valid UTF-8 differs from its converted form in the settings,
        // so it is converted before comparing. This pass runs second, giving direct matches
        // precedence.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!IsValidUtf8(names[i]) && ProfileNameForSettings(names[i]) == currentProfile)
                return static_cast<int>(i);
    }
    return 0;
}

std::string ProfileNameForSettings(const std::string& name) {
    return IsValidUtf8(name) ? name : Windows1251ToUtf8(name);
}

} // namespace morvane
