#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// Whether a process of this user runs the program `exe` now: the process's own program, not a
// process that merely names the file (an editor, `tail -f`). `processRoot` is the process file
// system (/proc; tests give a folder of their own). On Windows the processes of this session are
// listed and `processRoot` is not used.
bool IsProgramRunning(const std::filesystem::path& exe,
                      const std::filesystem::path& processRoot = std::filesystem::path("/proc"));

// What is known of one process on Linux, read from /proc/PID.
struct ProcessFacts {
    std::string program;          // argv[0]: a Linux path, a Windows path as Wine shows it, or a bare name
    std::filesystem::path folder; // the working folder (/proc/PID/cwd)
    unsigned owner = 0;           // the uid owning /proc/PID
    std::filesystem::path prefix; // the Wine prefix of the process: its $WINEPREFIX, else ~/.wine
};

// Whether the process `facts` tells of runs `exe`, for the user `us`. Its program is compared with
// `exe` as a whole path, ignoring letter case and the kind of slash: a Linux path as it is,
// "C:\..." inside the process's own prefix (drive_c), "Z:\..." from the root, and a name without a
// folder (or another relative path) from the process's working folder.
bool ProcessRuns(const ProcessFacts& facts, const std::filesystem::path& exe, unsigned us);

// Whether two full paths name the same file, ignoring letter case and the kind of slash, as
// Windows and Wine compare them.
bool SamePathIgnoringCase(std::string_view a, std::string_view b);

} // namespace morvane
