#include "core/profile/ConfigDocument.h"

#include "core/Error.h"
#include "core/NumberText.h"
#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

constexpr std::string_view kVariableKind = "setvar";
constexpr std::string_view kTrailerName = "mainmenu";

std::size_t SkipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    return position;
}

// When `line` is NAME's line, the position just after NAME; the value is read from there.
std::optional<std::size_t> MatchParamLine(std::string_view line, std::string_view name, std::string_view kind) {
    if (name.empty())
        return std::nullopt;
    std::size_t position = SkipBlanks(line, 0);
    const std::string_view content = line.substr(position);
    if (content.starts_with("//"))
        return std::nullopt;
    if (!kind.empty()) {
        if (!content.starts_with(kind))
            return std::nullopt;
        position += kind.size();
        const std::size_t afterKind = SkipBlanks(line, position);
        if (afterKind == position)
            return std::nullopt;
        position = afterKind;
    }
    if (line.substr(position, name.size()) != name)
        return std::nullopt;
    position += name.size();
    if (position == line.size() || IsBlank(line[position]) || (!kind.empty() && line[position] == '='))
        return position;
    return std::nullopt;
}

std::string VariableLine(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(kVariableKind.size() + name.size() + value.size() + 4);
    line.append(kVariableKind).append(" ").append(name).append(" = ").append(value);
    return line;
}

std::string CommandLine(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(name.size() + value.size() + 1);
    line.append(name).append(" ").append(value);
    return line;
}

std::int64_t ParseColourPart(std::string_view part) {
    const auto value = TryParseInteger(part);
    if (!value)
        throw MorvaneError(FormatMessage("'%s' is not a valid integer value", {std::string(part)}));
    return ((*value % 256) + 256) % 256;
}

// The first comment of `line` at or after `from`. What precedes `from` still counts, so a value
// that starts right after "=" with "//" is text, not a comment.
std::size_t FindCommentFrom(std::string_view line, std::size_t from) {
    for (std::size_t i = line.find("//", from); i != std::string_view::npos; i = line.find("//", i + 1))
        if (i == 0 || IsBlank(line[i - 1]))
            return i;
    return std::string_view::npos;
}

// Rewrites NAME's line at `index` as `line`, followed by what trailed its value: a comment and the
// blanks before it.
void RewriteLine(ConfigDocument& document, std::size_t index, std::string_view name, std::string_view kind,
                 std::string_view line) {
    const std::string_view old = document.Line(index);
    std::string rewritten(line);
    // The comment is found as GetParam finds it: "setvar x =//c" holds the value "//c".
    if (std::size_t trailer = FindCommentFrom(old, *MatchParamLine(old, name, kind));
        trailer != std::string_view::npos) {
        while (trailer > 0 && IsBlank(old[trailer - 1]))
            --trailer;
        rewritten.append(old.substr(trailer));
    }
    document.Replace(index, rewritten);
}

// Rewrites each of NAME's lines above `end` (see RewriteLine). Returns whether there was one.
bool RewriteMatchingLines(ConfigDocument& document, std::string_view name, std::string_view kind, std::string_view line,
                          std::size_t end) {
    bool found = false;
    for (std::size_t index = document.FindLine(name, kind); index < end;
         index = document.FindLine(name, kind, index + 1)) {
        found = true;
        RewriteLine(document, index, name, kind, line);
    }
    return found;
}

} // namespace

namespace {

// The first word of a line's content (up to a blank or tab) and, after blanks, the second word
// (up to a blank, a tab or "="). Comment and blank lines have none.
struct LineWords {
    std::string_view first;
    std::string_view second;
    bool any = false;
};

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The bytes of `word` equal to `c`, as their high bits. Exact for the lowest such byte; a byte
// above it may be marked wrongly, so only the lowest mark is used.
std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighBits;
}

// The first byte in [from, end) for which `stops` holds, or `end`. Eight bytes are tested at once
// (`marks` gives their high bits) as long as `limit`, the end of the buffer, allows.
template <typename Marks, typename Stops>
const char* ScanTo(const char* from, const char* end, const char* limit, Marks marks, Stops stops) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; from < end && limit - from >= 8; from += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, from, 8);
            if (const std::uint64_t found = marks(word); found != 0)
                return std::min(end, from + std::countr_zero(found) / 8);
        }
        if (from >= end)
            return end;
    }
    while (from != end && !stops(*from))
        ++from;
    return from;
}

// Where the word that starts at `from` ends: at a blank, a tab, the line's end or, for the second
// word, "=".
const char* WordEnd(const char* from, const char* end, const char* limit, bool stopAtEquals) {
#if defined(__SSE2__)
    // Sixteen bytes at a time, which takes most words in one step.
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i equals = _mm_set1_epi8(stopAtEquals ? '=' : ' ');
    for (; from < end && limit - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, tab)),
                                           _mm_cmpeq_epi8(bytes, equals));
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(stops)); found != 0)
            return std::min(end, from + std::countr_zero(found));
    }
    if (from >= end)
        return end;
