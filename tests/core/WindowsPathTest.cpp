/*
 * Checks two text conversions by table: a Windows path or registry key split into its parts, and a
 * list of words joined into one command line. The tests create no files and no keys, so the rows
 * depend on the text alone. Backslashes are doubled once by C++ in the literals, which has to be
 * undone before counting those that the quoting adds.
 */
#include "core/platform/WindowsPath.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

using Parts = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string path;
    WindowsPathKind kind;
    Parts parts;
};

class SplitWindowsPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsPathTest, GivesThePartsInOrder) {
    EXPECT_EQ(SplitWindowsPath(GetParam().path, GetParam().kind), GetParam().parts) << GetParam().path;
}

constexpr WindowsPathKind kFile = WindowsPathKind::File;
// A key splits at backslashes only, because a slash may belong to a key's name: text/plain stays
// one part here, while a file path would split there.
constexpr WindowsPathKind kKey = WindowsPathKind::RegistryKey;

INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, SplitWindowsPathTest,
    ::testing::Values(
        SplitCase{"FolderWithBlanks", "C:\\Games\\Heroes V", kFile, {"C:", "Games", "Heroes V"}},
        SplitCase{"ForwardSlashes", "C:/users/steamuser", kFile, {"C:", "users", "steamuser"}},
        SplitCase{"MixedSeparators", "My Games\\Heroes V/Profiles", kFile, {"My Games", "Heroes V", "Profiles"}},
        SplitCase{"DoubledLeadingAndTrailingSeparatorsGiveNoEmptyParts", "\\\\a//\\b\\", kFile, {"a", "b"}},
        SplitCase{"DriveRoot", "C:\\", kFile, {"C:"}}, SplitCase{"SinglePart", "Profiles", kFile, {"Profiles"}},
        SplitCase{"Empty", "", kFile, {}}, SplitCase{"SeparatorsOnly", "\\/\\", kFile, {}},
        SplitCase{"Utf8PartsKept", "\xD0\x94\xD0\xBE\xD0\xBA\\x", kFile, {"\xD0\x94\xD0\xBE\xD0\xBA", "x"}},
        SplitCase{"RegistryKey", "Software\\\\Ubisoft\\Heroes V\\", kKey, {"Software", "Ubisoft", "Heroes V"}},
        SplitCase{"RegistryKeyNameKeepsItsSlash",
                  "MIME\\Database\\Content Type\\text/plain",
                  kKey,
                  {"MIME", "Database", "Content Type", "text/plain"}},
        SplitCase{"RegistryKeyEmpty", "", kKey, {}}),
    test::CaseName);

struct CommandLineCase {
    const char* name;
    std::vector<std::string> words;
    std::string line;
};

class WindowsCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// What CommandLineToArgvW and the C runtime give back must be the words as they were.
TEST_P(WindowsCommandLineTest, QuotesEachWordSoWindowsSplitsItBack) {
    // Compares the exact line, so a different quoting that Windows would split the same way still
    // fails.
    EXPECT_EQ(WindowsCommandLine(GetParam().words), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsCommandLines, WindowsCommandLineTest,
    ::testing::Values(
        CommandLineCase{"BlanksStayInsideTheWord", {"C:\\Games\\Heroes V\\bin\\H5_Game.exe", "-a b"},
                        "\"C:\\Games\\Heroes V\\bin\\H5_Game.exe\" \"-a b\""},
        CommandLineCase{"PlainWordsGoUnquoted", {"cmd.exe", "/c", "C:\\Games\\"}, "cmd.exe /c C:\\Games\\"},
        CommandLineCase{"QuoteEscaped", {"say \"hi\""}, "\"say \\\"hi\\\"\""},
        CommandLineCase{"BackslashesBeforeAQuoteDoubled", {"a\\\"b"}, "\"a\\\\\\\"b\""},
        CommandLineCase{"TrailingBackslashDoubledBeforeTheClosingQuote", {"C:\\My Games\\"},
                        "\"C:\\My Games\\\\\""},
        CommandLineCase{"BackslashesElsewhereKept", {"\\\\server\\my share"}, "\"\\\\server\\my share\""},
        CommandLineCase{"EmptyWordKept", {"x", ""}, "x \"\""},
        CommandLineCase{"Utf8Kept", {"\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 1"}, "\"\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 1\""}),
    test::CaseName);

} // namespace
} // namespace morvane
