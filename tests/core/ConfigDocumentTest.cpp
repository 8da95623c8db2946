/*
 * Follows configuration text from bytes on disk through ConfigDocument and back, checking lines,
 * breaks, encoding and file stamps. Loading splits the bytes into lines that each remember their
 * own break, edits touch single lines, and saving joins them again and returns a stamp with the
 * size and hash of what was written. A load or save that fails must leave the document or the
 * target as it was and name the path and the reason. The file tests share a fixture that gives
 * each its own temporary folder, while the editing tests at the end work in memory.
 */
#include "core/profile/ConfigDocument.h"
#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Utf16File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using Lines = std::vector<std::string>;
using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;

// A fresh folder per test, removed afterwards.
class ConfigDocumentFileTest : public ::testing::Test {
protected:
    // Members are initialised in the order declared, and each of the two paths below is built from
    // the one before it. Keep this order.
    test::TempDir m_temp;
    const fs::path m_folder = m_temp.Path();
    const fs::path m_file = m_folder / "user.cfg";

    // Loads `bytes` from m_file into `document`, edits it and saves it there; the stamp of the save.
    FileStamp LoadEditAndSave(ConfigDocument& document, const std::string& bytes,
                              const std::function<void(ConfigDocument&)>& edit) {
        WriteBytes(m_file, bytes);
        // The document is loaded from the file that it is later saved to, so the save meets
        // existing content and keeps the breaks and encoding the load found.
        document.LoadFromFile(m_file);
        edit(document);
        return document.SaveToFile(m_file);
    }
};

// Lines appended to an empty document get CR LF, so a document made here has that break after each
// line.
ConfigDocument MakeDocument(const Lines& lines) {
    ConfigDocument document;
    for (const auto& line : lines)
        document.Append(line);
    return document;
}

// --- Loading: line breaks and bytes -----------------------------------------------------------

struct LoadCase {
    std::string name;
    std::string bytes;
    // The expected lines, without their breaks.
    Lines lines;
};

// Joins the folder fixture to the parameter, so each case writes its bytes into a folder of its
// own.
class ConfigDocumentLoadTest : public ConfigDocumentFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigDocumentLoadTest, SplitsLinesAndKeepsEveryByte) {
    const auto& c = GetParam();
    const fs::path file = m_folder / "user.cfg";
    WriteBytes(file, c.bytes);
    // Starts with a line of its own to show that loading replaces the content. The empty file
    // proves it best: no line may remain.
    ConfigDocument document = MakeDocument({"previous"});
    document.LoadFromFile(file);
    EXPECT_EQ(document.Lines(), c.lines) << c.name;
}

// A final break ends the last line and starts no other, so "a\n\n" is "a" and one empty line. CR
// and LF make one break in that order only: "a\r\r\nb" has a lone CR and then a CR LF, giving "a",
// "" and "b", and "a\n\rb" has two breaks as well. The s suffix keeps the bytes after a NUL, where
// a plain literal would be cut short.
INSTANTIATE_TEST_SUITE_P(
    , ConfigDocumentLoadTest,
    ::testing::Values(
        LoadCase{"CrLf", "a = 1\r\nb\r\n", {"a = 1", "b"}}, LoadCase{"Lf", "a\nb\n", {"a", "b"}},
        LoadCase{"LoneCr", "a\rb\r", {"a", "b"}}, LoadCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LoadCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
        LoadCase{"EmptyLinesStay", "\r\n\n\ra\n\n", {"", "", "", "a", ""}},
        LoadCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}}, LoadCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        LoadCase{"EmptyFile", "", {}}, LoadCase{"NulDoesNotEndTheText", "a\0b\r\nc\n"s, {"a\0b"s, "c"}},
        LoadCase{"BlanksTabsAndHighBytesKept", "bind x\t'A' \t \r\n\xC0\xFF \n", {"bind x\t'A' \t ", "\xC0\xFF "}}),
    test::CaseName);

