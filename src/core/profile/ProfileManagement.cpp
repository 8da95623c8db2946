#include "core/profile/ProfileManagement.h"

#include "core/Error.h"
#include "core/MessageKeys.h"
#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ProfileFiles.h"
#include "core/profile/ProfileList.h"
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

void RequireProfilesFolder(const ProfileManagementContext& context) {
    // An empty ProfilesPath would put the profile into whatever folder Morvane was started from.
    if (context.folders.profiles.empty())
        throw MorvaneError("No profiles folder is set.");
}

fs::path ProfilesFolder(const ProfileManagementContext& context) {
    RequireProfilesFolder(context);
    return context.folders.profiles;
}

void RequireValidName(const ProfileManagementContext& context, const std::string& name) {
    if (const ProfileNameFault fault = FindProfileNameFault(name); fault != ProfileNameFault::None)
        throw MorvaneError(InvalidProfileNameText(context.languageFile, fault));
}

// Windows keeps these names for devices, with any extension and in any letter case; a folder of
// that name cannot be made there, and the game under Wine cannot open files inside one.
bool IsWindowsDeviceName(std::string_view name) {
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    base = FoldLetterCase(base);
    if (base == "con" || base == "prn" || base == "aux" || base == "nul")
        return true;
    if (!base.starts_with("com") && !base.starts_with("lpt"))
        return false;
    const std::string_view number = std::string_view(base).substr(3);
    // Windows counts the superscript digits too.
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Copies the templates a profile folder lacks into it; the reason of the first copy that failed,
// or nothing. A template missing from the installation is no failure: it is skipped.
std::error_code CopyTemplates(const ProfileLocation& location, const fs::path& folder) {
    for (const std::string& file : {location.files.user, location.files.input, location.files.autoexec}) {
        const fs::path source = location.templateFolder / file;
        std::error_code error;
        if (!IsExistingFile(source) || IsExistingFile(JoinCaseInsensitive(folder, file)))
            continue;
        if (!CopyFileAtomically(source, folder / file, false, error) && error)
            return error;
    }
    return {};
}

[[noreturn]] void ThrowCannotCreate(const fs::path& folder, const std::error_code& error) {
    throw MorvaneError(FormatMessage("Cannot create folder \"%s\". %s", {PathToUtf8(folder), FileErrorReason(error)}));
}

// Makes the profile folder whole or not at all: the templates go into a hidden folder beside it,
// which then takes the profile's name in one rename. A kill or a full disk leaves at most that
// hidden folder, which the profile list never shows.
void MakeNewProfileFolder(const ProfileLocation& location) {
    std::error_code error;
    fs::create_directories(location.profilesFolder, error);
    if (error)
        ThrowCannotCreate(location.profileFolder, error);
    const fs::path building = location.profilesFolder / HiddenSiblingName("new");
    fs::create_directory(building, error);
    if (!error)
        error = CopyTemplates(location, building);
    if (!error)
        fs::rename(building, location.profileFolder, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(building, ignored);
        ThrowCannotCreate(location.profileFolder, error);
    }
}

void RememberCurrentProfile(const ProfileManagementContext& context, const std::string& name) {
    // Quoted where needed, so a name with blanks around it reads back as it stands.
    WriteSetting(context.iniPath, settings::kCurrentProfile, QuotedForSettings(ProfileNameForSettings(name)));
}

// Whether the profiles folder holds an entry named `name` in any letter case other than `source`
// itself: every spelling counts, so that none of several made outside Morvane is replaced.
std::optional<std::string> HoldsAnotherSpelling(const fs::path& profiles, const std::string& name,
                                                const fs::path& source) {
    const std::string wanted = FoldLetterCase(name);
    std::error_code error;
    for (fs::directory_iterator it(profiles, error), end; !error && it != end; it.increment(error)) {
        std::error_code unrelated;
        const std::string existing = PathToUtf8(it->path().filename());
        if (FoldLetterCase(existing) == wanted && !fs::equivalent(source, it->path(), unrelated))
            return existing;
    }
    return std::nullopt;
}

// After a profile folder was made or renamed: a settings file that refuses the name is reported
// as the result's failure, not thrown, since the profile list must show the folder as it now is.
ProfileActionResult RememberNewCurrentProfile(const ProfileManagementContext& context, const std::string& name,
                                              ProfileActionResult result) {
    try {
        RememberCurrentProfile(context, name);
    } catch (const MorvaneError& refused) {
        result.failure = refused.what();
    }
    return result;
}

// A message's text from the language file, or its English stand-in: older language files lack
// these keys, and before a language is chosen there is no file at all.
std::string MessageText(const fs::path& languageFile, const LanguageKey& key) {
    return IniReadString(languageFile, std::string(key.section), std::string(key.key), std::string(key.missing));
}

std::string RenameFailure(const fs::path& source, const fs::path& target, const std::error_code& error) {
    return FormatMessage("Cannot rename \"%s\" to \"%s\". %s",
                         {PathToUtf8(source), PathToUtf8(target), FileErrorReason(error)});
}

} // namespace

