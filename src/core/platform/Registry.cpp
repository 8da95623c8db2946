/*
 * Lowers ASCII, Latin-1 and Russian capitals in one pass over the bytes and copies everything else
 * unchanged, malformed bytes included, so the result is as long as the input.
 */
#include "core/platform/Registry.h"

#include <cstdint>

namespace morvane {

std::string FoldLetterCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
            continue;
        }
        // Latin-1 and Cyrillic capitals are two-byte sequences whose small letters are too.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            std::uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            // U+00D7 is the multiplication sign, which has no small form. The lead byte can change
            // too: U+0420 (D0 A0) becomes U+0440 (D1 80), hence both bytes are rebuilt.
            if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x410 && cp <= 0x42F))
                cp += 0x20;
            else if (cp >= 0x400 && cp <= 0x40F)
                cp += 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace morvane
