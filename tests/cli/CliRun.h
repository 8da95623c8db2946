/*
 * Starts the command with its two output streams sent to files in a temporary folder, then
 * collects its exit status and those files once it has ended. CliProcess's constructor does the
 * starting and Wait the collecting; RunCli joins the two for a test that needs one run at a time.
 * Files rather than pipes mean that a process with much to say cannot block while the test is busy
 * with another one. CliHome writes the folders and settings that a run is pointed at, and its
 * Expand fills their random paths into expected texts.
 */
#pragma once

// Runs the built morvane-cli (MORVANE_CLI) as a whole process, and a made-up game install for it.

#include "support/TempDir.h"

#ifdef _WIN32
#include "core/platform/FileSystem.h"
#include "core/platform/WindowsApi.h"
#include "core/platform/WindowsPath.h"
// <windows.h> names MessageBoxW so; the window's tests mean Morvane's own MessageBox.
#undef MessageBox
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
// POSIX leaves the declaration of this variable to the program; the constructor reads the
// inherited environment from it.
extern char** environ;
#endif

namespace morvane::test {

struct CliResult {
    // It also stays -1 when the process could not be started or was already waited for.
    int exitCode = -1; // -1 when it did not end normally
    std::string out;
    std::string err;
};

// A morvane-cli process started and not yet waited for; several run at once.
class CliProcess {
public:
    // `environment` holds NAME=VALUE entries that replace or add to this process's own.
    explicit CliProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
#ifdef _WIN32
        // The program's own path comes first: CreateProcessW is given no separate application name
        // and takes the program from this first word.
        std::vector<std::string> words{MORVANE_CLI};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::wstring commandLine = PathFromUtf8(WindowsCommandLine(words)).wstring();
        // This process's environment with the given entries replacing or added to its own.
        std::vector<std::wstring> entries;
        // The given entries go in before the inherited ones, so that the loop below can leave out
        // what they replace.
        for (const std::string& own : environment)
            entries.push_back(std::filesystem::path(std::u8string(own.begin(), own.end())).wstring());
        if (wchar_t* block = GetEnvironmentStringsW(); block != nullptr) {
            // The block is a row of zero-ended strings closed by an empty one; each step passes
            // one string and its zero.
            for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
                const std::wstring text(entry);
                // The search starts at 1 because Windows also keeps entries like "=C:=C:\work",
                // whose names begin with an equals sign. The name keeps its closing "=", so
                // "PATH=" does not match an entry for PATHEXT.
                const std::wstring name = text.substr(0, text.find(L'=', 1) + 1);
                bool replaced = false;
                for (const std::wstring& own : entries)
                    replaced = replaced || _wcsnicmp(own.c_str(), name.c_str(), name.size()) == 0;
                if (!replaced)
                    entries.push_back(text);
            }
            FreeEnvironmentStringsW(block);
        }
        std::wstring environmentBlock;
        for (const std::wstring& entry : entries)
            environmentBlock += entry + L'\0';
        // Each entry already ends in a zero; this further one closes the block.
        environmentBlock += L'\0';

