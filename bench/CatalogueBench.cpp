// Loading, reading, writing and saving a profile must cost little more than reading and writing
// its files, however long they are and wherever the options' lines stand. Each profile layout is
// measured in pairs with the raw I/O floor in the same process (the floor first, then the work,
// over and over); the figures are the median, least and greatest of the per-pair ratios. The floor
// is plain POSIX: read each of the three files whole, write the same bytes to a new file beside
// it, fsync it and rename it over the original. The work is Morvane's: load the three files, read
// every option, write every option back as if each had changed (a save of an unchanged profile
// writes nothing, so this is the most a save does) and save the three files.
//
// Peak memory is measured in a process of its own per layout: one load, read, write and save, its
// peak resident size against the three files' size.
//
// Usage: CatalogueBench [pairs] [largest extra lines]   (default 15 pairs, 1000000 lines)

#include "core/catalogue/AllParams.h"
#include "core/platform/FileSystem.h"
#include "core/platform/MemoryReuse.h"

#include "BenchSpread.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

    // Files written before.
    explicit ProfileOnDisk(const fs::path& at)
        : folder(at), user(at / "user.cfg"), autoexec(at / "autoexec.cfg"), input(at / "input.cfg") {}

    ProfileOnDisk(std::size_t extra, Layout layout, const fs::path& at) : ProfileOnDisk(at) {
        fs::create_directories(folder);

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
    std::uintmax_t Bytes() const { return fs::file_size(user) + fs::file_size(autoexec) + fs::file_size(input); }
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed: %s; no figures\n", what, std::strerror(errno));
        std::exit(1);
    }
}

// The floor: the three files read whole and written back as they were, each to a new file that is
// synced and renamed over it.
void RawFloor(const fs::path& folder) {
    for (const char* name : {"user.cfg", "autoexec.cfg", "input.cfg"}) {
        const fs::path path = folder / name;
        const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        Check(in >= 0, "open");
        struct stat info {};
        Check(::fstat(in, &info) == 0, "fstat");
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(in, bytes.data() + done, bytes.size() - done);
            Check(n > 0, "read");
            done += static_cast<std::size_t>(n);
        }
        ::close(in);
        const fs::path temporary = folder / (std::string(".") + name + ".tmp");
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(out >= 0, "create");
        for (done = 0; done < bytes.size();) {
            const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
            Check(n > 0, "write");
            done += static_cast<std::size_t>(n);
        }
        Check(::fsync(out) == 0, "fsync");
        ::close(out);
        Check(::rename(temporary.c_str(), path.c_str()) == 0, "rename");
    }
}

// Morvane's work on a profile.
void LoadReadWriteSave(const ProfileOnDisk& files) {
    CatalogueState controls;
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

template <typename Work> double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::Spread;
using bench::SpreadOf;

const Layout kLayouts[] = {Layout::OptionsFirst, Layout::OptionsLast, Layout::Scattered};

Layout LayoutNamed(const std::string& name) {
    for (const Layout layout : kLayouts)
        if (name == LayoutName(layout))
            return layout;
    std::exit(2);
}

// Runs one load, read, write and save in a process of its own and gives its peak resident size.
double PeakKilobytes(const char* self, const fs::path& folder, Layout layout) {
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--peak", folder.c_str(), LayoutName(layout), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the peak-memory run ended with status %d; no figures\n", status);
        std::exit(1);
    }
    return static_cast<double>(usage.ru_maxrss);
}

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    using namespace morvane;
    // The memory setting Morvane's own process starts with; the floor runs under it too.
    KeepFreedMemoryForReuse();
    if (argc == 4 && std::string(argv[1]) == "--peak") {
        (void)LayoutNamed(argv[3]);
        LoadReadWriteSave(ProfileOnDisk(fs::path(argv[2])));
        return 0;
    }
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::size_t largest = argc > 2 ? static_cast<std::size_t>(std::atoll(argv[2])) : 1'000'000;
    const fs::path root = fs::temp_directory_path() / ("morvane-bench-" + std::to_string(getpid()));
    std::printf("Profile work against the raw I/O floor, %d pairs each (floor, work, floor, work ...);\n"
                "per-pair ratios, median (least-most); lower is better\n",
                pairs);
    std::vector<std::size_t> sizes;
    for (const std::size_t extra : {std::size_t{100}, std::size_t{10'000}, std::size_t{100'000}, largest})
        if (extra <= largest && std::find(sizes.begin(), sizes.end(), extra) == sizes.end())
            sizes.push_back(extra);
    for (const std::size_t extra : sizes) {
        for (const Layout layout : kLayouts) {
            const fs::path folder = root / (std::string(LayoutName(layout)) + std::to_string(extra));
            const ProfileOnDisk files(extra, layout, folder);
            RawFloor(folder); // warms the file cache for both
            LoadReadWriteSave(files);
            std::vector<double> ratios, floors, works;
            for (int i = 0; i < pairs; ++i) {
                const double floor = Seconds([&] { RawFloor(folder); });
                const double work = Seconds([&] { LoadReadWriteSave(files); });
                floors.push_back(floor * 1000);
                works.push_back(work * 1000);
                ratios.push_back(work / floor);
            }
            const Spread ratio = SpreadOf(ratios);
            std::printf("  %-14s %8zu extra lines: %.2fx (%.2f-%.2f)   floor %.2f ms, work %.2f ms", LayoutName(layout),
                        extra, ratio.median, ratio.least, ratio.most, SpreadOf(floors).median, SpreadOf(works).median);
            if (extra >= 100'000) {
                const double bytes = static_cast<double>(files.Bytes());
                const double peak = PeakKilobytes(argv[0], folder, layout) * 1024.0;
                std::printf("   peak %.1f MiB for %.1f MiB of files: %.2fx", peak / 1048576.0, bytes / 1048576.0,
                            peak / bytes);
            }
            std::printf("\n");
            std::fflush(stdout);
            fs::remove_all(folder);
        }
    }
    fs::remove_all(root);
    return 0;
}
