/*
 * Converts text between the encodings a settings file may have and UTF-8. DecodeSettingsText picks
 * the source encoding from a byte order mark or, lacking one, from whether the bytes are valid
 * UTF-8, and hands over to the matching converter. The decoders build their output through
 * AppendUtf8, and AppendUtf16 goes the opposite way. Damaged UTF-16 is either patched with
 * replacement characters or refused, depending on the function called.
 */
#include "core/TextCodec.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvane {

namespace {

// Code points of the bytes 0x80-0xBF; 0xC0-0xFF are U+0410-U+044F in order.
constexpr std::array<char16_t, 64> kWindows1251High = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F', // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F', // 98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7', // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407', // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457', // B8
};

// Stands in for an unpaired surrogate or an odd last byte, so damage stays visible in the result.
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The index counts 16-bit units, not bytes, and the caller must keep it below half the size, as
// nothing is checked here. The casts to uint8_t keep a signed char from spreading its sign bit
// into the other half of the unit.
char32_t Utf16UnitAt(std::string_view bytes, std::size_t index, bool bigEndian) {
    const auto first = static_cast<std::uint8_t>(bytes[2 * index]);
    const auto second = static_cast<std::uint8_t>(bytes[2 * index + 1]);
    return bigEndian ? static_cast<char32_t>(first << 8 | second) : static_cast<char32_t>(second << 8 | first);
}

} // namespace

// Writes one to four bytes by the size of the code point: U+0416 gives 0xC0 | 0x10 and 0x80 |
// 0x16, that is D0 96. Nothing is validated, so callers must keep surrogates and values past
// U+10FFFF out.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool StartsWithUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    auto byteAt = [&](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
    while (i < size) {
        const std::uint8_t lead = byteAt(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Lands here for a continuation byte without a lead, for C0 and C1, which could only
            // start overlong forms, and for F5 to FF.
            return false;
        }
        // Guarantees that the reads below stay inside the text when a sequence is cut off at its
        // end.
        if (size - i < length)
            return false;
        if (byteAt(i + 1) < low || byteAt(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (byteAt(i + k) < 0x80 || byteAt(i + k) > 0xBF)
                return false;
        i += length;
    }
    return true;
}

// Gives a result for any input, since each byte value has a code point: E6 becomes 0x0410 + 0x26 =
// U+0436. The reserved size is only an estimate, as some characters, such as U+20AC, take three
// bytes.
std::string Windows1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80)
            out += c;
        else if (byte < 0xC0)
            AppendUtf8(out, kWindows1251High[byte - 0x80u]);
        else
            AppendUtf8(out, static_cast<char32_t>(0x0410 + (byte - 0xC0)));
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t index) { return Utf16UnitAt(bytes, index, bigEndian); };
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600. The extra step of i then keeps the low half from being read again as
            // unpaired.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // The unit count was rounded down, so a leftover byte would otherwise vanish without trace.
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, kReplacementCharacter);
    return out;
}

std::optional<std::string> Utf16ToUtf8Exactly(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = Utf16UnitAt(bytes, i, bigEndian);
        // A low surrogate that belongs to a pair is skipped together with its high half, so one
        // met here is unpaired.
        if (IsLowSurrogate(unit))
            return std::nullopt;
        if (IsHighSurrogate(unit)) {
            // The end test comes first, because reading the next unit would otherwise run past the
            // bytes.
            if (i + 1 == units || !IsLowSurrogate(Utf16UnitAt(bytes, i + 1, bigEndian)))
                return std::nullopt;
            ++i;
        }
    }
    // Valid text converts with nothing replaced.
    return Utf16ToUtf8(bytes, bigEndian);
}

// Validating before anything is appended leaves `out` untouched on failure, and lets the loop read
// continuation bytes without checks of its own. No byte order mark is written.
bool AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian) {
    if (!IsValidUtf8(utf8))
        return false;
    const auto appendUnit = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    // Two bytes per input byte is always enough: ASCII doubles, while longer sequences keep their
    // size or shrink.
    out.reserve(out.size() + utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // These coarse limits suffice only because stray continuation bytes and invalid leads were
        // refused above.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1Fu
                             : length == 3 ? lead & 0x0Fu
                                           : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k)
            codePoint = codePoint << 6 | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3Fu);
        i += length;
        if (codePoint < 0x10000) {
            appendUnit(codePoint);
        } else {
            // The reverse of the pairing in Utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            appendUnit(0xD800 + ((codePoint - 0x10000) >> 10));
            appendUnit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    return true;
}

// The order matters: marks are tested first, and Windows-1251 comes last because it accepts any
// bytes and would turn UTF-8 text into wrong letters. Plain ASCII reads the same either way.
std::string DecodeSettingsText(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LeBom))
        return Utf16ToUtf8(bytes.substr(kUtf16LeBom.size()), false);
    if (bytes.starts_with(kUtf16BeBom))
        return Utf16ToUtf8(bytes.substr(kUtf16BeBom.size()), true);
    // The mark is dropped before the validity test, so it stays out of the result even when the
    // rest turns out not to be UTF-8 and is read as Windows-1251.
    if (StartsWithUtf8Bom(bytes))
        bytes.remove_prefix(kUtf8Bom.size());
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Windows1251ToUtf8(bytes);
}

} // namespace morvane