ProfileNameFault FindProfileNameFault(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return ProfileNameFault::Unusable;
    // A colon is refused below with the other characters Windows does not allow, which says more.
    for (const char c : name)
        if ((HoldsPathSeparator(c) && c != ':') || IsControlByte(static_cast<unsigned char>(c)))
            return ProfileNameFault::Unusable;
    if (IsValidUtf8(name) && HoldsC1Control(name))
        return ProfileNameFault::Unusable;
    if (name.back() == '.' || name.back() == ' ')
        return ProfileNameFault::EndsWithDotOrBlank;
    if (name.find_first_of(":*?\"<>|") != std::string_view::npos)
        return ProfileNameFault::WindowsCharacter;
    if (IsWindowsDeviceName(name))
        return ProfileNameFault::DeviceName;
    return ProfileNameFault::None;
}

bool IsValidProfileName(std::string_view name) {
    return FindProfileNameFault(name) == ProfileNameFault::None;
}

std::string InvalidProfileNameText(const fs::path& languageFile, ProfileNameFault fault) {
    // Without a language file as well as without the key: older language files lack it.
    const LanguageKey& key = [fault]() -> const LanguageKey& {
        switch (fault) {
        case ProfileNameFault::EndsWithDotOrBlank:
            return language::kProfileNameEnd;
        case ProfileNameFault::WindowsCharacter:
            return language::kProfileNameCharacters;
        case ProfileNameFault::DeviceName:
            return language::kProfileNameDevice;
        case ProfileNameFault::None:
        case ProfileNameFault::Unusable:
            break;
        }
        return language::kInvalidProfileName;
    }();
    return MessageText(languageFile, key);
}

ProfileActionResult CreateProfile(const ProfileManagementContext& context, const Edition& edition,
                                  const std::string& name) {
    RequireValidName(context, name);
    RequireProfilesFolder(context);
    // Another spelling of an existing profile is that profile; only its missing files are added.
    const ProfileLocation location = LocateProfile(context.folders, name, edition);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(location.profileFolder, error)))
        MakeNewProfileFolder(location);
    else if (!fs::is_directory(location.profileFolder, error))
        ThrowCannotCreate(location.profileFolder, std::make_error_code(std::errc::file_exists));
    else if (const std::error_code copyError = CopyTemplates(location, location.profileFolder))
        ThrowCannotCreate(location.profileFolder, copyError);
    return RememberNewCurrentProfile(context, name, {});
}

ProfileActionResult RenameProfile(const ProfileManagementContext& context, const std::string& oldName,
                                  const std::string& newName) {
    RequireValidName(context, newName);
    if (!NamesOneFolder(oldName))
        throw MorvaneError(InvalidProfileNameText(context.languageFile));
    const fs::path profiles = ProfilesFolder(context);
    const fs::path source = profiles / PathFromUtf8(oldName);
    const fs::path target = profiles / PathFromUtf8(newName);

    // The file system would put a folder in place of an empty one, and on Linux letter case makes
    // another name; the game's own file system, Windows, refuses both.
    std::error_code error;
    std::error_code unrelated;
    const std::optional<std::string> existing = HoldsAnotherSpelling(profiles, newName, source);
    if (existing)
        error = std::make_error_code(std::errc::file_exists);
    else
        fs::rename(source, target, error);
#ifdef _WIN32
    // libstdc++ on Windows reports every failed rename but a refused one as an input/output error;
    // a profile that is not there is told as such.
    if (error == std::errc::io_error && !fs::exists(source, unrelated))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
#endif
    ProfileActionResult result;
    if (!error)
        return RememberNewCurrentProfile(context, newName, result);
    // A profile in the way is named as the list spells it; anything else in the way by the system.
    result.failure = existing && fs::is_directory(profiles / PathFromUtf8(*existing), unrelated)
                         ? FormatMessage(MessageText(context.languageFile, language::kProfileExists),
                                         {ProfileNameForSettings(*existing)})
                         : RenameFailure(source, target, error);
    try {
        RememberCurrentProfile(context, newName);
    } catch (const MorvaneError& refused) {
        // Nothing changed at all: the action ends here.
        throw MorvaneError(result.failure + "\n" + refused.what());
    }
    return result;
}

ProfileActionResult DeleteProfile(const ProfileManagementContext& context, const std::string& name) {
    if (!NamesOneFolder(name))
        throw MorvaneError(InvalidProfileNameText(context.languageFile));
    const fs::path profiles = ProfilesFolder(context);
    const fs::path folder = profiles / PathFromUtf8(name);
    // Moved aside first: a rename either works or changes nothing, so a folder that cannot be
    // deleted (read-only, in use on Windows) stays whole instead of losing some of its files.
    const fs::path aside = profiles / HiddenSiblingName("deleted");
    std::error_code error;
    fs::rename(folder, aside, error);
    ProfileActionResult result;
    if (error) {
        result.failure = FormatMessage("Cannot delete \"%s\". %s", {PathToUtf8(folder), FileErrorReason(error)});
        return result;
    }
    fs::remove_all(aside, error);
    if (error)
        result.failure =
            FormatMessage("Cannot delete \"%s\". %s", {PathToUtf8(folder), FileErrorReason(error)}) + "\n" +
            FormatMessage(MessageText(context.languageFile, language::kDeleteProfileRemains), {PathToUtf8(aside)});
    return result;
}

} // namespace morvane
