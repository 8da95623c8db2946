#pragma once

#include "core/app/AppState.h"
#include "core/catalogue/ChangeMerge.h"

#include <string>
#include <string_view>

namespace morvane {

// The profile being edited: whether a save would change its files, and the newer files a save
// merges the player's changes into when they changed on disk since they were read.

// Whether saving now would change a file: a clean-up removed lines, or a changed option writes a
// line that differs from what the file holds (a control set back to its stored value does not).
bool SaveWouldChangeFiles(const CatalogueState& options, const AppState& state, std::string_view consolePassword);

// The profile's files as they are now, to save into: a file that did not change on disk keeps what
// the state holds of it (a clean-up included), a clean-up of one that did is done again on its
// newer version. `plan` tells the player's changes and the ones the newer files made too.
struct NewerFiles {
    ProfileDocuments documents;
    ProfileStamps stamps;
    MergePlan plan;
};
NewerFiles ReadNewerFiles(const AppState& state, const CatalogueState& options, const std::string& profileName,
                          const Edition& edition, const ChangedFiles& changed, std::string_view consolePassword);

// The options of `plan`'s conflicts by their game variables, for the question: "gfx_gamma, autosave".
std::string ConflictNames(const MergePlan& plan);

} // namespace morvane
