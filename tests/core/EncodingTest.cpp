/*
 * Checks how stored setting texts become typed values and go back to text: flags, positions in a
 * list, scaled integers, item texts and colours, and then the INI functions on a UTF-16 file.
 * Tables of cases feed the value-parameterised tests for flags, lookups and scaled numbers, while
 * the remaining tests are short and stand alone. The case types each bring a PrintTo overload, and
 * the suites a name generator, so a failing row can be told from its neighbours. One test swaps
 * the global locale of the process and puts it back before it checks its results.
 */
#include "core/catalogue/ValueEncodings.h"
#include "core/settings/IniFile.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Utf16File.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <string>

namespace morvane {
namespace {

// ---- flag ----------------------------------------------------------------------------------

struct FlagCase {
    std::string text;
    // No value means the text was refused as a flag, which is a different result from false.
    std::optional<bool> expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its case type. The quotes make an empty text or a space at either end visible in a failure.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class EncodingFlagTest : public ::testing::TestWithParam<FlagCase> {};

// Comparing the optionals checks two things at once: whether the text was accepted and which value
// it gave. A refused text that came back as false would fail.
TEST_P(EncodingFlagTest, ReadsNumbersAndWords) {
    EXPECT_EQ(ReadFlag(GetParam().text), GetParam().expected) << "text: '" << GetParam().text << "'";
}

// Numbers other than zero are true, so "-1", "0.5" and "1e-3" are true while "0.0" and "0e5" are
// false. The text must be used up to its end: "1 // note" and "true " give no value, although the
// space before " 1" is accepted.
INSTANTIATE_TEST_SUITE_P(EncodingFlag, EncodingFlagTest,
                         ::testing::Values(FlagCase{"1", true}, FlagCase{"0", false}, FlagCase{"2", true},
                                           FlagCase{"-1", true}, FlagCase{"0.0", false}, FlagCase{"0.5", true},
                                           FlagCase{".5", true}, FlagCase{"1e-3", true}, FlagCase{"0e5", false},
                                           FlagCase{" 1", true}, FlagCase{"true", true}, FlagCase{"TRUE", true},
                                           FlagCase{"False", false}, FlagCase{"", std::nullopt},
                                           FlagCase{"yes", std::nullopt}, FlagCase{"0,5", std::nullopt},
                                           FlagCase{"1 // note", std::nullopt}, FlagCase{"true ", std::nullopt},
                                           FlagCase{".", std::nullopt}, FlagCase{"$1", std::nullopt}),
                         test::StoredTextCaseName);

// ---- lookup --------------------------------------------------------------------------------

constexpr std::string_view kHover[] = {"0", "0.5", "1", "1.5", "2", "1e+006"};
// Entries that are not numbers, so a match here can only come from comparing the characters.
constexpr std::string_view kWords[] = {"low", "high"};

struct LookupCase {
    std::string text;
    // Position in kHover, or no value when no entry matches.
    std::optional<std::size_t> expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class EncodingLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(EncodingLookupTest, MatchesTheSameNumberWhateverTheSpelling) {
    EXPECT_EQ(LookupIndex(kHover, GetParam().text), GetParam().expected) << "text: '" << GetParam().text << "'";
}

// Numbers are compared by value: "1.0", "1.000000" and "01" all find "1" at position 2, and
// "1000000" and "1E6" find "1e+006" at position 5. "1.5x" finds nothing, although it begins with
// the number of an entry.
INSTANTIATE_TEST_SUITE_P(EncodingLookup, EncodingLookupTest,
                         ::testing::Values(LookupCase{"0", 0}, LookupCase{"0.5", 1}, LookupCase{"1", 2},
                                           LookupCase{"1.0", 2}, LookupCase{"1.000000", 2}, LookupCase{"01", 2},
                                           LookupCase{"1e+006", 5}, LookupCase{"1000000", 5}, LookupCase{"1E6", 5},
                                           LookupCase{"-0", 0}, LookupCase{"0.50", 1}, LookupCase{"4", std::nullopt},
                                           LookupCase{"1.5x", std::nullopt}, LookupCase{"", std::nullopt},
                                           LookupCase{"-1", std::nullopt}, LookupCase{"0,5", std::nullopt}),
                         test::StoredTextCaseName);

// Without a number on both sides, letter case counts, unlike in the item texts further down.
TEST(EncodingLookup, TextsThatAreNoNumbersCompareExactly) {
    EXPECT_EQ(LookupIndex(kWords, "high"), 1u);
    EXPECT_EQ(LookupIndex(kWords, "High"), std::nullopt);
}

// ---- scaled --------------------------------------------------------------------------------

struct ScaledReadCase {
    std::string text;
    // The factor applied before rounding to an integer: "0.7" at scale 10 is stored as 7.
    int scale;
    std::int64_t expected;
};

void PrintTo(const ScaledReadCase& c, std::ostream* os) {
    *os << "'" << c.text << "' x" << c.scale;
}

class EncodingScaledReadTest : public ::testing::TestWithParam<ScaledReadCase> {};

// A result exactly between two integers goes to the even one: "0.25" at 10 is 2.5 and gives 2,
// "0.75" is 7.5 and gives 8.
TEST_P(EncodingScaledReadTest, RoundsHalvesToEven) {
    EXPECT_EQ(ReadScaled(GetParam().text, GetParam().scale), GetParam().expected)
        << "text: '" << GetParam().text << "' x" << GetParam().scale;
}

// "0.35" and "0.15" have no exact binary form and must still count as halves, giving 4 and 2,
// while "0.251" is past the half and gives 3. Text without a leading number gives 0. Huge
// exponents end at plus or minus 10^18 instead of overflowing, and tiny ones end at 0.
INSTANTIATE_TEST_SUITE_P(
    EncodingScaledRead, EncodingScaledReadTest,
    ::testing::Values(ScaledReadCase{"0.7", 10, 7}, ScaledReadCase{"0.25", 10, 2}, ScaledReadCase{"0.75", 10, 8},
                      ScaledReadCase{"0.35", 10, 4}, ScaledReadCase{"0.15", 10, 2}, ScaledReadCase{"0.251", 10, 3},
                      ScaledReadCase{"-0.25", 10, -2}, ScaledReadCase{"-0.26", 10, -3}, ScaledReadCase{"1", 10, 10},
                      ScaledReadCase{"0.5", 1000, 500}, ScaledReadCase{"0.25", 1000, 250},
                      ScaledReadCase{"0.005", 1000, 5}, ScaledReadCase{"0.0005", 1000, 0},
                      ScaledReadCase{"0.0015", 1000, 2}, ScaledReadCase{"0.5", 100, 50},
                      ScaledReadCase{"1e-1", 100, 10}, ScaledReadCase{"5E-2", 100, 5},
                      ScaledReadCase{"1e+006", 10, 10000000}, ScaledReadCase{"  +0.3", 10, 3},
                      ScaledReadCase{"", 10, 0}, ScaledReadCase{"abc", 10, 0}, ScaledReadCase{"-", 10, 0},
                      ScaledReadCase{".", 10, 0},
                      // The reader stops at the first character that is no part of a number.
                      ScaledReadCase{"0.7 // quiet", 10, 7}, ScaledReadCase{"0.7x", 10, 7},
                      ScaledReadCase{"0,7", 10, 0}, ScaledReadCase{"1e", 10, 10}, ScaledReadCase{"1e+", 10, 10},
                      ScaledReadCase{"1.e1", 10, 100}, ScaledReadCase{"1e999999999999", 10, 1'000'000'000'000'000'000},
                      ScaledReadCase{"-1e400", 10, -1'000'000'000'000'000'000}, ScaledReadCase{"1e-400", 10, 0}),
    test::StoredTextCaseName);

struct ScaledWriteCase {
    std::int64_t value;
    int scale;
    std::string expected;
};

void PrintTo(const ScaledWriteCase& c, std::ostream* os) {
    *os << c.value << " / " << c.scale;
}

class EncodingScaledWriteTest : public ::testing::TestWithParam<ScaledWriteCase> {};

// Shortest means no trailing zeros and no bare decimal point: 120 at scale 100 is "1.2", and 100
// at scale 100 is "1".
TEST_P(EncodingScaledWriteTest, WritesTheShortestPlainDecimal) {
    EXPECT_EQ(WriteScaled(GetParam().value, GetParam().scale), GetParam().expected)
        << GetParam().value << " / " << GetParam().scale;
}

// 12345678901234567 at scale 10 is 1234567890123456.7, which keeps 15 digits and is filled up with
// a zero. 99999999999999999 at 1000 rounds up into one more digit. The smallest 64-bit value is
// included because its positive counterpart does not fit the type.
INSTANTIATE_TEST_SUITE_P(
    EncodingScaledWrite, EncodingScaledWriteTest,
    ::testing::Values(ScaledWriteCase{500, 1000, "0.5"}, ScaledWriteCase{10, 10, "1"}, ScaledWriteCase{5, 100, "0.05"},
                      ScaledWriteCase{1234, 1000, "1.234"}, ScaledWriteCase{0, 1000, "0"},
                      ScaledWriteCase{10, 1000, "0.01"}, ScaledWriteCase{10000, 1000, "10"},
                      ScaledWriteCase{7, 10, "0.7"}, ScaledWriteCase{100, 100, "1"}, ScaledWriteCase{-5, 100, "-0.05"},
                      ScaledWriteCase{-250, 1000, "-0.25"}, ScaledWriteCase{120, 100, "1.2"},
                      // Beyond 15 significant digits the text is rounded, never written with an exponent.
                      ScaledWriteCase{12345678901234567, 10, "1234567890123460"},
                      ScaledWriteCase{99999999999999999, 1000, "100000000000000"},
                      ScaledWriteCase{std::numeric_limits<std::int64_t>::min(), 10, "-922337203685478000"}),
    [](const ::testing::TestParamInfo<ScaledWriteCase>& caseInfo) {
        // Named after the text it must give, and its place ("0.5" and "-0.5" share characters).
        std::string name = "Gives_" + caseInfo.param.expected;
        // GoogleTest accepts only letters, digits and underscores in the name of a case.
        for (char& c : name)
            if (c == '.' || c == '-')
                c = '_';
        // The index also separates 10 at scale 10 from 100 at scale 100, which both give "1".
        return name + "_at_" + std::to_string(caseInfo.index);
    });

TEST(EncodingScaled, IgnoresTheProgramLocale) {
    // A locale whose decimal separator is "," must not reach the game's files.
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
    // Setting the global locale returns the one that was in force.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string written = WriteScaled(500, 1000);
    const std::int64_t read = ReadScaled("0.5", 1000);
    const auto flag = ReadFlag("0.5");
    // Put back before the expectations, so neither their messages nor later tests run with the
    // comma.
    std::locale::global(previous);

    EXPECT_EQ(written, "0.5");
    // A reader that looked for a comma would stop at the point and return 0.
    EXPECT_EQ(read, 500);
    EXPECT_EQ(flag, true);
}

// ---- item text and rgb ---------------------------------------------------------------------

TEST(EncodingItemText, IgnoresLetterCaseOnly) {
    constexpr std::string_view resolutions[] = {"640x480", "1024x768"};
    EXPECT_EQ(ItemIndex(resolutions, "1024x768"), 1u);
    EXPECT_EQ(ItemIndex(resolutions, "1024X768"), 1u);
    EXPECT_EQ(ItemIndex(resolutions, "1440x900"), std::nullopt);
    // Spaces around an item are not trimmed.
    EXPECT_EQ(ItemIndex(resolutions, " 1024x768"), std::nullopt);
    // A number is not taken for a position, or "0" would find the first item.
    EXPECT_EQ(ItemIndex(resolutions, "0"), std::nullopt);
}

// Red is the lowest byte, then green, then blue: 4210943 is 0x4040FF, so red is 255 and the other
// two are 64.
TEST(EncodingRgb, PackedValueAndTextRoundTrip) {
    EXPECT_EQ(RgbFromPacked(4210943), (Rgb{255, 64, 64}));
    EXPECT_EQ(RgbFromPacked(44), (Rgb{44, 0, 0}));
    EXPECT_EQ(WriteRgb(Rgb{0, 200, 0}), "0 200 0");
    EXPECT_EQ(WriteRgb(Rgb{255, 64, 64}), "255 64 64");
}

// ---- settings files saved as UTF-16 -----------------------------------------------------------

// Notepad saves "Unicode" as UTF-16 with a BOM; such a file reads as any other and is written
// back as plain UTF-8, which the game and Morvane both read.
TEST(EncodingSettingsFile, Utf16FileReadsAndIsRewrittenAsUtf8WithoutBom) {
    // The Cyrillic value makes sure the units are really converted, since dropping the zero bytes
    // would be enough for ASCII.
    const std::u16string lines = u"[Options]\r\nLanguage=Русский\r\nSound=1\r\n";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // A new folder for each byte order, because the first round leaves its file as UTF-8.
        test::TempDir temp;
        const std::filesystem::path file = temp / "language.ini";
        ASSERT_TRUE(test::WriteBytes(file, test::Utf16File(lines, bigEndian)));

        // The file does not hold the text "<default>", so a failed lookup could not pass for a
        // read.
        EXPECT_EQ(IniReadString(file, "Options", "Language", "<default>"), "Русский");
        IniWriteString(file, "Options", "Sound", "0");

        // The whole file is compared: no BOM, the same line ends, and the untouched Language line
        // converted along with the changed one.
        EXPECT_EQ(test::ReadBytes(file), "[Options]\r\nLanguage=Русский\r\nSound=0\r\n");
        EXPECT_EQ(IniReadString(file, "Options", "Language", "<default>"), "Русский");
    }
}

} // namespace
} // namespace morvane
