#include "core/platform/RunningPrograms.h"

#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// The value of `name` among the NUL-separated NAME=VALUE words of /proc/PID/environ.
std::string EnvironmentValue(std::string_view environment, std::string_view name) {
    for (std::size_t start = 0; start < environment.size();) {
        std::size_t end = environment.find('\0', start);
        if (end == std::string_view::npos)
            end = environment.size();
        const std::string_view word = environment.substr(start, end - start);
        if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=')
            return std::string(word.substr(name.size() + 1));
        start = end + 1;
    }
    return {};
}

// What /proc tells of one process; nothing when it has ended meanwhile or is not readable.
std::optional<ProcessFacts> ReadFacts(const fs::path& process) {
    struct stat info {};
    if (::stat(process.c_str(), &info) != 0)
        return std::nullopt;
    ProcessFacts facts;
    facts.owner = info.st_uid;
    std::error_code error;
    const std::optional<std::string> commandLine = ReadWholeFile(process / "cmdline", error);
    if (!commandLine || commandLine->empty())
        return std::nullopt;
    facts.program = commandLine->substr(0, commandLine->find('\0'));
    facts.folder = fs::read_symlink(process / "cwd", error);
    if (error)
        facts.folder.clear();
    // Only a Windows path needs the prefix; reading the environment of every process is not free.
    if (facts.program.size() >= 2 && facts.program[1] == ':') {
        const std::string environment = ReadWholeFile(process / "environ", error).value_or(std::string());
        const std::string prefix = EnvironmentValue(environment, "WINEPREFIX");
        const std::string home = EnvironmentValue(environment, "HOME");
        if (!prefix.empty())
            facts.prefix = PathFromUtf8(prefix);
        else if (!home.empty())
            facts.prefix = PathFromUtf8(home) / ".wine";
        else if (const char* ours = std::getenv("HOME"); ours != nullptr && *ours != '\0')
            facts.prefix = PathFromUtf8(ours) / ".wine"; // a process started without a home has ours
    }
    // Another drive than C: and Z: is where the prefix's dosdevices link of it points; the program
    // is then named by that Linux path.
    const std::string_view program = facts.program;
    if (!facts.prefix.empty() && program.size() >= 3 && program[1] == ':' &&
        (program[2] == '\\' || program[2] == '/') &&
        std::string_view("cCzZ").find(program[0]) == std::string_view::npos) {
        const fs::path link = facts.prefix / "dosdevices" / (std::string(1, LowerAscii(program[0])) + ":");
        std::error_code linkError;
        const fs::path target = fs::read_symlink(link, linkError);
        if (!linkError)
            facts.program = PathToUtf8(target.is_relative() ? link.parent_path() / target : target) + "/" +
                            std::string(program.substr(3));
    }
    return facts;
}

} // namespace

bool IsProgramRunning(const fs::path& exe, const fs::path& processRoot) {
    const unsigned us = ::getuid();
    std::error_code error;
    for (fs::directory_iterator it(processRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end while it is looked at: its files are then gone, which is no match.
        if (const std::optional<ProcessFacts> facts = ReadFacts(it->path()); facts && ProcessRuns(*facts, exe, us))
            return true;
    }
    return false;
}

} // namespace morvane