#endif
    if (stopAtEquals)
        return ScanTo(
            from, end, limit,
            [](std::uint64_t w) { return BytesEqualTo(w, ' ') | BytesEqualTo(w, '\t') | BytesEqualTo(w, '='); },
            [](char c) { return IsBlank(c) || c == '='; });
    return ScanTo(
        from, end, limit, [](std::uint64_t w) { return BytesEqualTo(w, ' ') | BytesEqualTo(w, '\t'); }, IsBlank);
}

// `limit` is the end of the buffer that holds `line`: bytes up to it may be read.
LineWords WordsOf(std::string_view line, const char* limit) {
    LineWords words;
    std::size_t position = SkipBlanks(line, 0);
    if (position == line.size() || line.substr(position).starts_with("//"))
        return words;
    const char* const end = line.data() + line.size();
    const char* first = line.data() + position;
    const char* firstEnd = WordEnd(first, end, limit, false);
    words.first = std::string_view(first, static_cast<std::size_t>(firstEnd - first));
    words.any = true;
    const char* second = firstEnd;
    while (second != end && IsBlank(*second))
        ++second;
    const char* secondEnd = WordEnd(second, end, limit, true);
    words.second = std::string_view(second, static_cast<std::size_t>(secondEnd - second));
    return words;
}

constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kHashMultiplier;
    return hash ^ (hash >> 29);
}

// `count` (at most eight) bytes from `from` as one number, the bytes beyond them zero. Reads eight
// bytes at once when `limit` allows, as a line in a document's buffer mostly does.
std::uint64_t LoadBytes(const char* from, std::size_t count, const char* limit) {
    std::uint64_t value = 0;
    if (limit - from < 8) {
        std::memcpy(&value, from, count);
        return value;
    }
    std::memcpy(&value, from, 8);
    if (count < 8) {
        if constexpr (std::endian::native == std::endian::little)
            value &= (std::uint64_t{1} << (8 * count)) - 1;
        else
            value &= count == 0 ? 0 : ~std::uint64_t{0} << (8 * (8 - count));
    }
    return value;
}

// A hash of a word from its length and its first, middle and last eight bytes: words that share
// all of these (rare in the game's files) are told apart by the check of the line itself.
std::uint64_t WordHash(std::string_view word, const char* limit) {
    const std::size_t size = word.size();
    std::uint64_t hash = Mix(size, LoadBytes(word.data(), std::min<std::size_t>(size, 8), limit));
    if (size > 16)
        hash = Mix(hash, LoadBytes(word.data() + size / 2 - 4, 8, limit));
    if (size > 8)
        hash = Mix(hash, LoadBytes(word.data() + size - 8, 8, limit));
    return hash;
}

// The stored forms: 8 bits for a first word and 16 for the first two words (what a variable's
// look-up asks for), never 0, which means "no words".
std::uint64_t Spread(std::uint64_t hash) {
    return (hash ^ (hash >> 32)) * kHashMultiplier;
}

std::uint8_t FirstWordHash(std::uint64_t first) {
    const auto stored = static_cast<std::uint8_t>(Spread(Mix(first, 1)) >> 56);
    return stored == 0 ? 1 : stored;
}

std::uint16_t FirstTwoWordsHash(std::uint64_t first, std::uint64_t second) {
    const auto stored = static_cast<std::uint16_t>(Spread(Mix(Mix(first, 2), second)) >> 48);
    return stored == 0 ? 1 : stored;
}

// Each block of lines has a filter per kind of hash, built from the stored hashes alone: 256 bits
// (four words) where an 8-bit hash sets one bit, 512 bits (eight words) where a 16-bit hash sets
// two bits of one word.
constexpr std::size_t kBlockLines = 64;

constexpr std::size_t FilterWords(std::uint8_t) {
    return 4;
}

constexpr std::size_t FilterWords(std::uint16_t) {
    return 8;
}

std::size_t FilterWord(std::uint8_t hash) {
    return hash & 3;
}

std::uint64_t FilterBits(std::uint8_t hash) {
    return std::uint64_t{1} << (hash >> 2);
}

std::size_t FilterWord(std::uint16_t hash) {
    return hash & 7;
}

std::uint64_t FilterBits(std::uint16_t hash) {
    return (std::uint64_t{1} << ((hash >> 3) & 63)) | (std::uint64_t{1} << ((hash >> 9) & 63));
}

template <typename Hash> void AddToFilter(std::vector<std::uint64_t>& filter, std::size_t line, Hash hash) {
    if (hash != 0)
        filter[(line / kBlockLines) * FilterWords(hash) + FilterWord(hash)] |= FilterBits(hash);
}

template <typename Hash> std::size_t FilterSize(std::size_t lines) {
    return (lines + kBlockLines - 1) / kBlockLines * FilterWords(Hash{});
}

// The first of `count` hashes from `from` that equals `wanted`, or nullptr.
const std::uint8_t* FindHash(const std::uint8_t* from, std::size_t count, std::uint8_t wanted) {
    return static_cast<const std::uint8_t*>(std::memchr(from, wanted, count));
}

