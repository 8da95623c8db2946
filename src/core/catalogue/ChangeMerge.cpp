/*
 * Reads the base and the newer files into fresh states, finds which of the player's changes clash
 * with newer ones, then lays the winning changes over the newer state. MergedState takes the
 * plan's lists as given, so the plan must come from the same player state and newer files.
 */
#include "core/catalogue/ChangeMerge.h"

#include <algorithm>

namespace morvane {
namespace {

CatalogueState ReadState(const ProfileDocuments& documents, std::string_view consolePassword) {
    CatalogueState state;
    GetAllParams(state, documents.UserCfg, documents.AutoexecCfg, consolePassword);
    return state;
}

} // namespace

MergePlan PlanMerge(const CatalogueState& mine, const ProfileDocuments& base, const ProfileDocuments& newer,
                    std::string_view consolePassword) {
    const CatalogueState before = ReadState(base, consolePassword);
    const CatalogueState after = ReadState(newer, consolePassword);
    MergePlan plan;
    for (const CatalogueRow& row : CatalogueRows()) {
        if (!mine.IsChanged(row.control))
            continue;
        plan.changed.push_back(row.control);
        // With 3 in the base, 5 in the newer files and 7 from the player there is a conflict; a
        // newer 3 or 7 makes none.
        if (!after.ShowsSameAs(before, row.control) && !after.ShowsSameAs(mine, row.control))
            plan.conflicts.push_back(row.control);
    }
    return plan;
}

CatalogueState MergedState(const CatalogueState& mine, const ProfileDocuments& newer, const MergePlan& plan,
                           bool keepMine, std::string_view consolePassword) {
    return MergedState(
        mine, newer, plan, [keepMine](std::string_view) { return keepMine; }, consolePassword);
}

CatalogueState MergedState(const CatalogueState& mine, const ProfileDocuments& newer, const MergePlan& plan,
                           const std::function<bool(std::string_view control)>& keepMine,
                           std::string_view consolePassword) {
    CatalogueState merged = ReadState(newer, consolePassword);
    for (const std::string_view control : plan.changed) {
        const bool conflict = std::find(plan.conflicts.begin(), plan.conflicts.end(), control) != plan.conflicts.end();
        // keepMine is asked about conflicts only. The stored side of merged stays that of the
        // newer files, so a player's value equal to theirs does not count as changed.
        if (!conflict || keepMine(control))
            merged.TakeControl(mine, control);
    }
    return merged;
}

} // namespace morvane
