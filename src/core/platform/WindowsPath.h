#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class WindowsPathKind {
    File,        // '\' and '/' both separate, as Windows takes either in a file path
    RegistryKey, // only '\' separates: a key's name may hold '/'
};

// The parts of a Windows path ("Games\Heroes V") or registry key path in order, without the empty
// parts that doubled, leading or trailing separators would make. A drive ("C:") is a part like any
// other; callers that mean to resolve it take it off first.
std::vector<std::string> SplitWindowsPath(std::string_view path, WindowsPathKind kind = WindowsPathKind::File);

// The command line that a Windows program's C runtime (CommandLineToArgvW) splits back into
// exactly `words`: a word that is empty or holds a blank or a quote goes in double quotes, a quote
// inside one escaped with a backslash, and the backslashes before a quote (or before the closing
// quote) doubled; any other word goes as it is.
std::string WindowsCommandLine(const std::vector<std::string>& words);

} // namespace morvane
