#pragma once

#include "core/settings/MorvaneSettings.h"

#include <span>
#include <string_view>

namespace morvane {

// The editions of the game as the command line names them. A further edition is one more row;
// one that Morvane cannot open yet is named (so it is no usage error) but has `known` false.
struct Edition {
    std::string_view name;  // game, hof, toe
    std::string_view title; // the game's own name
    bool known = false;
    int stored = 0;                    // its value of settings::kGame
    const TextSetting* profilesPath{}; // the settings key of its profiles folder
    bool addon = false;                // its files carry the add-on's names (user_a1.cfg ...)
    std::string_view gameExecutable{}; // under the game folder, letter case ignored
};

std::span<const Edition> Editions();
// The edition called `name` exactly; nullptr for any other text.
const Edition* FindEdition(std::string_view name);
// The edition Morvane's window used last (settings::kGame); the original game for any other value.
const Edition& StoredEdition(const SettingsSnapshot& settings);
// The edition itself, or MorvaneError when this Morvane cannot open it yet.
const Edition& KnownEdition(const Edition& edition);

} // namespace morvane
