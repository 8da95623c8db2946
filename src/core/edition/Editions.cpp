/*
 * Keeps the fixed tables of installs and editions and answers look-ups on them by name, stored
 * value or window command. An edition points to its install by position, and an install finds its
 * editions by scanning the edition table. The same tables drive the conversion between the
 * settings and EditionFolders, in both directions. Pointers, references and spans handed out refer
 * to these constants, so they stay valid while the program runs.
 */
#include "core/edition/Editions.h"

namespace morvane {
namespace {

// Hammers of Fate is installed into the original game's folder and runs from its bina1 folder;
// Steam sells it as an app of its own installed there too. The documents folders are the ones the
// games create on first start.
constexpr GameInstall kInstalls[] = {
    {0,
     &settings::kGamePath,
     "SOFTWARE\\Ubisoft\\Heroes of Might and Magic V",
     {},
     "Heroes of Might and Magic V",
     "autoexec.cfg"},
    {1, &settings::kGameTOEPath, "SOFTWARE\\Ubisoft\\Heroes of Might and Magic V - Tribes of the East",
     "Heroes of Might and Magic 5 Tribes of the East", "Heroes of Might and Magic V - Tribes of the East",
     "autoexec_a2.cfg"},
};

// The first number of a row must equal its position, because it also subscripts the arrays of
// EditionFolders. The first two rows share install 0, so changing the game folder through one
// changes it for the other. The original game must stay first: OriginalEdition and the fallback of
// EditionStoredAs return row 0.
constexpr Edition kEditions[] = {
    {0, "game", "Heroes of Might and Magic V", 0, "", 0, "bin", "My Games\\Heroes of Might and Magic V\\Profiles",
     &settings::kProfilesPath, &settings::kConsolePassword, "15170", "Action_Heroes", "Action_RunGame"},
    {1, "hof", "Hammers of Fate", 1, "_a1", 0, "bina1",
     "My Games\\Heroes of Might and Magic V\\Hammers of Fate\\Profiles", &settings::kProfilesHOFPath,
     &settings::kConsolePassword, "15380", "Action_Heroes_HoF", "Action_RunAddon1"},
    {2, "toe", "Tribes of the East", 2, "_a2", 1, "bin",
     "My Games\\Heroes of Might and Magic V - Tribes of the East\\Profiles", &settings::kProfilesTOEPath,
     &settings::kConsolePasswordTOE, "15370", "Action_Heroes_ToE", "Action_RunAddon2"},
};

// EditionFolders sizes its arrays by these counts, so a row added without raising its count stops
// the build instead of writing past an array.
static_assert(std::size(kInstalls) == kInstallCount && std::size(kEditions) == kEditionCount);

} // namespace

EditionFolders ReadEditionFolders(const SettingsSnapshot& settings) {
    EditionFolders folders;
    for (const GameInstall& install : kInstalls)
        folders.installs[static_cast<std::size_t>(install.index)] = settings.Read(*install.path);
    for (const Edition& edition : kEditions)
        folders.Profiles(edition) = settings.Read(*edition.profilesPath);
    return folders;
}

// Empty folders are included too, so writing the result replaces every folder setting, not just
// those that changed.
std::vector<SettingValue> EditionFolderSettings(const EditionFolders& folders) {
    std::vector<SettingValue> values;
    for (const GameInstall& install : kInstalls)
        values.emplace_back(*install.path, folders.installs[static_cast<std::size_t>(install.index)]);
    for (const Edition& edition : kEditions)
        values.emplace_back(*edition.profilesPath, folders.Profiles(edition));
    return values;
}

// Install 0 gives "15170" and "15380", install 1 gives "15370". Editions without an app id are
// left out.
std::vector<std::string_view> GameInstall::SteamAppIds() const {
    std::vector<std::string_view> apps;
    for (const Edition& edition : kEditions)
        if (edition.install == index && !edition.steamAppId.empty())
            apps.push_back(edition.steamAppId);
    return apps;
}

// The original game has an empty suffix, so "input" gives "input.cfg" there and "input_a2.cfg" for
// Tribes of the East.
std::string Edition::FileName(std::string_view role) const {
    return std::string(role) + std::string(fileSuffix) + ".cfg";
}

const GameInstall& Edition::Install() const {
    return kInstalls[install];
}

std::span<const GameInstall> GameInstalls() {
    return kInstalls;
}

std::span<const Edition> Editions() {
    return kEditions;
}

const Edition& OriginalEdition() {
    return kEditions[0];
}

// Letter case counts, so "TOE" finds nothing. Callers must handle nullptr, unlike with
// EditionStoredAs.
const Edition* FindEdition(std::string_view name) {
    for (const Edition& edition : kEditions)
        if (edition.name == name)
            return &edition;
    return nullptr;
}

const Edition& EditionStoredAs(int stored) {
    for (const Edition& edition : kEditions)
        if (edition.stored == stored)
            return edition;
    return kEditions[0];
}

const Edition& StoredEdition(const SettingsSnapshot& settings) {
    return EditionStoredAs(settings.Read(settings::kGame));
}

// Both commands of an edition lead to the same row, so a caller that must tell selecting from
// running has to compare the action itself.
const Edition* EditionOfAction(std::string_view action) {
    for (const Edition& edition : kEditions)
        if (edition.selectAction == action || edition.runAction == action)
            return &edition;
    return nullptr;
}

} // namespace morvane
