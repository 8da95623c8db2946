#pragma once

#include "core/app/AppState.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// Creating, renaming and deleting profile folders in the profiles folder in use
// (AppState::ProfilesPath). Names are the folders' own bytes. Each operation changes the disk at
// once and records which profile is to be current; the window then lists the profiles again
// (FindProfiles), which selects and loads that profile. A thrown MorvaneError ends the action
// before that: nothing was changed on disk or in the settings file unless its text says so.

// Whether a typed name may name a profile folder. Refused: the empty name, "." and "..", a name
// holding "/", "\", NUL or another control character (C0, DEL, and C1 in UTF-8), and a name that
// starts with "." (the profile list hides such folders, so the new profile would vanish). Any
// other name is used exactly as typed: blanks, any script, the name of an existing profile.
bool IsValidProfileName(std::string_view name);

// The error box's text for a refused name: the language file's [InvalidProfileName] Text, or
// "Invalid profile name" when it has none.
std::string InvalidProfileNameText(const std::filesystem::path& languageFile);

// Creates the profile `name` of the edition in use: its folder (an existing one is used as it
// stands), then the edition's user, input and autoexec files copied from the template folder,
// each atomically and only where the profile has no such file yet; a template that is missing is
// skipped without a word. Then [Main] CurrentProfile names the profile. Throws the invalid-name
// text, or "Cannot create folder ..." with the system's reason, before anything is written.
void CreateProfile(const AppState& state, bool addon, const std::string& name);

// What the window reports once the profile list is filled again: the system's reason why the
// folder could not be renamed or deleted, or nothing.
struct ProfileActionResult {
    std::string failure;
};

// Renames the profile folder `oldName` to `newName`. A profile, file or link of that name (in any
// letter case) is never replaced: the rename then fails with the reason "File exists". Renaming
// to the same name, or to another spelling of it, works. [Main] CurrentProfile names `newName`
// afterwards whether or not the rename worked, so the profile of that name, if any, is the one
// selected next. Throws the invalid-name text before anything is touched.
ProfileActionResult RenameProfile(const AppState& state, const std::string& oldName, const std::string& newName);

// Deletes the profile folder `name` with everything in it, for good. A profile that is a link to
// a folder loses the link only. [Main] CurrentProfile is left as it is.
ProfileActionResult DeleteProfile(const AppState& state, const std::string& name);

} // namespace morvane
