// Morvane's start in a home with many Wine and Proton prefixes (PrefixHome.h: 200 prefixes of
// 2-5 MB registries, the game in a few) against a normal start in a home with one prefix. Three
// starts per round, each a whole process on the offscreen platform ended at its first painted
// frame with the game's profile loaded:
//   - a normal start among the prefixes: the settings file names the folders a first start found;
//   - a first start among the prefixes: the settings file names no folder, so they are looked for;
//   - the floor: a normal start in the home with one prefix.
// Before the rounds, a first start in each home must have found and stored the game's folders
// (both installs among the prefixes), else no figures are printed; every run must reach its first
// painted frame. The figures are the medians, least and greatest of the per-round ratios.
//
// Usage: PrefixStartBench [rounds] [--callgrind]   (default 10 rounds)
// --callgrind also counts each start's instructions once under callgrind (valgrind on PATH).
// PREFIX_BENCH_MORVANE=<another build's morvane> measures that one instead (a figure from before a
// change); PREFIX_BENCH_KEEP=1 keeps the homes and copies made.

#include "BenchStart.h"
#include "PrefixHome.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Program;
using bench::ReadFile;
using bench::Sample;
using bench::Spread;
using bench::WriteFile;

// The settings a first start begins with: no folder named, the splash off.
const std::string kFreshSettings = "[Main]\r\nShowSplashScreen=0\r\n";

fs::path IniOf(const Program& program) {
    return program.path.parent_path() / "morvane.ini";
}

// The settings file a first start in `home` writes, checked to name each setting in `found` with a
// folder.
std::string FirstStartSettings(const fs::path& morvane, const fs::path& home, const std::vector<std::string>& found) {
    const fs::path ini = morvane.parent_path() / "morvane.ini";
    WriteFile(ini, kFreshSettings);
    bench::RunToFirstPaint(morvane, home);
    const std::string settings = ReadFile(ini);
    for (const std::string& key : found) {
        const std::size_t at = settings.find("\n" + key + "=");
        if (at == std::string::npos || settings.compare(at + key.size() + 2, 1, "/") != 0) {
            std::fprintf(stderr, "the first start in %s did not store %s; no figures\n%s\n", home.c_str(), key.c_str(),
                         settings.c_str());
            std::exit(1);
        }
    }
    return settings;
}

struct CallCounts {
    int systemReg = 0;
    int userReg = 0;
    int lookups = 0; // stat, lstat, readlink, access of any path
    int renames = 0;
    int syncs = 0;
};

CallCounts CountCalls(const std::string& trace) {
    CallCounts counts;
    std::size_t begin = 0;
    while (begin < trace.size()) {
        std::size_t end = trace.find('\n', begin);
        if (end == std::string::npos)
            end = trace.size();
        const std::string_view line(trace.data() + begin, end - begin);
        begin = end + 1;
        const auto has = [&line](std::string_view word) { return line.find(word) != std::string_view::npos; };
        if (has("openat(") && !has("= -1")) {
            counts.systemReg += has("/system.reg\"") ? 1 : 0;
            counts.userReg += has("/user.reg\"") ? 1 : 0;
        } else if (has("rename")) {
            ++counts.renames;
        } else if (has("fsync(") || has("fdatasync(")) {
            ++counts.syncs;
        } else if ((has("stat") || has("readlink(") || has("access(")) && !has("\"\", ")) {
            ++counts.lookups;
        }
    }
    return counts;
}

void PrintRatio(const char* what, const Program& a, const Program& b) {
    const Spread w = bench::Ratios(a, b, [](const Sample& s) { return s.milliseconds; });
    const Spread c = bench::Ratios(a, b, [](const Sample& s) { return s.cpuMilliseconds; });
    const Spread m = bench::Ratios(a, b, [](const Sample& s) { return s.peakKilobytes; });
    std::printf("  %-34s wall %.2fx (%.2f-%.2f)  cpu %.2fx (%.2f-%.2f)  peak memory %.2fx (%.2f-%.2f)\n", what,
                w.median, w.least, w.most, c.median, c.least, c.most, m.median, m.least, m.most);
}

} // namespace

