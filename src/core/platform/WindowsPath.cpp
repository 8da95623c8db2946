/*
 * Splits Windows paths into parts and joins words into a command line, as plain text work that
 * never touches the file system.
 */
#include "core/platform/WindowsPath.h"

namespace morvane {

std::vector<std::string> SplitWindowsPath(std::string_view path, WindowsPathKind kind) {
    const std::string_view separators = kind == WindowsPathKind::File ? "\\/" : "\\";
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // For "a\b", `begin` goes 0, 2, 4 and the loop ends past the size of 3; `<=` merely lets an
    // empty last part through, which is dropped.
    while (begin <= path.size()) {
        std::size_t end = path.find_first_of(separators, begin);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > begin)
            parts.emplace_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

std::string WindowsCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        // A word without blanks or quotes goes as it is: some programs (cmd.exe) read their
        // switches only unquoted.
        if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += word;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are held back until the next character shows whether they need doubling:
            // one before a quote becomes three, one before a letter stays one.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

} // namespace morvane