// A long file is read, hashed and split in parts, and its breaks are looked for in blocks of bytes: a
// break on either side of where one ends and the next begins, a CR LF split between them included,
// splits as anywhere else, and the stamp is that of every byte read.
TEST_F(ConfigDocumentFileTest, BreaksAtTheEdgesOfTheLoadersBlocksSplitAsAnywhereAndTheStampCoversEveryByte) {
    const fs::path file = m_folder / "user.cfg";
    // The first line is this long, so its break starts at exactly this offset. At 65'535 a CR LF
    // has its CR as the last byte of the first 65'536 and its LF as the first byte after them.
    for (const std::size_t at : {15u, 16u, 17u, 31u, 65'535u, 65'536u, 131'071u, 131'072u, 131'073u, 262'143u}) {
        for (const std::string lineBreak : {"\r\n", "\n", "\r", "\r\r\n"}) {
            const std::string first(at, 'a');
            // The remainder varies the end of the file: 65'536 leaves two bytes after the last
            // break, while 262'143 divides evenly and leaves a file that ends in a break.
            const std::string tail(at % 7, 'c');
            const std::string bytes = first + lineBreak + "b = 1" + lineBreak + tail;
            Lines expected{first};
            // CR CR LF is two breaks, so an empty line follows each place where it is used.
            if (lineBreak == "\r\r\n")
                expected = {first, "", "b = 1", ""};
            else
                expected = {first, "b = 1"};
            if (!tail.empty())
                expected.push_back(tail);
            WriteBytes(file, bytes);
            ConfigDocument document;
            const FileStamp stamp = document.LoadFromFile(file);
            const std::string where = std::to_string(at) + (lineBreak == "\r\n" ? " CR LF"
                                                            : lineBreak == "\n" ? " LF"
                                                            : lineBreak == "\r" ? " CR"
                                                                                : " CR CR LF");
            EXPECT_EQ(document.Lines(), expected) << where;
            EXPECT_EQ(stamp.size, bytes.size()) << where;
            EXPECT_EQ(stamp.hash, ContentHash(bytes)) << where;
            EXPECT_TRUE(StillMatches(file, stamp)) << where;
            // Each line keeps the break it was read with, a CR LF cut between parts included.
            EXPECT_TRUE(document.Text() == bytes) << where;
            // The line is searched for because its index varies: 1 as a rule, but 2 when CR CR LF
            // has put an empty line before it.
            document.Replace(
                static_cast<std::size_t>(std::find(expected.begin(), expected.end(), "b = 1") - expected.begin()),
                "b = 2");
            std::string edited = bytes;
            // The expected text is edited as raw bytes, without the document's help. The other
            // lines hold just the letters a and c, so the first match is the right one.
            edited.replace(edited.find("b = 1"), 5, "b = 2");
            // Compared inside EXPECT_TRUE, so a failure prints the place and not two texts of up
            // to a quarter of a million bytes.
            EXPECT_TRUE(document.Text() == edited) << where;
        }
    }
}

#ifdef __linux__
// A file that reports no size, as those under /proc do, is read whole and stamped by what it held.
TEST_F(ConfigDocumentFileTest, AFileThatReportsNoSizeIsLoadedWholeAndStampedByItsBytes) {
    const fs::path file = "/proc/version";
    // The test means something only while the reported size is 0 although the file has content,
    // which the next assertion confirms.
    ASSERT_EQ(fs::file_size(file), 0u);
    const std::string bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    ConfigDocument document;
    const FileStamp stamp = document.LoadFromFile(file);
    EXPECT_EQ(document.Lines(), Lines{bytes.substr(0, bytes.find('\n'))});
    // The stamp counts the bytes read. Taken from the reported size it would be 0.
    EXPECT_EQ(stamp.size, bytes.size());
    EXPECT_EQ(stamp.hash, ContentHash(bytes));
}
#endif

// --- Loading: failures ------------------------------------------------------------------------

TEST_F(ConfigDocumentFileTest, LoadFailureKeepsPreviousContentAndNamesPathAndReason) {
    fs::create_directory(m_folder / "folder.cfg");
    // Each path is paired with the ending its message must have, taken from the system's text for
    // the error code.
    std::vector<std::pair<fs::path, std::string>> failures = {{m_folder / "missing.cfg", SystemReason(ENOENT)},
                                                              {m_folder / "folder.cfg", SystemReason(EISDIR)}};
#ifndef _WIN32
    // Opening a FIFO for reading would wait for a writer; it must fail at once instead.
    ASSERT_EQ(::mkfifo((m_folder / "fifo.cfg").c_str(), 0644), 0);
    // A link is followed, so what gets refused here is the device it points to.
    fs::create_symlink("/dev/null", m_folder / "device.cfg");
    // The link names itself, so resolving it never ends and the system reports ELOOP.
    fs::create_symlink("loop.cfg", m_folder / "loop.cfg");
    failures.insert(failures.end(), {{m_folder / "fifo.cfg", "It is not a regular file."},
                                     {m_folder / "device.cfg", "It is not a regular file."},
                                     {m_folder / "loop.cfg", SystemReason(ELOOP)}});
#endif
    for (const auto& [path, reason] : failures) {
        // Filled anew for each path, so the check after the catch shows what this one failure did
        // to existing lines.
        ConfigDocument document = MakeDocument({"setvar a = 1", "mainmenu"});
        try {
            document.LoadFromFile(path);
            // Reached only when the load threw nothing. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "loaded " << path;
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + PathToUtf8(path) + "\". " + reason);
        }
        EXPECT_EQ(document.Lines(), (Lines{"setvar a = 1", "mainmenu"})) << path;
    }
}

