// Loading, reading, writing and saving a profile must grow linearly with its files: every row
// looks up its variable once, so the work is (rows x lines) with a fixed number of rows.

#include "core/catalogue/AllParams.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// A document of `lineCount` lines whose catalogue lines come last, after unrelated lines of the
// same shape, so every look-up walks the whole file.
ConfigDocument Padded(const ConfigDocument& catalogueLines, std::size_t lineCount, const std::string& filler) {
    ConfigDocument document;
    for (std::size_t i = 0; i + catalogueLines.Count() < lineCount; ++i)
        document.Append(filler + std::to_string(i) + " = " + std::to_string(i % 7));
    document.AppendAll(catalogueLines);
    return document;
}

struct ProfileFiles {
    fs::path folder;
    fs::path user;
    fs::path autoexec;
    fs::path input;

    explicit ProfileFiles(std::size_t lineCount) {
        folder =
            fs::temp_directory_path() / ("morvane-bench-" + std::to_string(getpid()) + "-" + std::to_string(lineCount));
        fs::create_directories(folder);
        user = folder / "user.cfg";
        autoexec = folder / "autoexec.cfg";
        input = folder / "input.cfg";

        CatalogueState state;
        ConfigDocument userLines;
        ConfigDocument autoexecLines;
        ConfigDocument inputLines;
        SetAllParams(state, userLines, autoexecLines, inputLines);
        Padded(userLines, lineCount, "setvar Options.Filler.").SaveToFile(user);
        Padded(autoexecLines, lineCount, "setvar filler_").SaveToFile(autoexec);
        Padded(ConfigDocument(), lineCount, "bind key_").SaveToFile(input);
    }
    ~ProfileFiles() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

void BM_LoadReadWriteSave(benchmark::State& state) {
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    const ProfileFiles files(lineCount);
    CatalogueState controls;
    for (auto _ : state) {
        ConfigDocument user;
        ConfigDocument autoexec;
        ConfigDocument input;
        user.LoadFromFile(files.user);
        autoexec.LoadFromFile(files.autoexec);
        input.LoadFromFile(files.input);
        benchmark::DoNotOptimize(GetAllParams(controls, user, autoexec));
        SetAllParams(controls, user, autoexec, input);
        user.SaveToFile(files.user);
        autoexec.SaveToFile(files.autoexec);
        input.SaveToFile(files.input);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadReadWriteSave)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The catalogue alone, without the file system.
void BM_ReadWriteInMemory(benchmark::State& state) {
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    CatalogueState controls;
    ConfigDocument userLines;
    ConfigDocument autoexecLines;
    ConfigDocument inputLines;
    SetAllParams(controls, userLines, autoexecLines, inputLines);
    const ConfigDocument user = Padded(userLines, lineCount, "setvar Options.Filler.");
    const ConfigDocument autoexec = Padded(autoexecLines, lineCount, "setvar filler_");
    const ConfigDocument input = Padded(ConfigDocument(), lineCount, "bind key_");
    for (auto _ : state) {
        ConfigDocument userCopy = user;
        ConfigDocument autoexecCopy = autoexec;
        ConfigDocument inputCopy = input;
        benchmark::DoNotOptimize(GetAllParams(controls, userCopy, autoexecCopy));
        SetAllParams(controls, userCopy, autoexecCopy, inputCopy);
        benchmark::DoNotOptimize(userCopy.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWriteInMemory)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace morvane
