#include "core/Error.h"

#include <cstring>

namespace morvane {

std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            result += *next++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::string SystemReason(int errorNumber) {
    std::string reason = std::strerror(errorNumber);
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return reason;
}

} // namespace morvane