// --- Saving -----------------------------------------------------------------------------------

TEST_F(ConfigDocumentFileTest, SaveWritesCrLfAfterEveryLineAndReplacesLongerContent) {
    const fs::path file = m_folder / "autoexec.cfg";
    // The new content is just 31 bytes long, so a save that overwrote without shortening the file
    // would leave x's behind it.
    WriteBytes(file, std::string(200, 'x'));
    MakeDocument({"setvar a = 1", "", "a\0b"s, "mainmenu"}).SaveToFile(file);
    EXPECT_EQ(ReadBytes(file), "setvar a = 1\r\n\r\na\0b\r\nmainmenu\r\n"s);

    // A document without lines gives an empty file: it is neither removed nor given a lone break.
    ConfigDocument().SaveToFile(file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadBytes(file), "");
}

// Each line keeps its own break, a line rewritten keeps the one it had, and a line added takes the
// break of the last line that has one. Loaded from a file and saved, or set and taken as text.
struct BreakCase {
    std::string name;
    std::string before;
    // Run twice, once on a loaded document and once on one set from text, so it must depend on
    // nothing but the document it is given.
    std::function<void(ConfigDocument&)> edit;
    std::string after;
};

class ConfigDocumentBreakTest : public ConfigDocumentFileTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(ConfigDocumentBreakTest, EveryLineKeepsItsOwnBreak) {
    const BreakCase& c = GetParam();
    ConfigDocument loaded;
    const FileStamp stamp = LoadEditAndSave(loaded, c.before, c.edit);
    EXPECT_EQ(ReadBytes(m_file), c.after);
    EXPECT_TRUE(StillMatches(m_file, stamp));

    // The same case without a file: setting the text and taking it back must give what loading and
    // saving gave.
    ConfigDocument set;
    set.SetText(c.before);
    c.edit(set);
    EXPECT_EQ(set.Text(), c.after);
    // The documents themselves must be equal too, wherever their text came from.
    EXPECT_TRUE(set == loaded);
}

// For cases where a load and a save with nothing between them must return the same bytes.
void Unedited(ConfigDocument&) {}

