#pragma once

#include "core/profile/ProfileFiles.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// What managing the profiles of an edition works on: its profiles folder (with the game's and
// Morvane's template folders), the settings file that records the current profile, and the
// language file the refusals are read from.
struct ProfileManagementContext {
    ProfileFolders folders;
    std::filesystem::path iniPath;
    std::filesystem::path languageFile;
};

// Creating, renaming and deleting profile folders in the profiles folder in use
// (ProfileManagementContext::folders.profiles). Names are the folders' own bytes. Each operation changes the disk at
// once and records which profile is to be current; the window then lists the profiles again
// (FindProfiles), which selects and loads that profile. A thrown MorvaneError ends the action
// before that: nothing was changed on disk or in the settings file unless its text says so.

// What is wrong with a typed profile name. Unusable: the empty name, "." and "..", a name holding
// "/", "\", NUL or another control character (C0, DEL, and C1 in UTF-8), and a name that starts
// with "." (the profile list hides such folders, so the new profile would vanish). The others are
// names Windows never makes a folder of, and that the game under Wine cannot open files in: one
// ending with a dot or a blank, one holding any of : * ? " < > |, and the device names CON, PRN,
// AUX, NUL, COM1-COM9 and LPT1-LPT9, with or without an extension, in any letter case. Any other
// name is used exactly as typed: blanks, any script, the name of an existing profile.
enum class ProfileNameFault { None, Unusable, EndsWithDotOrBlank, WindowsCharacter, DeviceName };
ProfileNameFault FindProfileNameFault(std::string_view name);
bool IsValidProfileName(std::string_view name);

// The error box's text for a refused name, saying what is wrong: the language file's text for the
// fault ([InvalidProfileName] Text for an unusable name), or its English stand-in when the file
// lacks it.
std::string InvalidProfileNameText(const std::filesystem::path& languageFile,
                                   ProfileNameFault fault = ProfileNameFault::Unusable);

// What the window reports once the profile list is filled again, since the folders changed (or
// may have): the system's reason why the folder could not be renamed or deleted, or why the
// settings file could not name the profile made or renamed; or nothing.
struct ProfileActionResult {
    std::string failure;
};

// Creates the profile `name` of the edition in use, whole or not at all: the edition's user, input
// and autoexec files are copied from the template folder into a hidden folder beside the profile,
// which then takes the profile's name (a template that is missing is skipped without a word). A
// profile that exists in any letter case is used as it stands, and only the files it lacks are
// copied into it. Then [Main] CurrentProfile names the profile. Throws the invalid-name text, or
// "Cannot create folder ..." with the system's reason for the first thing that failed (a full
// disk, a read-only folder), leaving no profile behind and the settings file untouched.
ProfileActionResult CreateProfile(const ProfileManagementContext& context, const Edition& edition,
                                  const std::string& name);

// Renames the profile folder `oldName` to `newName`. A profile, file or link of that name (in any
// letter case) is never replaced: the rename then fails with the reason "File exists". Renaming
// to the same name, or to another spelling of it, works. [Main] CurrentProfile names `newName`
// afterwards whether or not the rename worked, so the profile of that name, if any, is the one
// selected next. Throws the invalid-name text before anything is touched, and both failures when
// neither the rename nor the settings file worked.
ProfileActionResult RenameProfile(const ProfileManagementContext& context, const std::string& oldName,
                                  const std::string& newName);

// Deletes the profile folder `name` with everything in it, for good. The folder is first renamed
// to a hidden name beside it, so a delete the system refuses changes nothing; should the removal
// still fail part way, what is left stays in that hidden folder and the failure names it. A
// profile that is a link to a folder loses the link only. [Main] CurrentProfile is left as it is.
ProfileActionResult DeleteProfile(const ProfileManagementContext& context, const std::string& name);

} // namespace morvane
