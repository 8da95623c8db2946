/*
 * Turns the text of a Wine registry file into a tree of keys and reads single values out of it on
 * demand. Parse walks the lines once, decodes the key lines that the scopes may want, and notes
 * where each kept key's block of values begins and ends in the stored text. ReadValue later goes
 * through that one block. The tree is a flat list of nodes that refer to each other by position,
 * with an index from folded full path to node; both change only while Parse runs.
 */
#include "core/platform/WineRegistryFile.h"

#include "core/TextCodec.h"
#include "core/TextUtil.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/platform/TextScan.h"
#include "core/platform/WindowsPath.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Collects UTF-16 code units (from escapes or UTF-16LE data) as UTF-8, pairing surrogates.
// A surrogate without its partner becomes U+FFFD.
class Utf16Writer {
public:
    explicit Utf16Writer(std::string& out) : m_out(out) {}
    // Writes out a high surrogate still waiting at the end, so DecodeEscaped can return from
    // anywhere without losing it. Copying is ruled out because each copy would write it again.
    ~Utf16Writer() { Flush(); }
    Utf16Writer(const Utf16Writer&) = delete;
    Utf16Writer& operator=(const Utf16Writer&) = delete;

    // A high surrogate is held back until the next unit shows whether it has a partner. Anything
    // but a low surrogate sends it out as U+FFFD first, which keeps the output in order.
    void Unit(std::uint32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            Flush();
            m_high = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_high != 0) {
                // D83D then DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
                AppendUtf8(m_out, 0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
                m_high = 0;
            } else {
                AppendUtf8(m_out, 0xFFFD);
            }
        } else {
            Flush();
            AppendUtf8(m_out, unit);
        }
    }
    void Byte(char c) {
        Flush();
        m_out += c;
    }
    void Flush() {
        if (m_high != 0)
            AppendUtf8(m_out, 0xFFFD);
        m_high = 0;
    }

private:
    std::string& m_out;
    std::uint32_t m_high = 0;
};

// Decodes an escaped name or string from `line` at `pos` up to the unescaped `terminator`, which
// is consumed. False when the line ends first.
bool DecodeEscaped(std::string_view line, std::size_t& pos, char terminator, std::string& out) {
    Utf16Writer writer(out);
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == terminator)
            return true;
        // Unescaped bytes go through as they are, so UTF-8 in the file is kept. When the result is
        // false, `out` may hold the text decoded so far.
        if (c != '\\') {
            writer.Byte(c);
            continue;
        }
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        switch (e) {
        case 'a':
            writer.Unit(7);
            break;
        case 'b':
            writer.Unit(8);
            break;
        case 'e':
            writer.Unit(27);
            break;
        case 'f':
            writer.Unit(12);
            break;
        case 'n':
            writer.Unit(10);
            break;
        case 'r':
            writer.Unit(13);
            break;
        case 't':
            writer.Unit(9);
            break;
        case 'v':
            writer.Unit(11);
            break;
        case 'x': {
            std::uint32_t unit = 0;
            int digits = 0;
            // At most four digits are taken, so a digit after them is text: \x00411 gives A and
            // then 1. Two such escapes in a row can form a surrogate pair, as one writer serves
            // the whole text.
            for (; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
                unit = unit * 16 + static_cast<std::uint32_t>(HexDigit(line[pos++]));
            if (digits == 0)
                writer.Byte('x');
            else
                writer.Unit(unit);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                std::uint32_t unit = static_cast<std::uint32_t>(e - '0');
                for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits)
                    unit = unit * 8 + static_cast<std::uint32_t>(line[pos++] - '0');
                writer.Unit(unit);
            } else {
                writer.Byte(e); // \\, \", \[, \] and any other character stand for themselves
            }
        }
    }
    return false;
}

// Reads lines of `text` from `pos`, without the line break (LF, CR LF).
std::string_view NextLine(std::string_view text, std::size_t& pos) {
    // `pos` moves by at least one byte unless it is already at the end, so loops that run while it
    // is inside the text finish. The line returned is a view into `text`.
    const std::size_t begin = pos;
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
        end = text.size();
        pos = text.size();
    } else {
        pos = end + 1;
    }
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// Builds the same form of path that EnsureNode puts in the index: folded parts with one backslash
// between them, and the empty text for the root. The two must stay alike, or look-ups miss keys
// that exist.
std::string FoldedKeyPath(std::string_view path) {
    std::string folded;
    for (const std::string& part : SplitWindowsPath(path, WindowsPathKind::RegistryKey)) {
        if (!folded.empty())
            folded += '\\';
        folded += FoldLetterCase(part);
    }
    return folded;
}

