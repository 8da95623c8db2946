/*
 * Case folding, trimming and ASCII comparison of text. Folding walks the bytes: DecodeCharacter
 * finds one valid character, FoldCodePoint looks it up in a table of runs, and AppendUtf8 writes
 * back the multi-byte ones. Bytes that decode to nothing are copied through, so any input gives a
 * result. SortedByFolding orders names by that folded form. The trim functions return views into
 * the caller's text, which must outlive them.
 */
#include "core/TextUtil.h"

#include "core/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace morvane {
namespace {

// Code points from `first` to `last`, each `stride` apart, fold to themselves plus `offset`.
struct FoldRun {
    // A stride of 2 from 0x100 covers 0x100 and 0x102 but leaves 0x101 alone. The stride must not
    // be zero, since FoldCodePoint divides by it.
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t stride;
    std::int32_t offset;
};

// The rows must stay in ascending order without overlapping, because FoldCodePoint searches them
// by halves.
constexpr FoldRun kFoldRuns[] = {
#include "core/TextUtilFoldTable.inc"
};

// The length of the valid UTF-8 character starting at `at`, with its code point; 0 when the byte
// there starts none (a stray, overlong, surrogate or cut sequence).
std::size_t DecodeCharacter(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead < 0xE0)
        length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4;
    // The lead byte alone cannot rule out E0 80 80 (overlong) or ED A0 80 (a surrogate), so the
    // whole sequence is checked.
    if (length == 0 || at + length > text.size() || !IsValidUtf8(text.substr(at, length)))
        return 0;
    if (length == 1) {
        codePoint = lead;
        return 1;
    }
    // The shift leaves the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. D0 94
    // gives 0x10, then 0x10 << 6 | 0x14 = U+0414.
    codePoint = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    return length;
}

} // namespace

char32_t FoldCodePoint(char32_t codePoint) {
    const auto value = static_cast<std::uint32_t>(codePoint);
    // The first run that does not end before the code point.
    const FoldRun* run = std::lower_bound(std::begin(kFoldRuns), std::end(kFoldRuns), value,
                                          [](const FoldRun& r, std::uint32_t v) { return r.last < v; });
    if (run == std::end(kFoldRuns) || value < run->first || (value - run->first) % run->stride != 0)
        return codePoint;
    // Added as signed 64-bit because an offset may be negative.
    return static_cast<char32_t>(static_cast<std::int64_t>(value) + run->offset);
}

std::string FoldLetterCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeCharacter(utf8, i, codePoint);
        if (length == 0) {
            // Only one byte is skipped, so a valid character right after a stray byte is still
            // recognised and folded.
            folded += utf8[i++];
            continue;
        }
        if (length == 1)
            folded += static_cast<char>(FoldCodePoint(codePoint));
        else
            AppendUtf8(folded, FoldCodePoint(codePoint));
        i += length;
    }
    return folded;
}

std::string_view TrimBlanksLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimBlanksRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimBlanksRight(TrimBlanksLeft(text));
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = LowerAscii(c);
    return lowered;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::vector<std::string> SortedByFolding(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    // The move is only a cast here; the name is emptied when the pair is built, after its folded
    // key has been made.
    for (std::string& name : names)
        keyed.emplace_back(FoldLetterCase(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

} // namespace morvane
