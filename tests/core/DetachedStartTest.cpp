/*
 * Starts real child processes through StartDetached and judges them by the files they leave in a
 * temporary folder. Each test fills a LaunchPlan, mostly from a shell and command chosen per
 * platform. Successful starts are awaited with WaitForFile, while a start that cannot work must
 * throw MorvaneError out of the call itself.
 */
#include "core/programs/DetachedStart.h"
#include "core/Error.h"
#include "support/TempDir.h"
#include "support/WaitForFile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "core/platform/WindowsApi.h"
#endif

using namespace morvane;
namespace fs = std::filesystem;

namespace {

using test::WaitForFile;

// A program that writes the plan's variable into a file named without a folder, which so lands in
// its working folder; a command that makes a file; a file that is no program.
#ifdef _WIN32
fs::path Shell() {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return fs::path(folder) / L"cmd.exe";
}
const std::string kShellCommand = "/c";
const std::string kWritesValue = "echo %MORVANE_PLAN_VALUE%>value& echo.>value.done";
const std::string kValueWritten = "from the plan\r\n";
const std::string kMakesAFile = "echo.>started";
const std::string kNoProgram = "not-a-program.exe";
const std::string kNoProgramText = "plain text";
#else
fs::path Shell() {
    return "/bin/sh";
}
const std::string kShellCommand = "-c";
const std::string kWritesValue = "printf '%s' \"$MORVANE_PLAN_VALUE\" > value; : > value.done";
const std::string kValueWritten = "from the plan";
const std::string kMakesAFile = ": > started";
const std::string kNoProgram = "not-executable";
// The interpreter line is valid, so it is the missing execute permission that has to stop this
// file.
const std::string kNoProgramText = "#!/bin/sh\n";

TEST(DetachedStart, TheWordsReachTheProgramAsTheyAre) {
    test::TempDir dir;
    LaunchPlan plan;
    // After -c and its script, sh takes the next word as $0, so "sh" fills that place and the
    // quoted words arrive as $1.
    plan.program = "/bin/sh";
    // A blank or a quote inside a word is no separator.
    plan.arguments = {"-c", "printf '%s|%s|%s' \"$1\" \"$PWD\" \"$HOME\" > out; : > out.done", "sh",
                      "two words 'quoted'"};
    plan.environment = {{"HOME", "/nowhere"}};
    plan.workingFolder = fs::canonical(dir.Path());
    StartDetached(plan);
    EXPECT_EQ(WaitForFile(dir / "out"), "two words 'quoted'|" + fs::canonical(dir.Path()).string() + "|/nowhere");
}
#endif

TEST(DetachedStart, RunsTheProgramWithItsArgumentsFolderAndEnvironment) {
    test::TempDir dir;
    const fs::path folder = dir / "the player's folder";
    fs::create_directories(folder);
    LaunchPlan plan;
    plan.program = Shell();
    plan.arguments = {kShellCommand, kWritesValue};
    plan.environment = {{"MORVANE_PLAN_VALUE", "from the plan"}};
    plan.workingFolder = folder;
    StartDetached(plan);
    // The command names its file without a folder, so finding it here proves the working folder,
    // and its text proves the environment.
    EXPECT_EQ(WaitForFile(folder / "value"), kValueWritten);
}

TEST(DetachedStart, AProgramThatCannotRunIsReportedAtOnce) {
    test::TempDir dir;
    test::WriteBytes(dir / kNoProgram, kNoProgramText);
    for (const fs::path& program : {dir / "missing", dir / kNoProgram}) {
        LaunchPlan plan;
        plan.program = program;
        plan.subject = "the game";
        try {
            StartDetached(plan);
            ADD_FAILURE() << "started " << program;
        } catch (const MorvaneError& error) {
            // rfind from position 0 can match only at the very start, so 0 means the message
            // begins with this prefix, subject included.
            EXPECT_EQ(std::string(error.what()).rfind("Cannot start the game: ", 0), 0u) << error.what();
        }
    }
}

TEST(DetachedStart, AMissingWorkingFolderIsReportedAtOnce) {
    test::TempDir dir;
    LaunchPlan plan;
    // Shell and command are both valid, leaving the folder that was never created as the cause of
    // failure.
    plan.program = Shell();
    plan.arguments = {kShellCommand, kMakesAFile};
    plan.workingFolder = dir / "gone";
    plan.subject = "the game";
    EXPECT_THROW(StartDetached(plan), MorvaneError);
}

} // namespace
