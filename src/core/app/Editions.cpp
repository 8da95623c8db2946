/*
 * Keeps the table of editions and looks rows up by name or by stored setting. The references and
 * pointers handed out point into that constant table, so they stay valid for the whole run.
 */
#include "core/app/Editions.h"

#include "core/Error.h"

#include <string>

namespace morvane {
namespace {

// The first row is StoredEdition's fallback and must be a known one.
constexpr Edition kEditions[] = {
    {"game", "Heroes of Might and Magic V", true, 0, &settings::kProfilesPath, false, "bin/H5_Game.exe"},
    {"hof", "Hammers of Fate", true, 1, &settings::kProfilesHOFPath, true, "bina1/H5_Game.exe"},
    {"toe", "Tribes of the East", false, -1, nullptr, false, {}},
};

} // namespace

std::span<const Edition> Editions() {
    return kEditions;
}

// May return an edition that is not known, whose profilesPath is null; KnownEdition turns such a
// row into an error.
const Edition* FindEdition(std::string_view name) {
    for (const Edition& edition : kEditions)
        if (edition.name == name)
            return &edition;
    return nullptr;
}

const Edition& StoredEdition(const SettingsSnapshot& settings) {
    const int stored = settings.Read(settings::kGame);
    // Without the `known` test, a stored -1 would select the third row.
    for (const Edition& edition : kEditions)
        if (edition.known && edition.stored == stored)
            return edition;
    return kEditions[0];
}

const Edition& KnownEdition(const Edition& edition) {
    if (!edition.known)
        throw MorvaneError("this Morvane does not know " + std::string(edition.title) + " yet");
    return edition;
}

} // namespace morvane
