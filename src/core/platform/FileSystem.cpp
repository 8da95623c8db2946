#include "core/platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

std::string TemporaryName(const fs::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream name;
    name << '.' << target.filename().string() << ".morvane-" << std::hex << generator() << ".tmp";
    return name.str();
}

} // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path, int& errorNumber) {
    errorNumber = 0;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        errorNumber = EISDIR;
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errorNumber = errno != 0 ? errno : ENOENT;
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        errorNumber = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    return bytes;
}

bool IsWritable(const fs::path& path) {
#ifdef _WIN32
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec)
        return false;
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

fs::path ResolveWriteTarget(const fs::path& path) {
    fs::path current = path;
    std::error_code ec;
    for (int depth = 0; depth < 40 && fs::is_symlink(fs::symlink_status(current, ec)); ++depth) {
        fs::path link = fs::read_symlink(current, ec);
        if (ec)
            break;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

int WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    const fs::path target = ResolveWriteTarget(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return ENOENT;
    const bool exists = fs::exists(target, ec);
    if (exists && fs::is_directory(target, ec))
        return EISDIR;
    if ((exists && !IsWritable(target)) || !IsWritable(folder))
        return EACCES;

    const fs::path temporary = folder / TemporaryName(target);
#ifdef _WIN32
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return EACCES;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return EIO;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return EACCES;
    }
    return 0;
#else
    // A new file gets the usual 0666 less umask from open() itself; reading the umask would mean
    // changing it, which races with other threads creating files.
    struct stat info {};
    const bool keepMode = exists && ::stat(target.c_str(), &info) == 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : 0666);
    if (fd < 0)
        return errno;
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (keepMode) {
        // Owner first: changing it clears the set-user and set-group bits the mode may hold.
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, info.st_uid, info.st_gid); // best effort
        }
        if (::fchmod(fd, info.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
#endif
}

bool CopyFileAtomically(const fs::path& source, const fs::path& target, bool replaceExisting) {
    std::error_code ec;
    if (!replaceExisting && fs::exists(target, ec))
        return false;
    int error = 0;
    auto bytes = ReadWholeFile(source, error);
    if (!bytes)
        return false;
    return WriteFileAtomically(target, *bytes) == 0;
}

fs::path ResolveCaseInsensitive(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    fs::path resolved = path.root_path();
    bool resolving = true;
    for (const auto& part : path.relative_path()) {
        fs::path candidate = resolved / part;
        if (!resolving || part == "." || part == ".." || fs::exists(candidate, ec)) {
            resolved = std::move(candidate);
            continue;
        }
        const std::string wanted = LowerAscii(part.string());
        bool found = false;
        fs::path folder = resolved.empty() ? fs::path(".") : resolved;
        if (fs::is_directory(folder, ec)) {
            // Sorted, so the same path always wins when several spellings exist.
            std::vector<fs::path> matches;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (LowerAscii(entry.path().filename().string()) == wanted)
                    matches.push_back(entry.path().filename());
            if (!matches.empty()) {
                std::sort(matches.begin(), matches.end());
                resolved /= matches.front();
                found = true;
            }
        }
        if (!found) {
            resolved = std::move(candidate);
            resolving = false;
        }
    }
    return resolved;
}

fs::path JoinCaseInsensitive(const fs::path& folder, const std::string& name) {
    return ResolveCaseInsensitive(folder / PathFromUtf8(name));
}

bool IsExistingFolder(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_directory(PathFromUtf8(path), ec);
}

bool IsExistingFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

fs::path PathFromUtf8(const std::string& text) {
#ifdef _WIN32
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::path(text);
#endif
}

std::string PathToUtf8(const fs::path& path) {
#ifdef _WIN32
    auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return path.string();
#endif
}

} // namespace morvane
