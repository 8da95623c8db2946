#include "core/platform/FileLock.h"

#include "core/platform/WindowsApi.h"

#include <thread>

namespace morvane {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

void FileLock::Release() {
    if (!Held())
        return;
    OVERLAPPED whole{};
    ::UnlockFileEx(AsHandle(m_handle), 0, 1, 0, &whole);
    ::CloseHandle(AsHandle(m_handle));
    m_handle = kNoHandle;
}

namespace {

// Windows's reason as the portable one the callers compare with, where there is one.
std::error_code LockError(DWORD failure) {
    switch (failure) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    default:
        return {static_cast<int>(failure), std::system_category()};
    }
}

} // namespace

FileLock FileLock::Acquire(const std::filesystem::path& path, std::chrono::milliseconds wait, std::error_code& error) {
    error.clear();
    // Shared for reading, writing and deleting, so the lock file never stands in anyone's way but
    // another lock's; the path is wide, so any name works.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = LockError(::GetLastError());
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED whole{};
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
            return FileLock(reinterpret_cast<std::intptr_t>(file));
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_LOCK_VIOLATION && failure != ERROR_IO_PENDING) {
            error = LockError(failure);
            ::CloseHandle(file);
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::CloseHandle(file);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace morvane
