#include "core/profile/ProfileManagement.h"

#include "core/Error.h"
#include "core/app/ProfileList.h"
#include "core/i18n/LanguageKeys.h"
#include "core/platform/FileSystem.h"
#include "core/platform/TextCodec.h"
#include "core/profile/ProfileFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"

#include <system_error>

namespace fs = std::filesystem;

namespace morvane {
namespace {

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
bool HoldsC1Control(std::string_view name) {
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (static_cast<unsigned char>(name[i]) == 0xC2 && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(name[i + 1]) <= 0x9F)
            return true;
    return false;
}

// A path's root cannot stand in a name either: on Windows "C:x" joined to the profiles folder is
// a path on drive C.
bool HoldsPathSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/' || c == '\\';
#endif
}

// A name taken from the profile list: one folder directly in the profiles folder, whatever bytes
// it holds otherwise (on Linux a folder's name may hold a backslash). This is all that keeps a
// rename or a delete inside that folder.
bool NamesOneFolder(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
#ifdef _WIN32
        if (HoldsPathSeparator(c))
            return false;
#else
        if (c == '/')
            return false;
#endif
    }
    return true;
}

void RequireProfilesFolder(const AppState& state) {
    // An empty ProfilesPath would put the profile into whatever folder Morvane was started from.
    if (state.ProfilesPath.empty())
        throw MorvaneError("No profiles folder is set.");
}

fs::path ProfilesFolder(const AppState& state) {
    RequireProfilesFolder(state);
    return PathFromUtf8(state.ProfilesPath);
}

void RequireValidName(const AppState& state, const std::string& name) {
    if (!IsValidProfileName(name))
        throw MorvaneError(InvalidProfileNameText(state.LanguageFile));
}

void RememberCurrentProfile(const AppState& state, const std::string& name) {
    // Quoted where needed, so a name with blanks around it reads back as it stands.
    WriteSetting(state.IniPath, settings::kCurrentProfile, QuotedForSettings(ProfileNameForSettings(name)));
}

std::string RenameFailure(const fs::path& source, const fs::path& target, const std::error_code& error) {
    return FormatMessage("Cannot rename \"%s\" to \"%s\". %s",
                         {PathToUtf8(source), PathToUtf8(target), FileErrorReason(error)});
}

} // namespace

bool IsValidProfileName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (const char c : name)
        if (HoldsPathSeparator(c) || IsControlByte(static_cast<unsigned char>(c)))
            return false;
    return !(IsValidUtf8(name) && HoldsC1Control(name));
}

std::string InvalidProfileNameText(const fs::path& languageFile) {
    // Without a language file as well as without the key: older language files lack it.
    const LanguageKey& key = language::kInvalidProfileName;
    return IniReadString(languageFile, std::string(key.section), std::string(key.key), std::string(key.missing));
}

void CreateProfile(const AppState& state, bool addon, const std::string& name) {
    RequireValidName(state, name);
    RequireProfilesFolder(state);
    const ProfileLocation location = LocateProfile(state, name, addon);
    std::error_code error;
    fs::create_directories(location.profileFolder, error);
    if (error)
        throw MorvaneError(FormatMessage("Cannot create folder \"%s\". %s",
                                         {PathToUtf8(location.profileFolder), FileErrorReason(error)}));
    for (const std::string& file : {location.files.user, location.files.input, location.files.autoexec})
        CopyFileAtomically(location.templateFolder / file, location.ProfileFile(file), false);
    RememberCurrentProfile(state, name);
}

ProfileActionResult RenameProfile(const AppState& state, const std::string& oldName, const std::string& newName) {
    RequireValidName(state, newName);
    if (!NamesOneFolder(oldName))
        throw MorvaneError(InvalidProfileNameText(state.LanguageFile));
    const fs::path profiles = ProfilesFolder(state);
    const fs::path source = profiles / PathFromUtf8(oldName);
    const fs::path target = profiles / PathFromUtf8(newName);

    // The file system would put a folder in place of an empty one, and on Linux letter case makes
    // another name; the game's own file system, Windows, refuses both.
    std::error_code error;
    const fs::path existing = ResolveCaseInsensitive(target);
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(existing, ignored)) && !fs::equivalent(source, existing, ignored))
        error = std::make_error_code(std::errc::file_exists);
    else
        fs::rename(source, target, error);
    ProfileActionResult result;
    if (error)
        result.failure = RenameFailure(source, target, error);

    try {
        RememberCurrentProfile(state, newName);
    } catch (const MorvaneError& refused) {
        if (result.failure.empty())
            throw;
        throw MorvaneError(result.failure + "\n" + refused.what());
    }
    return result;
}

ProfileActionResult DeleteProfile(const AppState& state, const std::string& name) {
    if (!NamesOneFolder(name))
        throw MorvaneError(InvalidProfileNameText(state.LanguageFile));
    const fs::path folder = ProfilesFolder(state) / PathFromUtf8(name);
    std::error_code error;
    fs::remove_all(folder, error);
    ProfileActionResult result;
    if (error)
        result.failure = FormatMessage("Cannot delete \"%s\". %s", {PathToUtf8(folder), FileErrorReason(error)});
    return result;
}

} // namespace morvane
