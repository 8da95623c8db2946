/*
 * Writes and reads whole files byte for byte, replacing old contents and making missing parent
 * folders.
 */
#pragma once

// Files of the benchmarks' made-up game installs.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, just as an empty one does.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace bench
