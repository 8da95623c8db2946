// Start of morvane-cli as a whole process against /bin/true: `morvane-cli get Player autosave`
// over a profile holding the game's own files, and `true`, started in pairs (A B A B ...) so a
// change in the machine's load touches both alike. Prints the median of the per-pair ratios with
// the smallest and largest. Every run's exit status and output is checked; one wrong run and no
// figure is printed.
//
// Usage: CliStartBench [pairs]   (default 200)

#include "BenchFiles.h"
#include "BenchSpread.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::ReadFile;
using bench::WriteFile;

// A settings file naming a made-up game install and a profile holding the game's own files.
fs::path PrepareSettings(const fs::path& work) {
    const fs::path game = work / "game";
    WriteFile(game / "bin/H5_Game.exe", "MZ");
    const fs::path profile = work / "profiles/Player";
    WriteFile(profile / "user.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/user.cfg"));
    WriteFile(profile / "input.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/input.cfg"));
    WriteFile(profile / "autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    const fs::path ini = work / "morvane.ini";
    WriteFile(ini, "[Main]\r\nGamePath=" + game.string() + "\r\nProfilesPath=" + (work / "profiles").string() +
                       "\r\nCurrentProfile=Player\r\nGame=0\r\n");
    return ini;
}

// Runs the program, its output read through a pipe; the wall time in milliseconds, or a negative
// number when it ended otherwise than with status 0 and `expected` on its standard output.
double Run(const std::vector<std::string>& words, const std::string& expected) {
    std::vector<char*> argv;
    std::vector<std::string> copies = words;
    for (std::string& word : copies)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != expected) {
        std::fprintf(stderr, "%s: status %d, output \"%s\" instead of \"%s\"\n", words[0].c_str(), status, got.c_str(),
                     expected.c_str());
        return -1;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const fs::path work = fs::temp_directory_path() / ("morvane-cli-start-" + std::to_string(getpid()));
    const fs::path ini = PrepareSettings(work);
    const std::vector<std::string> cli{MORVANE_CLI_EXECUTABLE, "--settings", ini.string(), "get", "Player", "autosave"};
    const std::vector<std::string> baseline{"/bin/true"};
    const std::string cliOutput = "autosave = 1\n";

    bool allGood = Run(cli, cliOutput) >= 0 && Run(baseline, "") >= 0; // warm the file cache
    std::vector<double> ratios, cliTimes, trueTimes;
    for (int i = 0; i < pairs && allGood; ++i) {
        const double a = Run(cli, cliOutput);
        const double b = Run(baseline, "");
        allGood = a >= 0 && b > 0;
        cliTimes.push_back(a);
        trueTimes.push_back(b);
        ratios.push_back(a / b);
    }
    fs::remove_all(work);
    if (!allGood) {
        std::fprintf(stderr, "a run failed: no figure\n");
        return 1;
    }
    const bench::Spread ratio = bench::SpreadOf(ratios);
    std::printf("pairs: %d\n", pairs);
    std::printf("  /bin/true:                 %6.2f ms median\n", bench::SpreadOf(trueTimes).median);
    std::printf("  morvane-cli get (1 option): %6.2f ms median\n", bench::SpreadOf(cliTimes).median);
    std::printf("  ratio per pair: median %.2fx, min %.2fx, max %.2fx\n", ratio.median, ratio.least, ratio.most);
    return 0;
}
