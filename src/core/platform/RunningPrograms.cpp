#include "core/platform/RunningPrograms.h"

#include "core/TextCodec.h"
#include "core/TextUtil.h"
#include "core/platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "core/platform/WindowsApi.h"
// After windows.h, whose types it uses.
#include <tlhelp32.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

constexpr std::size_t kPartsCompared = 3;

std::string Folded(std::string_view text) {
    std::string folded = LowerAscii(text);
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

// The last three parts of a path, folded and joined by '/'; fewer when the path has fewer.
std::string Tail(std::string_view path) {
    const std::string folded = Folded(path);
    std::vector<std::string_view> parts;
    std::string_view rest = folded;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    std::string tail;
    for (std::size_t i = parts.size() > kPartsCompared ? parts.size() - kPartsCompared : 0; i < parts.size(); ++i)
        tail.append(tail.empty() ? "" : "/").append(parts[i]);
    return tail;
}

bool TailMatches(std::string_view word, const std::string& wanted) {
    const std::string folded = Folded(word);
    return folded.size() >= wanted.size() &&
           folded.compare(folded.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           (folded.size() == wanted.size() || folded[folded.size() - wanted.size() - 1] == '/');
}

} // namespace

bool CommandLineNames(std::string_view commandLine, const fs::path& exe) {
    const std::string wanted = Tail(PathToUtf8(exe));
    if (wanted.empty())
        return false;
    std::size_t start = 0;
    while (start < commandLine.size()) {
        std::size_t end = commandLine.find('\0', start);
        if (end == std::string_view::npos)
            end = commandLine.size();
        if (TailMatches(commandLine.substr(start, end - start), wanted))
            return true;
        start = end + 1;
    }
    return false;
}

#ifndef _WIN32
bool IsProgramRunning(const fs::path& exe, const fs::path& processRoot) {
    std::error_code error;
    for (fs::directory_iterator it(processRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code readError;
        // A process may end while it is looked at: its files are then gone, which is no match.
        if (auto commandLine = ReadWholeFile(it->path() / "cmdline", readError))
            if (CommandLineNames(*commandLine, exe))
                return true;
    }
    return false;
}
#else
bool IsProgramRunning(const fs::path& exe, const fs::path&) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool running = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry)) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (process == nullptr)
            continue;
        std::array<wchar_t, 32768> buffer{};
        DWORD size = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) {
            const std::string image = PathToUtf8(fs::path(std::wstring(buffer.data(), size)));
            running = CommandLineNames(image, exe);
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return running;
}
#endif

} // namespace morvane
