/*
 * Exercises the reading of Wine's text registry at three levels: parsing one file's text, looking
 * keys up through the machine and user hives, and the helpers that expand variables and fold
 * letter case. Most suites are tables: each case supplies a fragment of registry text,
 * FakeHome::RegistryText turns it into a complete file, and the answers are compared with the
 * case's expected ones. The scope suite has no expected values; it parses the same text twice, in
 * full and limited to one path, and takes the full parse as the reference. Key lines and values in
 * the file texts carry the file format's own escapes, so a separator is a doubled backslash there
 * but a single one in the paths given to look-ups.
 */
#include "core/platform/WinePrefixes.h"
#include "core/platform/WineRegistry.h"
#include "core/platform/WineRegistryFile.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::FakeHome;
using test::PrintTo;

// Throws because gtest's ASSERT macros can only be used in functions returning void; gtest reports
// the exception as a failure of the running test. `win64` selects the architecture the generated
// text declares, which decides later whether Wow6432Node is looked at.
WineRegistryFile ParseOrFail(const std::string& keys, bool win64 = true) {
    auto file = WineRegistryFile::Parse(FakeHome::RegistryText(keys, win64));
    if (!file)
        throw std::runtime_error("registry text rejected");
    // `*file` names the optional's content, so without the move the parsed file would be copied
    // or, if it cannot be copied, fail to compile.
    return std::move(*file);
}

TEST(WineRegistryFileTest, AcceptsOnlyWineVersion2Files) {
    EXPECT_FALSE(WineRegistryFile::Parse(""));
    EXPECT_FALSE(WineRegistryFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n"));
    EXPECT_FALSE(WineRegistryFile::Parse("WINE REGISTRY Version 1\n[Software]\n"));
    // The header has to be the very first line: even one blank line before it makes the parser
    // refuse the text.
    EXPECT_FALSE(WineRegistryFile::Parse("\nWINE REGISTRY Version 2\n[Software]\n"));
    // With CRLF breaks the carriage return must be dropped from the header, from the key line and
    // from the value line, or the header would not match and "V" would not read as exactly "x".
    auto crlf = WineRegistryFile::Parse("WINE REGISTRY Version 2\r\n[Software\\\\A] 1\r\n\"V\"=\"x\"\r\n");
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->ReadValue("Software\\A", "V")->text, "x");
}

struct StringCase {
    std::string name;
    std::string escaped; // as written between the quotes in the file
    // UTF-8, whatever form the escape had: code point U+00FF becomes the two bytes C3 BF.
    std::string expected;
};

class WineRegStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(WineRegStringTest, DecodesEscapes) {
    // The case's text is pasted between the quotes unchanged, so a case must escape its own quotes
    // and backslashes.
    const WineRegistryFile file =
        ParseOrFail("[Software\\\\Test] 1700000000\n\"Value\"=\"" + GetParam().escaped + "\"\n");
    auto value = file.ReadValue("Software\\Test", "Value");
    ASSERT_TRUE(value) << GetParam().escaped;
    EXPECT_EQ(value->type, RegistryType::String);
    EXPECT_EQ(value->text, GetParam().expected) << GetParam().escaped;
}

