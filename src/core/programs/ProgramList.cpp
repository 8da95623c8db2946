/*
 * Keeps the user's list of external programs in the settings file, as a count plus one numbered
 * section per program. Two readers serve different needs: one packs the usable entries together,
 * the other keeps each at its stored number, which is also the number the single-entry reader
 * takes. Writing replaces the list from number 0 upwards, and the entry check tests a name and
 * path without touching the settings.
 */
#include "core/programs/ProgramList.h"

#include "core/platform/FileSystem.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace morvane {

namespace {

// Trimming as the item dialog's test needs it: blanks and control characters at both ends.
bool HoldsOnlyBlanksAndControls(std::string_view text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xD0 would otherwise be negative
    // and pass as a control character. Empty text also gives true.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The indices below `count` whose section the file holds, ascending.
std::set<int> StoredProgramIndices(const SettingsSnapshot& snapshot, int count) {
    // The set orders by number, so 2 comes before 10, and drops repeats.
    std::set<int> indices;
    for (const std::string& section : snapshot.Sections()) {
        const int index = settings::ProgramSectionIndex(section);
        if (index >= 0 && index < count)
            indices.insert(index);
    }
    return indices;
}

} // namespace

// Gaps close up: with a count of 3 and only sections 0 and 2 stored, program 2 lands at position
// 1, so a position here is not necessarily a stored index.
std::vector<ProgramEntry> ReadProgramList(const std::filesystem::path& iniPath) {
    const SettingsSnapshot snapshot(iniPath);
    std::vector<ProgramEntry> entries;
    for (const int index : StoredProgramIndices(snapshot, snapshot.Read(settings::kProgrammsCount))) {
        const settings::ProgramSettings keys(index);
        ProgramEntry entry{snapshot.Read(keys.Name()), snapshot.Read(keys.Path()), snapshot.Read(keys.Param())};
        if (!entry.Name.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteProgramList(const std::filesystem::path& iniPath, const std::vector<ProgramEntry>& entries) {
    // All or nothing: a value refused half-way would leave a count that names missing entries.
    for (const ProgramEntry& entry : entries)
        for (const std::string* value : {&entry.Name, &entry.Path, &entry.Param})
            RequireStorableIniValue(iniPath, QuotedForSettings(*value));
    // Sections at or past the new count are not removed here; the list and slot readers skip them
    // by the count.
    WriteSetting(iniPath, settings::kProgrammsCount, static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const settings::ProgramSettings keys(static_cast<int>(i));
        WriteSetting(iniPath, keys.Name(), QuotedForSettings(entries[i].Name));
        WriteSetting(iniPath, keys.Path(), QuotedForSettings(entries[i].Path));
        WriteSetting(iniPath, keys.Param(), QuotedForSettings(entries[i].Param));
    }
}

std::array<ProgramSlot, kMaxPrograms> ReadProgramSlots(const std::filesystem::path& iniPath) {
    const SettingsSnapshot snapshot(iniPath);
    std::array<ProgramSlot, kMaxPrograms> slots;
    // The cap keeps the index inside the array; a negative count simply runs no loop.
    const int count = std::min(snapshot.Read(settings::kProgrammsCount), kMaxPrograms);
    for (int index = 0; index < count; ++index) {
        const settings::ProgramSettings keys(index);
        ProgramSlot& slot = slots[static_cast<std::size_t>(index)];
        slot.caption = snapshot.Read(keys.Name());
        if (slot.caption.empty())
            continue;
        slot.visible = true;
        slot.path = snapshot.Read(keys.Path());
        // A program whose file is gone stays visible but disabled.
        slot.enabled = IsExistingFile(PathFromUtf8(slot.path));
    }
    return slots;
}

// The index is not compared with the stored count, so the caller must pick a valid one.
ProgramEntry ReadProgramEntry(const std::filesystem::path& iniPath, int index) {
    const SettingsSnapshot snapshot(iniPath);
    const settings::ProgramSettings keys(index);
    return {snapshot.Read(keys.Name()), snapshot.Read(keys.Path()), snapshot.Read(keys.Param())};
}

// Blank tests come before the disk lookup, so a path of spaces is reported as empty rather than as
// a missing file.
ProgramEntryProblem CheckProgramEntry(const std::string& name, const std::string& path) {
    if (HoldsOnlyBlanksAndControls(name))
        return ProgramEntryProblem::EmptyName;
    if (HoldsOnlyBlanksAndControls(path))
        return ProgramEntryProblem::EmptyPath;
    if (!IsExistingFile(PathFromUtf8(path)))
        return ProgramEntryProblem::NoSuchFile;
    return ProgramEntryProblem::None;
}

} // namespace morvane