const std::uint16_t* FindHash(const std::uint16_t* from, std::size_t count, std::uint16_t wanted) {
    const std::uint16_t* const end = from + count;
    const std::uint16_t* const found = std::find(from, end, wanted);
    return found == end ? nullptr : found;
}

// Line breaks are looked for sixteen bytes at a time: a bit per byte that is a CR or an LF.
constexpr std::size_t kBreakScanBytes = 16;

// The break bits of the `count` (at most sixteen) bytes from `from`.
std::uint32_t LineBreakBits(const char* from, std::size_t count) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (from[i] == '\r' || from[i] == '\n')
            bits |= std::uint32_t{1} << i;
    return bits;
}

// The break bits of the sixteen bytes from `from`.
std::uint32_t LineBreakBits(const char* from) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i breaks =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(breaks));
#else
    return LineBreakBits(from, kBreakScanBytes);
#endif
}

// A saved text is hashed and written in parts of this size.
constexpr std::size_t kHashedPartBytes = 256 * 1024;

// Once replaced lines take more room than this and than the lines in use, the buffer is rebuilt.
constexpr std::size_t kWasteAllowance = 4096;

// A line's place is held in 32 bits.
constexpr std::size_t kLargestBuffer = 0xFFFFFFFFu;

} // namespace

std::string_view ConfigDocument::Line(std::size_t index) const {
    const LineSpan& line = m_lines.at(index);
    return std::string_view(BufferOf(line)).substr(line.offset, line.Size());
}

std::vector<std::string> ConfigDocument::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        lines.emplace_back(Line(i));
    return lines;
}

bool ConfigDocument::operator==(const ConfigDocument& other) const {
    if (m_lines.size() != other.m_lines.size() || m_encoding != other.m_encoding)
        return false;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].LineBreak() != other.m_lines[i].LineBreak() || Line(i) != other.Line(i))
            return false;
    return true;
}

std::string_view ConfigDocument::BreakText(Break lineBreak) {
    switch (lineBreak) {
    case Break::None:
        break;
    case Break::CrLf:
        return "\r\n";
    case Break::Lf:
        return "\n";
    case Break::Cr:
        return "\r";
    }
    return {};
}

std::size_t ConfigDocument::LineSpan::Extent() const {
    return Size() + BreakText(LineBreak()).size();
}

ConfigDocument::LineSpan ConfigDocument::Store(std::string_view text, Break lineBreak) {
    // A line taken from the added lines is copied first: the buffer may move as it grows.
    if (!text.empty() && text.data() >= m_added.data() && text.data() < m_added.data() + m_added.size())
        return Store(std::string(text), lineBreak);
    const std::string_view breakText = BreakText(lineBreak);
    if (m_added.size() + text.size() + breakText.size() > kLargestBuffer || text.size() > LineSpan::kLargestSize)
        throw std::length_error("ConfigDocument: more text than a document holds");
    const LineSpan line = LineSpan::Make(m_added.size(), text.size(), lineBreak, true);
    m_added.append(text).append(breakText);
    m_usedBytes += line.Extent();
    return line;
}

void ConfigDocument::Forget(const LineSpan& line) {
    m_usedBytes -= line.Extent();
}

ConfigDocument::Break ConfigDocument::PrevailingBreak() const {
    // Only the last line can lack a break, so this looks at two lines at most.
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line)
        if (line->LineBreak() != Break::None)
            return line->LineBreak();
    return Break::CrLf;
}

void ConfigDocument::BreakLastLine() {
    if (m_lines.empty() || m_lines.back().LineBreak() != Break::None)
        return;
    const LineSpan last = m_lines.back();
    m_lines.back() = Store(Line(m_lines.size() - 1), PrevailingBreak());
    Forget(last);
}

void ConfigDocument::CompactIfWasteful() {
    const std::size_t waste = m_loaded.size() + m_added.size() - m_usedBytes;
    if (waste <= kWasteAllowance || waste <= m_usedBytes || m_usedBytes > kLargestBuffer)
        return;
    std::string buffer;
    buffer.reserve(m_usedBytes);
    for (LineSpan& line : m_lines) {
        const std::size_t offset = buffer.size();
        buffer.append(BufferOf(line), line.offset, line.Extent());
        line = LineSpan::Make(offset, line.Size(), line.LineBreak(), false);
    }
    m_loaded = std::move(buffer);
    m_loadedHash.reset();
    m_added.clear();
}

void ConfigDocument::IndexLine(std::size_t index) const {
    const LineSpan& span = m_lines[index];
    const std::string& buffer = BufferOf(span);
    const char* const limit = buffer.data() + buffer.size();
    const LineWords words = WordsOf(std::string_view(buffer).substr(span.offset, span.Size()), limit);
    std::uint8_t first = 0;
    std::uint16_t firstTwo = 0;
    if (words.any) {
        const std::uint64_t firstHash = WordHash(words.first, limit);
        first = FirstWordHash(firstHash);
        firstTwo = FirstTwoWordsHash(firstHash, WordHash(words.second, limit));
    }
    m_index.firstWord[index] = first;
    m_index.firstTwoWords[index] = firstTwo;
    AddToFilter(m_index.firstWordFilter, index, first);
    AddToFilter(m_index.firstTwoWordsFilter, index, firstTwo);
}

