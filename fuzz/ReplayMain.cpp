// Runs a fuzz target once over every file of the folders (or the files) named on the command line,
// without libFuzzer, so the ordinary build and its test run keep every seed and every input that
// once found a fault. A crash, an abort or a sanitizer report on any input fails the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#if __has_include(<pthread.h>)
#include <pthread.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// The inputs a path names: the file itself, or the files of a folder in name order so every run
// replays them alike. Empty when the path names neither.
std::vector<fs::path> Inputs(const fs::path& path) {
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return {path};
    std::vector<fs::path> files;
    if (!fs::is_directory(path, error))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Windows gives a thread 1 MiB of stack, less than Linux's 8 MiB, so each input runs within that:
// recursion that grows with the input then fails on inputs of tens of kilobytes, not megabytes.
constexpr std::size_t kStackBytes = 1024 * 1024;

struct Input {
    const std::uint8_t* data;
    std::size_t size;
};

void* RunTarget(void* input) {
    const auto* bytes = static_cast<const Input*>(input);
    LLVMFuzzerTestOneInput(bytes->data, bytes->size);
    return nullptr;
}

void RunWithWindowsStack(Input input) {
#if __has_include(<pthread.h>)
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) == 0) {
        const bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                             pthread_create(&thread, &attributes, RunTarget, &input) == 0;
        pthread_attr_destroy(&attributes);
        if (started) {
            pthread_join(thread, nullptr);
            return;
        }
    }
#endif
    RunTarget(&input);
}

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A buffer of exactly the input's size, as libFuzzer gives, so AddressSanitizer sees any read
    // past the end.
    const auto data = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    // Named first, so a crash report says which input it was.
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.string().c_str(), bytes.size());
    std::fflush(stderr);
    RunWithWindowsStack({data.get(), bytes.size()});
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder or file>...\n", argv[0]);
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        const std::vector<fs::path> files = Inputs(path);
        // A path that names nothing is a mistake in the test's set-up, not an empty corpus.
        if (files.empty() && !fs::is_directory(path)) {
            std::fprintf(stderr, "no such file or folder: %s\n", path.string().c_str());
            return 2;
        }
        for (const fs::path& file : files) {
            if (!Replay(file))
                return 1;
            ++replayed;
        }
    }
    // Seeds that went missing would otherwise pass as a test of nothing.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::printf("replayed %zu inputs, no fault\n", replayed);
    return 0;
}
