#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace morvane {

// One external program of the Programs menu, every text as the user typed it.
struct ProgramEntry {
    std::string Name;  // the menu item's text
    std::string Path;  // the file to start
    std::string Param; // its start parameters, possibly empty

    bool operator==(const ProgramEntry&) const = default;
};

// The Programs menu has this many slots, and the list dialog adds no entry beyond it.
inline constexpr int kMaxPrograms = 10;

// The stored list as the list dialog shows it: the entries 0 to [Main] ProgrammsCount - 1 whose
// name is not empty, in index order. Only sections the file holds are visited, so a count of
// two billion costs no more than the sections that are there.
std::vector<ProgramEntry> ReadProgramList(const std::filesystem::path& iniPath);

// Stores the list renumbered from 0: the count first, then each entry's Name, Path and Param,
// quoted where the file would otherwise change them (QuotedForSettings).
// Sections beyond the new count stay in the file, unread. Throws MorvaneError when a write is
// refused; what was written before stays.
void WriteProgramList(const std::filesystem::path& iniPath, const std::vector<ProgramEntry>& entries);

// What one slot of the Programs menu shows. Slot k belongs to entry k alone: an entry without a
// name leaves its slot hidden rather than moving a later entry into it.
struct ProgramSlot {
    bool visible = false;
    bool enabled = false; // a file exists at the entry's path
    std::string caption;  // the entry's name
    std::string path;
};
std::array<ProgramSlot, kMaxPrograms> ReadProgramSlots(const std::filesystem::path& iniPath);

// The entry stored at `index`, read at this moment (empty texts when it is missing).
ProgramEntry ReadProgramEntry(const std::filesystem::path& iniPath, int index);

// Why the item dialog cannot take an entry. Names and paths count as empty when nothing but
// blanks and control characters remain after trimming; the path is tested as typed.
enum class ProgramEntryProblem { None, EmptyName, EmptyPath, NoSuchFile };
ProgramEntryProblem CheckProgramEntry(const std::string& name, const std::string& path);

} // namespace morvane
