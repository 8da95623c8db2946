#pragma once

#include "core/platform/FileSystem.h"
#include <cstddef>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// How a profile file's text is stored on disk. The game writes single-byte text, taken byte for
// byte; a file saved by an editor as UTF-16 with a byte-order mark is held as UTF-8 lines and
// written back as it came, mark included.
enum class TextEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// One config file of the selected profile, held as an ordered list of byte lines. Every byte that
// was loaded is saved: each line keeps its own line break (CR LF, LF, CR, or none after a last
// line that had none), and a line written anew keeps the break of the line it replaces.
//
// A loaded file is kept as read and its lines point into it; a line written later is added to a
// second buffer. A profile of a hundred thousand lines is loaded and saved without a copy per
// line, an edit that changes nothing leaves the line where it is, and the space of replaced lines
// is reclaimed once it outweighs the lines in use.
class ConfigDocument {
public:
    std::size_t Count() const { return m_lines.size(); }
    bool Empty() const { return m_lines.empty(); }
    // The line's bytes, without its line break; valid until the document changes.
    std::string_view Line(std::size_t index) const;
    std::vector<std::string> Lines() const;

    void Replace(std::size_t index, std::string_view text);
    void Append(std::string_view text);
    void Insert(std::size_t index, std::string_view text);
    void Delete(std::size_t index);
    void Clear();
    void AppendAll(const ConfigDocument& other);
    // Gives each line's text to `rewrite` in order: the line takes the text given back, keeping its
    // break, or goes when nothing is given back. One pass, however many lines go.
    void RewriteEachLine(const std::function<std::optional<std::string>(std::string_view)>& rewrite);

    // A line added by Append or Insert takes the document's prevailing break: that of its last line
    // that has one, CR LF when none has. A line added after a last line without a break gives that
    // line the prevailing break and is itself left without one, as the file's end was.

    // Splits bytes into lines at CR LF, LF or CR, each line keeping its break; a break after the last
    // line adds no line. The encoding stays as it was.
    void SetText(std::string_view bytes);
    // Every line followed by its own break; an empty document gives the empty text. In the
    // document's 8-bit form: a UTF-16 file's text is given as UTF-8.
    std::string Text() const;

    TextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // Replaces the content with the file's lines and gives the stamp of what was read (of the bytes
    // on disk, whatever their encoding). Throws MorvaneError "Cannot open file "<path>". <reason>"
    // and keeps the previous content on failure, a file with a UTF-16 mark that is not UTF-16 text
    // included.
    FileStamp LoadFromFile(const std::filesystem::path& path);
    // Writes Text() atomically, in the document's encoding, and gives the stamp of what was
    // written. Throws MorvaneError "Cannot create file "<path>". <reason>".
    FileStamp SaveToFile(const std::filesystem::path& path) const;
    // What a save writes: the size and hash of the new file, for the stamp it has once in place.
    struct SavedText {
        std::uintmax_t size = 0;
        std::uint64_t hash = 0;
    };
    // Writes Text() into `replacement` as the new content of `path`; the file changes only when
    // the replacement is committed, so several documents are saved all or none. Throws
    // MorvaneError "Cannot create file "<path>". <reason>" when `path` cannot be replaced.
    SavedText PrepareSave(FileReplacement& replacement, const std::filesystem::path& path) const;

    // Whether a line was replaced, added or removed since the text was set or loaded, or since
    // MarkUnedited: a document nobody changed need not be written.
    bool Edited() const { return m_edited; }
    void MarkUnedited() { m_edited = false; }

    // Index of the first line from `from` on that is NAME's line of the given kind (see
    // FindParamLine), or Count(). Answered from an index of the lines by their first words, so a
    // profile with many lines is not scanned from the top for every option.
    std::size_t FindLine(std::string_view name, std::string_view kind, std::size_t from = 0) const;
    // Index of the last line that is NAME's line, or Count(): the line whose value the game keeps.
    std::size_t FindLastLine(std::string_view name, std::string_view kind) const;