// Rebuilds the filters of `block` and the blocks after it from the lines' hashes, after lines
// moved between blocks.
void ConfigDocument::FilterFrom(std::size_t block) const {
    m_index.firstWordFilter.resize(FilterSize<std::uint8_t>(m_lines.size()));
    m_index.firstTwoWordsFilter.resize(FilterSize<std::uint16_t>(m_lines.size()));
    const auto clearFrom = [block](std::vector<std::uint64_t>& filter, std::size_t words) {
        std::fill(filter.begin() + static_cast<std::ptrdiff_t>(std::min(block * words, filter.size())), filter.end(),
                  0);
    };
    clearFrom(m_index.firstWordFilter, FilterWords(std::uint8_t{}));
    clearFrom(m_index.firstTwoWordsFilter, FilterWords(std::uint16_t{}));
    for (std::size_t i = block * kBlockLines; i < m_lines.size(); ++i) {
        AddToFilter(m_index.firstWordFilter, i, m_index.firstWord[i]);
        AddToFilter(m_index.firstTwoWordsFilter, i, m_index.firstTwoWords[i]);
    }
}

const ConfigDocument::LineIndex& ConfigDocument::Index() const {
    if (!m_index.valid) {
        m_index.firstWord.assign(m_lines.size(), 0);
        m_index.firstTwoWords.assign(m_lines.size(), 0);
        m_index.firstWordFilter.assign(FilterSize<std::uint8_t>(m_lines.size()), 0);
        m_index.firstTwoWordsFilter.assign(FilterSize<std::uint16_t>(m_lines.size()), 0);
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            IndexLine(i);
        m_index.valid = true;
    }
    return m_index;
}

void ConfigDocument::Replace(std::size_t index, std::string_view text) {
    if (Line(index) == text)
        return;
    m_edited = true;
    LineSpan& line = m_lines[index];
    const LineSpan replaced = line;
    line = Store(text, replaced.LineBreak());
    Forget(replaced);
    if (m_index.valid)
        IndexLine(index);
    CompactIfWasteful();
}

void ConfigDocument::Append(std::string_view text) {
    // Giving the last line its break stores it again, which may move the added lines' buffer: a
    // line taken from it is copied first.
    if (!m_lines.empty() && m_lines.back().LineBreak() == Break::None && !text.empty() &&
        text.data() >= m_added.data() && text.data() < m_added.data() + m_added.size()) {
        Append(std::string(text));
        return;
    }
    m_edited = true;
    // After a last line without a break, the new line is the one left without.
    const Break lineBreak =
        !m_lines.empty() && m_lines.back().LineBreak() == Break::None ? Break::None : PrevailingBreak();
    BreakLastLine();
    m_lines.push_back(Store(text, lineBreak));
    if (m_index.valid) {
        m_index.firstWord.push_back(0);
        m_index.firstTwoWords.push_back(0);
        m_index.firstWordFilter.resize(FilterSize<std::uint8_t>(m_lines.size()), 0);
        m_index.firstTwoWordsFilter.resize(FilterSize<std::uint16_t>(m_lines.size()), 0);
        IndexLine(m_lines.size() - 1);
    }
}

void ConfigDocument::Insert(std::size_t index, std::string_view text) {
    if (index > m_lines.size())
        throw std::out_of_range("ConfigDocument::Insert: index beyond the end");
    if (index == m_lines.size()) {
        Append(text);
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_edited = true;
    m_lines.insert(m_lines.begin() + at, Store(text, PrevailingBreak()));
    if (m_index.valid) {
        m_index.firstWord.insert(m_index.firstWord.begin() + at, 0);
        m_index.firstTwoWords.insert(m_index.firstTwoWords.begin() + at, 0);
        FilterFrom(index / kBlockLines);
        IndexLine(index);
    }
}

void ConfigDocument::Delete(std::size_t index) {
    if (index >= m_lines.size())
        throw std::out_of_range("ConfigDocument::Delete: no such line");
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_edited = true;
    Forget(m_lines[index]);
    m_lines.erase(m_lines.begin() + at);
    if (m_index.valid) {
        m_index.firstWord.erase(m_index.firstWord.begin() + at);
        m_index.firstTwoWords.erase(m_index.firstTwoWords.begin() + at);
        // The last line leaves its bits behind, which costs a look-up at most one block's check.
        if (index < m_lines.size())
            FilterFrom(index / kBlockLines);
    }
    CompactIfWasteful();
}

void ConfigDocument::Clear() {
    m_edited = m_edited || !m_lines.empty();
    m_loaded.clear();
    m_loadedHash.reset();
    m_added.clear();
    m_lines.clear();
    m_usedBytes = 0;
    m_index = {};
}

void ConfigDocument::AppendAll(const ConfigDocument& other) {
    if (&other == this) {
        const ConfigDocument copy = other;
        AppendAll(copy);
        return;
    }
    if (other.m_lines.empty())
        return;
    m_edited = true;
    BreakLastLine();
    m_added.reserve(m_added.size() + other.m_usedBytes);
    m_lines.reserve(m_lines.size() + other.m_lines.size());
    for (std::size_t i = 0; i < other.Count(); ++i)
        m_lines.push_back(Store(other.Line(i), other.m_lines[i].LineBreak()));
    m_index = {};
}

void ConfigDocument::RewriteEachLine(const std::function<std::optional<std::string>(std::string_view)>& rewrite) {
    std::vector<LineSpan> kept;
    kept.reserve(m_lines.size());
    bool changed = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineSpan line = m_lines[i];
        const std::optional<std::string> text = rewrite(Line(i));
        if (text && *text == Line(i)) {
            kept.push_back(line);
            continue;
        }
        changed = true;
        if (text)
            kept.push_back(Store(*text, line.LineBreak()));
        Forget(line);
    }
    if (!changed)
        return;
    m_edited = true;
    m_lines = std::move(kept);
    m_index = {};
    CompactIfWasteful();
}

