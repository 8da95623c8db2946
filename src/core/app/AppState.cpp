#include "core/app/AppState.h"

#include "core/app/ProfileList.h"
#include "core/settings/MorvaneSettings.h"

namespace morvane {

void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, bool addonSelected) {
    if (selectedProfile != nullptr)
        // Quoted where blanks or quotes at its ends would otherwise be lost on reading.
        WriteSetting(iniPath, settings::kCurrentProfile, QuotedForSettings(ProfileNameForSettings(*selectedProfile)));
    WriteSetting(iniPath, settings::kGame, addonSelected ? 1 : 0);
}

} // namespace morvane
