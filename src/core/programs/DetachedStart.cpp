/*
 * Starts a program that keeps running without Morvane, or throws with the reason it could not
 * start. On Windows a plan either goes to the shell, which picks the handler, or becomes a new
 * process with a command line and environment block built from it. Elsewhere only plans that run a
 * program are taken: the argument and environment arrays are prepared first, two forks separate
 * the program from Morvane, and a pipe carries back the error of a failed start.
 */
#include "core/programs/DetachedStart.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "core/platform/WindowsPath.h"

#ifdef _WIN32
#include "core/platform/WindowsApi.h"

#include <shellapi.h>

#include <cerrno>
#include <cwchar>
#include <system_error>
#endif

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <string>
#include <vector>

namespace morvane {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text) {
    return PathFromUtf8(text).wstring();
}

// The reason Windows gives for its last failure, in Morvane's words for the common ones.
std::string LastErrorReason() {
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SystemReason(ENOENT);
    case ERROR_ACCESS_DENIED:
        return SystemReason(EACCES);
    case ERROR_DIRECTORY:
        return SystemReason(ENOTDIR);
    default:
        return std::system_category().message(static_cast<int>(code));
    }
}

// Morvane's environment with the plan's variables set on top, as the block CreateProcessW takes.
std::wstring EnvironmentBlock(const LaunchPlan& plan) {
    std::vector<std::wstring> entries;
    for (const auto& [key, value] : plan.environment)
        entries.push_back(Wide(key + '=' + value));
    if (wchar_t* block = GetEnvironmentStringsW(); block != nullptr) {
        // The block is a run of terminated strings closed by an empty one; the + 1 steps over each
        // terminator.
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            const std::wstring text(entry);
            // Names of variables compare without regard to case; "=C:" entries keep their '='.
            const std::wstring name = text.substr(0, text.find(L'=', 1));
            bool replaced = false;
            for (const auto& [key, value] : plan.environment)
                replaced = replaced || CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()),
                                                            Wide(key).c_str(), -1, TRUE) == CSTR_EQUAL;
            if (!replaced)
                entries.push_back(text);
        }
        FreeEnvironmentStringsW(block);
    }
    // Each entry ends in a null and one more closes the block: A=1 and B=2 become A=1, null, B=2,
    // null, null.
    std::wstring result;
    for (const std::wstring& entry : entries)
        result += entry + L'\0';
    return result + L'\0';
}

} // namespace

void StartDetached(const LaunchPlan& plan) {
    const std::string subject = plan.subject.empty() ? PathToUtf8(plan.program) : plan.subject;
    if (plan.kind == LaunchPlan::Kind::OpenWithDesktop) {
        // A file or an address (steam://rungameid/<app>) handed to whatever Windows opens it with.
        const std::wstring target = Wide(plan.target);
        const std::wstring folder = plan.workingFolder.wstring();
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // The first flag makes the call finish its work before it returns, so nothing depends on
        // this thread living on. The second keeps Windows from showing its own error box, since
        // the failure is thrown instead.
        info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = target.c_str();
        info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
        info.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteExW(&info))
            throw MorvaneError("Cannot start " + subject + ": " + LastErrorReason());
        return;
    }
    std::vector<std::string> words{PathToUtf8(plan.program)};
    words.insert(words.end(), plan.arguments.begin(), plan.arguments.end());
    // CreateProcessW may write into this buffer, so it has to be a modifiable string that lives
    // through the call.
    std::wstring commandLine = Wide(WindowsCommandLine(words));
    std::wstring environment = EnvironmentBlock(plan);
    const std::wstring program = plan.program.wstring();
    const std::wstring folder = plan.workingFolder.wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Its own process group and no console of Morvane's: the program outlives Morvane.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS, environment.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        throw MorvaneError("Cannot start " + subject + ": " + LastErrorReason());
    // Closing the handles does not end the program; it only gives up Morvane's hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

#else

namespace {

// The environment the program gets: Morvane's own with the plan's variables set on top.
std::vector<std::string> EnvironmentOf(const LaunchPlan& plan) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : plan.environment)
            replaced = replaced || key == name;
        if (!replaced)
            entries.push_back(text);
    }
    for (const auto& [key, value] : plan.environment)
        entries.push_back(key + '=' + value);
    return entries;
}

// The pointers refer into texts, so the strings must stay alive and unchanged as long as the array
// is used. The null at the end is how execve finds where the array stops.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only calls that are safe there. A failure is written to
// the pipe as its errno, so the parent can tell "could not run" from "ran".
[[noreturn]] void RunChild(int reportPipe, const char* program, char** arguments, char** environment,
                           const char* folder) {
    // A new session has no controlling terminal, so closing the one Morvane was started from does
    // not hang up the program.
    setsid();
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
    }
    // A failed chdir skips execve, so the program never starts in the wrong folder. execve returns
    // only when it fails, so errno below holds the reason of whichever call failed.
    if (folder == nullptr || chdir(folder) == 0)
        execve(program, arguments, environment);
    const int failure = errno;
    [[maybe_unused]] const ssize_t written = write(reportPipe, &failure, sizeof failure);
    // _exit skips the exit handlers and stream buffers copied from Morvane, which must not run or
    // be flushed a second time.
    _exit(127);
}

} // namespace

void StartDetached(const LaunchPlan& plan) {
    const std::string subject = plan.subject.empty() ? plan.program.string() : plan.subject;
    if (plan.kind != LaunchPlan::Kind::Run)
        throw MorvaneError("Cannot start " + subject + ": it opens through the desktop");
    // All texts and arrays are built before the fork, since allocating memory in the child could
    // hang on a lock another thread held at that moment.
    std::string program = plan.program.string();
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), plan.arguments.begin(), plan.arguments.end());
    std::vector<char*> arguments = Pointers(argumentTexts);
    std::vector<std::string> environmentTexts = EnvironmentOf(plan);
    std::vector<char*> environment = Pointers(environmentTexts);
    const std::string folder = plan.workingFolder.string();

    int report[2];
    // Close-on-exec is what signals success: a working execve closes the program's write end
    // without a byte sent.
    if (pipe2(report, O_CLOEXEC) != 0)
        throw MorvaneError("Cannot start " + subject + ": " + SystemReason(errno));
    // The child forks once more and ends, so the program is nobody's child to wait for.
    const pid_t child = fork();
    if (child < 0) {
        // Saved first, as close may change errno.
        const int failure = errno;
        close(report[0]);
        close(report[1]);
        throw MorvaneError("Cannot start " + subject + ": " + SystemReason(failure));
    }
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0)
            RunChild(report[1], program.c_str(), arguments.data(), environment.data(),
                     folder.empty() ? nullptr : folder.c_str());
        if (grandchild < 0) {
            const int failure = errno;
            [[maybe_unused]] const ssize_t written = write(report[1], &failure, sizeof failure);
        }
        _exit(0);
    }
    // With this copy left open, the read below would never see the end of the pipe after a
    // successful start.
    close(report[1]);
    int status = 0;
    // Collects the first child, which ends right after its own fork, so no zombie remains.
    waitpid(child, &status, 0);
    int failure = 0;
    ssize_t got = 0;
    do
        got = read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    // A whole int means failure, the end of the pipe success: a missing program sends ENOENT and
    // throws here, a started one leaves got at 0.
    if (got == static_cast<ssize_t>(sizeof failure))
        throw MorvaneError("Cannot start " + subject + ": " + SystemReason(failure));
}

#endif

} // namespace morvane
