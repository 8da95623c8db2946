#pragma once

// Whole-process starts of a window program to the end of its first painted frame
// (MORVANE_QUIT_AFTER_FIRST_PAINT), for the start-up benchmarks. A run that does not end cleanly at
// that point stops the benchmark without figures.

#include "BenchFiles.h"
#include "BenchSpread.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct Sample {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double peakKilobytes = 0;
    int paints = 0;
    std::string windowSize;  // WIDTHxHEIGHT of the window painted
    double instructions = 0; // under callgrind only: the instructions it counted
};

inline double Milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// How one start is made: the window's size for a floor painted at Morvane's size, and a program it
// runs under (callgrind to count its instructions, strace to count its system calls).
struct StartOptions {
    std::string windowSize = {};
    std::vector<std::string> wrapper = {};

    bool Callgrind() const { return !wrapper.empty() && wrapper.front() == "valgrind"; }
};

// A start-up benchmark's command line: [rounds] [--callgrind].
struct BenchArguments {
    int rounds;
    bool callgrind = false;
};

inline BenchArguments ParseBenchArguments(int argc, char* argv[], int defaultRounds) {
    BenchArguments arguments{defaultRounds};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--callgrind") == 0)
            arguments.callgrind = true;
        else
            arguments.rounds = std::max(1, std::atoi(argv[i]));
    }
    return arguments;
}

inline std::vector<std::string> CallgrindWrapper() {
    return {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
}

// A private copy of Morvane beside its data (templates, language files) in `work`/app: the one
// built with the benchmark, or `executable` (another build, for a figure from before a change).
inline std::filesystem::path PrepareMorvaneApp(const std::filesystem::path& work, const char* executable = nullptr) {
    namespace fs = std::filesystem;
    const fs::path app = work / "app";
    fs::create_directories(app);
    fs::copy_file(executable != nullptr ? executable : MORVANE_EXECUTABLE, app / "morvane");
    fs::permissions(app / "morvane", fs::perms::owner_all);
    fs::copy(MORVANE_SOURCE_DIR "/template", app / "template", fs::copy_options::recursive);
    fs::copy(MORVANE_SOURCE_DIR "/language", app / "language", fs::copy_options::recursive);
    return app / "morvane";
}

// One start of `program` with HOME set to `home`, to the end of its first painted frame.
inline Sample RunToFirstPaint(const std::filesystem::path& program, const std::filesystem::path& home,
                              const StartOptions& options = {}) {
    const std::filesystem::path log = home / "stderr.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("MORVANE_QUIT_AFTER_FIRST_PAINT", "1", 1);
        setenv("HOME", home.c_str(), 1);
        if (!options.windowSize.empty())
            setenv("MINIMAL_WINDOW_SIZE", options.windowSize.c_str(), 1);
        // Qt's notes on the offscreen platform would bury the figures; the end-point line is read
        // back from the file.
        const int quiet = open("/dev/null", O_WRONLY);
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (quiet < 0 || output < 0)
            _exit(126);
        dup2(quiet, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // A program that never reaches the end point is stopped, and no figures printed.
        alarm(options.wrapper.empty() ? 60 : 1200);
        std::vector<std::string> words = options.wrapper;
        words.push_back(program.string());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv.front(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d); no figures\n", program.c_str(), status);
        std::exit(1);
    }
    const std::string output = ReadFile(log);
    const std::size_t marker = output.find("first-paint: ");
    const int paints = marker == std::string::npos ? 0 : std::atoi(output.c_str() + marker + 13);
    if (paints < 1) {
        std::fprintf(stderr, "%s ended without painting its window; no figures\n", program.c_str());
        std::exit(1);
    }
    const std::size_t sizeAt = output.find(' ', output.find("paints", marker));
    const std::string size =
        sizeAt == std::string::npos ? std::string() : output.substr(sizeAt + 1, output.find('\n', sizeAt) - sizeAt - 1);
    if (!options.windowSize.empty() && size != options.windowSize) {
        std::fprintf(stderr, "%s painted a %s window, not %s; no figures\n", program.c_str(), size.c_str(),
                     options.windowSize.c_str());
        std::exit(1);
    }
    double instructions = 0;
    if (options.Callgrind()) {
        // "==pid== Collected : 123456789"
        const std::size_t collected = output.find("Collected : ");
        if (collected == std::string::npos) {
            std::fprintf(stderr, "callgrind counted nothing for %s; no figures\n", program.c_str());
            std::exit(1);
        }
        instructions = std::strtod(output.c_str() + collected + 12, nullptr);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss),
            paints,
            size,
            instructions};
}

struct Program {
    const char* name;
    std::filesystem::path path;
    std::vector<Sample> samples;
    std::string windowSize = {}; // a floor painted at Morvane's size
};

// Per-round ratios of `a` to `b` of one measure.
template <typename Measure> Spread Ratios(const Program& a, const Program& b, Measure measure) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        ratios.push_back(measure(a.samples[i]) / measure(b.samples[i]));
    return SpreadOf(ratios);
}

template <typename Measure> Spread Values(const Program& program, Measure measure) {
    std::vector<double> values;
    for (const Sample& sample : program.samples)
        values.push_back(measure(sample));
    return SpreadOf(values);
}

} // namespace bench
