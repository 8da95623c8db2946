#pragma once

#include "core/catalogue/AllParams.h"
#include "core/catalogue/CatalogueState.h"
#include "core/profile/ConfigDocument.h"

#include <functional>
#include <string_view>
#include <vector>

namespace morvane {

// Saving over profile files that changed on disk since they were read (the game rewrites its
// options when it ends; a second Morvane saves too). A save writes only the options the player
// changed, so the player's changes are applied to the newer files instead of the files as read:
// every other line keeps what the newer files say.

struct MergePlan {
    // The controls the player changed since the files were read.
    std::vector<std::string_view> changed;
    // Those of them whose option the newer files changed as well, to a value other than the
    // player's: here one side's change must give way.
    std::vector<std::string_view> conflicts;
};

// `mine` holds the player's state over the documents `base` it was read from; `newer` are the
// files as they are now.
MergePlan PlanMerge(const CatalogueState& mine, const ProfileDocuments& base, const ProfileDocuments& newer,
                    std::string_view consolePassword = kDefaultConsolePassword);

// The state to save into `newer`: what the newer files hold, with the player's changes on top.
// A conflicting option keeps the player's value when `keepMine`, else the newer file's.
CatalogueState MergedState(const CatalogueState& mine, const ProfileDocuments& newer, const MergePlan& plan,
                           bool keepMine, std::string_view consolePassword = kDefaultConsolePassword);
// The same, deciding each conflicting option by itself: `keepMine(control)` tells whose value wins.
CatalogueState MergedState(const CatalogueState& mine, const ProfileDocuments& newer, const MergePlan& plan,
                           const std::function<bool(std::string_view control)>& keepMine,
                           std::string_view consolePassword = kDefaultConsolePassword);

} // namespace morvane