// Parses the value's name at the start of `line`; `pos` is left after the '='.
std::optional<std::string> ParseValueName(std::string_view line, std::size_t& pos) {
    // The default value is written as @ and keeps the empty name, which is what ReadValue is asked
    // for to get it. Lines such as # lines and continued hex data give nothing, since they start
    // with neither @ nor a quote.
    std::string name;
    pos = 0;
    if (line.empty())
        return std::nullopt;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] == '"') {
        pos = 1;
        if (!DecodeEscaped(line, pos, '"', name))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    ++pos;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    return name;
}

// Reads "(N)" after str or hex; `pos` starts at the '('.
std::optional<std::uint32_t> ParseTypeNumber(std::string_view line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '(')
        return std::nullopt;
    ++pos;
    std::uint32_t type = 0;
    int digits = 0;
    // Eight hexadecimal digits fill the 32 bits. A ninth is not the ')' expected next, so the
    // number is refused instead of overflowing.
    for (; pos < line.size() && HexDigit(line[pos]) >= 0 && digits < 8; ++digits)
        type = type * 16 + static_cast<std::uint32_t>(HexDigit(line[pos++]));
    if (digits == 0 || pos >= line.size() || line[pos] != ')')
        return std::nullopt;
    ++pos;
    return type;
}

bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

bool IsStringType(RegistryType type) {
    return type == RegistryType::String || type == RegistryType::ExpandString || type == RegistryType::MultiString;
}