int main(int argc, char* argv[]) {
    const auto [rounds, callgrind] = bench::ParseBenchArguments(argc, argv, 10);
    const fs::path work = fs::temp_directory_path() / ("morvane-prefixes-" + std::to_string(getpid()));
    const fs::path manyHome = work / "home-200";
    const fs::path oneHome = work / "home-1";
    std::printf("making the homes (200 prefixes and 1)...\n");
    std::fflush(stdout);
    bench::MakePrefixHome(manyHome, 200);
    bench::MakePrefixHome(oneHome, 1);

    const char* executable = std::getenv("PREFIX_BENCH_MORVANE");
    std::vector<Program> programs{
        {"normal start, 200 prefixes", bench::PrepareMorvaneApp(work / "normal", executable), {}},
        {"first start, 200 prefixes", bench::PrepareMorvaneApp(work / "first", executable), {}},
        {"normal start, 1 prefix", bench::PrepareMorvaneApp(work / "floor", executable), {}},
    };
    const std::vector<fs::path> homes{manyHome, manyHome, oneHome};
    // The stored folders are the ones a first start finds; a start in the home with one prefix
    // finds the original game only.
    WriteFile(IniOf(programs[0]),
              FirstStartSettings(programs[0].path, manyHome, {"GamePath", "ProfilesPath", "GameTOEPath",
                                                               "ProfilesTOEPath"}));
    WriteFile(IniOf(programs[2]), FirstStartSettings(programs[2].path, oneHome, {"GamePath", "ProfilesPath"}));
    const std::string storedMany = ReadFile(IniOf(programs[0]));
    const std::string storedOne = ReadFile(IniOf(programs[2]));

    const auto runOnce = [&](std::size_t index, const bench::StartOptions& options) {
        if (index == 1)
            WriteFile(IniOf(programs[1]), kFreshSettings);
        const Sample sample = bench::RunToFirstPaint(programs[index].path, homes[index], options);
        if (index == 1 && ReadFile(IniOf(programs[1])) != storedMany) {
            std::fprintf(stderr, "a first start stored other folders than before; no figures\n");
            std::exit(1);
        }
        return sample;
    };
    for (std::size_t i = 0; i < programs.size(); ++i)
        runOnce(i, {}); // warms the file cache
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < programs.size(); ++i)
            programs[i].samples.push_back(runOnce(i, {}));
    if (ReadFile(IniOf(programs[0])) != storedMany || ReadFile(IniOf(programs[2])) != storedOne) {
        std::fprintf(stderr, "a normal start changed its settings file; no figures\n");
        return 1;
    }

    std::printf("%d rounds, each start once per round, ended at its first painted frame\n", rounds);
    std::printf("medians (least-most)            wall ms              cpu ms               peak KiB\n");
    for (const Program& program : programs) {
        const Spread w = bench::Values(program, [](const Sample& s) { return s.milliseconds; });
        const Spread c = bench::Values(program, [](const Sample& s) { return s.cpuMilliseconds; });
        const Spread m = bench::Values(program, [](const Sample& s) { return s.peakKilobytes; });
        std::printf("  %-28s %7.1f (%6.1f-%6.1f) %7.1f (%6.1f-%6.1f) %8.0f\n", program.name, w.median, w.least,
                    w.most, c.median, c.least, c.most, m.median);
    }
    std::printf("per-round ratios to a normal start with 1 prefix, median (least-most)\n");
    PrintRatio("normal start, 200 prefixes", programs[0], programs[2]);
    PrintRatio("first start, 200 prefixes", programs[1], programs[2]);

    // What each start asks of the system, once under strace (when it is on PATH).
    if (std::system("strace -V >/dev/null 2>&1") == 0) {
        std::printf("system calls of one start (strace)   system.reg opened  user.reg opened  paths looked up  "
                    "renames  syncs\n");
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const fs::path trace = work / "trace.txt";
            runOnce(i, {{}, {"strace", "-f", "-qq", "-o", trace.string(), "-e",
                             "trace=openat,rename,renameat,renameat2,fsync,fdatasync,newfstatat,statx,stat,lstat,"
                             "readlink,access"}});
            const CallCounts counts = CountCalls(ReadFile(trace));
            std::printf("  %-34s %17d %16d %16d %8d %6d\n", programs[i].name, counts.systemReg, counts.userReg,
                        counts.lookups, counts.renames, counts.syncs);
        }
    }
    if (callgrind) {
        std::vector<double> counts;
        for (std::size_t i = 0; i < programs.size(); ++i)
            counts.push_back(runOnce(i, {{}, bench::CallgrindWrapper()}).instructions);
        std::printf("instructions to the first painted frame (callgrind, one start each)\n");
        for (std::size_t i = 0; i < programs.size(); ++i)
            std::printf("  %-28s %8.1f M  %.2fx\n", programs[i].name, counts[i] / 1e6, counts[i] / counts[2]);
    }
    if (std::getenv("PREFIX_BENCH_KEEP") == nullptr)
        fs::remove_all(work);
    else
        std::printf("kept: %s\n", work.c_str());
    return 0;
}
