// Whether the game runs: only a process whose own program is the game's file counts, not one that
// merely names it, nor a game of another user or another Wine prefix.

#include "core/platform/RunningPrograms.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

// The user the check is made for; a process counts only if its own user number equals this one.
constexpr unsigned kUs = 1000;
const fs::path kGame = "/home/p/.wine/drive_c/Games/Heroes V/bin/H5_Game.exe";

// The facts are, in order, the program as its command line names it, its working folder, its user
// and its Wine prefix, which may be empty.
struct ProcessCase {
    std::string name;
    ProcessFacts facts;
    bool runs;
};

class ProcessRunsTest : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessRunsTest, TellsWhetherTheProcessIsTheGame) {
    EXPECT_EQ(ProcessRuns(GetParam().facts, kGame, kUs), GetParam().runs);
}

// The game's path is this folder followed by drive_c and the rest, so a C: path inside this prefix
// leads to the game.
const fs::path kPrefix = "/home/p/.wine";

// A Windows path is turned into a Linux one before it is compared: C: becomes drive_c in the
// process's prefix, and Z: is the root, which needs no prefix. C: in another prefix therefore
// names another file, and D: has no known target here. A relative name is joined to the working
// folder, so H5_Game.exe counts in the game's bin folder but not elsewhere or without a folder. My
// Heroes V shows that comparing only the end of the path would not do.
INSTANTIATE_TEST_SUITE_P(
    , ProcessRunsTest,
    ::testing::Values(
        ProcessCase{"TheLinuxPath", {kGame.string(), "/home/p", kUs, {}}, true},
        ProcessCase{
            "TheWindowsPathInsideItsPrefix", {"C:\\Games\\Heroes V\\bin\\H5_Game.exe", "/home/p", kUs, kPrefix}, true},
        ProcessCase{"TheWindowsPathInAnotherPrefix",
                    {"C:\\Games\\Heroes V\\bin\\H5_Game.exe", "/home/p", kUs, "/home/p/Games/other-prefix"},
                    false},
        ProcessCase{"TheWindowsPathWithForwardSlashes", {"c:/Games/Heroes V/bin/H5_Game.exe", "/", kUs, kPrefix}, true},
        ProcessCase{
            "TheWindowsLongPathForm", {"\\\\?\\C:\\Games\\Heroes V\\bin\\H5_Game.exe", "/", kUs, kPrefix}, true},
        ProcessCase{
            "TheRootDrive", {"Z:\\home\\p\\.wine\\drive_c\\Games\\Heroes V\\bin\\H5_Game.exe", "/", kUs, {}}, true},
        ProcessCase{
            "AnyLetterCase", {"z:\\HOME\\P\\.WINE\\DRIVE_C\\games\\HEROES V\\Bin\\h5_game.EXE", "/", kUs, {}}, true},
        ProcessCase{
            "AnotherDriveWhoseTargetIsUnknown", {"D:\\Games\\Heroes V\\bin\\H5_Game.exe", "/", kUs, kPrefix}, false},
        ProcessCase{"AProgramThatNamesTheFile", {"tail", "/home/p/.wine/drive_c/Games/Heroes V/bin", kUs, {}}, false},
        ProcessCase{"TheAddOnsProgram", {"C:\\Games\\Heroes V\\bina1\\H5_Game.exe", "/home/p", kUs, kPrefix}, false},
        ProcessCase{"AnInstallWhoseFolderEndsAlike",
                    {"C:\\Games\\My Heroes V\\bin\\H5_Game.exe", "/home/p", kUs, kPrefix},
                    false},
        ProcessCase{"TheGameOfAnotherUser", {kGame.string(), "/home/p", kUs + 1, {}}, false},
        ProcessCase{"TheNameAloneInTheBinFolder",
                    {"H5_Game.exe", "/home/p/.wine/drive_c/Games/Heroes V/bin", kUs, kPrefix},
                    true},
        ProcessCase{
            "TheNameAloneElsewhere", {"H5_Game.exe", "/home/p/.wine/drive_c/Games/Tribes/bin", kUs, kPrefix}, false},
        ProcessCase{"TheNameAloneWithoutAWorkingFolder", {"H5_Game.exe", {}, kUs, kPrefix}, false},
        ProcessCase{"APathRelativeToTheInstall",
                    {"bin\\H5_Game.exe", "/home/p/.wine/drive_c/Games/Heroes V", kUs, kPrefix},
                    true}),
    test::CaseName);