std::string DecodeUtf16Le(const std::string& bytes) {
    std::string out;
    Utf16Writer writer(out);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        writer.Unit(static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    // Needed before the return: the destructor runs only after `out` may have been moved to the
    // caller, too late to add a trailing U+FFFD. An odd last byte has been dropped by the loop.
    writer.Flush();
    return out;
}

// Plain strings end at their first NUL, as every Windows reader of them does; a multi-string
// keeps its separators but loses the terminating NUL that Wine writes as data.
void FinishStringText(RegistryValue& value) {
    // The items a and b, stored as a NUL b NUL NUL, become a NUL b, the form that Items splits.
    if (value.type == RegistryType::MultiString) {
        while (!value.text.empty() && value.text.back() == '\0')
            value.text.pop_back();
    } else {
        const std::size_t nul = value.text.find('\0');
        if (nul != std::string::npos)
            value.text.resize(nul);
    }
}

// Parses the data after '='. Hex data may take further lines from `text` at `next`.
std::optional<RegistryValue> ParseValueData(std::string_view line, std::size_t pos, std::string_view text,
                                            std::size_t& next, std::size_t end) {
    // The quoted forms each leave `pos` on their opening quote and meet below the chain, while
    // dword and hex return from their own branches. A type number outside the named ones is kept
    // as it is.
    RegistryValue value;
    if (pos < line.size() && line[pos] == '"') {
        value.type = RegistryType::String;
    } else if (StartsWith(line, pos, "str:\"")) {
        value.type = RegistryType::String;
        pos += 4;
    } else if (StartsWith(line, pos, "str(")) {
        pos += 3;
        auto type = ParseTypeNumber(line, pos);
        if (!type || pos + 1 >= line.size() || line[pos] != ':' || line[pos + 1] != '"')
            return std::nullopt;
        value.type = static_cast<RegistryType>(*type);
        ++pos;
    } else if (StartsWith(line, pos, "dword:")) {
        pos += 6;
        int digits = 0;
        for (; digits < 8 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
            value.number = value.number * 16 + static_cast<std::uint32_t>(HexDigit(line[pos++]));
        if (digits == 0)
            return std::nullopt;
        value.type = RegistryType::Dword;
        return value;
    } else if (StartsWith(line, pos, "hex")) {
        pos += 3;
        value.type = RegistryType::Binary;
        if (pos < line.size() && line[pos] == '(') {
            auto type = ParseTypeNumber(line, pos);
            if (!type)
                return std::nullopt;
            value.type = static_cast<RegistryType>(*type);
        }
        if (pos >= line.size() || line[pos] != ':')
            return std::nullopt;
        ++pos;
        for (;;) {
            while (pos < line.size() && (IsBlank(line[pos]) || line[pos] == ','))
                ++pos;
            if (pos >= line.size())
                break;
            // A backslash means that the data goes on in the next line. `next` is the caller's own
            // position, so ReadValue resumes after the lines taken here, and `end` keeps the data
            // from running into the next key.
            if (line[pos] == '\\') {
                if (next >= end)
                    break;
                line = NextLine(text, next);
                pos = 0;
                continue;
            }
            const int high = HexDigit(line[pos]);
            if (high < 0)
                return std::nullopt;
            ++pos;
            int byte = high;
            // A digit without a second one is a byte by itself, so 5,0a gives the bytes 5 and 10.
            if (pos < line.size() && HexDigit(line[pos]) >= 0)
                byte = byte * 16 + HexDigit(line[pos++]);
            value.bytes += static_cast<char>(byte);
        }
        if (IsStringType(value.type)) {
            value.text = DecodeUtf16Le(value.bytes);
            FinishStringText(value);
        }
        return value;
    } else {
        return std::nullopt;
    }
    ++pos; // the opening quote
    if (!DecodeEscaped(line, pos, '"', value.text))
        return std::nullopt;
    FinishStringText(value);
    return value;
}

// The keys a scoped read keeps. A key line is decoded only when it may lie in a scope: when it
// holds the longest part of a scope's path (in any letter case), or when its bytes are not plain
// (an escape other than "\\\\", a byte above ASCII) and only decoding tells what it says.
class KeyScopes {
public:
    explicit KeyScopes(const std::vector<std::string>& scopes) {
        for (const std::string& scope : scopes) {
            const std::string part = TellingPart(SplitWindowsPath(scope, WindowsPathKind::RegistryKey));
            // Only an ASCII part can be sought in the raw bytes of a line, where other characters
            // may be written as escapes. For a part that is not ASCII the search is given an empty
            // text.
            const bool ascii =
                std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            m_scopes.push_back({FoldedKeyPath(scope), CaselessSearch(ascii ? part : std::string())});
        }
    }

    // A yes may be wrong, and Holds then turns the key down, but a no is final: Parse skips the
    // line undecoded.
    bool MayHold(std::string_view line) const {
        if (!IsPlain(line))
            return true;
        for (const Scope& scope : m_scopes)
            if (scope.part.Find(line) != std::string_view::npos)
                return true;
        return false;
    }

    // The character after the scope's path must be a backslash: software\foo holds
    // software\foo\bar but not software\foobar. A scope with an empty path holds every key.
    bool Holds(const std::string& foldedPath) const {
        for (const Scope& scope : m_scopes)
            if (scope.folded.empty() || foldedPath == scope.folded ||
                (foldedPath.size() > scope.folded.size() && foldedPath.starts_with(scope.folded) &&
                 foldedPath[scope.folded.size()] == '\\'))
                return true;
        return false;
    }

private:
    struct Scope {
        std::string folded;
        CaselessSearch part;
    };

    // The part of a scope's path that the fewest other key lines hold, as a guess: any part finds
    // every line of the scope, a rarer one skips more. The last, unless it is a short word such as
    // Games; then the longest but Software and Wow6432Node, which nearly every machine key holds.
    static std::string TellingPart(const std::vector<std::string>& parts) {
        if (parts.empty())
            return {};
        // In Software\Foo\Bar the last part is shorter than six characters, so the longest is
        // looked for; Foo and Bar tie, and the earlier one, Foo, is kept.
        if (parts.back().size() >= 6)
            return parts.back();
        std::string longest;
        for (const std::string& part : parts) {
            const std::string folded = FoldLetterCase(part);
            if (folded != "software" && folded != "wow6432node" && part.size() > longest.size())
                longest = part;
        }
        return longest;
    }

    // Decoded, a plain line is its own bytes with each doubled backslash made one.
    static bool IsPlain(std::string_view line) {
        // Software\\Foo is plain, while a lone backslash, as in \x00e9 or at the very end, is not.
        // Doubled backslashes are passed over in pairs, or the second would be taken for the start
        // of an escape.
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c >= 0x80)
                return false;
            if (c == '\\') {
                if (i + 1 >= line.size() || line[i + 1] != '\\')
                    return false;
                ++i;
            }
        }
        return true;
    }

    std::vector<Scope> m_scopes;
};

} // namespace

