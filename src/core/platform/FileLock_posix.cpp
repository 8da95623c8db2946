/*
 * Holds the lock through flock on a descriptor kept open for as long as the lock lasts, and waits
 * for it by polling.
 */
#include "core/platform/FileLock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace morvane {

void FileLock::Release() {
    if (!Held())
        return;
    // Closing the only descriptor drops the lock.
    ::close(static_cast<int>(m_handle));
    // Keeps a second Release, or the destructor, from closing a descriptor number that has since
    // been reused.
    m_handle = kNoHandle;
}

FileLock FileLock::Acquire(const std::filesystem::path& path, std::chrono::milliseconds wait, std::error_code& error) {
    error.clear();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (descriptor < 0) {
        error = {errno, std::generic_category()};
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB makes a taken lock fail at once, so the deadline can end the wait; a wait of
        // zero still gets one try.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return FileLock(descriptor);
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = {errno, std::generic_category()};
            ::close(descriptor);
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace morvane
