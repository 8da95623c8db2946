#include "core/app/AppState.h"

#include "core/app/ProfileList.h"
#include "core/settings/IniFile.h"

namespace morvane {

void StoreSession(const std::filesystem::path& iniPath, const std::string* selectedProfile, bool addonSelected) {
    if (selectedProfile != nullptr)
        IniWriteString(iniPath, "Main", "CurrentProfile", ProfileNameForSettings(*selectedProfile));
    IniWriteInteger(iniPath, "Main", "Game", addonSelected ? 1 : 0);
}

} // namespace morvane
