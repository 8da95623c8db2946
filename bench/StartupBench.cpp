// Start-up of Morvane against three floors built in the same tree: a minimal Qt window with
// Morvane's frame, a window of seven empty tabs, and the same page (Morvane's first window as the
// user sees it, built by plain Qt code without files or logic, at Morvane's window size). Every program is started as a whole process
// on the offscreen platform and ends at the end of its main window's first paint with its content
// ready (MORVANE_QUIT_AFTER_FIRST_PAINT): Morvane's with the game's own profile loaded, the splash
// off, once with that profile alone and once among three. A run that did not reach the end point
// (no "first-paint:" line) stops the benchmark without figures.
//
// The programs run in rounds, one start of each per round, so a change in the machine's load
// touches all of them alike; the figures are the medians, least and greatest of the per-round
// ratios.
//
// --callgrind also counts each program's instructions to its first painted frame, one start each
// under callgrind (valgrind on PATH); the counts repeat exactly from run to run.
//
// Usage: StartupBench [rounds] [--callgrind]   (default 40 rounds)

#include "BenchStart.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Program;
using bench::Ratios;
using bench::ReadFile;
using bench::Sample;
using bench::Spread;
using bench::Values;
using bench::WriteFile;

// A private copy of Morvane beside its data, a settings file naming a made-up game install and a
// profiles folder holding the game's own files in `profiles` profiles, the first of them selected,
// so every start loads a real profile.
fs::path PrepareMorvane(const fs::path& work, int profiles) {
    const fs::path morvane = bench::PrepareMorvaneApp(work);
    const fs::path game = work / "game";
    WriteFile(game / "bin/H5_Game.exe", "MZ");
    WriteFile(game / "profiles/autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    for (int i = 0; i < profiles; ++i) {
        const fs::path profile = work / "profiles" / (i == 0 ? std::string("Player") : "Player " + std::to_string(i));
        WriteFile(profile / "user.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/user.cfg"));
        WriteFile(profile / "input.cfg", ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/input.cfg"));
        WriteFile(profile / "autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    }
    fs::create_directories(work / "addon");
    WriteFile(morvane.parent_path() / "morvane.ini",
              "[Main]\r\nGamePath=" + game.string() + "\r\nProfilesPath=" + (work / "profiles").string() +
                  "\r\nProfilesHOFPath=" + (work / "addon").string() +
                  "\r\nShowSplashScreen=0\r\nCurrentProfile=Player\r\nGame=0\r\n");
    return morvane;
}

Sample Run(const fs::path& program, const fs::path& home, const std::string& windowSize = {},
           std::vector<std::string> wrapper = {}) {
    return bench::RunToFirstPaint(program, home, {windowSize, std::move(wrapper)});
}

constexpr std::size_t kMorvaneRuns = 2;   // the first programs: Morvane with one and three profiles
constexpr std::size_t kMinimalWindow = 2; // the floors' places
constexpr std::size_t kSamePage = 5;

} // namespace

int main(int argc, char* argv[]) {
    const auto [rounds, callgrind] = bench::ParseBenchArguments(argc, argv, 40);
    const fs::path work = fs::temp_directory_path() / ("morvane-startup-" + std::to_string(getpid()));
    fs::create_directories(work / "home");
    std::vector<Program> programs{
        {"morvane, 1 profile", PrepareMorvane(work / "one", 1), {}},
        {"morvane, 3 profiles", PrepareMorvane(work / "three", 3), {}},
        {"minimal window", MINIMAL_WINDOW_EXECUTABLE, {}},
        {"seven empty tabs", SEVEN_TABS_EXECUTABLE, {}},
        {"minimal, same size", MINIMAL_WINDOW_EXECUTABLE, {}},
        {"same page", SAME_PAGE_EXECUTABLE, {}},
    };
    // Warms the file cache for all; Morvane's first run tells the size of its window, at which the
    // same page and the minimal window at that size must paint in every run.
    const std::string morvaneSize = Run(programs.front().path, work / "home").windowSize;
    programs[kSamePage - 1].windowSize = morvaneSize;
    programs[kSamePage].windowSize = morvaneSize;
    for (const Program& program : programs)
        Run(program.path, work / "home", program.windowSize);
    for (int round = 0; round < rounds; ++round)
        for (Program& program : programs)
            program.samples.push_back(Run(program.path, work / "home", program.windowSize));
    std::vector<double> instructions;
    if (callgrind)
        for (const Program& program : programs)
            instructions.push_back(
                Run(program.path, work / "home", program.windowSize, bench::CallgrindWrapper()).instructions);
    if (std::getenv("STARTUP_BENCH_KEEP") == nullptr)
        fs::remove_all(work);
    else
        std::printf("kept: %s\n", work.c_str());

    const auto wall = [](const Sample& s) { return s.milliseconds; };
    const auto cpu = [](const Sample& s) { return s.cpuMilliseconds; };
    const auto rss = [](const Sample& s) { return s.peakKilobytes; };
    const auto paints = [](const Sample& s) { return static_cast<double>(s.paints); };
    std::printf("%d rounds, each program once per round, ended at its first painted frame\n", rounds);
    std::printf("medians (least-most)      wall ms            cpu ms             peak KiB     window paints\n");
    for (const Program& program : programs) {
        const Spread w = Values(program, wall), c = Values(program, cpu), m = Values(program, rss),
                     p = Values(program, paints);
        std::printf("  %-22s %6.1f (%5.1f-%5.1f) %6.1f (%5.1f-%5.1f) %8.0f     %.0f-%.0f\n", program.name, w.median,
                    w.least, w.most, c.median, c.least, c.most, m.median, p.least, p.most);
    }
    std::printf("per-round ratios, median (least-most)\n");
    for (std::size_t morvane = 0; morvane < kMorvaneRuns; ++morvane)
        for (std::size_t floor = kMinimalWindow; floor < programs.size(); ++floor) {
            const Spread w = Ratios(programs[morvane], programs[floor], wall);
            const Spread c = Ratios(programs[morvane], programs[floor], cpu);
            const Spread m = Ratios(programs[morvane], programs[floor], rss);
            std::printf("  %-19s / %-18s wall %.2fx (%.2f-%.2f)  cpu %.2fx (%.2f-%.2f)  peak memory %.2fx "
                        "(%.2f-%.2f)\n",
                        programs[morvane].name, programs[floor].name, w.median, w.least, w.most, c.median, c.least,
                        c.most, m.median, m.least, m.most);
        }
    if (callgrind) {
        std::printf("instructions to the first painted frame (callgrind, one start each)\n");
        for (std::size_t i = 0; i < programs.size(); ++i)
            std::printf("  %-22s %8.1f M\n", programs[i].name, instructions[i] / 1e6);
        for (std::size_t morvane = 0; morvane < kMorvaneRuns; ++morvane)
            for (const std::size_t floor : {kMinimalWindow, kSamePage})
                std::printf("  %-19s / %-18s %.3fx\n", programs[morvane].name, programs[floor].name,
                            instructions[morvane] / instructions[floor]);
    }
    return 0;
}
