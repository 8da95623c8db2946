#pragma once

#include <string>
#include <string_view>

namespace morvane::test {

// The bytes of a file holding `units` as UTF-16 in the given byte order, after the BOM of that
// order, as Notepad saves "Unicode" (little-endian) or "Unicode big endian".
inline std::string Utf16File(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace morvane::test