// Octal escapes take up to three digits and hex escapes up to four, so `\3770` is octal 377,
// U+00FF, followed by a plain 0. Two surrogates join into one character: d83d and de00 give
// 0x10000 + (0x3d << 10) + 0x200 = U+1F600. A surrogate alone becomes U+FFFD. Expected strings
// such as "\xC3\xBF" "0" are split because a C++ hex escape would otherwise swallow the following
// digit.
INSTANTIATE_TEST_SUITE_P(
    WineRegEscapes, WineRegStringTest,
    ::testing::Values(StringCase{"DoubledBackslashes",
                                 "C:\\\\Program Files (x86)\\\\Ubisoft\\\\Heroes of Might and Magic V",
                                 "C:\\Program Files (x86)\\Ubisoft\\Heroes of Might and Magic V"},
                      StringCase{"EscapedQuotes", "say \\\"hi\\\"", "say \"hi\""},
                      StringCase{"ControlLetters", "\\a\\b\\t\\n\\v\\f\\r", "\a\b\t\n\v\f\r"},
                      StringCase{"OctalEscape", "A\\101B", "AAB"},
                      StringCase{"OctalEscapeOfThreeDigitsAtMost", "\\3770",
                                 "\xC3\xBF"
                                 "0"},
                      StringCase{"ShortOctalEscapes", "\\60\\61", "01"}, StringCase{"HexEscape", "\\x41", "A"},
                      StringCase{"HexEscapeOfCyrillicLetter", "\\x0416", "\xD0\x96"},
                      StringCase{"HexEscapeOfFourDigitsAtMost", "\\x00e9e",
                                 "\xC3\xA9"
                                 "e"},
                      StringCase{"HexEscapeEndsAtNonDigit", "\\x4g", "\x04g"},
                      StringCase{"HexEscapeWithoutDigitsIsX", "\\xyz", "xyz"},
                      StringCase{"SurrogatePair", "\\xd83d\\xde00", "\xF0\x9F\x98\x80"},
                      StringCase{"LoneSurrogateReplaced", "\\xd83dA",
                                 "\xEF\xBF\xBD"
                                 "A"},
                      StringCase{"Utf8KeptAsItIs",
                                 "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B",
                                 "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B"},
                      StringCase{"EscapedBracketsAndUnknownLetter", "a\\[b\\]c\\q", "a[b]cq"},
                      StringCase{"NulEndsTheText", "ab\\0cd", "ab"}, StringCase{"Empty", "", ""}),
    test::CaseName);

struct ValueCase {
    std::string name;
    std::string line; // the value's line, named "V"
    RegistryType type;
    // No value here means the type is not readable as a string, not that the value is missing; the
    // test requires the value to be found in both situations.
    std::optional<std::string> asString; // what ReadString gives
};

class WineRegValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(WineRegValueTest, ReadsOnlyStringsAsStrings) {
    // The parsed file becomes the machine hive and the user hive stays absent. The variables
    // matter to the ExpandString cases only.
    WineRegistry registry(ParseOrFail("[Software\\\\Test] 1700000000\n" + GetParam().line + "\n"), std::nullopt,
                          PrefixVariables("steamuser"));
    auto value = registry.ReadValue(RegistryRoot::LocalMachine, "Software\\Test", "V");
    ASSERT_TRUE(value) << GetParam().line;
    EXPECT_EQ(value->type, GetParam().type) << GetParam().line;
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "Software\\Test", "V"), GetParam().asString)
        << GetParam().line;
}

// The number in brackets picks the type: 1 is a plain string, 2 an expandable one, and 7 a list,
// while bare `hex:` is binary. Strings stored as hex are little-endian UTF-16, so
// 41,00,42,00,00,00 holds the units 0x0041, 0x0042 and a terminator, giving "AB". `hex(1):` with
// no bytes is still a string, an empty one, and differs from no string at all.
INSTANTIATE_TEST_SUITE_P(
    WineRegValues, WineRegValueTest,
    ::testing::Values(
        ValueCase{"QuotedString", "\"V\"=\"plain\"", RegistryType::String, "plain"},
        ValueCase{"StrPrefixedString", "\"V\"=str:\"plain\"", RegistryType::String, "plain"},
        ValueCase{"BlanksAroundEquals", "\"V\" = \"spaced\"", RegistryType::String, "spaced"},
        ValueCase{"ExpandStringExpandsProfile", "\"V\"=str(2):\"%USERPROFILE%\\\\Documents\"",
                  RegistryType::ExpandString, "C:\\users\\steamuser\\Documents"},
        ValueCase{"ExpandStringExpandsDriveAndWindir", "\"V\"=str(2):\"%SystemDrive%\\\\Games;%WINDIR%\"",
                  RegistryType::ExpandString, "C:\\Games;C:\\windows"},
        ValueCase{"MultiStringIsNoString", "\"V\"=str(7):\"one\\0two\\0\"", RegistryType::MultiString, std::nullopt},
        ValueCase{"DwordIsNoString", "\"V\"=dword:0000001f", RegistryType::Dword, std::nullopt},
        ValueCase{"BinaryIsNoString", "\"V\"=hex:01,02,ff", RegistryType::Binary, std::nullopt},
        ValueCase{"HexStringFromUtf16", "\"V\"=hex(1):41,00,42,00,00,00", RegistryType::String, "AB"},
        ValueCase{"HexExpandStringFromUtf16", "\"V\"=hex(2):25,00,00,00", RegistryType::ExpandString, "%"},
        ValueCase{"EmptyHexString", "\"V\"=hex(1):", RegistryType::String, ""}),
    test::CaseName);