    // Equal when a save would write the same bytes: the same lines, breaks and encoding.
    bool operator==(const ConfigDocument& other) const;

private:
    // A line's break. Only the last line can have none.
    enum class Break : std::uint8_t { None, CrLf, Lf, Cr };

    // Where a line's bytes stand: in m_loaded, or in m_added when the top bit is set; the next two
    // bits give its break, whose bytes follow the line in its buffer. Eight bytes a line, so a
    // profile of millions of lines costs little more than its text: a document holds less than
    // 4 GiB (a larger file is refused as too large) and a line less than 512 MiB.
    struct LineSpan {
        std::uint32_t offset = 0;
        std::uint32_t sizeAndPlace = 0;

        static constexpr std::uint32_t kAdded = 0x80000000u;
        static constexpr int kBreakShift = 29;
        static constexpr std::uint32_t kBreakBits = 0x3u << kBreakShift;
        static constexpr std::uint32_t kLargestSize = (1u << kBreakShift) - 1;

        static LineSpan Make(std::size_t offset, std::size_t size, Break lineBreak, bool added) {
            return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size) |
                                                            (static_cast<std::uint32_t>(lineBreak) << kBreakShift) |
                                                            (added ? kAdded : 0u)};
        }
        std::size_t Size() const { return sizeAndPlace & kLargestSize; }
        bool Added() const { return (sizeAndPlace & kAdded) != 0; }
        Break LineBreak() const { return static_cast<Break>((sizeAndPlace & kBreakBits) >> kBreakShift); }
        // The line's bytes with its break.
        std::size_t Extent() const;
    };
    static_assert(sizeof(LineSpan) == 8, "a line's place costs eight bytes, however many lines there are");

    // Per line, an 8-bit hash of its first word and a 16-bit one of its first two words (0 for a
    // comment or blank line), parallel to the lines and kept right by every edit, and per block of lines
    // a small filter of the hashes it holds. A look-up skips the blocks whose filter lacks the
    // wanted hash and parses only the lines whose hash matches, so a long profile is not parsed
    // again for every option. Built on the first look-up after the lines were replaced wholesale.
    struct LineIndex {
        std::vector<std::uint8_t> firstWord;
        std::vector<std::uint16_t> firstTwoWords;
        std::vector<std::uint64_t> firstWordFilter;
        std::vector<std::uint64_t> firstTwoWordsFilter;
        bool valid = false;
    };

    struct LineSplitter;
    // Takes `bytes` as the loaded text, split into lines.
    void TakeText(std::string bytes);
    // Takes `bytes` as the loaded text, with the lines `splitter` found in all of it.
    void TakeLines(std::string bytes, LineSplitter&& splitter);
    const std::string& BufferOf(const LineSpan& line) const { return line.Added() ? m_added : m_loaded; }
    // Gives the text, each line followed by its break, to `sink` in pieces of whole lines: runs of
    // lines that follow one another in a buffer go out whole.
    template <typename Sink> void ForEachPiece(Sink sink) const;
    LineSpan Store(std::string_view text, Break lineBreak);
    void Forget(const LineSpan& line);
    void CompactIfWasteful();
    SavedText PrepareUtf16Save(FileReplacement& replacement, const std::filesystem::path& path) const;
    // True when the lines, each followed by its break, are m_loaded exactly: Text() would copy it.
    bool IsLoadedTextWhole() const;
    // The break a line added now takes.
    Break PrevailingBreak() const;
    // Gives a last line without a break the prevailing one, before a line is added after it.
    void BreakLastLine();
    static std::string_view BreakText(Break lineBreak);

    void IndexLine(std::size_t index) const;
    void FilterFrom(std::size_t block) const;
    const LineIndex& Index() const;
    std::size_t FindMatching(std::string_view name, std::string_view kind, std::size_t from, bool last) const;
    template <typename Hash>
    std::size_t FindIndexed(const std::vector<Hash>& hashes, const std::vector<std::uint64_t>& filter, Hash wanted,
                            std::string_view name, std::string_view kind, std::size_t from) const;
    template <typename Hash>
    std::size_t FindLastIndexed(const std::vector<Hash>& hashes, const std::vector<std::uint64_t>& filter, Hash wanted,
                                std::string_view name, std::string_view kind) const;

    std::string m_loaded;
    // ContentHash of m_loaded when it holds a file's bytes as read.
    std::optional<std::uint64_t> m_loadedHash;
    TextEncoding m_encoding = TextEncoding::Bytes;
    std::string m_added;
    std::vector<LineSpan> m_lines;
    // Bytes of both buffers the lines use, each with the bytes of its line break.
    std::size_t m_usedBytes = 0;
    mutable LineIndex m_index;
    bool m_edited = false;
};

