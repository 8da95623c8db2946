#pragma once

#ifndef _WIN32

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::test {

// Runs `check` as a user the file system's permission bits apply to, and returns its answer.
// The superuser (CI runs as root) reads and writes through every permission, so there it runs in
// a child process that first becomes the unprivileged user "nobody" (65534). Files the check
// touches must be reachable for that user. A child that cannot drop its privileges fails.
inline bool RunUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0 && ::geteuid() == kNobody;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace morvane::test

#endif