std::size_t ConfigDocument::FindLine(std::string_view name, std::string_view kind, std::size_t from) const {
    return FindMatching(name, kind, from, false);
}

std::size_t ConfigDocument::FindLastLine(std::string_view name, std::string_view kind) const {
    return FindMatching(name, kind, 0, true);
}

std::size_t ConfigDocument::FindMatching(std::string_view name, std::string_view kind, std::size_t from,
                                         bool last) const {
    if (name.empty() || from >= m_lines.size())
        return m_lines.size();
    const auto hasSeparator = [](std::string_view text) {
        return text.find_first_of(" \t=") != std::string_view::npos;
    };
    if (!kind.empty() && (hasSeparator(name) || hasSeparator(kind))) {
        // The index splits words at blanks and "=": such names are matched line by line.
        std::size_t found = m_lines.size();
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (MatchParamLine(Line(i), name, kind)) {
                found = i;
                if (!last)
                    break;
            }
        }
        return found;
    }
    const LineIndex& index = Index();
    const auto hashOf = [](std::string_view word) { return WordHash(word, word.data() + word.size()); };
    // A command's name may hold blanks ("change_tb_fade 0"): its first word finds the candidates.
    if (kind.empty()) {
        const std::uint8_t wanted = FirstWordHash(hashOf(name.substr(0, name.find_first_of(" \t"))));
        return last ? FindLastIndexed(index.firstWord, index.firstWordFilter, wanted, name, kind)
                    : FindIndexed(index.firstWord, index.firstWordFilter, wanted, name, kind, from);
    }
    const std::uint16_t wanted = FirstTwoWordsHash(hashOf(kind), hashOf(name));
    return last ? FindLastIndexed(index.firstTwoWords, index.firstTwoWordsFilter, wanted, name, kind)
                : FindIndexed(index.firstTwoWords, index.firstTwoWordsFilter, wanted, name, kind, from);
}

template <typename Hash>
std::size_t ConfigDocument::FindLastIndexed(const std::vector<Hash>& hashes, const std::vector<std::uint64_t>& filter,
                                            Hash wanted, std::string_view name, std::string_view kind) const {
    const std::size_t words = FilterWords(wanted);
    const std::size_t word = FilterWord(wanted);
    const std::uint64_t bits = FilterBits(wanted);
    // The game's lines are set mostly once: the blocks are skipped from the end as from the start.
    for (std::size_t block = (m_lines.size() + kBlockLines - 1) / kBlockLines; block-- > 0;) {
        if ((filter[block * words + word] & bits) != bits)
            continue;
        for (std::size_t i = std::min(m_lines.size(), (block + 1) * kBlockLines); i-- > block * kBlockLines;)
            if (hashes[i] == wanted && MatchParamLine(Line(i), name, kind))
                return i;
    }
    return m_lines.size();
}

template <typename Hash>
std::size_t ConfigDocument::FindIndexed(const std::vector<Hash>& hashes, const std::vector<std::uint64_t>& filter,
                                        Hash wanted, std::string_view name, std::string_view kind,
                                        std::size_t from) const {
    const std::size_t words = FilterWords(wanted);
    const std::size_t word = FilterWord(wanted);
    const std::uint64_t bits = FilterBits(wanted);
    for (std::size_t block = from / kBlockLines; block * kBlockLines < m_lines.size(); ++block) {
        if ((filter[block * words + word] & bits) != bits)
            continue;
        const Hash* const end = hashes.data() + std::min(m_lines.size(), (block + 1) * kBlockLines);
        for (const Hash* at = hashes.data() + std::max(from, block * kBlockLines); at != end; ++at) {
            at = FindHash(at, static_cast<std::size_t>(end - at), wanted);
            if (at == nullptr)
                break;
            const auto i = static_cast<std::size_t>(at - hashes.data());
            if (MatchParamLine(Line(i), name, kind))
                return i;
        }
    }
    return m_lines.size();
}

