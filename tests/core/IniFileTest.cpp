/*
 * Runs the INI readers and writers against real files in a temporary folder. A typical test puts
 * exact bytes into m_file, or leaves it absent, calls one function with that path, and then checks
 * the returned value or the whole file byte for byte. The rules sit in tables of cases, one suite
 * per table, so a further rule is usually one more row; the plain tests cover what takes several
 * calls in order. Writes that must be refused are checked for the exact message, for an unchanged
 * file and for nothing extra left in the folder.
 */
#include "core/settings/IniFile.h"
#include "core/Error.h"
#include "core/settings/MorvaneSettings.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

// A fresh folder under the system's temporary folder, removed again with everything in it.
class IniFileTest : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it. The test then
    // runs on against a file that was not prepared, so the first failure reported is the one to
    // look at.
    void WriteBytes(const std::string& bytes) const { ASSERT_TRUE(test::WriteBytes(m_file, bytes)); }
    // Expected contents are compared with these raw bytes, so a changed line end or a lost byte
    // order mark fails a test as surely as a wrong value.
    std::string ReadBytes() const { return test::ReadBytes(m_file); }

    // Must stay the first member: m_folder and m_file are initialised from it in order of
    // declaration. Being first also makes it the last of the three to be destroyed.
    test::TempDir m_temp;
    const fs::path m_folder = m_temp.Path();
    const fs::path m_file = m_folder / "morvane.ini";
};

// ---- Reading text ----------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // The complete contents of the file, line ends included, since several cases are about nothing
    // else.
    std::string file;
    std::string section;
    std::string key;
    std::string expected; // "<default>" when the default comes back
};

// IniFileTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class IniReadStringTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

