#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace morvane {

// The machine a Windows program is built for, from its PE header.
inline constexpr std::uint16_t kPeMachineI386 = 0x14c;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;

// The PE header's machine field of `file`; nothing for a file that is no Windows program (no "MZ"
// stub, no "PE\0\0" signature where the stub points) or cannot be read.
std::optional<std::uint16_t> ReadPeMachine(const std::filesystem::path& file);

enum class Wine32Support {
    Present, // the Wine has its 32-bit Windows part
    Missing, // a 64-bit Wine without it: 32-bit programs cannot start
    Unknown, // a layout Morvane does not know (an older Wine, a custom build): left to Wine
};

// Whether the Wine whose command is `wine` (a path found on the PATH, through links or not) can run
// 32-bit programs. Wine keeps its Windows parts in lib*/wine/<arch>-windows beside its bin folder
// (Debian: lib/<triplet>/wine/, Wine's own packages: lib/wine/ and lib64/wine/); a 64-bit part
// without an i386 one is a Wine that runs 64-bit programs only.
Wine32Support FindWine32Support(const std::filesystem::path& wine);

} // namespace morvane
