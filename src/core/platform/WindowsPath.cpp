#include "core/platform/WindowsPath.h"

namespace morvane {

std::vector<std::string> SplitWindowsPath(std::string_view path, WindowsPathKind kind) {
    const std::string_view separators = kind == WindowsPathKind::File ? "\\/" : "\\";
    std::vector<std::string> parts;
    std::size_t begin = 0;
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

} // namespace morvane