void ConfigDocument::SetText(std::string_view bytes) {
    TakeText(std::string(bytes));
}

// Splits a text into lines as its bytes come in.
struct ConfigDocument::LineSplitter {
    std::vector<LineSpan> lines;
    // Bytes of the lines, each with the bytes of its line break.
    std::size_t used = 0;
    // Whether a line was too long to be held: the text cannot be taken.
    bool tooLong = false;
    // Where the line being read begins, and how far the text was looked at for breaks.
    std::size_t start = 0;
    std::size_t scanned = 0;

    // Room for lines of 24 bytes on average, a little shorter than the game writes: a list grown by
    // doubling would hold two copies for a moment, while room never used is never touched.
    explicit LineSplitter(std::size_t textSize) { lines.reserve(textSize / 24 + 16); }

    // Finds the line breaks in text[scanned, upTo), a block of bytes at a time: a line ends at the
    // first CR or LF, and a CR LF is one break, so its LF is passed over. Whether a CR is followed
    // by an LF is told from `text`, which must hold a byte beyond `upTo` unless `upTo` is its end.
    void Scan(std::string_view text, std::size_t upTo) {
        const char* const begin = text.data();
        for (std::size_t block = scanned; block < upTo; block += kBreakScanBytes) {
            const std::size_t count = std::min(kBreakScanBytes, upTo - block);
            std::uint32_t bits =
                count == kBreakScanBytes ? LineBreakBits(begin + block) : LineBreakBits(begin + block, count);
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t lineEnd = block + static_cast<std::size_t>(std::countr_zero(bits));
                if (lineEnd < start)
                    continue;
                const Break lineBreak = text[lineEnd] == '\n'                                    ? Break::Lf
                                        : lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? Break::CrLf
                                                                                                 : Break::Cr;
                AddLine(lineEnd, lineBreak);
                start = lineEnd + BreakText(lineBreak).size();
            }
        }
        scanned = std::max(scanned, upTo);
    }

    // The rest of the whole text: a break after its last line adds no line.
    void Finish(std::string_view text) {
        Scan(text, text.size());
        if (start < text.size())
            AddLine(text.size(), Break::None);
    }

    void AddLine(std::size_t lineEnd, Break lineBreak) {
        const std::size_t size = lineEnd - start;
        if (size > LineSpan::kLargestSize) {
            tooLong = true;
            return;
        }
        lines.push_back(LineSpan::Make(start, size, lineBreak, false));
        used += lines.back().Extent();
    }
};

void ConfigDocument::TakeText(std::string bytes) {
    if (bytes.size() > kLargestBuffer)
        throw std::length_error("ConfigDocument: more text than a document holds");
    LineSplitter splitter(bytes.size());
    splitter.Finish(bytes);
    if (splitter.tooLong)
        throw std::length_error("ConfigDocument: a line longer than a document holds");
    TakeLines(std::move(bytes), std::move(splitter));
}

void ConfigDocument::TakeLines(std::string bytes, LineSplitter&& splitter) {
    m_loaded = std::move(bytes);
    m_loadedHash.reset();
    m_added.clear();
    m_lines = std::move(splitter.lines);
    m_usedBytes = splitter.used;
    m_index = {};
    m_edited = false;
}

bool ConfigDocument::IsLoadedTextWhole() const {
    if (m_usedBytes != m_loaded.size())
        return false;
    // A line's break always follows it in its buffer, so lines that follow one another from the
    // start are the loaded text.
    std::size_t next = 0;
    for (const LineSpan& line : m_lines) {
        if (line.Added() || line.offset != next)
            return false;
        next += line.Extent();
    }
    return next == m_loaded.size();
}

template <typename Sink> void ConfigDocument::ForEachPiece(Sink sink) const {
    if (IsLoadedTextWhole()) {
        sink(std::string_view(m_loaded));
        return;
    }
    // Each line's break follows it in its buffer: a loaded file with a few edits goes out in a few
    // large runs.
    const std::string* runBuffer = &m_loaded;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    const auto flush = [&] {
        if (runEnd != runStart)
            sink(std::string_view(*runBuffer).substr(runStart, runEnd - runStart));
    };
    for (const LineSpan& line : m_lines) {
        const std::string& buffer = BufferOf(line);
        if (&buffer == runBuffer && line.offset == runEnd) {
            runEnd += line.Extent();
            continue;
        }
        flush();
        runBuffer = &buffer;
        runStart = line.offset;
        runEnd = line.offset + line.Extent();
    }
    flush();
}

std::string ConfigDocument::Text() const {
    std::string text;
    text.reserve(m_usedBytes);
    ForEachPiece([&text](std::string_view piece) { text.append(piece); });
    return text;
}

