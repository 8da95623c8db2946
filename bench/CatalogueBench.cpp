// Loading, reading, writing and saving a profile must cost little more than reading and writing
// its files, however long they are and wherever the options' lines stand. Each profile layout is
// measured beside the raw floor (read the three files whole, write each atomically with fsync),
// and the ratios are printed after the run.

#include "core/catalogue/AllParams.h"
#include "core/platform/FileSystem.h"
#include "core/platform/MemoryReuse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

enum class Layout { OptionsFirst, OptionsLast, Scattered };

const char* LayoutName(Layout layout) {
    switch (layout) {
    case Layout::OptionsFirst:
        return "options_first";
    case Layout::OptionsLast:
        return "options_last";
    case Layout::Scattered:
        return "scattered";
    }
    return "";
}

// The catalogue's own lines and `extra` unrelated lines of the same shape, in the given layout.
ConfigDocument Profile(const ConfigDocument& options, std::size_t extra, const std::string& filler, Layout layout) {
    ConfigDocument document;
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            document.Append(filler + std::to_string(i) + " = " + std::to_string(i % 7));
    };
    switch (layout) {
    case Layout::OptionsFirst:
        document.AppendAll(options);
        fill(0, extra);
        break;
    case Layout::OptionsLast:
        fill(0, extra);
        document.AppendAll(options);
        break;
    case Layout::Scattered: {
        const std::size_t step = options.Count() == 0 ? extra : extra / options.Count();
        std::size_t written = 0;
        for (std::size_t i = 0; i < options.Count(); ++i) {
            fill(written, written + step);
            written += step;
            document.Append(options.Line(i));
        }
        fill(written, extra);
        break;
    }
    }
    return document;
}

struct ProfileOnDisk {
    fs::path folder;
    fs::path user;
    fs::path autoexec;
    fs::path input;

    ProfileOnDisk(std::size_t extra, Layout layout) {
        folder = fs::temp_directory_path() /
                 ("morvane-bench-" + std::to_string(getpid()) + "-" + LayoutName(layout) + std::to_string(extra));
        fs::create_directories(folder);
        user = folder / "user.cfg";
        autoexec = folder / "autoexec.cfg";
        input = folder / "input.cfg";

        CatalogueState state;
        ConfigDocument userLines;
        ConfigDocument autoexecLines;
        ConfigDocument inputLines;
        SetAllParams(state, userLines, autoexecLines, inputLines);
        // The trailer stays the autoexec file's last line, as the game keeps it.
        const std::string trailer(autoexecLines.Line(autoexecLines.Count() - 1));
        autoexecLines.Delete(autoexecLines.Count() - 1);
        Profile(userLines, extra, "setvar Options.Filler.", layout).SaveToFile(user);
        ConfigDocument autoexecDocument = Profile(autoexecLines, extra, "setvar filler_", layout);
        autoexecDocument.Append(trailer);
        autoexecDocument.SaveToFile(autoexec);
        Profile(ConfigDocument(), extra, "bind key_", layout).SaveToFile(input);
    }
    ~ProfileOnDisk() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

void LoadReadWriteSave(benchmark::State& state, Layout layout) {
    const auto extra = static_cast<std::size_t>(state.range(0));
    const ProfileOnDisk files(extra, layout);
    CatalogueState controls;
    for (auto _ : state) {
        ConfigDocument user;
        ConfigDocument autoexec;
        ConfigDocument input;
        user.LoadFromFile(files.user);
        autoexec.LoadFromFile(files.autoexec);
        input.LoadFromFile(files.input);
        benchmark::DoNotOptimize(GetAllParams(controls, user, autoexec));
        // Every option written, as when a preset changes them all: the most a save writes.
        controls.MarkAllChanged();
        SetAllParams(controls, user, autoexec, input);
        user.SaveToFile(files.user);
        autoexec.SaveToFile(files.autoexec);
        input.SaveToFile(files.input);
    }
    state.SetComplexityN(state.range(0));
}

// What any editor must pay: the three files read whole and written back atomically.
void RawFloor(benchmark::State& state) {
    const auto extra = static_cast<std::size_t>(state.range(0));
    const ProfileOnDisk files(extra, Layout::OptionsLast);
    for (auto _ : state) {
        for (const fs::path& path : {files.user, files.autoexec, files.input}) {
            std::error_code error;
            const auto bytes = ReadWholeFile(path, error);
            if (!bytes || WriteFileAtomically(path, *bytes))
                state.SkipWithError("raw read or write failed");
        }
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(RawFloor)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadReadWriteSave, options_first, Layout::OptionsFirst)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(LoadReadWriteSave, options_last, Layout::OptionsLast)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(LoadReadWriteSave, scattered, Layout::Scattered)->Apply(Sizes)->Complexity(benchmark::oN);

// Prints as usual and keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatios() const {
        std::printf("\nProfile work against the raw I/O floor (lower is better):\n");
        for (const char* size : {"100", "10000", "100000"}) {
            const auto floor = m_times.find(std::string("RawFloor/") + size);
            if (floor == m_times.end())
                continue;
            for (const char* layout : {"options_first", "options_last", "scattered"}) {
                const auto work = m_times.find(std::string("LoadReadWriteSave/") + layout + "/" + size);
                if (work != m_times.end())
                    std::printf("  %-14s %7s extra lines: %.2fx\n", layout, size, work->second / floor->second);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    // The memory setting Morvane's own process starts with; the floor runs under it too.
    morvane::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    morvane::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
