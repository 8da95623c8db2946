/*
 * Reads the sub-folders of a profiles folder as a sorted list of names and picks an index into
 * such a list. The pickers share one search that goes from the exact spelling to looser matches,
 * and differ in which wanted names they hand it. A small scan of the game's config text gives the
 * name the game itself uses. A folder that cannot be opened or a file that cannot be read gives an
 * empty result, and no state is kept between calls.
 */
#include "core/profile/ProfileList.h"

#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"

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
        // A folder that cannot be opened sets ec, so the loop never starts. An error while
        // stepping ends the loop but keeps the names found so far, unlike an exception, which
        // clears them.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            // Kept apart from ec: an entry whose type cannot be read is only skipped, where ec
            // would end the listing.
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

namespace {

// The entry named `profile` (as SelectProfile matches it); -1 when none is.
int FindProfileIndex(const std::vector<std::string>& names, const std::string& profile) {
    if (profile.empty())
        return -1;
    // The exact spelling first: beside "Дракон", a folder "дракон" is another profile on Linux.
    const auto find = [&](auto&& matches) {
        const auto found = std::find_if(names.begin(), names.end(), matches);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    };
    const std::string wanted = FoldLetterCase(profile);
    // All four searches run before the loop, and the first hit in this order wins. With the names
    // ALPHA, alpha and the profile alpha they give 1, 1, 0, 0, so the exact spelling at 1 is
    // taken.
    for (const int index :
         {find([&](const std::string& name) { return name == profile; }),
          find([&](const std::string& name) { return ProfileNameForSettings(name) == profile; }),
          find([&](const std::string& name) { return FoldLetterCase(name) == wanted; }),
          find([&](const std::string& name) { return FoldLetterCase(ProfileNameForSettings(name)) == wanted; })})
        if (index >= 0)
            return index;
    return -1;
}

} // namespace

int SelectProfile(const std::vector<std::string>& names, const std::string& currentProfile) {
    if (names.empty())
        return -1;
    return std::max(FindProfileIndex(names, currentProfile), 0);
}

int SelectProfileToOpen(const std::vector<std::string>& names, const std::string& storedProfile,
                        const std::string& gameProfile) {
    // An empty name matches nothing in FindProfileIndex, so an unset stored name falls through to
    // the game's.
    for (const std::string* wanted : {&storedProfile, &gameProfile})
        if (const int index = FindProfileIndex(names, *wanted); index >= 0)
            return index;
    return names.empty() ? -1 : 0;
}

std::string GameCurrentProfile(const std::string& profilesFolder, const std::string& globalFile) {
    if (profilesFolder.empty())
        return {};
    std::error_code error;
    const auto bytes = ReadWholeFile(JoinCaseInsensitive(PathFromUtf8(profilesFolder), globalFile), error);
    if (!bytes)
        return {};
    std::string current;
    std::string_view text = *bytes;
    // The game reads the file from the top: a variable set again later wins.
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = TrimBlanks(text.substr(0, end));
        // Without a break left, end is npos and end + 1 would wrap to 0, so the loop would never
        // finish. A CR LF pair is cut at the CR, and the LF then yields an empty line that is
        // skipped.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        constexpr std::string_view kSetvar = "setvar";
        if (line.size() <= kSetvar.size() || FoldLetterCase(line.substr(0, kSetvar.size())) != kSetvar ||
            (line[kSetvar.size()] != ' ' && line[kSetvar.size()] != '\t'))
            continue;
        line = TrimBlanks(line.substr(kSetvar.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || FoldLetterCase(TrimBlanks(line.substr(0, equals))) != "profile_name")
            continue;
        std::string_view value = TrimBlanks(line.substr(equals + 1));
        // Two characters at least, so a lone quote is not taken for both ends and size - 2 cannot
        // wrap.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        current = std::string(value);
    }
    return current;
}

std::string ProfileNameForSettings(const std::string& name) {
    return IsValidUtf8(name) ? name : Windows1251ToUtf8(name);
}

} // namespace morvane
