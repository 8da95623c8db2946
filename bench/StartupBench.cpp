// Start-up of Morvane against a minimal Qt window built in the same tree: each program is started
// many times as a whole process on the offscreen platform and ends at its first idle moment with
// its window shown (Morvane's with the game's own profile loaded, the splash off). Prints the
// median wall time, the median peak memory of both and their ratios.
//
// Usage: StartupBench [runs]   (default 40)

#include "BenchFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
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

struct Sample {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

using bench::ReadFile;
using bench::WriteFile;

// A private copy of Morvane beside its data (templates, language files), a settings file naming a made-up game install
// and a profile holding the game's own files, so every start loads a real profile.
fs::path PrepareMorvane(const fs::path& work) {
    const fs::path app = work / "app";
    fs::create_directories(app);
    fs::copy_file(MORVANE_EXECUTABLE, app / "morvane");
    fs::permissions(app / "morvane", fs::perms::owner_all);
    fs::copy(MORVANE_SOURCE_DIR "/template", app / "template", fs::copy_options::recursive);
    fs::copy(MORVANE_SOURCE_DIR "/language", app / "language", fs::copy_options::recursive);
    const fs::path game = work / "game";
    WriteFile(game / "bin/H5_Game.exe", "MZ");
    WriteFile(game / "profiles/autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    const fs::path profile = work / "profiles/Player";
    WriteFile(profile / "user.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/user.cfg"));
    WriteFile(profile / "input.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/input.cfg"));
    WriteFile(profile / "autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    fs::create_directories(work / "addon");
    WriteFile(app / "morvane.ini", "[Main]\r\nGamePath=" + game.string() +
                                       "\r\nProfilesPath=" + (work / "profiles").string() +
                                       "\r\nProfilesHOFPath=" + (work / "addon").string() +
                                       "\r\nShowSplashScreen=0\r\nCurrentProfile=Player\r\nGame=0\r\n");
    return app / "morvane";
}

Sample Run(const fs::path& program, const fs::path& home) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("MORVANE_QUIT_WHEN_IDLE", "1", 1);
        setenv("HOME", home.c_str(), 1);
        // Qt's notes on the offscreen platform would bury the figures; a failed start still shows.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const fs::path work = fs::temp_directory_path() / ("morvane-startup-" + std::to_string(getpid()));
    fs::create_directories(work / "home");
    const fs::path morvane = PrepareMorvane(work);
    const fs::path minimal = MINIMAL_WINDOW_EXECUTABLE;

    std::vector<double> morvaneTimes, minimalTimes;
    std::vector<long> morvaneMemory, minimalMemory;
    Run(morvane, work / "home"); // warm the file cache for both
    Run(minimal, work / "home");
    // Interleaved, so a change in the machine's load touches both alike.
    for (int i = 0; i < runs; ++i) {
        const Sample a = Run(morvane, work / "home");
        const Sample b = Run(minimal, work / "home");
        morvaneTimes.push_back(a.milliseconds);
        morvaneMemory.push_back(a.peakKilobytes);
        minimalTimes.push_back(b.milliseconds);
        minimalMemory.push_back(b.peakKilobytes);
    }
    if (std::getenv("STARTUP_BENCH_KEEP") == nullptr)
        fs::remove_all(work);
    else
        std::printf("kept: %s\n", work.c_str());

    const double morvaneTime = Median(morvaneTimes), minimalTime = Median(minimalTimes);
    const long morvaneRss = Median(morvaneMemory), minimalRss = Median(minimalMemory);
    std::printf("runs: %d each, medians\n", runs);
    std::printf("  minimal Qt window: %7.1f ms  %7ld KiB peak\n", minimalTime, minimalRss);
    std::printf("  morvane:           %7.1f ms  %7ld KiB peak\n", morvaneTime, morvaneRss);
    std::printf("  ratio:             %7.2fx     %7.2fx\n", morvaneTime / minimalTime,
                static_cast<double>(morvaneRss) / static_cast<double>(minimalRss));
    // A start on a busy machine waits for it; the quickest starts show the programs' own cost.
    const double morvaneFastest = *std::min_element(morvaneTimes.begin(), morvaneTimes.end());
    const double minimalFastest = *std::min_element(minimalTimes.begin(), minimalTimes.end());
    std::printf("  fastest start:     %7.1f ms against %.1f ms, %.2fx\n", morvaneFastest, minimalFastest,
                morvaneFastest / minimalFastest);
    return 0;
}