TEST(WineRegistryFileTest, KeepsTheDataOfOtherValueKinds) {
    const WineRegistryFile file =
        ParseOrFail("[Software\\\\Test] 1\n"
                    "\"Multi\"=str(7):\"one\\0two\\0\"\n"
                    "\"Number\"=dword:0000001f\n"
                    "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,\\\n"
                    "  13,14,\\\n"
                    "  15\n"
                    "@=\"default\"\n");
    // Items splits at the NULs, and the one closing the last item adds no empty third item.
    EXPECT_EQ(file.ReadValue("Software\\Test", "Multi")->Items(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(file.ReadValue("Software\\Test", "Number")->number, 31u);
    const std::string blob = file.ReadValue("Software\\Test", "Blob")->bytes;
    // A backslash at the end of a line continues the data and the next line's indent is skipped:
    // 19 bytes on the first line, 2 on the second and 1 on the third make 22.
    ASSERT_EQ(blob.size(), 22u);
    EXPECT_EQ(blob[0], '\x00');
    EXPECT_EQ(blob[21], '\x15');
    // `@` marks a key's default value, which is read by the empty name.
    EXPECT_EQ(file.ReadValue("Software\\Test", "")->text, "default");
}

// The layout of a real system.reg: metadata, keys whose parents have no line of their own,
// hex data running over several lines, a key written twice.
constexpr const char* kMachineKeys = R"([Software\\Classes\\CLSID] 1700000000
#time=1d9e0c0a1b2c3d4

[Software\\Ubisoft\\Heroes of Might and Magic V\\Zeta] 1700000000
"Blob"=hex:5b,53,6f,66,74,77,61,72,65,5d,00,00,00,00,00,00,00,00,00,00,00,00,\
  22,56,22,3d,22,78,22,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\
  00
"InstallPath"="C:\\Games\\Zeta"
"Tail"=hex(2):43,00,3a,00,5c,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\
  00,00
[Software\\Ubisoft\\Heroes of Might and Magic V\\Alpha] 1700000000
"InstallPath"="C:\\Games\\Alpha"
"Old"="gone"

[Software\\Odd\\a\]b\\c] 1700000000
"Name"="odd"

[Software\\Ubisoft\\Heroes of Might and Magic V\\Alpha] 1700000001
"InstallPath"="C:\\Games\\Alpha2"
)";

TEST(WineRegistryFileTest, IndexesKeysInFileOrderWithImplicitParents) {
    const WineRegistryFile file = ParseOrFail(kMachineKeys);
    // The look-up ignores letter case, but the names returned keep the file's spelling. Zeta comes
    // before Alpha because order follows first appearance, not the alphabet, and Alpha is listed
    // once though its block occurs twice.
    EXPECT_EQ(file.ListSubkeys("SOFTWARE\\UBISOFT\\heroes of might and magic v"),
              (std::vector<std::string>{"Zeta", "Alpha"}));
    // None of these three has a key line of its own; they exist because longer paths pass through
    // them.
    EXPECT_EQ(file.ListSubkeys("Software"), (std::vector<std::string>{"Classes", "Ubisoft", "Odd"}));
    // The escaped bracket belongs to the name and must not end the key line early.
    EXPECT_EQ(file.ListSubkeys("Software\\Odd"), (std::vector<std::string>{"a]b"}));
    EXPECT_TRUE(file.HasKey("software\\ubisoft"));
    // A leading and a trailing backslash in the asked path are ignored.
    EXPECT_TRUE(file.HasKey("\\Software\\Odd\\A]B\\c\\"));
    // Path parts match whole: the start of an existing name is not a key.
    EXPECT_FALSE(file.HasKey("Software\\Ubisoft\\Heroes of Might and Magic"));
    EXPECT_TRUE(file.ListSubkeys("Software\\Missing").empty());
}