FileStamp ConfigDocument::LoadFromFile(const std::filesystem::path& path) {
    // The time is taken first: a file changed while it is read then no longer matches its stamp.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    // Each part read is hashed and split into lines while it is still in the cache.
    std::optional<LineSplitter> splitter;
    std::optional<ContentHasher> hasher;
    std::size_t expected = 0;
    std::size_t hashed = 0;
    // Bytes that may start with a UTF-16 mark are split only once they are decoded.
    bool mayBeUtf16 = false;
    auto bytes = ReadWholeFile(path, error, [&](std::string_view soFar, std::size_t expectedSize) {
        if (!hasher) {
            expected = expectedSize;
            hasher.emplace(expectedSize);
            splitter.emplace(expectedSize);
            const std::string_view head = soFar.substr(0, kUtf16LeBom.size());
            mayBeUtf16 = kUtf16LeBom.starts_with(head) || kUtf16BeBom.starts_with(head);
        }
        hasher->Add(soFar.substr(hashed));
        hashed = soFar.size();
        // The last byte waits: a CR there may be the first half of a CR LF.
        if (soFar.size() <= kLargestBuffer && !mayBeUtf16)
            splitter->Scan(soFar, soFar.size() - 1);
    });
    const auto fail = [&path](std::string_view reason) {
        return MorvaneError(FormatMessage("Cannot open file \"%s\". %s", {PathToUtf8(path), std::string(reason)}));
    };
    const std::string tooLarge = FileErrorReason(std::make_error_code(std::errc::file_too_large));
    if (!bytes)
        throw fail(FileErrorReason(error));
    if (bytes->size() > kLargestBuffer)
        throw fail(tooLarge);
    // A file that reported no size, or another size than it had, is hashed again whole.
    const std::size_t size = bytes->size();
    const std::uint64_t hash = hasher && expected == size ? hasher->Hash() : ContentHash(*bytes);
    const FileStamp stamp = StampOf(path, size, hash, time);

    TextEncoding encoding = TextEncoding::Bytes;
    if (bytes->starts_with(kUtf16LeBom))
        encoding = TextEncoding::Utf16LittleEndian;
    else if (bytes->starts_with(kUtf16BeBom))
        encoding = TextEncoding::Utf16BigEndian;
    if (encoding != TextEncoding::Bytes) {
        std::optional<std::string> text = Utf16ToUtf8Exactly(std::string_view(*bytes).substr(kUtf16LeBom.size()),
                                                             encoding == TextEncoding::Utf16BigEndian);
        if (!text)
            throw fail("It is not valid UTF-16 text.");
        if (text->size() > kLargestBuffer)
            throw fail(tooLarge);
        bytes = std::move(text);
        splitter.reset();
    }
    if (!splitter)
        splitter.emplace(bytes->size());
    splitter->Finish(*bytes);
    if (splitter->tooLong)
        throw fail(tooLarge);
    TakeLines(std::move(*bytes), std::move(*splitter));
    m_encoding = encoding;
    // The loaded text is the file's bytes only when nothing was decoded.
    if (encoding == TextEncoding::Bytes)
        m_loadedHash = stamp.hash;
    return stamp;
}

namespace {

[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& path, const std::error_code& error) {
    throw MorvaneError(FormatMessage("Cannot create file \"%s\". %s", {PathToUtf8(path), FileErrorReason(error)}));
}

} // namespace

ConfigDocument::SavedText ConfigDocument::PrepareSave(FileReplacement& replacement,
                                                      const std::filesystem::path& path) const {
    if (m_encoding != TextEncoding::Bytes)
        return PrepareUtf16Save(replacement, path);
    // Written from the buffers in runs, never copied whole first. A text still as it was read has
    // the hash taken then.
    if (m_loadedHash && IsLoadedTextWhole()) {
        if (const std::error_code error = replacement.Prepare(path, [&](const ByteSink& sink) { sink(m_loaded); }))
            ThrowCannotCreate(path, error);
        return {m_loaded.size(), *m_loadedHash};
    }
    ContentHasher hasher(m_usedBytes);
    const std::error_code error = replacement.Prepare(path, [&](const ByteSink& sink) {
        ForEachPiece([&](std::string_view piece) {
            // A long run goes a part at a time, each hashed and written while it is in the cache.
            for (; piece.size() > kHashedPartBytes; piece.remove_prefix(kHashedPartBytes)) {
                hasher.Add(piece.substr(0, kHashedPartBytes));
                sink(piece.substr(0, kHashedPartBytes));
            }
            hasher.Add(piece);
            sink(piece);
        });
    });
    if (error)
        ThrowCannotCreate(path, error);
    return {m_usedBytes, hasher.Hash()};
}

FileStamp ConfigDocument::SaveToFile(const std::filesystem::path& path) const {
    FileReplacement replacement;
    const SavedText saved = PrepareSave(replacement, path);
    std::filesystem::path failed;
    if (const std::error_code error = replacement.Commit(failed))
        ThrowCannotCreate(path, error);
    return StampOf(path, saved.size, saved.hash);
}

