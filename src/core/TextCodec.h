#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The byte-order mark some editors put at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Appends one code point as UTF-8 (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

bool StartsWithUtf8Bom(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF, no cut sequences.
bool IsValidUtf8(std::string_view bytes);

// Converts Windows-1251 bytes to UTF-8. Every byte converts; 0x98, which the code page leaves
// undefined, becomes U+0098 as it does on Windows, so nothing is lost.
std::string Windows1251ToUtf8(std::string_view bytes);

// Converts UTF-16 code units (no BOM) to UTF-8, joining surrogate pairs. Whatever is not a
// character (an unpaired surrogate, an odd byte at the end) becomes U+FFFD, so any bytes convert.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The byte-order marks of UTF-16 text.
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Converts UTF-16 code units (no BOM) to UTF-8 only when they are UTF-16 text: an even count of
// bytes, every surrogate paired. Nothing otherwise, so text is never changed by being read.
std::optional<std::string> Utf16ToUtf8Exactly(std::string_view bytes, bool bigEndian);

// Appends strict UTF-8 (see IsValidUtf8) as UTF-16 code units (no BOM); false, with `out` partly
// written, when `utf8` is not UTF-8.
bool AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian);

// The text of a settings or language file, as UTF-8 without a BOM. A UTF-16 BOM (FF FE or FE FF,
// as Notepad saves "Unicode") means UTF-16; otherwise a UTF-8 BOM is skipped and the rest is taken
// as it is when it is valid UTF-8, else read as Windows-1251 (files made for the Windows program).
std::string DecodeSettingsText(std::string_view bytes);

} // namespace morvane
