#pragma once

#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace morvane::test {

// What a detached program wrote to `file`, once it also made `file`.done to say it has finished.
// Such a program is nobody's child to wait for, so the file is looked for until it shows; a minute
// passes only when the start broke, and then the text says so.
inline std::string WaitForFile(const std::filesystem::path& file) {
    const std::filesystem::path done = file.string() + ".done";
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::exists(done))
            return ReadBytes(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
}

} // namespace morvane::test
