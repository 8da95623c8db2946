#include "core/app/ProfileEdits.h"

#include "core/catalogue/AllParams.h"
#include "core/profile/ProfileText.h"

namespace morvane {

bool SaveWouldChangeFiles(const CatalogueState& options, const AppState& state, std::string_view consolePassword) {
    if (state.UserCfg.Edited() || state.AutoexecCfg.Edited() || state.InputCfg.Edited())
        return true; // a clean-up removed lines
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
    newer.documents = ReadProfileDocuments(state, profileName, edition, newer.stamps);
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
    newer.plan = PlanMerge(options, held, newer.documents, consolePassword);
    return newer;
}

std::string ConflictNames(const MergePlan& plan) {
    std::string names;
    for (const std::string_view control : plan.conflicts)
        names += (names.empty() ? "" : ", ") + std::string(FindCatalogueRow(control)->variable);
    return names;
}

} // namespace morvane