ConfigDocument::SavedText ConfigDocument::PrepareUtf16Save(FileReplacement& replacement,
                                                           const std::filesystem::path& path) const {
    const bool bigEndian = m_encoding == TextEncoding::Utf16BigEndian;
    std::string bytes(bigEndian ? kUtf16BeBom : kUtf16LeBom);
    bool encoded = true;
    ForEachPiece([&](std::string_view piece) { encoded = encoded && AppendUtf16(bytes, piece, bigEndian); });
    // A line that is not UTF-8 (bytes typed for a single-byte file) cannot be written as UTF-16
    // without changing it: the file is left as it is.
    if (!encoded)
        throw MorvaneError(
            FormatMessage("Cannot create file \"%s\". %s", {PathToUtf8(path), "Its text is not valid UTF-8."}));
    if (const std::error_code error = replacement.Prepare(path, [&](const ByteSink& sink) { sink(bytes); }))
        ThrowCannotCreate(path, error);
    return {bytes.size(), ContentHash(bytes)};
}

std::size_t FindLineComment(std::string_view text) {
    return FindCommentFrom(text, 0);
}

std::size_t FindParamLine(const ConfigDocument& document, std::string_view name, std::string_view kind) {
    return document.FindLine(name, kind);
}

std::string GetParam(const ConfigDocument& document, std::string_view name, std::string_view kind,
                     std::string_view defaultText) {
    const std::size_t index = document.FindLastLine(name, kind);
    if (index == document.Count())
        return std::string(defaultText);
    return *LineParamValue(document.Line(index), name, kind);
}

std::optional<std::string> LineParamValue(std::string_view line, std::string_view name, std::string_view kind) {
    const std::optional<std::size_t> afterName = MatchParamLine(line, name, kind);
    if (!afterName)
        return std::nullopt;
    std::size_t position = SkipBlanks(line, *afterName);
    if (!kind.empty() && position < line.size() && line[position] == '=')
        position = SkipBlanks(line, position + 1);
    const std::size_t comment = FindCommentFrom(line, position);
    std::string_view value = line.substr(position, comment == std::string_view::npos ? comment : comment - position);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    return std::string(value);
}

void SetParam(ConfigDocument& document, std::string_view name, std::string_view value) {
    const std::string line = VariableLine(name, value);
    if (!RewriteMatchingLines(document, name, kVariableKind, line, document.Count()))
        document.Append(line);
}

namespace {

// Leaves at most one "mainmenu" line, the last one when there is such a line; returns whether
// one was kept.
bool KeepOnlyLastTrailer(ConfigDocument& autoexec) {
    std::size_t found = autoexec.FindLine(kTrailerName, {});
    while (found + 1 < autoexec.Count()) {
        autoexec.Delete(found);
        found = autoexec.FindLine(kTrailerName, {});
    }
    return found < autoexec.Count();
}

void PutTrailer(ConfigDocument& autoexec, bool trailerKept, bool mainMenu) {
    const std::string_view trailer = mainMenu ? "mainmenu 1" : "mainmenu";
    if (trailerKept)
        RewriteLine(autoexec, autoexec.Count() - 1, kTrailerName, {}, trailer);
    else
        autoexec.Append(trailer);
}

} // namespace

void SetAutoexecParam(ConfigDocument& autoexec, std::string_view name, std::string_view value, std::string_view kind,
                      bool mainMenu) {
    // The trailer must be the document's only "mainmenu" line, and its last. A trailer already
    // last stays in place (and is rewritten only if it differs), the others go.
    const bool trailerKept = KeepOnlyLastTrailer(autoexec);
    // The value's line goes before a kept trailer (even a line of a command named like it, which
    // the plain rule would have removed and added anew); without one, at the end.
    const std::size_t end = trailerKept ? autoexec.Count() - 1 : autoexec.Count();

    const std::string line = kind.empty() ? CommandLine(name, value) : VariableLine(name, value);
    if (!RewriteMatchingLines(autoexec, name, kind, line, end))
        autoexec.Insert(end, line);
    PutTrailer(autoexec, trailerKept, mainMenu);
}

void SetMainMenuTrailer(ConfigDocument& autoexec, bool mainMenu) {
    PutTrailer(autoexec, KeepOnlyLastTrailer(autoexec), mainMenu);
}

std::string BoolToParam(bool checked) {
    return checked ? "1" : "0";
}

std::uint32_t ParseRgbText(std::string_view text) {
    // Without a first blank the red part is empty, so a text with fewer than two blanks fails.
    const std::size_t first = text.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    const std::string_view red = first == std::string_view::npos ? std::string_view{} : text.substr(0, first);
    const std::string_view green =
        second == std::string_view::npos ? std::string_view{} : text.substr(first + 1, second - first - 1);
    const std::int64_t r = ParseColourPart(red);
    const std::int64_t g = ParseColourPart(green);
    const std::string_view blue = text.substr(second + 1);
    const std::int64_t b = ParseColourPart(blue);
    return static_cast<std::uint32_t>(r + g * 256 + b * 65536);
}

} // namespace morvane