// In "a\nb\r\nc" the last line has no break, so appending z first gives c the CR LF of b, the last
// line that has one. z then ends the text without a break, as c did. A break goes with its line
// when that is deleted: "a\r\nb\nc" without b is "a\r\nc". In the autoexec cases the mainmenu line
// stays last and becomes "mainmenu 1", and a new parameter goes in above it.
INSTANTIATE_TEST_SUITE_P(
    , ConfigDocumentBreakTest,
    ::testing::Values(
        BreakCase{"LfWithOneCrLfUnedited", "a\nb\r\nc\n", Unedited, "a\nb\r\nc\n"},
        BreakCase{"CrLfWithOneLfAndACrUnedited", "a\r\nb\nc\rd\r\n", Unedited, "a\r\nb\nc\rd\r\n"},
        BreakCase{"NoFinalBreakUnedited", "// head\nsetvar a = 1\n\nbind b\t'B'", Unedited,
                  "// head\nsetvar a = 1\n\nbind b\t'B'"},
        BreakCase{"RewrittenCrLfLineAmidLf", "setvar a = 1\nsetvar gfx_gamma = 1 // brightness\r\nb\n",
                  [](ConfigDocument& d) { SetParam(d, "gfx_gamma", "2"); },
                  "setvar a = 1\nsetvar gfx_gamma = 2 // brightness\r\nb\n"},
        BreakCase{"RewrittenLfLineAmidCrLf", "a\r\nsetvar x = 1\t// note\nb\r\n",
                  [](ConfigDocument& d) { SetParam(d, "x", "5"); }, "a\r\nsetvar x = 5\t// note\nb\r\n"},
        BreakCase{"RewrittenLastLineWithoutBreak", "a\r\nsetvar x = 1 // c",
                  [](ConfigDocument& d) { SetParam(d, "x", "2"); }, "a\r\nsetvar x = 2 // c"},
        BreakCase{"AppendedAfterALastLineWithoutBreak", "a\nb\r\nc", [](ConfigDocument& d) { d.Append("z"); },
                  "a\nb\r\nc\r\nz"},
        BreakCase{"AppendedTakesTheLastLinesBreak", "a\r\nb\n", [](ConfigDocument& d) { SetParam(d, "x", "1"); },
                  "a\r\nb\nsetvar x = 1\n"},
        BreakCase{"AppendedToACrFile", "a\rb\r", [](ConfigDocument& d) { d.Append("z"); }, "a\rb\rz\r"},
        BreakCase{"InsertedTakesThePrevailingBreak", "a\nb", [](ConfigDocument& d) { d.Insert(0, "z"); }, "z\na\nb"},
        BreakCase{"InsertedAtTheEndIsAppended", "a\nb", [](ConfigDocument& d) { d.Insert(2, "z"); }, "a\nb\nz"},
        BreakCase{"DeletedLineTakesItsBreak", "a\r\nb\nc", [](ConfigDocument& d) { d.Delete(1); }, "a\r\nc"},
        BreakCase{"AddedToAnEmptyTextTakesCrLf", "", [](ConfigDocument& d) { d.Append("z"); }, "z\r\n"},
        BreakCase{"LinesOfAnotherDocumentKeepTheirBreaks", "a",
                  [](ConfigDocument& d) {
                      // No line of "a" has a break to copy, so it gets CR LF before the others
                      // follow. b keeps its CR, and c stays without a break.
                      ConfigDocument other;
                      other.SetText("b\rc");
                      d.AppendAll(other);
                  },
                  "a\r\nb\rc"},
        BreakCase{"AutoexecTrailerKeepsItsPlace", "icon_fade 1 // fade\nmainmenu",
                  [](ConfigDocument& d) { SetAutoexecParam(d, "icon_fade", "0", "", true); },
                  "icon_fade 0 // fade\nmainmenu 1"},
        BreakCase{"AutoexecLineAddedAboveTheTrailer", "a\nmainmenu 1",
                  [](ConfigDocument& d) { SetAutoexecParam(d, "icon_fade", "0", "", true); },
                  "a\nicon_fade 0\nmainmenu 1"}),
    test::CaseName);

// --- Files in UTF-16 --------------------------------------------------------------------------

const std::u16string kUtf16Text = u"// Настройки \U0001F3F0\r\nsetvar a = 1 // громкость\r\nsetvar b = 2\r\n";

TEST_F(ConfigDocumentFileTest, Utf16FileIsReadAsTextAndWrittenBackInItsOwnEncoding) {
    // Both byte orders have to survive the round trip, since the document writes back the encoding
    // it found.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const fs::path file = m_folder / "user.cfg";
        const std::string bytes = test::Utf16File(kUtf16Text, bigEndian);
        WriteBytes(file, bytes);
        ConfigDocument document;
        const FileStamp loaded = document.LoadFromFile(file);
        EXPECT_EQ(document.Encoding(), bigEndian ? TextEncoding::Utf16BigEndian : TextEncoding::Utf16LittleEndian);
        // The lines are held as UTF-8 whatever the file's encoding, so editing works on them as on
        // any other text.
        EXPECT_EQ(document.Lines(), (Lines{"// Настройки \U0001F3F0", "setvar a = 1 // громкость", "setvar b = 2"}));
        EXPECT_EQ(loaded.size, bytes.size());
        // The stamp describes the UTF-16 bytes of the file and not the converted lines. Otherwise
        // it could not be compared with the file later.
        EXPECT_EQ(loaded.hash, ContentHash(bytes));

        // Saved once before any edit, to show that converting to UTF-8 and back loses nothing, the
        // character beyond 16 bits included.
        const FileStamp unchanged = document.SaveToFile(file);
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(unchanged.size, bytes.size());
        EXPECT_EQ(unchanged.hash, ContentHash(bytes));

        // The new value is not ASCII, so the save has to convert added text as well as loaded
        // text.
        SetParam(document, "a", "Сэр");
        const FileStamp saved = document.SaveToFile(file);
        const std::string changed =
            test::Utf16File(u"// Настройки \U0001F3F0\r\nsetvar a = Сэр // громкость\r\nsetvar b = 2\r\n", bigEndian);
        EXPECT_EQ(ReadBytes(file), changed);
        EXPECT_EQ(saved.size, changed.size());
        EXPECT_TRUE(StillMatches(file, saved));
    }
}