// A profile's three documents.
struct ProfileDocuments {
    ConfigDocument UserCfg;
    ConfigDocument AutoexecCfg;
    ConfigDocument InputCfg;
};

// What a profile's three files held when they were last read or written.
struct ProfileStamps {
    FileStamp UserCfg;
    FileStamp AutoexecCfg;
    FileStamp InputCfg;

    bool operator==(const ProfileStamps&) const = default;
};

// Line primitives. A line matches NAME only when it is that variable's or command's line:
// with kind "setvar" (or "bind") the content is the keyword, blanks, NAME, then a blank, a tab,
// "=" or the end; with an empty kind it is NAME followed by a blank, a tab or the end. Leading
// blanks are skipped, comment lines ("//" first) never match, and letter case counts. The game runs
// a file's lines in order, so of a variable set twice the last line counts; a write rewrites every
// matching line, each keeping its trailing comment and its break.

// Where a comment starts in `text`: the first "//" that stands at the start or right after a
// blank or tab, so "http://host" is no comment. std::string_view::npos when there is none.
std::size_t FindLineComment(std::string_view text);

// Index of the first line that matches, or Count() when none does.
std::size_t FindParamLine(const ConfigDocument& document, std::string_view name, std::string_view kind);

// The value of the last matching line with a trailing comment removed and trailing blanks
// trimmed; `defaultText` when no line matches. The comment is found in the whole line, so in
// "setvar x =//c" the value "//c" is text, while "setvar x = //c" has the empty value.
std::string GetParam(const ConfigDocument& document, std::string_view name, std::string_view kind,
                     std::string_view defaultText);

// The value of `line` when it is NAME's line, read as GetParam reads it; nothing otherwise.
std::optional<std::string> LineParamValue(std::string_view line, std::string_view name, std::string_view kind);

// Rewrites every matching variable line as "setvar NAME = VALUE" followed by the line's trailing
// comment and the blanks before it, or appends that line when none matches.
void SetParam(ConfigDocument& document, std::string_view name, std::string_view value);

// The autoexec writer: removes every "mainmenu" command line, writes NAME as a variable line
// (kind "setvar") or as a command line "NAME VALUE" (empty kind), every matching line above the
// trailer rewritten as SetParam does or one line added above it, then appends the trailer
// "mainmenu 1" (flag set) or "mainmenu" as the last line.
void SetAutoexecParam(ConfigDocument& autoexec, std::string_view name, std::string_view value, std::string_view kind,
                      bool mainMenu);

// The autoexec trailer alone: the only "mainmenu" line, and the last, as SetAutoexecParam leaves it.
void SetMainMenuTrailer(ConfigDocument& autoexec, bool mainMenu);

std::string BoolToParam(bool checked);

// "R G B" in decimal, single blanks between, into red + green * 256 + blue * 65536 with each
// part taken modulo 256. Throws MorvaneError "'<part>' is not a valid integer value".
std::uint32_t ParseRgbText(std::string_view text);

} // namespace morvane