TEST(RunningProgramsTest, WindowsImagesCompareAsWholePathsInAnyCase) {
    // Forward and backward slashes count as the same separator.
    EXPECT_TRUE(SamePathIgnoringCase("C:\\Games\\Heroes V\\bin\\H5_Game.exe", "c:/games/heroes v/BIN/h5_game.exe"));
    EXPECT_FALSE(
        SamePathIgnoringCase("C:\\Games\\Heroes V\\bin\\H5_Game.exe", "D:\\Games\\Heroes V\\bin\\H5_Game.exe"));
    // The paths agree from Games onwards, yet the extra folder in front makes them differ.
    EXPECT_FALSE(
        SamePathIgnoringCase("C:\\Old\\Games\\Heroes V\\bin\\H5_Game.exe", "C:\\Games\\Heroes V\\bin\\H5_Game.exe"));
    // Two empty paths do not match, so an unknown path is not taken for the game.
    EXPECT_FALSE(SamePathIgnoringCase("", ""));
}

#ifndef _WIN32
// A child process running `program` with the words `argv` (its own name first), killed at the end
// of the test.
class Child {
public:
    // The array points into the strings of argv, which live until the constructor returns, and it
    // is built before the fork so the child has little left to do before execv. The cast is needed
    // because execv takes pointers to non-const characters.
    Child(const char* program, const std::vector<std::string>& argv) {
        std::vector<char*> words;
        for (const std::string& word : argv)
            words.push_back(const_cast<char*>(word.c_str()));
        // execv finds the end of the words by this null pointer.
        words.push_back(nullptr);
        m_pid = ::fork();
        // If execv fails, the child must leave by _exit; returning would run the rest of the tests
        // a second time in the copy. A failed fork gives -1, which Stop ignores.
        if (m_pid == 0) {
            ::execv(program, words.data());
            ::_exit(127);
        }
    }
    ~Child() { Stop(); }
    // A copy would kill and wait for the same process twice.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Stop() {
        // The guard matters: kill with -1 would signal every process the user may signal. Waiting
        // after the kill removes the dead child from the process table, so a check made right
        // after Stop no longer finds it.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            // Lets the destructor run after an explicit Stop without touching a number the system
            // may have given to another process.
            m_pid = -1;
        }
    }
    // Waits until the child has become its program (until then it shows this test's command line).
    bool Started(const std::string& argv0) const {
        const fs::path cmdline = fs::path("/proc") / std::to_string(m_pid) / "cmdline";
        // The file is opened afresh each time, as its content changes when execv succeeds. The
        // limit turns a child that never starts into a failed test instead of a hang.
        for (int i = 0; i < 100000; ++i) {
            std::ifstream in(cmdline, std::ios::binary);
            std::string first;
            if (std::getline(in, first, '\0') && first == argv0)
                return true;
        }
        return false;
    }

private:
    pid_t m_pid = -1;
};

TEST(RunningProgramsTest, AProcessRunningTheGamesFileIsSeenUntilItEndsButOneReadingItIsNot) {
    const test::TempDir home;
    const fs::path exe = home / "Heroes V/bin/H5_Game.exe";
    fs::create_directories(exe.parent_path());
    { std::ofstream(exe) << "MZ"; }
    // Shows that the file's existence alone does not count, and that the later result comes from
    // the child.
    ASSERT_FALSE(IsProgramRunning(exe));

    // The game's path is only the third word here; the process's own program is tail.
    Child reader("/usr/bin/tail", {"tail", "-f", exe.string()});
    ASSERT_TRUE(reader.Started("tail"));
    EXPECT_FALSE(IsProgramRunning(exe));

    // sleep is started with the game's path as its own name, so its command line looks like the
    // running game although the file itself cannot be run.
    Child game("/bin/sleep", {exe.string(), "60"});
    ASSERT_TRUE(game.Started(exe.string()));
    EXPECT_TRUE(IsProgramRunning(exe));
    game.Stop();
    EXPECT_FALSE(IsProgramRunning(exe));
}

// A process table of our own making: each process a folder as /proc shows it.
class FakeProcesses {
public:
    void Add(const std::string& pid, const std::string& program, const fs::path& folder,
             const std::string& environment) {
        const fs::path process = m_root / pid;
        fs::create_directories(process);
        // As in /proc, each word ends in a zero byte, the last one too, hence the binary mode and
        // the single characters.
        std::ofstream(process / "cmdline", std::ios::binary) << program << '\0' << "-windowed" << '\0';
        std::ofstream(process / "environ", std::ios::binary) << environment << '\0';
        fs::create_directory_symlink(folder, process / "cwd");
    }
    const fs::path& Root() const { return m_root.Path(); }

private:
    test::TempDir m_root;
};

