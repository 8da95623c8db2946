#include "core/app/AppState.h"

#include "core/app/ProfileList.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, bool addonSelected) {
    // The edition first: a profile name the file cannot hold (a folder made elsewhere with a line
    // break in its name) is refused, and the edition is kept all the same.
    WriteSetting(iniPath, settings::kGame, addonSelected ? 1 : 0);
    if (selectedProfile != nullptr)
        // Quoted where blanks or quotes at its ends would otherwise be lost on reading.
        WriteSetting(iniPath, settings::kCurrentProfile, QuotedForSettings(ProfileNameForSettings(*selectedProfile)));
}

} // namespace morvane
