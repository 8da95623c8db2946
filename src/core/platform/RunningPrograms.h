#pragma once

#include <filesystem>
#include <string_view>

namespace morvane {

// Whether a process runs the program `exe` now. Under Wine a process names its program by the
// Windows path on its command line (C:\Games\Heroes V\bin\H5_Game.exe, or Z:\home\...), so a
// command-line word matches when its last three path parts (the install folder, the bin folder,
// the file) are those of `exe`, ignoring letter case and the kind of slash. `processRoot` is the
// process file system (/proc; tests give a folder of their own). On Windows the process list is
// read and `processRoot` is not used.
bool IsProgramRunning(const std::filesystem::path& exe,
                      const std::filesystem::path& processRoot = std::filesystem::path("/proc"));

// Whether `commandLine` (the NUL-separated words of /proc/<pid>/cmdline) names `exe` as above.
bool CommandLineNames(std::string_view commandLine, const std::filesystem::path& exe);

} // namespace morvane
