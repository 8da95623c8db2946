#include "core/programs/DetachedStart.h"
#include "core/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// The started program is nobody's child, so its work is looked for until it shows (or a minute
// passed, which only a broken start takes).
std::string WaitForFile(const fs::path& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (fs::exists(file) && fs::exists(file.string() + ".done"))
            return test::ReadBytes(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
}

TEST(DetachedStart, RunsTheProgramWithItsArgumentsFolderAndEnvironment) {
    test::TempDir dir;
    LaunchPlan plan;
    plan.program = "/bin/sh";
    // The words reach the program as they are: a blank or a quote inside one is no separator.
    plan.arguments = {"-c",
                      "printf '%s|%s|%s|%s' \"$1\" \"$MORVANE_PLAN_VALUE\" \"$PWD\" \"$HOME\" > out; : > out.done",
                      "sh", "two words 'quoted'"};
    plan.environment = {{"MORVANE_PLAN_VALUE", "from the plan"}, {"HOME", "/nowhere"}};
    plan.workingFolder = fs::canonical(dir.Path());
    StartDetached(plan);
    EXPECT_EQ(WaitForFile(dir / "out"),
              "two words 'quoted'|from the plan|" + fs::canonical(dir.Path()).string() + "|/nowhere");
}

TEST(DetachedStart, AProgramThatCannotRunIsReportedAtOnce) {
    test::TempDir dir;
    test::WriteBytes(dir / "not-executable", "#!/bin/sh\n");
    for (const fs::path& program : {dir / "missing", dir / "not-executable"}) {
        LaunchPlan plan;
        plan.program = program;
        plan.subject = "the game";
        try {
            StartDetached(plan);
            ADD_FAILURE() << "started " << program;
        } catch (const MorvaneError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Cannot start the game: ", 0), 0u) << error.what();
        }
    }
}

TEST(DetachedStart, AMissingWorkingFolderIsReportedAtOnce) {
    test::TempDir dir;
    LaunchPlan plan;
    plan.program = "/bin/sh";
    plan.arguments = {"-c", ": > started"};
    plan.workingFolder = dir / "gone";
    plan.subject = "the game";
    EXPECT_THROW(StartDetached(plan), MorvaneError);
}

} // namespace
