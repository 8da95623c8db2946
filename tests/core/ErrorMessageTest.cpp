/*
 * Checks that a long value quoted in an error message is cut to kMaxQuotedCharacters and marked
 * with an ellipsis, while short values and the fixed words around them stay whole.
 */
#include "core/Error.h"
#include "core/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// The fill constructor of std::string repeats a single byte, which cannot build a run of two-byte
// letters.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ShortenForMessage, CutsLongValuesAtACharacterBoundary) {
    const std::string ellipsis = "\u2026";
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"short", "0.25", "0.25"},
        {"empty", "", ""},
        {"exactly the limit", std::string(kMaxQuotedCharacters, '7'), std::string(kMaxQuotedCharacters, '7')},
        {"one beyond", std::string(kMaxQuotedCharacters + 1, '7'), std::string(kMaxQuotedCharacters, '7') + ellipsis},
        // Two bytes a letter: the cut counts letters, never splitting one.
        {"Cyrillic", Repeat("ж", kMaxQuotedCharacters + 5), Repeat("ж", kMaxQuotedCharacters) + ellipsis},
    };
    for (const auto& c : cases) {
        const std::string shortened = ShortenForMessage(c.text);
        EXPECT_EQ(shortened, c.expected) << c.name;
        // A cut inside a letter would leave half of it and fail here.
        EXPECT_TRUE(IsValidUtf8(shortened)) << c.name;
    }
}

TEST(FormatMessage, QuotesA10MegabyteValueInAFewHundredCharacters) {
    const std::string line(10'000'000, '7');
    const std::string message = FormatMessage("'%s' is not a valid integer value", {line});
    // Two quotes, a three-byte ellipsis and 29 characters of fixed text make 34, which stays below
    // 40.
    EXPECT_LT(message.size(), kMaxQuotedCharacters + 40);
    // Searching backwards from position 0 can only match at the start.
    EXPECT_EQ(message.rfind("'" + std::string(kMaxQuotedCharacters, '7') + "\u2026'", 0), 0u);
    EXPECT_EQ(FormatMessage("Cannot open file \"%s\". %s", {"/p/user.cfg", "No such file."}),
              "Cannot open file \"/p/user.cfg\". No such file.");
}

} // namespace
} // namespace morvane