TEST(RunningProgramsTest, AWineProgramIsFoundThroughItsOwnPrefixesDrives) {
    const test::TempDir home;
    const fs::path prefix = home / "prefix";
    const fs::path game = home / "games/Heroes V/bin/H5_Game.exe";
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(game.parent_path());
    // Wine's links, relative or absolute.
    fs::create_directory_symlink("../../games", prefix / "dosdevices/d:");
    // The link d: leads two folders up from dosdevices and into games, while e: leads to the
    // folder above games. Both program names below therefore reach the same file, the second in
    // other letter cases.
    fs::create_directory_symlink(home.Path(), prefix / "dosdevices/e:");

    for (const char* program : {"D:\\Heroes V\\bin\\H5_Game.exe", "e:/games/heroes v/bin/h5_game.exe"}) {
        // A new table for each name, so that a match for one cannot hide a miss for the other.
        FakeProcesses processes;
        // The length keeps the zero byte between the two variables: 13 characters, the zero and 11
        // more make 25. Without it the string would end after /nowhere.
        processes.Add("4242", program, home.Path(), std::string("HOME=/nowhere\0WINEPREFIX=", 25) + prefix.string());
        EXPECT_TRUE(IsProgramRunning(game, processes.Root())) << program;
    }
    // The same drive in a prefix whose D: points elsewhere: another game.
    FakeProcesses other;
    // This prefix folder is not created, so it has no d: link to follow.
    other.Add("4243", "D:\\Heroes V\\bin\\H5_Game.exe", home.Path(), "WINEPREFIX=" + (home / "other").string());
    EXPECT_FALSE(IsProgramRunning(game, other.Root()));
    // Without WINEPREFIX the prefix is the process's ~/.wine.
    FakeProcesses plain;
    fs::create_directories(home / "user/.wine/drive_c/Games/Heroes V/bin");
    plain.Add("4244", "C:\\Games\\Heroes V\\bin\\H5_Game.exe", home.Path(), "HOME=" + (home / "user").string());
    EXPECT_TRUE(IsProgramRunning(home / "user/.wine/drive_c/Games/Heroes V/bin/H5_Game.exe", plain.Root()));
    // The same process must match only the game in its own prefix, not the one under games.
    EXPECT_FALSE(IsProgramRunning(game, plain.Root()));
}

TEST(RunningProgramsTest, AGameStoredThroughALinkIsSeenRunningByItsOtherPath) {
    const test::TempDir home;
    const fs::path steam = home / ".local/share/Steam";
    const fs::path real = steam / "steamapps/common/Heroes V/bin/H5_Game.exe";
    fs::create_directories(real.parent_path());
    { std::ofstream(real) << "MZ"; }
    fs::create_directories(home / ".steam");
    fs::create_directory_symlink(steam, home / ".steam/steam");
    // The stored path runs through the link while the process names the real one. The texts
    // differ, so the match has to come from both leading to the same file.
    const fs::path stored = home / ".steam/steam/steamapps/common/Heroes V/bin/H5_Game.exe";

    FakeProcesses processes;
    processes.Add("4245", "Z:" + real.string(), home.Path(), "HOME=" + home.Path().string());
    EXPECT_TRUE(IsProgramRunning(stored, processes.Root()));
    // Letters in another case reach the same file too, as Wine would open it.
    FakeProcesses otherCase;
    // On a file system that tells letter cases apart no such path exists; the folders have to be
    // matched by name without regard to case.
    otherCase.Add("4246", "Z:" + (steam / "STEAMAPPS/common/heroes v/BIN/h5_game.exe").string(), home.Path(),
                  "HOME=" + home.Path().string());
    EXPECT_TRUE(IsProgramRunning(stored, otherCase.Root()));
    // Another file of the same name is not the game.
    const fs::path copy = home / "backup/bin/H5_Game.exe";
    fs::create_directories(copy.parent_path());
    { std::ofstream(copy) << "MZ"; }
    FakeProcesses elsewhere;
    // The copy has the same name, parent folder name and content, so only its place tells it
    // apart.
    elsewhere.Add("4247", copy.string(), home.Path(), "HOME=" + home.Path().string());
    EXPECT_FALSE(IsProgramRunning(stored, elsewhere.Root()));
}
#endif

} // namespace
} // namespace morvane
