/*
 * Checks JudgeEarlyEnd, which gets how a started program ended and what it printed, and returns a
 * message for the player only when the start counts as failed. A clean status is not enough to
 * pass, because Wine's own errors in the output also make a failure. Further tests cover how much
 * of the output the message shows and where its wording comes from.
 */
#include "core/programs/StartWatch.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace morvane {
namespace {

constexpr const char* kWine32Missing = "it looks like wine32 is missing, you should install it.\n"
                                       "multiarch needs to be enabled first.  as root, please\n"
                                       "execute \"dpkg --add-architecture i386 && apt-get update &&\n"
                                       "apt-get install wine32:i386\"\n";

struct EarlyEndCase {
    const char* name;
    EarlyEnd end;
    // Whether a message is expected at all; JudgeEarlyEnd returns nothing for an end that is no
    // failure.
    bool failed;
    std::string shows; // a text the message holds, when failed
};

class JudgeEarlyEndTest : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(JudgeEarlyEndTest, AFailureOrWinesOwnErrorsMakeAFailedStart) {
    const auto message = JudgeEarlyEnd(GetParam().end, "/games/h5/bin/H5_Game.exe", {});
    // An unexpected message is printed as part of the failure, so the log shows what the judgement
    // saw.
    ASSERT_EQ(message.has_value(), GetParam().failed) << message.value_or("");
    if (message) {
        EXPECT_NE(message->find("\"/games/h5/bin/H5_Game.exe\" ended at once"), std::string::npos) << *message;
        EXPECT_NE(message->find(GetParam().shows), std::string::npos) << *message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JudgeEarlyEndTest,
    ::testing::Values(
        // `steam -applaunch` hands the game to a running Steam and ends at once.
        EarlyEndCase{"ALauncherHandingOn", {0, false, "Running Steam on debian 12 64-bit\n"}, false, ""},
        EarlyEndCase{
            "WinesChatterOnly", {0, false, "0024:fixme:ntdll:NtQuerySystemInformation info_class\n"}, false, ""},
        EarlyEndCase{
            "WinesFirstRunNote", {0, false, "wine: created the configuration directory '/h/.wine'\n"}, false, ""},
        // Debian's wine script without wine32 says so and ends with 0.
        EarlyEndCase{"DebiansMissingWine32", {0, false, kWine32Missing}, true, "apt-get install wine32:i386"},
        EarlyEndCase{"AnErrChannelLine",
                     {0, false, "0009:err:module:import_dll Library MSVCR71.dll not found\n"},
                     true,
                     "MSVCR71.dll"},
        EarlyEndCase{"ADamagedPrefix",
                     {1, false, "wine: could not load kernel32.dll, status c0000135\r\n"},
                     true,
                     "could not load kernel32.dll, status c0000135"},
        EarlyEndCase{"AFailureWithoutAWord", {3, false, ""}, true, "with status 3 and said nothing"},
        EarlyEndCase{"ACrash", {0, true, "0024:fixme:d3d:wined3d_check\n"}, true, "said nothing"}),
    test::CaseNameOfField{});

TEST(JudgeEarlyEndTest, ShowsTheLastLinesWithoutChatterYetSeesAnErrorAmongTheFirst) {
    // The status is 0, so this first line alone makes the start a failed one. It must be judged
    // before the output is shortened, as the message no longer shows it.
    std::string output = "wine: failed to open \"H5_Game.exe\": c0000135\n";
    for (int i = 1; i <= 30; ++i)
        output += "line " + std::to_string(i) + "\n0024:fixme:x:y noise\n";
    const auto message = JudgeEarlyEnd({0, false, output}, "game", {});
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->find("fixme"), std::string::npos);
    EXPECT_EQ(message->find("failed to open"), std::string::npos);
    EXPECT_EQ(message->find("line 10\n"), std::string::npos);
    EXPECT_NE(message->find("\nline 11\n"), std::string::npos);
    EXPECT_TRUE(message->ends_with("\nline 30"));
}

TEST(JudgeEarlyEndTest, SpeaksTheLanguageInUse) {
    test::TempDir folder;
    const auto file = folder / "german.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // JudgeEarlyEnd reads it. The program's name replaces %s.
    std::ofstream(file) << "[StartErrors]\nEndedAtOnce=\"%s\" wurde sofort beendet:\n";
    const auto message = JudgeEarlyEnd({1, false, "wine: Bad EXE format\n"}, "game.exe", file);
    EXPECT_EQ(message, "\"game.exe\" wurde sofort beendet:\n\nwine: Bad EXE format");
}

} // namespace
} // namespace morvane