TEST_F(ConfigDocumentFileTest, Utf16FileThatIsNotUtf16TextIsRefusedAndTheDocumentKept) {
    // A high surrogate such as D83C counts only with a low one after it, and a low one only with a
    // high one before it. The literal is split before the b because b is a hexadecimal digit and
    // would be read as part of the escape. FE FF marks big-endian text, and the single byte after
    // it is half a unit.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"an odd byte at the end", test::Utf16File(u"a = 1\r\n", false) + "x"},
        {"a high surrogate at the end", test::Utf16File(u"a = 1\r\n\xD83C", false)},
        {"a high surrogate before a letter", test::Utf16File(u"a\xD83C"
                                                             u"b\r\n",
                                                             true)},
        {"a low surrogate alone", test::Utf16File(u"a\xDFF0\r\n", true)},
        {"a mark and one byte", "\xFE\xFF\x00"s},
    };
    for (const auto& [name, bytes] : files) {
        const fs::path file = m_folder / "user.cfg";
        WriteBytes(file, bytes);
        // Lines and encoding are both checked after the failure. Had the refused file's encoding
        // stuck, a later save would write these lines as UTF-16.
        ConfigDocument document = MakeDocument({"setvar a = 1", "mainmenu"});
        try {
            document.LoadFromFile(file);
            ADD_FAILURE() << "loaded " << name;
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot open file \"" + PathToUtf8(file) + "\". It is not valid UTF-16 text.")
                << name;
        }
        EXPECT_EQ(document.Lines(), (Lines{"setvar a = 1", "mainmenu"})) << name;
        EXPECT_EQ(document.Encoding(), TextEncoding::Bytes) << name;
    }
}

// A line of bytes that are no UTF-8 text has no UTF-16 form: the file is left as it was.
TEST_F(ConfigDocumentFileTest, Utf16DocumentWithALineThatIsNotUtf8IsNotSaved) {
    const fs::path file = m_folder / "user.cfg";
    const std::string bytes = test::Utf16File(kUtf16Text, false);
    WriteBytes(file, bytes);
    ConfigDocument document;
    document.LoadFromFile(file);
    document.Replace(1, "setvar a = \xC0\xFF");
    try {
        document.SaveToFile(file);
        ADD_FAILURE() << "saved";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + PathToUtf8(file) + "\". Its text is not valid UTF-8.");
    }
    // The conversion has to fail before the target is touched. A save that wrote line by line
    // would have left the first line alone in the file.
    EXPECT_EQ(ReadBytes(file), bytes);
}

