/*
 * Checks the reading of settings text in whatever encoding a file has. DecodeSettingsText gives
 * UTF-8 from UTF-16 in either byte order, from UTF-8 with or without a byte order mark, and
 * otherwise from Windows-1251. IsValidUtf8 has its own table, since text that is not well-formed
 * UTF-8 is what points to the code page. The code page table is compared with the system's iconv
 * where there is one.
 */
#include "core/TextCodec.h"
#include "support/Utf16File.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#ifndef _WIN32
#include <iconv.h>
#endif

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class TextCodecUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(TextCodecUtf8Test, AcceptsOnlyWellFormedText) {
    EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// The refused texts sit next to accepted ones. F4 8F BF BF is U+10FFFF, the largest code point,
// and F4 90 80 80 would be U+110000. C0 AF spells the slash, 2F, in two bytes where one is enough,
// and ED A0 80 would be the surrogate U+D800. A sequence cut short fails at the end of the text as
// well as before a letter.
INSTANTIATE_TEST_SUITE_P(
    TextCodecTexts, TextCodecUtf8Test,
    ::testing::Values(
        Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "GamePath=C:\\x", true}, Utf8Case{"Russian", "Русский", true},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true}, Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
        Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", true},
        Utf8Case{"Windows1251Russian", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", false},
        Utf8Case{"LoneContinuation", "a\x80", false}, Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false}, Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", false},
        Utf8Case{"Surrogate", "\xED\xA0\x80", false}, Utf8Case{"BeyondLargestCodePoint", "\xF4\x90\x80\x80", false},
        Utf8Case{"InvalidLead", "\xF5\x80\x80\x80", false}, Utf8Case{"CutAtEnd", "ok\xD0", false},
        Utf8Case{"CutBeforeAscii", "\xE2\x82x", false}),
    [](const auto& param) { return std::string(param.param.name); });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;
};

// The flag given to Utf16File picks the byte order: false here for little endian, true below for
// big endian.
std::string Utf16Le(std::u16string_view units) {
    return test::Utf16File(units, false);
}

std::string Utf16Be(std::u16string_view units) {
    return test::Utf16File(units, true);
}

class TextCodecDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TextCodecDecodeTest, GivesUtf8) {
    EXPECT_EQ(DecodeSettingsText(GetParam().bytes), GetParam().text);
}

// A byte order mark does not settle that the rest is UTF-8: the text after it can still be
// Windows-1251. In the Russian sample D0 opens a two-byte sequence but F3 cannot continue it, so
// the code page is used. In UTF-16 the pair D83D DE00 joins to 10000 + F400 + 200 = 1F600 in hex.
// Each surrogate without its partner becomes one U+FFFD, so a pair in the wrong order gives two,
// and an odd last byte gives one.
INSTANTIATE_TEST_SUITE_P(
    TextCodecFiles, TextCodecDecodeTest,
    ::testing::Values(
        DecodeCase{"Utf8AsItIs", "[Main]\r\nLanguage=Русский\r\n", "[Main]\r\nLanguage=Русский\r\n"},
        DecodeCase{"BomSkipped", "\xEF\xBB\xBF[Main]", "[Main]"},
        DecodeCase{"Windows1251Converted", "[Main]\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9 \xB8\xA8 \xB9\r\n",
                   "[Main]\r\nLanguage=Русский ёЁ №\r\n"},
        DecodeCase{"BomThenWindows1251", "\xEF\xBB\xBF\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        // The code page leaves 0x98 undefined; it is kept as U+0098 rather than dropped.
        DecodeCase{"UndefinedByteKept", "\xC0\x98", "А\xC2\x98"},
        DecodeCase{"Utf16LittleEndian", Utf16Le(u"[Main]\r\nLanguage=Русский €\r\n"),
                   "[Main]\r\nLanguage=Русский €\r\n"},
        DecodeCase{"Utf16BigEndian", Utf16Be(u"[Main]\r\nLanguage=Русский €\r\n"), "[Main]\r\nLanguage=Русский €\r\n"},
        DecodeCase{"Utf16SurrogatePairJoined", Utf16Le(u"a\U0001F600b"), "a😀b"},
        DecodeCase{"Utf16BigEndianSurrogatePair", Utf16Be(u"\U0001F600"), "\xF0\x9F\x98\x80"},
        DecodeCase{"Utf16LargestCodePoint", Utf16Le(u"\U0010FFFF"), "\xF4\x8F\xBF\xBF"},
        DecodeCase{"Utf16HighSurrogateBeforeLetter", Utf16Le(u"\xD83Dx"), "\xEF\xBF\xBDx"},
        DecodeCase{"Utf16HighSurrogateAtEnd", Utf16Le(u"a\xD83D"), "a\xEF\xBF\xBD"},
        DecodeCase{"Utf16LowSurrogateAlone", Utf16Be(u"\xDE00x"), "\xEF\xBF\xBDx"},
        DecodeCase{"Utf16PairInWrongOrder", Utf16Le(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        DecodeCase{"Utf16OddTrailingByte", Utf16Le(u"ab") + "c", "ab\xEF\xBF\xBD"},
        DecodeCase{"Utf16OnlyOddByteAfterBom", Utf16Be(u"") + "c", "\xEF\xBF\xBD"},
        DecodeCase{"Utf16LittleEndianEmptyAfterBom", Utf16Le(u""), ""},
        DecodeCase{"Utf16BigEndianEmptyAfterBom", Utf16Be(u""), ""}),
    [](const auto& param) { return std::string(param.param.name); });

#ifndef _WIN32
// Compares every upper byte with the system's own converter, which catches a slip in the table.
TEST(TextCodecTable, MatchesTheSystemConverter) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    // glibc always carries CP1251; without it this check of the table could not run at all.
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "the system has no Windows-1251 converter";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // The code page has no character for this byte, so there is nothing to compare; the table
        // of decode cases covers it.
        if (byte == 0x98)
            continue;
        char in[1] = {static_cast<char>(byte)};
        char out[8] = {};
        // iconv moves both pointers and lowers both counts, so they are set afresh for each byte.
        char* inPointer = in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof(out);
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1))
            << "byte " << byte;
        // The length is what iconv used of the buffer. For C0 it writes D0 90 and leaves 6 of 8
        // bytes, so two are taken.
        const std::string expected(out, sizeof(out) - outLeft);
        EXPECT_EQ(Windows1251ToUtf8(std::string(1, static_cast<char>(byte))), expected) << "byte " << byte;
    }
    iconv_close(converter);
}
#endif

TEST(TextCodecTable, AsciiUnchanged) {
    std::string ascii;
    // Starts at 0, so a zero byte inside the text has to come through as well.
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(Windows1251ToUtf8(ascii), ascii);
}

} // namespace
} // namespace morvane
