#include "core/programs/DetachedStart.h"
#include "core/Error.h"
#include "support/TempDir.h"
#include "support/WaitForFile.h"

#include <gtest/gtest.h>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

using test::WaitForFile;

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