std::vector<std::string> RegistryValue::Items() const {
    std::vector<std::string> items;
    if (type != RegistryType::MultiString)
        return items;
    std::size_t begin = 0;
    // An item between two others may be empty: a NUL NUL b gives a, an empty item and b. Text that
    // ends in a NUL adds no item after it.
    while (begin < text.size()) {
        std::size_t end = text.find('\0', begin);
        if (end == std::string::npos)
            end = text.size();
        items.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

std::optional<WineRegistryFile> WineRegistryFile::Parse(std::string text) {
    return Parse(std::move(text), {});
}

std::optional<WineRegistryFile> WineRegistryFile::Parse(std::string text, const std::vector<std::string>& scopes) {
    const std::optional<KeyScopes> scoped = scopes.empty() ? std::nullopt : std::optional<KeyScopes>(KeyScopes(scopes));
    WineRegistryFile file;
    file.m_text = std::move(text);
    // The root is node 0, indexed under the empty path; EnsureNode starts from it and returns it
    // when there are no parts.
    file.m_nodes.emplace_back(); // the hive's root
    file.m_index.emplace(std::string(), 0);

    // The view is taken only after the text was moved into `file`. Nodes keep offsets and not
    // views, so they stay right when `file` itself is moved to the caller.
    const std::string_view all = file.m_text;
    std::size_t pos = 0;
    if (TrimBlanksRight(NextLine(all, pos)) != kHeader)
        return std::nullopt;

    // Lines that continue hex data start with blanks and hex digits, so they never read as a
    // key line and need no tracking here.
    std::size_t current = kNoBody;
    while (pos < all.size()) {
        const std::size_t lineStart = pos;
        const std::string_view line = TrimBlanksLeft(NextLine(all, pos));
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '#') {
            if (StartsWith(line, 0, "#arch="))
                file.m_is64Bit = TrimBlanksRight(line.substr(6)) == "win64";
            continue;
        }
        if (line[0] == '[') {
            // The open block ends here whatever becomes of the new key. If a skipped or broken key
            // line left `current` set, the values below it would be read as the previous key's.
            if (current != kNoBody)
                file.m_nodes[current].bodyEnd = lineStart;
            current = kNoBody;
            if (scoped && !scoped->MayHold(line))
                continue;
            std::size_t keyPos = 1;
            std::string path;
            if (!DecodeEscaped(line, keyPos, ']', path))
                continue; // a broken key line: its values belong to no key
            if (scoped && !scoped->Holds(FoldedKeyPath(path)))
                continue;
            current = file.EnsureNode(SplitWindowsPath(path, WindowsPathKind::RegistryKey));
            // A key written again replaces what was read for it before.
            file.m_nodes[current].bodyBegin = pos;
            // The block runs to the end of the text until a later key line moves its end up, so
            // the last key needs no closing step.
            file.m_nodes[current].bodyEnd = all.size();
        }
    }
    return file;
}

std::optional<WineRegistryFile> WineRegistryFile::Load(const std::filesystem::path& path) {
    return Load(path, {});
}

std::optional<WineRegistryFile> WineRegistryFile::Load(const std::filesystem::path& path,
                                                       const std::vector<std::string>& scopes) {
    std::error_code error;
    auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        return std::nullopt;
    return Parse(std::move(*bytes), scopes);
}

std::size_t WineRegistryFile::EnsureNode(const std::vector<std::string>& parts) {
    // Parents that the file leaves out get a node without a body: Software\A\B in an empty tree
    // adds three nodes, and Parse gives a body only to the last.
    std::size_t node = 0;
    std::string folded;
    for (const std::string& part : parts) {
        if (!folded.empty())
            folded += '\\';
        folded += FoldLetterCase(part);
        auto found = m_index.find(folded);
        if (found != m_index.end()) {
            node = found->second;
            continue;
        }
        // The child's position is taken before the list grows, and the parent is reached by
        // position because growing may move the nodes.
        const std::size_t child = m_nodes.size();
        m_nodes.push_back(Node{part, {}, kNoBody, kNoBody});
        m_nodes[node].children.push_back(child);
        m_index.emplace(folded, child);
        node = child;
    }
    return node;
}

const WineRegistryFile::Node* WineRegistryFile::FindNode(std::string_view path) const {
    auto found = m_index.find(FoldedKeyPath(path));
    return found == m_index.end() ? nullptr : &m_nodes[found->second];
}

bool WineRegistryFile::HasKey(std::string_view path) const {
    return FindNode(path) != nullptr;
}

std::vector<std::string> WineRegistryFile::ListSubkeys(std::string_view path) const {
    std::vector<std::string> names;
    if (const Node* node = FindNode(path))
        for (std::size_t child : node->children)
            names.push_back(m_nodes[child].name);
    return names;
}

std::optional<RegistryValue> WineRegistryFile::ReadValue(std::string_view key, std::string_view name) const {
    const Node* node = FindNode(key);
    if (node == nullptr || node->bodyBegin == kNoBody)
        return std::nullopt;
    const std::string wanted = FoldLetterCase(name);
    const std::string_view all = m_text;
    std::optional<RegistryValue> result;
    std::size_t pos = node->bodyBegin;
    // The loop does not stop at the first match: the last line with this name decides, even if its
    // data cannot be parsed. Names are decoded and folded before they are compared, so escapes and
    // letter case do not matter.
    while (pos < node->bodyEnd) {
        const std::string_view line = TrimBlanksLeft(NextLine(all, pos));
        std::size_t dataPos = 0;
        auto valueName = ParseValueName(line, dataPos);
        if (valueName && FoldLetterCase(*valueName) == wanted)
            result = ParseValueData(line, dataPos, all, pos, node->bodyEnd);
    }
    return result;
}

} // namespace morvane
