/*
 * Writes the player's option edits into a profile's three configuration documents, merging them
 * when the files on disk have moved on. SaveEdits loops: it takes the profile's lock, compares the
 * held stamps with the disk, then either writes the held documents or has ReadNewerFiles read and
 * plan a merge. An open conflict releases the lock, asks, and starts the pass again. Both endings
 * go through WriteAndTake, which keeps the state's documents and stamps matched to each other.
 */
#include "core/app/ProfileEdits.h"

#include "core/Error.h"
#include "core/catalogue/AllParams.h"
#include "core/profile/ProfileText.h"

#include <map>
#include <optional>

namespace morvane {

bool SaveWouldChangeFiles(const CatalogueState& options, const AppState& state, std::string_view consolePassword) {
    if (state.UserCfg.Edited() || state.AutoexecCfg.Edited() || state.InputCfg.Edited())
        return true; // a clean-up removed lines
    // With no changed control and no clean-up there is nothing to write, so the documents need not
    // be built and compared.
    if (!options.AnyChanged())
        return false;
    // A changed control may still write what the file holds: only a real difference counts.
    const ProfileDocuments saved =
        DocumentsToSave(options, state.UserCfg, state.AutoexecCfg, state.InputCfg, consolePassword);
    return !(saved.UserCfg == state.UserCfg) || !(saved.AutoexecCfg == state.AutoexecCfg) ||
           !(saved.InputCfg == state.InputCfg);
}

NewerFiles ReadNewerFiles(const AppState& state, const CatalogueState& options, const std::string& profileName,
                          const Edition& edition, const ChangedFiles& changed, std::string_view consolePassword) {
    NewerFiles newer;
    // All three files are read afresh with their stamps; the calls to take below then put the held
    // version back for those that did not change.
    newer.documents = ReadProfileDocuments(state, profileName, edition, newer.stamps);
    // Picks one file's document and stamp together, because a later save compares the stamp with
    // the disk to tell whether that document is still current. If only the user file changed, the
    // result is the fresh user document beside the held autoexec and input ones.
    const auto take = [](bool changedOnDisk, ConfigDocument& newerDocument, FileStamp& newerStamp,
                         const ConfigDocument& held, const FileStamp& heldStamp) {
        if (!changedOnDisk) {
            newerDocument = held;
            newerStamp = heldStamp;
        } else if (held.Edited()) {
            RemoveCommentsAndEmptyLines(newerDocument);
        }
    };
    take(changed.user, newer.documents.UserCfg, newer.stamps.UserCfg, state.UserCfg, state.Stamps.UserCfg);
    take(changed.autoexec, newer.documents.AutoexecCfg, newer.stamps.AutoexecCfg, state.AutoexecCfg,
         state.Stamps.AutoexecCfg);
    take(changed.input, newer.documents.InputCfg, newer.stamps.InputCfg, state.InputCfg, state.Stamps.InputCfg);
    const ProfileDocuments held{state.UserCfg, state.AutoexecCfg, state.InputCfg};
    // The plan is made after the three picks, so it compares the held documents with exactly those
    // the save will build on.
    newer.plan = PlanMerge(options, held, newer.documents, consolePassword);
    return newer;
}

namespace {

bool AnyEdited(const ProfileDocuments& documents) {
    return documents.UserCfg.Edited() || documents.AutoexecCfg.Edited() || documents.InputCfg.Edited();
}

// Writes `saved` over the profile's files and makes the state hold it, with `stamps` as the stamps
// of the files not written. Nothing of the state changes when the save fails.
void WriteAndTake(AppState& state, ProfileDocuments& saved, ProfileStamps stamps, const SaveRequest& request) {
    // This call comes first because it can throw, and the state is touched only after it returns.
    // The stamps parameter is a copy for the same reason: passing state.Stamps leaves the state's
    // own stamps alone until the last assignment. The documents are then moved out of `saved`, so
    // a caller must read what it needs from them beforehand.
    SaveProfileFiles(LocateProfile(state, request.profileName, *request.edition), saved, stamps, request.backup);
    state.UserCfg = std::move(saved.UserCfg);
    state.AutoexecCfg = std::move(saved.AutoexecCfg);
    state.InputCfg = std::move(saved.InputCfg);
    state.Stamps = stamps;
}

} // namespace

SaveOutcome SaveEdits(AppState& state, CatalogueState& options, const SaveRequest& request,
                      const ConflictQuestion& ask) {
    const Edition& edition = *request.edition;
    const ProfileLocation location = LocateProfile(state, request.profileName, edition);
    // The player's answers so far: whether their value of an option wins.
    std::map<std::string, bool, std::less<>> answered;
    for (;;) {
        // The lock is taken anew on each pass and held by this local, so returning or throwing
        // gives it up. An empty result means the wait ran out.
        std::optional<FileLock> lock = LockProfile(location, request.lockWait);
        if (!lock)
            throw BusyError(request.busyMessage);
        const ChangedFiles changed = FilesChangedOnDisk(location, state.Stamps);
        if (!changed.Any()) {
            ProfileDocuments saved =
                DocumentsToSave(options, state.UserCfg, state.AutoexecCfg, state.InputCfg, request.consolePassword);
            // Read before the write, which moves the documents out of `saved`.
            const bool writes = AnyEdited(saved);
            WriteAndTake(state, saved, state.Stamps, request);
            // Reached only when the write succeeded; after an exception the options still count as
            // changed and the save can be tried again.
            options.MarkAllStored();
            return {writes ? SaveOutcome::Kind::Saved : SaveOutcome::Kind::NothingChanged, 0};
        }
        NewerFiles newer =
            ReadNewerFiles(state, options, request.profileName, edition, changed, request.consolePassword);
        // Gathers the conflicts not yet asked about. If the first pass asked about A and the next
        // one finds A and B, only B goes into the new question.
        MergePlan unanswered;
        for (const std::string_view control : newer.plan.conflicts)
            if (answered.find(control) == answered.end())
                unanswered.conflicts.push_back(control);
        if (unanswered.conflicts.empty()) {
            // The merge builds a separate state, so `options` keeps the player's edits as they
            // were if the write below throws.
            CatalogueState merged = MergedState(
                options, newer.documents, newer.plan,
                [&answered](std::string_view control) {
                    const auto answer = answered.find(control);
                    // Every conflict in the plan has an answer by now, so the fallback to the
                    // player's value could apply only to a control outside the conflicts.
                    return answer == answered.end() || answer->second;
                },
                request.consolePassword);
            ProfileDocuments saved = DocumentsToSave(merged, newer.documents.UserCfg, newer.documents.AutoexecCfg,
                                                     newer.documents.InputCfg, request.consolePassword);
            WriteAndTake(state, saved, newer.stamps, request);
            options = std::move(merged);
            options.MarkAllStored();
            return {SaveOutcome::Kind::Merged, newer.plan.changed.size()};
        }
        // The game may write while the player thinks: the files are looked at again afterwards.
        lock.reset();
        const bool keepMine = ask(ConflictNames(unanswered));
        // One answer covers all the options named in the question. The names are copied into the
        // map, which outlives this pass and its plan.
        for (const std::string_view control : unanswered.conflicts)
            answered.emplace(std::string(control), keepMine);
    }
}

std::string ConflictNames(const MergePlan& plan) {
    std::string names;
    // Each control in the plan must have a catalogue row, since the lookup result is dereferenced
    // unchecked.
    for (const std::string_view control : plan.conflicts)
        names += (names.empty() ? "" : ", ") + std::string(FindCatalogueRow(control)->variable);
    return names;
}

} // namespace morvane
