#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace morvane {

// An exclusive lock on a file, held by this process until it is released or destroyed. The system
// drops it when the process ends, however it ends, so the lock of a program that crashed or was
// killed never blocks anyone.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept : m_handle(std::exchange(other.m_handle, kNoHandle)) {}
    FileLock& operator=(FileLock&& other) noexcept {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, kNoHandle);
        }
        return *this;
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }

    bool Held() const { return m_handle != kNoHandle; }
    void Release();

    // Opens the file at `path` (creating it when missing) and takes the lock, trying again until
    // `wait` has passed. The lock is not held when another holder kept it all that time (`error`
    // empty) or when the file cannot be opened or created (`error` says why).
    static FileLock Acquire(const std::filesystem::path& path, std::chrono::milliseconds wait, std::error_code& error);

private:
    static constexpr std::intptr_t kNoHandle = -1;
    explicit FileLock(std::intptr_t handle) : m_handle(handle) {}

    // A descriptor on POSIX systems, a HANDLE on Windows.
    std::intptr_t m_handle = kNoHandle;
};

} // namespace morvane