        // The child can use the three handles only if they are marked inheritable here and
        // CreateProcessW is told to pass handles on.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const auto open = [&](const std::filesystem::path& path, DWORD access, DWORD disposition) {
            return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
        HANDLE out = open(m_dir / "out", GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE err = open(m_dir / "err", GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        // The command line is passed as a writable buffer, which CreateProcessW requires, and the
        // flag for a Unicode environment matches the wide block.
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environmentBlock.data(), nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            m_process = process.hProcess;
        }
        // The child holds its own copies of these handles, so this process's are closed whether or
        // not the start succeeded.
        for (HANDLE handle : {in, out, err})
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
#else
        std::vector<std::string> words{MORVANE_CLI};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of `words`, which must neither grow nor go away
        // before the spawn.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        std::vector<std::string> entries = environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            // With its "=" kept, "HOME=/x" gives "HOME=", which is compared with the start of each
            // given entry; "HOMEPAGE=" would not match.
            const std::string name = text.substr(0, text.find('=') + 1);
            bool replaced = false;
            for (const std::string& own : environment)
                replaced = replaced || own.rfind(name, 0) == 0;
            if (!replaced)
                entries.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& entry : entries)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // A command that reads its input finds the end at once instead of waiting on the test's
        // terminal.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // After a failed spawn the pid has no dependable value; -1 tells Wait and the destructor
        // that there is nothing to wait for.
        if (posix_spawn(&m_pid, MORVANE_CLI, &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
#endif
    }
    // Two copies would both wait for the same process.
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    // A process that the test did not wait for is waited for here, while m_dir still exists, and
    // on POSIX it does not remain as a zombie.
    ~CliProcess() {
#ifdef _WIN32
        if (m_process != nullptr)
            Wait();
#else
        if (m_pid > 0)
            Wait();
#endif
    }

    // Blocks until the process ends. A second call returns the default result, since the handle or
    // pid is cleared by the first.
    CliResult Wait() {
        CliResult result;
#ifdef _WIN32
        if (m_process == nullptr)
            return result;
        WaitForSingleObject(m_process, INFINITE);
        DWORD exitCode = 0;
        if (GetExitCodeProcess(m_process, &exitCode))
            result.exitCode = static_cast<int>(exitCode);
        CloseHandle(m_process);
        m_process = nullptr;
#else
        if (m_pid <= 0)
            return result;
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The system may give the number to another process from now on, so it must not be waited
        // for again.
        m_pid = -1;
        // A process ended by a signal has no exit status, and the result keeps its -1.
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
#endif
        // Read after the process has ended, when its output is complete.
        result.out = ReadBytes(OutPath());
        result.err = ReadBytes(ErrPath());
#ifdef _WIN32
        // The C runtime writes a text stream's line ends as Windows's; the tests compare Linux's.
        for (std::string* text : {&result.out, &result.err})
            for (std::size_t at = text->find("\r\n"); at != std::string::npos; at = text->find("\r\n", at))
                text->erase(at, 1);
#endif
        return result;
    }

private:
    std::string OutPath() const { return (m_dir / "out").string(); }
    std::string ErrPath() const { return (m_dir / "err").string(); }

    TempDir m_dir;
#ifdef _WIN32
    HANDLE m_process = nullptr;
#else
    pid_t m_pid = -1;
#endif
};

// `environment` holds NAME=VALUE entries that replace or add to this process's own.
inline CliResult RunCli(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    // The temporary process object lives until the end of this expression, so its files are still
    // there while Wait reads them.
    return CliProcess(arguments, environment).Wait();
}

// A game install named after this home's own random folder (so a test elsewhere that pretends the
// game runs never meets it), the game's profile "Player" holding files the game wrote, a second
// profile "Second" that is the current one, an add-on profile "Hof1", and a settings file naming
// them.
class CliHome {
public:
    CliHome() {
        WriteBytes(Game() / "bin/H5_Game.exe", "MZ");
        WriteBytes(Game() / "bina1/H5_Game.exe", "MZ");
        WriteBytes(Game() / "Profiles/autoexec.cfg", "game's own\r\n");
        // Written anew rather than copied: the checked-out originals may be read-only.
        WriteBytes(Profile() / "user.cfg", OriginalUser());
        WriteBytes(Profile() / "autoexec.cfg", OriginalAutoexec());
        WriteBytes(Profile() / "input.cfg", OriginalInput());
        for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"})
            WriteBytes(Profiles() / "Second" / file, ReadBytes(std::filesystem::path(MORVANE_TEMPLATE_DIR) / file));
        for (const char* file : {"user_a1.cfg", "autoexec_a1.cfg", "input_a1.cfg"})
            WriteBytes(Addon() / "Hof1" / file, ReadBytes(std::filesystem::path(MORVANE_TEMPLATE_DIR) / file));
        // [Main] is the only section and the text ends with a line break, so a test can add a key,
        // such as ProfilesTOEPath, by appending a line.
        WriteBytes(IniPath(), "[Main]\r\nGamePath=" + Game().string() + "\r\nProfilesPath=" + Profiles().string() +
                                  "\r\nProfilesHOFPath=" + Addon().string() +
                                  "\r\nCurrentProfile=Second\r\nGame=0\r\nBackup=1\r\n");
    }

    std::filesystem::path Root() const { return m_dir.Path(); }
    std::filesystem::path Game() const { return Root() / ("Heroes V " + Root().filename().string()); }
    std::filesystem::path Profiles() const { return Root() / "profiles"; }
    std::filesystem::path Addon() const { return Root() / "addon profiles"; }
    std::filesystem::path Profile() const { return Profiles() / "Player"; }
    std::filesystem::path IniPath() const { return Root() / "app/morvane.ini"; }

    static std::string OriginalUser() {
        return ReadBytes(std::filesystem::path(MORVANE_TEST_DATA) / "corpus/user.cfg");
    }
    static std::string OriginalInput() {
        return ReadBytes(std::filesystem::path(MORVANE_TEST_DATA) / "corpus/input.cfg");
    }
    static std::string OriginalAutoexec() {
        return ReadBytes(std::filesystem::path(MORVANE_TEMPLATE_DIR) / "autoexec.cfg");
    }

    // `text` with {profiles} and {addon} standing for this home's folders.
    std::string Expand(std::string text) const {
        // After a replacement the search goes on behind the inserted folder, so a path that
        // happened to contain the mark would not be expanded again.
        for (const auto& [mark, folder] : {std::pair{std::string("{profiles}"), Profiles().string()},
                                           std::pair{std::string("{addon}"), Addon().string()}})
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size()))
                text.replace(at, mark.size(), folder);
        return text;
    }

private:
    TempDir m_dir;
};

} // namespace morvane::test
