#include "core/platform/RunningPrograms.h"

#include "core/platform/FileSystem.h"
#include "core/platform/WindowsApi.h"

#include <array>
#include <string>

// After windows.h, whose types it uses.
#include <tlhelp32.h>

namespace fs = std::filesystem;

namespace morvane {

// The image of each process of this session, compared with `exe` as a whole path: a process that
// merely has the file open or names it on its command line is not the game.
bool IsProgramRunning(const fs::path& exe, const fs::path&) {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return false;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    const std::string wanted = PathToUtf8(exe);
    bool running = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry)) {
        DWORD processSession = 0;
        if (!ProcessIdToSessionId(entry.th32ProcessID, &processSession) || processSession != session)
            continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (process == nullptr)
            continue;
        std::array<wchar_t, 32768> buffer{};
        DWORD size = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size))
            running = SamePathIgnoringCase(PathToUtf8(fs::path(std::wstring(buffer.data(), size))), wanted);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return running;
}

} // namespace morvane