TEST(WineRegistryFileTest, ReadsValuesAcrossContinuedLinesAndRewrittenKeys) {
    const WineRegistryFile file = ParseOrFail(kMachineKeys);
    const std::string zeta = "Software\\Ubisoft\\Heroes of Might and Magic V\\Zeta";
    EXPECT_EQ(file.ReadValue(zeta, "installpath")->text, "C:\\Games\\Zeta");
    // Counts the bytes of all three lines, so a continuation taken for a new line or a new key
    // would make this smaller.
    EXPECT_EQ(file.ReadValue(zeta, "Blob")->bytes.size(), 48u);
    auto tail = file.ReadValue(zeta, "Tail");
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->type, RegistryType::ExpandString);
    // The text stops at the first zero unit; the padding that follows, part of it on a continued
    // line, does not reach the result.
    EXPECT_EQ(tail->text, "C:\\");

    const std::string alpha = "Software\\Ubisoft\\Heroes of Might and Magic V\\Alpha";
    // A repeated key is replaced as a whole rather than merged: the second block's InstallPath
    // counts, and "Old", which only the first block had, is gone.
    EXPECT_EQ(file.ReadValue(alpha, "InstallPath")->text, "C:\\Games\\Alpha2");
    EXPECT_FALSE(file.ReadValue(alpha, "Old")) << "the later block replaces the earlier one";
    EXPECT_EQ(file.ReadValue("Software\\Odd\\a]b\\c", "NAME")->text, "odd");
    EXPECT_FALSE(file.ReadValue("Software\\Ubisoft", "InstallPath")) << "a parent without a line has no values";
}

struct ArchCase {
    const char* name;
    // Goes into the file's header through ParseOrFail; the registry learns the architecture from
    // there, not from the keys.
    bool win64;
    std::string keys;
    std::optional<std::string> expected; // InstallPath read through HKLM\Software\Ubisoft\Game\1.0
};

class RegistryWow64Test : public ::testing::TestWithParam<ArchCase> {};

TEST_P(RegistryWow64Test, FindsThirtyTwoBitKeysWhereTheProgramWouldLook) {
    // No variables are needed, since the values in these cases contain no percent signs.
    WineRegistry registry(ParseOrFail(GetParam().keys, GetParam().win64), std::nullopt, {});
    const std::string key = "SOFTWARE\\Ubisoft\\Game";
    // All three queries must agree about where the key is. The value is read from the 1.0 subkey,
    // while existence and listing are asked of its parent.
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key + "\\1.0", "InstallPath"), GetParam().expected);
    EXPECT_EQ(registry.KeyExists(RegistryRoot::LocalMachine, key), GetParam().expected.has_value());
    // When both the plain and the redirected branch hold 1.0, it is still listed once, so the two
    // are not simply added together.
    EXPECT_EQ(registry.ListSubkeys(RegistryRoot::LocalMachine, key).size(), GetParam().expected ? 1u : 0u);
}

// In a 64-bit prefix the Wow6432Node branch is tried first and the plain one is the fallback: with
// both present "W" wins, with only the plain one "P" is found. A 32-bit prefix has no redirection,
// so a Wow6432Node key there is just a key with that name and does not answer for the plain path.
INSTANTIATE_TEST_SUITE_P(
    RegistryArch, RegistryWow64Test,
    ::testing::Values(
        ArchCase{"Win64RedirectedOnly", true,
                 "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"W\"\n", "W"},
        ArchCase{"Win64PlainOnly", true, "[Software\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"P\"\n", "P"},
        ArchCase{"Win64RedirectedFirst", true,
                 "[Software\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"P\"\n"
                 "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"W\"\n",
                 "W"},
        ArchCase{"Win32IgnoresWow6432Node", false,
                 "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"W\"\n", std::nullopt},
        ArchCase{"Win32Plain", false, "[Software\\\\Ubisoft\\\\Game\\\\1.0]\n\"InstallPath\"=\"P\"\n", "P"}),
    test::CaseName);

TEST(RegistryWow64Test, CurrentUserIsNeverRedirected) {
    // The second argument is the user hive. Its file is marked 64-bit so that the missing
    // redirection is due to the root and not to the architecture.
    WineRegistry registry(std::nullopt,
                          ParseOrFail("[Software\\\\Wow6432Node\\\\Ubisoft\\\\Game]\n\"V\"=\"W\"\n", true), {});
    EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Ubisoft\\Game", "V"));
    EXPECT_FALSE(registry.ReadString(RegistryRoot::LocalMachine, "Software\\Wow6432Node\\Ubisoft\\Game", "V"))
        << "HKCU's keys are not in HKLM";
}

