#pragma once

#include "core/app/AppState.h"
#include "core/catalogue/ChangeMerge.h"

#include <chrono>
#include <functional>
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

// Saving the player's edits, as the window's Save and morvane-cli do it.
struct SaveRequest {
    std::string profileName;
    const Edition* edition = nullptr;
    std::string consolePassword;
    bool backup = true;
    // How long to wait while another writer of the profile holds its lock, and what to say when
    // it held it all that time.
    std::chrono::milliseconds lockWait{5000};
    std::string busyMessage;
};

struct SaveOutcome {
    enum class Kind { NothingChanged, Saved, Merged };
    Kind kind = Kind::NothingChanged;
    // Merged: how many options the player changed, now applied to the newer files.
    std::size_t changed = 0;
};

// Asked when options the player changed were changed on disk too, to other values: true keeps the
// player's values of the options named (as ConflictNames gives them), false the files'.
using ConflictQuestion = std::function<bool(const std::string& names)>;

// Saves the player's edits into the profile's files. The profile's writers' lock is held from the
// look at the files to the last rename, so writers take turns and none writes over another's
// change: files that changed on disk since they were read get the player's changes applied to
// what they hold now. Where an option changed on both sides, `ask` decides; the lock is released
// while the question is open, and afterwards the files are looked at again, so what the game wrote
// meanwhile is merged too (a new conflict is asked about; an option already answered keeps its
// answer). On success the state holds what the files now hold and the options count as stored;
// on failure (MorvaneError: the busy message, "Cannot create file ...") no file changed and the
// state and options are as they were.
SaveOutcome SaveEdits(AppState& state, CatalogueState& options, const SaveRequest& request, const ConflictQuestion& ask);

// The options of `plan`'s conflicts by their game variables, for the question: "gfx_gamma, autosave".
std::string ConflictNames(const MergePlan& plan);

} // namespace morvane