// The default is a marker that no case stores as a value. An empty result therefore means that the
// key is present and empty, while the marker means that the key was not found.
TEST_P(IniReadStringTest, FollowsTheFileRules) {
    WriteBytes(GetParam().file);
    EXPECT_EQ(IniReadString(m_file, GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

// Files read for many keys at once (language files, the settings at start-up) are read once:
// the values must be those a one-shot read gives.
TEST_P(IniReadStringTest, ReadingEveryValueAtOnceGivesTheSameValue) {
    WriteBytes(GetParam().file);
    // Find gives no value for an absent key, and value_or then supplies the same marker, so one
    // table of cases serves both ways of reading.
    EXPECT_EQ(IniReadAll(m_file).Find(GetParam().section, GetParam().key).value_or("<default>"), GetParam().expected);
}

// Two cases are easily confused. In FirstSectionWins the first [Main] holds A, so "first" comes
// back and [MAIN] further down is ignored. In LaterSectionOfSameNameNotSearched the first [Main]
// lacks B, and the search still ends there: B=2 under the second header gives the default.
// Windows1251Text is told apart from UTF-8 by its bytes: D0 would need a following byte from 80 to
// BF, but F3 comes next, so the file is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    IniFiles, IniReadStringTest,
    ::testing::Values(
        ReadCase{"BlanksAroundTrimmedInsideKept", "[Main]\r\nGamePath=  C:\\Games\\Heroes V \t\r\n", "Main", "GamePath",
                 "C:\\Games\\Heroes V"},
        ReadCase{"PresentEmptyIsEmpty", "[Main]\r\nGamePath=\r\n", "Main", "GamePath", ""},
        ReadCase{"PresentBlankIsEmpty", "[Main]\r\nGamePath=   \r\n", "Main", "GamePath", ""},
        ReadCase{"MissingKey", "[Main]\r\nOther=1\r\n", "Main", "GamePath", "<default>"},
        ReadCase{"MissingSection", "[Other]\r\nGamePath=x\r\n", "Main", "GamePath", "<default>"},
        ReadCase{"EmptyFile", "", "Main", "GamePath", "<default>"},
        ReadCase{"DoubleQuotesRemoved", "[Main]\nGamePath=\"C:\\Heroes V\"\n", "Main", "GamePath", "C:\\Heroes V"},
        ReadCase{"SingleQuotesRemoved", "[Main]\nGamePath= ' spaced ' \n", "Main", "GamePath", " spaced "},
        ReadCase{"OnlyOnePairRemoved", "[Main]\nA=\"\"x\"\"\n", "Main", "A", "\"x\""},
        ReadCase{"PairOfQuotesIsEmpty", "[Main]\nA=\"\"\n", "Main", "A", ""},
        ReadCase{"LoneQuoteKept", "[Main]\nA=\"\n", "Main", "A", "\""},
        ReadCase{"MismatchedQuotesKept", "[Main]\nA=\"x'\n", "Main", "A", "\"x'"},
        ReadCase{"LowerCaseNamesFound", "[main]\r\ngamepath=C:\\x\r\n", "Main", "GamePath", "C:\\x"},
        ReadCase{"KeyBeforeAnySectionNeverFound", "GamePath=x\r\n[Main]\r\n", "Main", "GamePath", "<default>"},
        ReadCase{"FirstKeyWins", "[Main]\nA=first\na=second\n", "Main", "A", "first"},
        ReadCase{"FirstSectionWins", "[Main]\nA=first\n[Other]\nA=other\n[MAIN]\nA=second\n", "Main", "A", "first"},
        ReadCase{"LaterSectionOfSameNameNotSearched", "[Main]\nA=1\n[Main]\nB=2\n", "Main", "B", "<default>"},
        ReadCase{"NoInlineComments", "[Main]\nA=v ;x\n", "Main", "A", "v ;x"},
        ReadCase{"CommentLineIsNoKey", "[Main]\n  ;A=commented\nA=real\n", "Main", "A", "real"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[Main]\nA\nA=real\n", "Main", "A", "real"},
        ReadCase{"SplitAtFirstEquals", "[Main]\nParam=-x=1 -y=2\n", "Main", "Param", "-x=1 -y=2"},
        ReadCase{"BlanksAroundKeyAndHeader", "  [ Main ]  \n \t A \t= 1\n", "Main", "A", "1"},
        ReadCase{"HeaderWithoutClosingBracket", "[Main\nA=1\n", "Main", "A", "1"},
        ReadCase{"HeaderEndsAtFirstBracket", "[Main] A=2\nA=1\n", "Main", "A", "1"},
        ReadCase{"CarriageReturnLineEnds", "[Other]\rA=0\r[Main]\rA=1\rB=2", "Main", "B", "2"},
        ReadCase{"MixedLineEnds", "[Main]\nA=1\r\nB=2\rC=3", "Main", "C", "3"},
        ReadCase{"BomSkipped", "\xEF\xBB\xBF[Main]\r\nA=1\r\n", "Main", "A", "1"},
        ReadCase{"Utf8Text", "[Main]\r\nLanguage=Русский\r\n", "Main", "Language", "Русский"},
        ReadCase{"Windows1251Text", "[Main]\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n", "Main", "Language",
                 "Русский"}),
    test::CaseName);

TEST_F(IniFileTest, MissingFileOrFolderReadsTheDefaults) {
    EXPECT_EQ(IniReadString(m_file, "Main", "GamePath", "dflt"), "dflt");
    // Here even the folder is absent, which must read no differently from an absent file.
    EXPECT_EQ(IniReadInteger(m_folder / "none" / "morvane.ini", "Main", "Game", 7), 7);
    // Both defaults are tried, because a reader with a fixed answer for absent files would pass
    // one of these two lines.
    EXPECT_TRUE(IniReadBool(m_file, "Main", "Backup", true));
    EXPECT_FALSE(IniReadBool(m_file, "Main", "Backup", false));
    // Reading everything at once takes no default; the lookup comes back empty and the caller
    // decides what stands in.
    EXPECT_FALSE(IniReadAll(m_folder / "none" / "morvane.ini").Find("Main", "Backup"));
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    WriteBytes("[Main]\r\nCurrentProfile=one\r\n");
    // This first read gives a cache, if there were one, the chance to keep "one". Without it the
    // second read would prove nothing about changes made between two calls.
    ASSERT_EQ(IniReadString(m_file, "Main", "CurrentProfile", ""), "one");
    WriteBytes("[Main]\r\nCurrentProfile=changed by hand\r\n");
    EXPECT_EQ(IniReadString(m_file, "Main", "CurrentProfile", ""), "changed by hand");
}

struct LimitCase {
    const char* name;
    // Placed straight after "A=" in the file, so it counts as stored text before any decoding or
    // cutting.
    std::string stored;
    std::string expected;
};

class IniValueLimitTest : public IniFileTest, public ::testing::WithParamInterface<LimitCase> {};

// The limit is applied by cutting, not by falling back: a value of 3000 letters yields its first
// 2047, and the default "" never appears.
TEST_P(IniValueLimitTest, ReturnsAtMost2047Characters) {
    WriteBytes("[Main]\r\nA=" + GetParam().stored + "\r\n");
    EXPECT_EQ(IniReadString(m_file, "Main", "A", ""), GetParam().expected);
}

// Takes a string rather than a char because a Cyrillic letter is two bytes in UTF-8. Repeat("ж",
// 2100) gives 2100 letters in 4200 bytes; a count of zero gives an empty string.
std::string Repeat(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// NeverHalfALetter stores 2046 + 2 = 2048 characters in 2050 bytes. The result keeps 2047
// characters, which are 2048 bytes; a cut at 2047 bytes would split the first "ж". In
// Windows1251Letters each letter is one byte in the file and two in the result, so the limit has
// to be counted on decoded text: 2047 letters come back as 4094 bytes.
INSTANTIATE_TEST_SUITE_P(IniValues, IniValueLimitTest,
                         ::testing::Values(LimitCase{"ExactlyTheLimit", Repeat("a", 2047), Repeat("a", 2047)},
                                           LimitCase{"Longer", Repeat("a", 3000), Repeat("a", 2047)},
                                           // Characters, not bytes: 2047 two-byte letters come back whole.
                                           LimitCase{"Utf8Letters", Repeat("ж", 2100), Repeat("ж", 2047)},
                                           LimitCase{"NeverHalfALetter", Repeat("a", 2046) + "жж",
                                                     Repeat("a", 2046) + "ж"},
                                           LimitCase{"Windows1251Letters", Repeat("\xC6", 2100), Repeat("Ж", 2047)}),
                         test::CaseName);

// ---- Reading numbers and flags ---------------------------------------------------------------

struct IntegerCase {
    const char* name;
    std::string stored;
    // Rejected texts mostly use 4 here, a number that does not occur in them, so that a fallback
    // cannot be mistaken for a value that was partly parsed or for zero.
    int defaultValue;
    int expected;
};

class IniReadIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

// A number counts only when the whole trimmed text is one: "12abc" gives the default 4, not 12.
TEST_P(IniReadIntegerTest, ReadsWholeNumbersOnly) {
    WriteBytes("[Main]\r\nGame=" + GetParam().stored + "\r\n");
    EXPECT_EQ(IniReadInteger(m_file, "Main", "Game", GetParam().defaultValue), GetParam().expected);
}

// Hexadecimal takes either case of the prefix and of the digits: 0X1f is 1 * 16 + 15 = 31. It
// takes no minus sign, and its largest value is 0x7FFFFFFF: 0x80000000 gives the default instead
// of wrapping round to INT_MIN. The decimal limits are tested on both sides, with INT_MAX and
// INT_MIN accepted and the next number beyond each refused. Quoted works because the pair of
// quotes is removed before the text is parsed.
INSTANTIATE_TEST_SUITE_P(
    IniValues, IniReadIntegerTest,
    ::testing::Values(IntegerCase{"One", "1", 0, 1}, IntegerCase{"Two", "2", 0, 2}, IntegerCase{"Hex", "0x1", 0, 1},
                      IntegerCase{"HexUpperX", "0X1f", 0, 31}, IntegerCase{"Negative", "-42", 0, -42},
                      IntegerCase{"LeadingZeros", "007", 0, 7}, IntegerCase{"BlanksTrimmed", "  5\t", 0, 5},
                      IntegerCase{"Quoted", "\"3\"", 0, 3}, IntegerCase{"Largest", "2147483647", 0, INT_MAX},
                      IntegerCase{"Smallest", "-2147483648", 0, INT_MIN},
                      IntegerCase{"LargestHex", "0x7FFFFFFF", 0, INT_MAX}, IntegerCase{"Word", "word", 0, 0},
                      IntegerCase{"WordOtherDefault", "word", 9, 9}, IntegerCase{"Empty", "", 4, 4},
                      IntegerCase{"ShortHexPrefix", "0x", 4, 4}, IntegerCase{"BadHexDigit", "0x1g", 4, 4},
                      IntegerCase{"NegativeHex", "-0x1", 4, 4}, IntegerCase{"LoneMinus", "-", 4, 4},
                      IntegerCase{"TrailingText", "12abc", 4, 4}, IntegerCase{"BlankInside", "1 2", 4, 4},
                      IntegerCase{"Fraction", "1.0", 4, 4}, IntegerCase{"PlusSign", "+5", 4, 4},
                      IntegerCase{"TooLarge", "2147483648", 4, 4}, IntegerCase{"TooSmall", "-2147483649", 4, 4},
                      IntegerCase{"HexTooLarge", "0x80000000", 4, 4},
                      IntegerCase{"FarTooLarge", "99999999999999999999", 4, 4}),
    test::CaseName);

struct BoolCase {
    const char* name;
    std::string stored;
    // Rows that store a number set this to the opposite of the expected result, so they pass only
    // if the number itself decided.
    bool defaultValue;
    bool expected;
};

class IniReadBoolTest : public IniFileTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(IniReadBoolTest, NonZeroNumberIsTrue) {
    WriteBytes("[Main]\r\nShowSplashScreen=" + GetParam().stored + "\r\n");
    EXPECT_EQ(IniReadBool(m_file, "Main", "ShowSplashScreen", GetParam().defaultValue), GetParam().expected);
}

// The test is for any number but zero, not for 1, so 2 and -1 both give true. A word such as "yes"
// is no number and leaves the default standing, whichever it is.
INSTANTIATE_TEST_SUITE_P(IniValues, IniReadBoolTest,
                         ::testing::Values(BoolCase{"WordGivesDefaultTrue", "yes", true, true},
                                           BoolCase{"WordGivesDefaultFalse", "yes", false, false},
                                           BoolCase{"EmptyGivesDefault", "", true, true},
                                           BoolCase{"Zero", "0", true, false}, BoolCase{"One", "1", false, true},
                                           BoolCase{"Two", "2", false, true}, BoolCase{"MinusOne", "-1", false, true},
                                           BoolCase{"HexZero", "0x0", true, false}),
                         test::CaseName);

// ---- Writing ---------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nothing: the file does not exist
    std::string section;
    std::string key;
    std::string value;
    // The complete file after the write, so a row also proves that the lines it does not mean to
    // change were left alone.
    std::string after;
};

class IniWriteStringTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

// With no contents given, the file is not created here and IniWriteString has to create it. That
// differs from the EmptyFile row, where a file of no bytes is already there.
TEST_P(IniWriteStringTest, ChangesOnlyWhatItMust) {
    if (GetParam().before)
        WriteBytes(*GetParam().before);
    IniWriteString(m_file, GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(ReadBytes(), GetParam().after);
}

// A rewritten line keeps the key's spelling and its own line end but loses the blanks around the
// key: "  gamepath = old value " becomes "gamepath=new". A new key goes below the last key line of
// its section, or straight below the header if there is none, so closing comments and blank lines
// stay at the end. A last line without a break is given one first: "[Main]\nA=1" plus B gives
// "[Main]\nA=1\nB=2\n". New lines use the file's line ends, and CR LF where the file has none to
// follow.
INSTANTIATE_TEST_SUITE_P(
    IniFiles, IniWriteStringTest,
    ::testing::Values(
        WriteCase{"MissingFileCreatedWithCrLf", std::nullopt, "Main", "GamePath", "C:\\Games\\Heroes V",
                  "[Main]\r\nGamePath=C:\\Games\\Heroes V\r\n"},
        WriteCase{"EmptyFile", "", "Main", "Game", "1", "[Main]\r\nGame=1\r\n"},
        WriteCase{"KeyRewrittenInItsOwnSpelling", "[main]\r\n  gamepath = old value \r\nOther=1\r\n", "Main",
                  "GamePath", "new", "[main]\r\ngamepath=new\r\nOther=1\r\n"},
        WriteCase{"ValueWrittenExactly", "[Main]\r\nA=1\r\n", "Main", "A", " \"x\" ", "[Main]\r\nA= \"x\" \r\n"},
        WriteCase{"EmptyValue", "[Main]\r\nA=1\r\n", "Main", "A", "", "[Main]\r\nA=\r\n"},
        WriteCase{"NewKeyAfterLastKeyLine", "[Main]\r\nA=1\r\n; closing note\r\n\r\n[Next]\r\nC=3\r\n", "Main", "B",
                  "2", "[Main]\r\nA=1\r\nB=2\r\n; closing note\r\n\r\n[Next]\r\nC=3\r\n"},
        WriteCase{"NewKeyAfterKeysAmongComments", "[Main]\nA=1\n; middle\nB=2\n\n", "Main", "C", "3",
                  "[Main]\nA=1\n; middle\nB=2\nC=3\n\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[Main]\n; nothing yet\n[Next]\nC=3\n", "Main", "B", "2",
                  "[Main]\nB=2\n; nothing yet\n[Next]\nC=3\n"},
        WriteCase{"NewKeyInLastLineSection", "[Main]\nA=1", "Main", "B", "2", "[Main]\nA=1\nB=2\n"},
        WriteCase{"NewSectionAppended", "[Main]\r\nA=1\r\n", "Programm0", "Name", "Editor",
                  "[Main]\r\nA=1\r\n[Programm0]\r\nName=Editor\r\n"},
        WriteCase{"NewSectionAfterLastLineWithoutBreak", "[Main]\r\nA=1", "Programm0", "Name", "Editor",
                  "[Main]\r\nA=1\r\n[Programm0]\r\nName=Editor\r\n"},
        WriteCase{"NewLinesFollowTheFilesLineEnds", "[Main]\nA=1\n", "Programm0", "Name", "Editor",
                  "[Main]\nA=1\n[Programm0]\nName=Editor\n"},
        WriteCase{"OtherLinesKeptByteForByte",
                  "; head\r\n[Main]\nA = 1\rB  =  2  \r\n\t;odd   spacing = yes\n\n[X]\r\n k=v  ", "Main", "b", "3",
                  "; head\r\n[Main]\nA = 1\rB=3\r\n\t;odd   spacing = yes\n\n[X]\r\n k=v  "},
        WriteCase{"FirstDuplicateKeyRewritten", "[Main]\nA=1\na=2\n", "Main", "A", "9", "[Main]\nA=9\na=2\n"},
        WriteCase{"FirstDuplicateSectionRewritten", "[Main]\nA=1\n[Main]\nA=2\n", "Main", "A", "9",
                  "[Main]\nA=9\n[Main]\nA=2\n"},
        WriteCase{"NewKeyGoesToFirstDuplicateSection", "[Main]\nA=1\n[Main]\nB=2\n", "Main", "B", "9",
                  "[Main]\nA=1\nB=9\n[Main]\nB=2\n"},
        WriteCase{"KeyBeforeAnySectionLeftAlone", "A=1\r\n[Main]\r\n", "Main", "A", "2", "A=1\r\n[Main]\r\nA=2\r\n"},
        WriteCase{"BomKept", "\xEF\xBB\xBF[Main]\r\nA=1\r\n", "Main", "A", "2", "\xEF\xBB\xBF[Main]\r\nA=2\r\n"},
        // The whole file becomes UTF-8, comment included, so it never mixes two encodings.
        WriteCase{"Windows1251FileConvertedToUtf8",
                  "[Main]\r\n; \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\nLanguage=English\r\n", "Main",
                  "Language", "Русский", "[Main]\r\n; Комментарий\r\nLanguage=Русский\r\n"}),
    test::CaseName);

TEST_F(IniFileTest, TheLongestValueAReadReturnsIsStoredWholeQuotedOrNot) {
    // Exactly as long as a read can return, so one character more would have to be refused.
    const std::string longest(kIniValueMaxCharacters, 'a');
    const std::string cyrillic = std::string(kIniValueMaxCharacters - 1, 'a') + "Ж"; // characters, not bytes
    // The quoted value has 2049 characters with its quotes, yet it must be accepted: a read takes
    // the pair away and 2047 remain. The limit therefore applies to the text as it will be read,
    // not as it is stored.
    for (const std::string& value : {longest, '"' + longest + '"', cyrillic}) {
        IniWriteString(m_file, "Main", "GamePath", value);
        // The quotes are gone after reading, so that one value is compared with its inner text.
        // None of the values is empty, which front() relies on.
        EXPECT_EQ(IniReadString(m_file, "Main", "GamePath", ""), value.front() == '"' ? longest : value);
    }
}

// The settings dialog stores its keys together: the file holds all of them or, when one of them
// cannot be stored, none.
TEST_F(IniFileTest, SeveralValuesAreWrittenTogetherOrNotAtAll) {
    WriteBytes("[Main]\r\nGame=1\r\n");
    // The valid entry stands before the bad one on purpose. A writer that stored entries one by
    // one would have added GamePath before it met the line break in the second value.
    EXPECT_THROW(IniWriteStrings(m_file, {{"Main", "GamePath", "/games/heroes"}, {"Main", "Bad", "one\ntwo"}}),
                 MorvaneError);
    EXPECT_EQ(ReadBytes(), "[Main]\r\nGame=1\r\n");

    // One call mixes the three kinds of change: a new key in an existing section, a rewritten key,
    // and a key whose section does not exist yet.
    IniWriteStrings(m_file, {{"Main", "GamePath", "/games/heroes"}, {"Main", "Game", "0"}, {"Other", "Key", "v"}});
    EXPECT_EQ(IniReadString(m_file, "Main", "GamePath", "-"), "/games/heroes");
    EXPECT_EQ(IniReadString(m_file, "Main", "Game", "-"), "0");
    EXPECT_EQ(IniReadString(m_file, "Other", "Key", "-"), "v");
}

// A window reads its settings from one snapshot; each reads as ReadSetting reads it from the file.
TEST_F(IniFileTest, ASnapshotReadsEverySettingAsTheFileDoes) {
    WriteBytes("[Main]\r\nShowSplashScreen=0\r\nBackup=yes\r\nGame=1\r\nGamePath= /games/h5 \r\n");
    // Must be built before the file is overwritten below; the expectations that follow then hold
    // only if the values come from the snapshot and not from the file.
    const SettingsSnapshot snapshot(m_file);
    WriteBytes("[Main]\r\n"); // what the snapshot answers was read once, before this
    EXPECT_FALSE(snapshot.Read(settings::kShowSplashScreen));
    EXPECT_TRUE(snapshot.Read(settings::kBackup)); // no number: the default
    EXPECT_EQ(snapshot.Read(settings::kGame), 1);
    EXPECT_EQ(snapshot.Read(settings::kGamePath), "/games/h5");
    // Language is in neither version of the file, so the snapshot has to answer with the setting's
    // own default.
    EXPECT_EQ(snapshot.Read(settings::kLanguage), std::string(settings::kLanguage.defaultValue));
    // The first contents are put back because ReadSetting goes to the file, which holds just an
    // empty section by now. The two ways of reading can only be compared over the same text.
    WriteBytes("[Main]\r\nShowSplashScreen=0\r\nBackup=yes\r\nGame=1\r\nGamePath= /games/h5 \r\n");
    EXPECT_EQ(ReadSetting(m_file, settings::kShowSplashScreen), snapshot.Read(settings::kShowSplashScreen));
    EXPECT_EQ(ReadSetting(m_file, settings::kBackup), snapshot.Read(settings::kBackup));
    EXPECT_EQ(ReadSetting(m_file, settings::kGamePath), snapshot.Read(settings::kGamePath));
}

// Starts without a file, so the first write creates it and each later one adds its key below the
// one before. That makes the order of these calls the order of lines expected in the file.
TEST_F(IniFileTest, WrittenValuesReadBack) {
    IniWriteString(m_file, "Main", "GamePath", "/home/me/Games/Heroes of Might and Magic V");
    IniWriteString(m_file, "Main", "Language", "Русский");
    IniWriteInteger(m_file, "Main", "Game", -42);
    // The smallest int is the hard one to print: its magnitude does not fit an int, so negating it
    // first would overflow.
    IniWriteInteger(m_file, "Main", "ProgrammsCount", INT_MIN);
    IniWriteBool(m_file, "Main", "Backup", false);
    IniWriteBool(m_file, "Main", "ShowSplashScreen", true);

    // Flags are stored as 0 and 1, the form that IniReadBool reads as numbers.
    EXPECT_EQ(ReadBytes(), "[Main]\r\nGamePath=/home/me/Games/Heroes of Might and Magic V\r\nLanguage=Русский\r\n"
                           "Game=-42\r\nProgrammsCount=-2147483648\r\nBackup=0\r\nShowSplashScreen=1\r\n");
    EXPECT_EQ(IniReadString(m_file, "Main", "GamePath", ""), "/home/me/Games/Heroes of Might and Magic V");
    EXPECT_EQ(IniReadString(m_file, "Main", "Language", ""), "Русский");
    EXPECT_EQ(IniReadInteger(m_file, "Main", "Game", 0), -42);
    EXPECT_EQ(IniReadInteger(m_file, "Main", "ProgrammsCount", 0), INT_MIN);
    // The defaults are the opposite of what was stored, so a key that was not found would fail
    // here.
    EXPECT_FALSE(IniReadBool(m_file, "Main", "Backup", true));
    EXPECT_TRUE(IniReadBool(m_file, "Main", "ShowSplashScreen", false));
}

// ---- Refused writes --------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Applied after the file has been written. Neither this nor the folder's mode is used when
    // missingFolder is set, which is why that row gives none for both.
    fs::perms filePermissions;
    fs::perms folderPermissions;
    // Points the write at a folder that does not exist, instead of preparing a file and its modes.
    bool missingFolder;
};

class IniWriteRefusedTest : public IniFileTest, public ::testing::WithParamInterface<RefusalCase> {};

// No write bit at all counts as read-only even for the superuser, so this holds when tests run as root.
TEST_P(IniWriteRefusedTest, ThrowsAndLeavesTheFileAlone) {
    const std::string before = "[Main]\r\nGamePath=old\r\n";
    fs::path file = m_file;
    if (GetParam().missingFolder) {
        file = m_folder / "missing" / "morvane.ini";
    } else {
        // The contents go in before the modes are tightened, because afterwards this preparation
        // could be refused like the write under test.
        WriteBytes(before);
        fs::permissions(m_file, GetParam().filePermissions);
        fs::permissions(m_folder, GetParam().folderPermissions);
    }

    // Written as try and catch rather than EXPECT_THROW because the message matters too: it has to
    // name the full path.
    try {
        IniWriteString(file, "Main", "GamePath", "new");
        ADD_FAILURE() << "the write was not refused";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string());
    }

    // Write access comes back before anything else, so that the temporary folder can be emptied
    // and removed after the test. It must stay ahead of any check that could end the test early.
    fs::permissions(m_folder, fs::perms::owner_all);
    if (GetParam().missingFolder) {
        // The write must not create the folder on its way to failing.
        EXPECT_FALSE(fs::exists(file.parent_path()));
    } else {
        EXPECT_EQ(ReadBytes(), before);
        // Counts the entries of the folder. One is the settings file itself; a helper file left
        // behind by an abandoned write would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1)
            << "something besides the settings file was left in the folder";
    }
}

// In octal these are 0444, 0644 and, for the folder, 0555.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadWrite = kReadOnly | fs::perms::owner_write;
// The execute bits let files in the folder be reached by name, while the absent write bits forbid
// adding, renaming or removing entries. ReadOnlyFolder pairs this with a writable file, so the
// refusal comes from the folder alone.
constexpr fs::perms kFolderReadOnly =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// A folder's modes mean nothing on Windows, where a read-only file is the file's own attribute.
const RefusalCase kRefusalCases[] = {
    RefusalCase{"ReadOnlyFile", kReadOnly, fs::perms::owner_all, false},
#ifndef _WIN32
    RefusalCase{"ReadOnlyFolder", kReadWrite, kFolderReadOnly, false},
#endif
    RefusalCase{"MissingFolder", fs::perms::none, fs::perms::none, true},
};
// The cases come from an array because one of them depends on #ifndef, and a preprocessor
// directive among the arguments of a macro is undefined behaviour.
INSTANTIATE_TEST_SUITE_P(IniCases, IniWriteRefusedTest, ::testing::ValuesIn(kRefusalCases), test::CaseName);

#ifndef _WIN32
// A FIFO would hang a blocking open, a device could be read for ever; both must answer at once.
TEST_F(IniFileTest, ASettingsFileThatIsNoRegularFileReadsTheDefaultsAndIsNeverReplaced) {
    ASSERT_EQ(::mkfifo((m_folder / "pipe").c_str(), 0644), 0);
    const fs::path linked = m_folder / "linked.ini";
    // The target is relative, so it is resolved from the folder that holds the link and reaches
    // the pipe created above.
    fs::create_symlink("pipe", linked);
    const fs::path device = m_folder / "device.ini";
    fs::create_symlink("/dev/null", device);

    for (const fs::path& file : {m_folder / "pipe", linked, device})
        EXPECT_EQ(IniReadString(file, "Main", "GamePath", "dflt"), "dflt") << file;
    // Only the pipe and the link to it are written to; the device is just read. The link has to be
    // refused for what it leads to, and the message names the path that was asked for, not the
    // target.
    for (const fs::path& file : {m_folder / "pipe", linked}) {
        try {
            IniWriteString(file, "Main", "GamePath", "new");
            ADD_FAILURE() << "the write to " << file << " was not refused";
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string() + ". It is not a regular file.");
        }
    }
    // symlink_status looks at the entry itself without following it. With plain status the link
    // would report the pipe behind it, and a link replaced by something else could go unnoticed.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(m_folder / "pipe")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(linked)));
    // The pipe and the two links make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 3)
        << "something was left in the folder";
}
#endif

// ---- Text that is not UTF-8 ------------------------------------------------------------------

struct Utf8Case {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
    std::string shown; // the refused text as the message shows it
    // Most rows are about invalid UTF-8 and leave this out; rows about line breaks or length give
    // their own reason.
    std::string reason = "it is not valid UTF-8 text.";
};

class IniWriteUtf8Test : public IniFileTest, public ::testing::WithParamInterface<Utf8Case> {};

// Bytes that are not UTF-8 would make the whole file read as Windows-1251 next time, garbling every
// value; a line break would start lines of its own (a program's section with another path); a value
// longer than a read returns would come back cut, another path.
TEST_P(IniWriteUtf8Test, RefusesTextTheFileCannotHoldAndWritesNothing) {
    // Holds Cyrillic text so that damage would show: if invalid bytes got into the file, Language
    // would no longer read as it does below.
    const std::string before = "[Main]\r\nLanguage=Русский\r\n";
    WriteBytes(before);
    try {
        IniWriteString(m_file, GetParam().section, GetParam().key, GetParam().value);
        ADD_FAILURE() << "the text was stored";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot store \"" + GetParam().shown + "\" in " + m_file.string() + ": " + GetParam().reason);
    }
    // The bytes and the value are both checked: the first shows that nothing was written, the
    // second that the file is still read as UTF-8.
    EXPECT_EQ(ReadBytes(), before);
    EXPECT_EQ(IniReadString(m_file, "Main", "Language", ""), "Русский");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// The message replaces each bad byte with one U+FFFD, so the three bytes of EncodedSurrogate give
// three marks, while in "N\xE0me" only the E0 is replaced and the "m" after it survives. Long text
// is shown up to 300 characters and an ellipsis. The quoted row counts its opening quote among
// them, hence 1 + 299, and its 2048 letters are one too many even after the pair is removed.
// Section and key go through the same checks as the value.
INSTANTIATE_TEST_SUITE_P(
    IniCases, IniWriteUtf8Test,
    ::testing::Values(
        Utf8Case{"Windows1251Value", "Main", "Name", "\xCF\xF0\xEE", "\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"StrayByteAmidLetters", "Main", "Name", "Ж\xFFЖ", "Ж\uFFFDЖ"},
        Utf8Case{"CutSequenceAtTheEnd", "Main", "Name", "ab\xD0", "ab\uFFFD"},
        Utf8Case{"OverlongSlash", "Main", "Name", "\xC0\xAF", "\uFFFD\uFFFD"},
        Utf8Case{"EncodedSurrogate", "Main", "Name", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"Key", "Main", "N\xE0me", "value", "N\uFFFDme"},
        Utf8Case{"Section", "M\xE0in", "Name", "value", "M\uFFFDin"},
        Utf8Case{"LineBreakInValue", "Programm0", "Name", "Tool\n[Programm1]\nPath=/bin/sh",
                 "Tool\n[Programm1]\nPath=/bin/sh", "it holds a line break."},
        Utf8Case{"CarriageReturnInValue", "Main", "CurrentProfile", "Player\r", "Player\r", "it holds a line break."},
        Utf8Case{"LineBreakInKey", "Main", "Na\nme", "value", "Na\nme", "it holds a line break."},
        Utf8Case{"LongerThanAReadReturns", "Main", "GamePath", std::string(2048, 'a'), std::string(300, 'a') + "\u2026",
                 "it is longer than 2047 characters."},
        Utf8Case{"LongerThanAReadReturnsOnceUnquoted", "Main", "GamePath", '"' + std::string(2048, 'a') + '"',
                 '"' + std::string(299, 'a') + "\u2026", "it is longer than 2047 characters."}),
    test::CaseName);

} // namespace
} // namespace morvane
