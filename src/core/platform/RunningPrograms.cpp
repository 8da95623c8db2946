#include "core/platform/RunningPrograms.h"

#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// A path folded for comparison: one kind of slash, no doubled or trailing slashes, "." and ".."
// resolved as written, letters in one case.
std::string Folded(std::string_view path) {
    std::string slashes(path);
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    std::string normal = fs::path(slashes).lexically_normal().generic_string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return FoldLetterCase(normal);
}

bool HasDrive(std::string_view path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// The Linux path of the program a process runs, when it can be told without the file system.
std::optional<std::string> ProgramPath(const ProcessFacts& facts) {
    std::string_view program = facts.program;
    // Wine may show a program by its long form, "\\?\C:\...".
    if (program.starts_with("\\\\?\\"))
        program.remove_prefix(4);
    if (HasDrive(program)) {
        const char drive = LowerAscii(program[0]);
        const std::string rest(program.substr(3));
        if (drive == 'z')
            return "/" + rest;
        if (drive == 'c' && !facts.prefix.empty())
            return PathToUtf8(facts.prefix) + "/drive_c/" + rest;
        return std::nullopt; // another drive: where it points is the prefix's own setting
    }
    if (program.empty() || program.front() == '/')
        return program.empty() ? std::nullopt : std::optional<std::string>(std::string(program));
    // A name alone, as a Windows program started from its folder shows itself: the working folder
    // says which file it is. Without one nothing can be told.
    if (facts.folder.empty())
        return std::nullopt;
    return PathToUtf8(facts.folder) + "/" + std::string(program);
}

} // namespace

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && Folded(a) == Folded(b);
}

bool ProcessRuns(const ProcessFacts& facts, const fs::path& exe, unsigned us) {
    if (facts.owner != us)
        return false;
    const std::optional<std::string> program = ProgramPath(facts);
    if (!program)
        return false;
    if (SamePathIgnoringCase(*program, PathToUtf8(exe)))
        return true;
    // The same file by another way: Steam's ~/.steam/steam is a link to ~/.local/share/Steam, and
    // an install stored through one may run through the other. Asked of the file system only for a
    // program of the game's name, not of every process.
    std::string slashes = *program;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    const fs::path onDisk = PathFromUtf8(slashes);
    if (FoldLetterCase(PathToUtf8(onDisk.filename())) != FoldLetterCase(PathToUtf8(exe.filename())))
        return false;
    std::error_code error;
    return fs::equivalent(ResolveCaseInsensitive(onDisk), exe, error);
}

} // namespace morvane
