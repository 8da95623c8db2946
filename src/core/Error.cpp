/*
 * Builds the text of error messages. FormatMessage fills a pattern and passes each argument it
 * inserts through ShortenForMessage, while SystemReason turns an errno value into a sentence.
 */
#include "core/Error.h"

#include <cstring>

namespace morvane {

std::string ShortenForMessage(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Count lead bytes only: continuation bytes (10xxxxxx) belong to the character before.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Tested only at a lead byte, so the cut never splits a character, and a text of exactly
        // the limit comes back whole.
        if (characters == kMaxQuotedCharacters)
            return std::string(text.substr(0, i)) + "\u2026";
        ++characters;
    }
    return std::string(text);
}

std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With no arguments left, "%s" stays as written; surplus arguments are dropped. Inserted
        // text is not scanned again.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            result += ShortenForMessage(*next++);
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