TEST(WineRegistryFileTest, MissingOrBrokenFilesAreEmptyHives) {
    FakeHome home;
    // The key below the bad first line is well formed, which shows that the whole file is refused
    // rather than read from the first usable line on. No user hive is written at all, covering the
    // missing file too.
    home.Write("prefix/system.reg", "not a registry\n[Software\\\\Ubisoft]\n\"V\"=\"x\"\n");
    WineRegistry registry(home / "prefix", {});
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, "Software\\Ubisoft"));
    EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, "Software", "V"));
    EXPECT_TRUE(registry.ListSubkeys(RegistryRoot::CurrentUser, "Software").empty());
}

struct ExpandCase {
    std::string name;
    std::string text;
    std::string expected;
};

class WineRegExpandTest : public ::testing::TestWithParam<ExpandCase> {};

// The profile comes from the user name given to PrefixVariables, here "bob", so nothing depends on
// the machine running the test.
TEST_P(WineRegExpandTest, ExpandsKnownNamesOnly) {
    EXPECT_EQ(ExpandVariables(GetParam().text, PrefixVariables("bob")), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WineRegExpand, WineRegExpandTest,
    ::testing::Values(ExpandCase{"ProfileAndTail", "%USERPROFILE%\\Documents", "C:\\users\\bob\\Documents"},
                      ExpandCase{"NameInOtherCase", "%userprofile%", "C:\\users\\bob"},
                      ExpandCase{"TwoNamesTogether", "%SystemDrive%%HOMEPATH%", "C:\\users\\bob"},
                      ExpandCase{"UnknownNameKept", "%UNKNOWN%\\x", "%UNKNOWN%\\x"},
                      ExpandCase{"UnknownNameThenKnownWord", "%UNKNOWN%USERPROFILE%", "%UNKNOWN%USERPROFILE%"},
                      ExpandCase{"LonePercentKept", "100% sure", "100% sure"},
                      ExpandCase{"DoublePercentKept", "%%", "%%"}, ExpandCase{"Empty", "", ""}),
    test::CaseName);

// A read of the keys under one path only must answer, for every key and value there, as the whole
// file's parse does, whatever shape the file gives the key's lines.
struct ScopeCase {
    std::string name;
    std::string keys; // the file's text after its header
    // Written as a look-up path with single separators, unlike `keys`, which uses the file's
    // escapes.
    std::string scope = "Software\\Ubisoft\\Heroes of Might and Magic V";
    // Stated by each case so that two parses which both found nothing cannot pass unnoticed.
    bool present = true; // whether the file holds the key at all
};

class WineRegScopeTest : public ::testing::TestWithParam<ScopeCase> {};

// Walks the key `path` and everything below it in the whole file's parse, comparing each answer.
void ExpectSameBelow(const WineRegistryFile& whole, const WineRegistryFile& scoped, const std::string& path) {
    EXPECT_EQ(scoped.HasKey(path), whole.HasKey(path)) << path;
    // Compares order as well as names, and would also reveal a subkey only the scoped parse has.
    EXPECT_EQ(scoped.ListSubkeys(path), whole.ListSubkeys(path)) << path;
    // The second spelling of InstallPath checks case-insensitive value names in both parses, and
    // "" the default value. Values under other names are not compared, so a new case should use
    // one of these.
    for (const char* name : {"InstallPath", "", "V", "installpath"}) {
        const auto a = whole.ReadValue(path, name);
        const auto b = scoped.ReadValue(path, name);
        // Has to stop this call on a mismatch, because `b` is dereferenced below whenever `a`
        // holds a value.
        ASSERT_EQ(b.has_value(), a.has_value()) << path << " " << name;
        if (a) {
            EXPECT_EQ(b->type, a->type) << path << " " << name;
            EXPECT_EQ(b->text, a->text) << path << " " << name;
            EXPECT_EQ(b->bytes, a->bytes) << path << " " << name;
        }
    }
    // Walking the full parse's subkeys is enough, since the lists were compared above.
    for (const std::string& subkey : whole.ListSubkeys(path))
        ExpectSameBelow(whole, scoped, path + "\\" + subkey);
}

TEST_P(WineRegScopeTest, AnswersWithinItsKeysAsTheWholeFileDoes) {
    const std::string text = FakeHome::RegistryText(GetParam().keys, true);
    const auto whole = WineRegistryFile::Parse(text);
    const auto scoped = WineRegistryFile::Parse(text, {GetParam().scope});
    ASSERT_TRUE(whole);
    ASSERT_TRUE(scoped);
    ASSERT_EQ(whole->HasKey(GetParam().scope), GetParam().present) << "the case's own file is not as meant";
    // The architecture comes from the header, so limiting the keys must not lose it.
    EXPECT_EQ(scoped->Is64Bit(), whole->Is64Bit());
    // Nothing outside the scope is compared; the scoped parse owes no answers there.
    ExpectSameBelow(*whole, *scoped, GetParam().scope);
}

// The key the shapes are about, its version's subkey and the value the game's installer writes.
const std::string kVersionKey = "Software\\\\Ubisoft\\\\Heroes of Might and Magic V\\\\1.0";
// Ends with a line break so that cases can append another key block directly.
const std::string kInstallPath = "\"InstallPath\"=\"C:\\\\Games\\\\Heroes V\"\n";

// These shapes defeat a plain text search for the path. `\x56` is V and `\110` is octal for H, so
// an escaped name must be decoded before it is compared, and names that merely begin alike, such
// as "V - Tribes of the East" or "VI", must stay out. Blocks of one key may lie apart with others
// between them, and a key line without its closing bracket must affect both parses alike.
INSTANTIATE_TEST_SUITE_P(
    WineRegScopes, WineRegScopeTest,
    ::testing::Values(
        ScopeCase{"PlainKeyLine", "[" + kVersionKey + "] 1700000000\n" + kInstallPath},
        ScopeCase{"CrLfLineBreaks", "[" + kVersionKey + "] 1700000000\r\n\"InstallPath\"=\"C:\\\\G\"\r\n\r\n"},
        ScopeCase{"OtherLetterCase", "[SOFTWARE\\\\UBISOFT\\\\HEROES OF MIGHT AND MAGIC v\\\\1.0] 1\n" + kInstallPath},
        ScopeCase{"HexEscapeInTheName", "[Software\\\\Ubisoft\\\\Heroes of Might and Magic \\x56\\\\1.0] 1\n" +
                                            kInstallPath},
        ScopeCase{"OctalEscapeInTheName", "[Software\\\\Ubisoft\\\\\\110eroes of Might and Magic V\\\\1.0] 1\n" +
                                              kInstallPath},
        // U+017F, the long s, folds to s.
        ScopeCase{"LetterOutsideAsciiFoldingToAscii",
                  "[Software\\\\Ubisoft\\\\Heroe\xC5\xBF of Might and Magic V\\\\1.0] 1\n" + kInstallPath},
        ScopeCase{"DoubledAndLeadingSeparators",
                  "[\\\\Software\\\\\\\\Ubisoft\\\\Heroes of Might and Magic V\\\\\\\\1.0\\\\] 1\n" + kInstallPath},
        ScopeCase{"KeyWrittenTwiceLastBlockCounts", "[" + kVersionKey + "] 1\n\"InstallPath\"=\"C:\\\\Old\"\n\n" +
                                                        "[Software\\\\Other] 1\n\"V\"=\"x\"\n\n[" + kVersionKey +
                                                        "] 2\n" + kInstallPath},
        ScopeCase{"KeyLineAbsentBesideSimilarNames",
                  "[Software\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\1.0] 1\n" +
                      kInstallPath + "\n[Software\\\\Ubisoft\\\\Heroes of Might and Magic VI\\\\1.0] 1\n" +
                      kInstallPath + "\n[Software\\\\Ubisoft\\\\Heroes of Might and Magic] 1\n" + kInstallPath,
                  "Software\\Ubisoft\\Heroes of Might and Magic V", false},
        ScopeCase{"ValuesOfTheNextKeyAreNotItsOwn", "[" + kVersionKey + "] 1\n\"V\"=\"mine\"\n\n" +
                                                        "[Software\\\\Ubisoft\\\\Other] 1\n" + kInstallPath},
        ScopeCase{"SubkeysInFileOrderAndParentLineAfterThem",
                  "[Software\\\\Ubisoft\\\\Heroes of Might and Magic V\\\\2.0] 1\n" + kInstallPath +
                      "\n[Software\\\\Classes\\\\x] 1\n@=\"y\"\n\n[" + kVersionKey + "] 1\n" + kInstallPath +
                      "\n[Software\\\\Ubisoft\\\\Heroes of Might and Magic V] 1\n@=\"parent\"\n"},
        ScopeCase{"BrokenKeyLineBetween", "[" + kVersionKey + "] 1\n\"V\"=\"a\"\n[Software\\\\Ubisoft\\\\Heroes of "
                                                              "Might and Magic V\\\\2.0\n" +
                                              kInstallPath},
        ScopeCase{"HexDataOverSeveralLines", "[" + kVersionKey + "] 1\n\"V\"=hex:01,02,\\\n  03,04\n" + kInstallPath},
        ScopeCase{"ShortLastPartFoundByAnother", "[Software\\\\GOG.com\\\\Games\\\\1207] 1\n\"path\"=\"C:\\\\G\"\n"
                                                 "[Software\\\\Valve\\\\Games\\\\1] 1\n\"path\"=\"C:\\\\V\"\n",
                  "Software\\GOG.com\\Games"}),
    test::CaseName);

// A Wine prefix on disk holds its drives as symbolic links, which Windows lets only administrators
// make, and Morvane reads Wine prefixes only on Linux.
#ifndef _WIN32
TEST(WineRegScopeTest, APrefixRegistryReadsItsKeysUnderWow6432NodeToo) {
    FakeHome home;
    const auto prefix = home.Prefix("pfx", test::GameKey("C:\\\\Games\\\\H5", true), "");
    const std::string key = "SOFTWARE\\Ubisoft\\Heroes of Might and Magic V";
    const WineRegistry whole = OpenPrefixRegistry(prefix, "steamuser");
    // The scope is given without Wow6432Node, as a caller would ask for it; the redirected branch
    // has to be covered by the opening function itself.
    const WineRegistry scoped = OpenPrefixRegistry(prefix, "steamuser", {{key}, {}});
    // Makes sure the full read finds the key first, so a failure below points at the scope.
    ASSERT_EQ(whole.ListSubkeys(RegistryRoot::LocalMachine, key), std::vector<std::string>{"1.0"});
    EXPECT_EQ(scoped.ListSubkeys(RegistryRoot::LocalMachine, key), std::vector<std::string>{"1.0"});
    EXPECT_EQ(scoped.ReadString(RegistryRoot::LocalMachine, key + "\\1.0", "InstallPath"),
              std::optional<std::string>("C:\\Games\\H5"));
}
#endif

TEST(RegistryFoldTest, FoldsAsciiLatinAndCyrillicCapitals) {
    EXPECT_EQ(FoldLetterCase("Heroes V"), "heroes v");
    EXPECT_EQ(FoldLetterCase("\xD0\x94\xD0\x9E\xD0\x9A"), "\xD0\xB4\xD0\xBE\xD0\xBA"); // ДОК -> док
    // These letters lie 0x50 below their small forms rather than 0x20, so the lead byte changes
    // too: U+0401 (D0 81) becomes U+0451 (D1 91).
    EXPECT_EQ(FoldLetterCase("\xD0\x81\xD0\x86"), "\xD1\x91\xD1\x96");                 // ЁІ -> ёі
    // The multiplication sign U+00D7 sits among the Latin capitals but has no small form; adding
    // 0x20 as for its neighbours would turn it into the division sign U+00F7.
    EXPECT_EQ(FoldLetterCase("\xC3\x89\xC3\x97\xC3\x9E"), "\xC3\xA9\xC3\x97\xC3\xBE"); // É×Þ -> é×þ
    // FF never occurs in UTF-8 and C3 lacks its continuation byte. Both are kept, and the A after
    // them is still folded instead of being taken as part of the broken sequence.
    EXPECT_EQ(FoldLetterCase(std::string("\xFF\xC3"
                                         "A",
                                         3)),
              std::string("\xFF\xC3"
                          "a",
                          3)); // bad UTF-8 kept
}

} // namespace
} // namespace morvane