// A save writes from the loaded text and the added lines in runs: whatever the mix of breaks and
// edits, the file holds every line with its break after it, and the stamp given is the file's.
TEST_F(ConfigDocumentFileTest, SavesOfEditedTextsWriteTheirLinesAndStampThem) {
    struct Case {
        const char* name;
        std::string loaded;
        std::function<void(ConfigDocument&)> edit;
    };
    // The long case mixes loaded and added text in lines of 70'000, 300'000 and 280'000 bytes,
    // with a short line where the 300'000 were, so large runs from both sources must meet in the
    // right order.
    const std::vector<Case> cases{
        {"unedited CR LF text", "a\r\nb\r\n", [](ConfigDocument&) {}},
        {"unedited LF text", "a\nb\nc", [](ConfigDocument&) {}},
        {"a line replaced in the middle", "a\r\nb\r\nc\r\n", [](ConfigDocument& d) { d.Replace(1, "B"); }},
        {"lines added, inserted and deleted", "a\rb\r\nc\n",
         [](ConfigDocument& d) {
             d.Append("z");
             d.Insert(0, "first");
             // By now the lines are first, a, b, c and z, so index 2 is b, which was 1 when
             // loaded.
             d.Delete(2);
         }},
        {"a long text with a few edits", std::string(70'000, 'x') + "\r\n" + std::string(300'000, 'y') + "\r\nend",
         [](ConfigDocument& d) {
             d.Replace(1, "short");
             d.Append(std::string(280'000, 'w'));
         }},
    };
    for (const Case& c : cases) {
        const fs::path& file = m_file;
        ConfigDocument document;
        const FileStamp stamp = LoadEditAndSave(document, c.loaded, c.edit);
        const std::string written = ReadBytes(file);
        // The file is held against the document's own text, and the stamp then against the file's
        // bytes, so an error in either shows separately.
        EXPECT_EQ(written, document.Text()) << c.name;
        EXPECT_EQ(stamp.size, written.size()) << c.name;
        EXPECT_EQ(stamp.hash, ContentHash(written)) << c.name;
        EXPECT_TRUE(StillMatches(file, stamp)) << c.name;
        // Loading the result again shows that the breaks written separate the same lines, even
        // where breaks are mixed.
        ConfigDocument reread;
        reread.LoadFromFile(file);
        EXPECT_EQ(reread.Lines(), document.Lines()) << c.name;
    }
}

TEST_F(ConfigDocumentFileTest, SaveFailureLeavesTargetUntouched) {
    const fs::path readOnly = m_folder / "user.cfg";
    WriteBytes(readOnly, "original\n");
    // Replacing a file by renaming another over it needs write permission on the folder alone, so
    // the save must heed the target's own permissions to be refused here.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path inMissingFolder = m_folder / "missing" / "user.cfg";

    // Every path except the one in the missing folder is an entry of m_folder, and the count at
    // the end relies on this. With the two added below there are four failures and three entries.
    std::vector<std::pair<fs::path, std::string>> failures = {{readOnly, SystemReason(EACCES)},
                                                              {inMissingFolder, SystemReason(ENOENT)}};
#ifndef _WIN32
    const fs::path fifo = m_folder / "input.cfg";
    // Opening a FIFO for writing can wait for a reader, so it has to be recognised and refused
    // before that.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path loop = m_folder / "autoexec.cfg";
    fs::create_symlink("autoexec.cfg", loop);
    failures.insert(failures.end(), {{fifo, "It is not a regular file."}, {loop, SystemReason(ELOOP)}});
#endif
    for (const auto& [path, reason] : failures) {
        try {
            MakeDocument({"setvar a = 2"}).SaveToFile(path);
            ADD_FAILURE() << "saved " << path;
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + PathToUtf8(path) + "\". " + reason);
        }
    }
    EXPECT_EQ(ReadBytes(readOnly), "original\n");
    // A save must not create the folders that lead to its target.
    EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
    // Nothing was replaced, and no temporary file is left behind beside the targets.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), std::ssize(failures) - 1);
#ifndef _WIN32
    // symlink_status looks at the entry itself and not at what it points to, so a link or FIFO
    // replaced by a regular file would be noticed.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(loop)));
#endif
}

// --- Editing ----------------------------------------------------------------------------------

TEST(ConfigDocumentEditTest, EditsKeepTheOrderOfTheOtherLines) {
    ConfigDocument document = MakeDocument({"a", "b", "c"});
    // Each index refers to the lines as the edits before have left them: after this one, index 2
    // is b, so "middle" goes between a and b. An index equal to Count() appends.
    document.Insert(0, "first");
    document.Insert(2, "middle");
    document.Insert(document.Count(), "last");
    EXPECT_EQ(document.Lines(), (Lines{"first", "a", "middle", "b", "c", "last"}));
    document.Delete(1);
    document.Replace(0, "top");
    EXPECT_EQ(document.Lines(), (Lines{"top", "middle", "b", "c", "last"}));

    ConfigDocument doubled = MakeDocument({"x", "y"});
    // The document is source and target at once. The append must stop after the two lines present
    // at the start, since following the growing end would never finish.
    doubled.AppendAll(doubled);
    EXPECT_EQ(doubled.Lines(), (Lines{"x", "y", "x", "y"}));
}

TEST(ConfigDocumentEditTest, IndexBeyondTheEndFailsWithoutChange) {
    ConfigDocument document = MakeDocument({"a", "b"});
    // Insert accepts the position just past the last line, so 3 is its first bad index. Delete and
    // Replace need an existing line and already refuse 2.
    EXPECT_THROW(document.Insert(3, "x"), std::out_of_range);
    EXPECT_THROW(document.Delete(2), std::out_of_range);
    EXPECT_THROW(document.Replace(2, "x"), std::out_of_range);
    EXPECT_EQ(document.Lines(), (Lines{"a", "b"}));
}

} // namespace
} // namespace morvane
