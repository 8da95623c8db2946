#include "core/platform/FileSystem.h"

#include "core/Error.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "core/platform/WindowsApi.h"
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "morvane.file"; }
    std::string message(int code) const override {
        if (code == kFileInUse)
            return "Another program holds it open (the game, if it is running); close that program and save again";
        return "It is not a regular file";
    }
    static constexpr int kFileInUse = 2;
};

const FileErrorCategory kFileErrorCategory;

std::error_code SystemError(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

constexpr std::string_view kTemporaryInfix = ".morvane-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string RandomHex() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream hex;
    hex << std::hex << generator();
    return hex.str();
}

// Built as a path, so a name Windows cannot spell in the narrow code page still works.
fs::path TemporaryName(const fs::path& target) {
    std::ostringstream tail;
    tail << kTemporaryInfix << RandomHex() << kTemporarySuffix;
    fs::path name(".");
    name += target.filename();
    name += tail.str();
    return name;
}

// Whether `name` is exactly the name TemporaryName gives for a target called `targetName`.
bool IsTemporaryOf(std::string_view name, std::string_view targetName) {
    const std::size_t prefix = 1 + targetName.size() + kTemporaryInfix.size();
    if (name.size() <= prefix + kTemporarySuffix.size() || name[0] != '.' ||
        name.substr(1, targetName.size()) != targetName ||
        name.substr(1 + targetName.size(), kTemporaryInfix.size()) != kTemporaryInfix ||
        !name.ends_with(kTemporarySuffix))
        return false;
    const std::string_view digits = name.substr(prefix, name.size() - prefix - kTemporarySuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

#ifndef _WIN32

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool IsRegular(const struct stat& info, std::error_code& error) {
    if (S_ISREG(info.st_mode))
        return true;
    error = S_ISDIR(info.st_mode) ? SystemError(EISDIR) : NotRegularFileError();
    return false;
}

// A reader that is handed each part as it comes gets it in parts of this size.
constexpr std::size_t kReadPartBytes = 128 * 1024;

// Reads a regular file whole; `mode` receives its permission bits, `onRead` (when given) each part.
std::optional<std::string> ReadRegularFile(const fs::path& path, std::error_code& error, mode_t& mode,
                                           const ReadProgress* onRead = nullptr) {
    error.clear();
    struct stat info {};
    // Checked before opening too, so a device is never even opened.
    if (::stat(path.c_str(), &info) != 0) {
        error = SystemError(errno);
        return std::nullopt;
    }
    if (!IsRegular(info, error))
        return std::nullopt;
    // Non-blocking, so a FIFO swapped in after the check cannot hang the open.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0) {
        error = SystemError(errno);
        return std::nullopt;
    }
    if (!IsRegular(info, error))
        return std::nullopt;
    // Some network and FUSE file systems pass the flag on to their reads.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = SystemError(errno);
        return std::nullopt;
    }
    mode = info.st_mode & 07777;

    // One byte beyond the size sees the end in the first read; a file that reports no size (as in
    // /proc) or grows meanwhile gets a larger buffer.
    const std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::string bytes(std::max<std::size_t>(size + 1, 4096), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const std::size_t room = bytes.size() - used;
        const ssize_t n =
            ::read(file.Get(), bytes.data() + used, onRead != nullptr ? std::min(room, kReadPartBytes) : room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = SystemError(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
        if (onRead != nullptr)
            (*onRead)(std::string_view(bytes.data(), used), size);
    }
    bytes.resize(used);
    return bytes;
}

// A save in progress holds a lock on its temporary file, so only the file of a save that died
// is removed. The entry itself is unlinked, never what it might point to.
void RemoveIfStale(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const Descriptor stale(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!stale.IsOpen()) {
        // Without read permission the lock cannot be tested; anything else means it changed.
        if (errno != EACCES)
            return;
    } else if (::flock(stale.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return;
    }
    ::unlink(file.c_str());
}

// Makes the rename itself survive a crash. A folder that cannot be opened for reading, or a file
// system that cannot sync folders, leaves the save as good as it can be, so that is no failure.
std::error_code SyncFolder(const fs::path& folder) {
    const Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen() || ::fsync(handle.Get()) == 0)
        return {};
    const int error = errno;
    if (error == EINVAL || error == EROFS || error == ENOTSUP || error == EOPNOTSUPP || error == EBADF)
        return {};
    return SystemError(error);
}

#else

std::optional<std::string> ReadRegularFile(const fs::path& path, std::error_code& error, unsigned& mode,
                                           const ReadProgress* onRead = nullptr) {
    error.clear();
    mode = 0;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        error = SystemError(EISDIR);
        return std::nullopt;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = NotRegularFileError();
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = SystemError(errno != 0 ? errno : ENOENT);
        return std::nullopt;
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = SystemError(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    if (onRead != nullptr && !bytes.empty())
        (*onRead)(bytes, bytes.size());
    return bytes;
}

// Whether another program holds `file` open without sharing it, so it cannot be replaced now.
bool IsHeldByAnotherProgram(const fs::path& file) {
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Puts what was written to `file` on the disk before it is renamed over its target.
bool FlushToDisk(const fs::path& file) {
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    ::CloseHandle(handle);
    return flushed;
}

void RemoveIfStale(const fs::path& file) {
    std::error_code ec;
    // Windows refuses to delete a file that a save in progress still holds open.
    if (fs::is_regular_file(fs::symlink_status(file, ec)))
        fs::remove(file, ec);
}

#endif

// Why Morvane may not write the existing file or folder `path`: a read-only file system says so,
// anything else is a want of permission.
std::error_code WriteRefusal(const fs::path& path) {
#ifndef _WIN32
    if (::access(path.c_str(), W_OK) != 0 && errno == EROFS)
        return SystemError(EROFS);
#else
    (void)path;
#endif
    return SystemError(EACCES);
}

// Temporary files this target's earlier saves left behind when they were killed.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string targetName = PathToUtf8(target.filename());
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsTemporaryOf(PathToUtf8(it->path().filename()), targetName))
            stale.push_back(it->path());
    for (const fs::path& file : stale)
        RemoveIfStale(file);
}

// Writes the new content of `path` into a temporary file beside its target, ready to be renamed
// over it; `newFileMode` is the mode a target that does not exist yet is created with, before the
// umask. Nothing of the target changes here.
std::error_code PrepareReplacement(const fs::path& path, const std::function<void(const ByteSink&)>& write,
                                   unsigned newFileMode, FileReplacement::Pending& pending) {
    std::error_code error;
    const fs::path target = ResolveWriteTarget(path, error);
    if (error)
        return error;
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return SystemError(ENOENT);
#ifdef _WIN32
    (void)newFileMode;
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (fs::is_directory(status))
        return SystemError(EISDIR);
    if (exists && !fs::is_regular_file(status))
        return NotRegularFileError();
    if (exists && !IsWritable(target))
        return WriteRefusal(target);
    if (!IsWritable(folder))
        return WriteRefusal(folder);
    if (exists && IsHeldByAnotherProgram(target))
        return FileInUseError();
    RemoveStaleTemporaries(folder, target);

    const fs::path temporary = folder / TemporaryName(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return SystemError(EACCES);
        write([&out](std::string_view piece) { out.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
        out.close();
        if (!out || !FlushToDisk(temporary)) {
            fs::remove(temporary, ec);
            return SystemError(EIO);
        }
    }
    pending.target = target;
    pending.temporary = temporary;
    pending.existed = exists;
    return {};
#else
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        return SystemError(errno);
    // Only a regular file is ever replaced: renaming over a FIFO or device would destroy it.
    if (exists && !IsRegular(info, error))
        return error;
    if (exists && !IsWritable(target))
        return WriteRefusal(target);
    if (!IsWritable(folder))
        return WriteRefusal(folder);
    RemoveStaleTemporaries(folder, target);

    // A new file gets its mode less the umask from open() itself; reading the umask would mean
    // changing it, which races with other threads creating files.
    fs::path temporary;
    int descriptor = -1;
    // Locked until the rename, so a save of the same file elsewhere does not take it for stale. A
    // save elsewhere may see the file between its creation and the lock and remove it: then the
    // file is made again under another name.
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary = folder / TemporaryName(target);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            static_cast<mode_t>(exists ? 0600u : newFileMode));
        if (descriptor < 0)
            return SystemError(errno);
        struct stat created {};
        ::flock(descriptor, LOCK_EX | LOCK_NB);
        if (::fstat(descriptor, &created) == 0 && created.st_nlink == 0 && attempt < 8) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    // From here on the pending file owns the descriptor and removes the temporary file unless it
    // is renamed into place.
    pending.target = target;
    pending.temporary = temporary;
    pending.existed = exists;
    pending.descriptor = descriptor;
    // Small pieces are gathered, so a text of many short runs costs few system calls.
    constexpr std::size_t kGathered = 256 * 1024;
    std::string gathered;
    int writeError = 0;
    const auto writeAll = [&](std::string_view bytes) {
        while (writeError == 0 && !bytes.empty()) {
            const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno != EINTR)
                    writeError = errno;
                continue;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    };
    write([&](std::string_view piece) {
        if (gathered.size() + piece.size() > kGathered) {
            writeAll(gathered);
            gathered.clear();
        }
        if (piece.size() >= kGathered) {
            writeAll(piece);
            return;
        }
        if (gathered.capacity() < kGathered)
            gathered.reserve(kGathered);
        gathered.append(piece);
    });
    writeAll(gathered);
    if (writeError != 0)
        return SystemError(writeError);
    if (exists) {
        // Owner first: changing it clears the set-user and set-group bits the mode may hold.
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(descriptor, info.st_uid, info.st_gid); // best effort
        }
        if (::fchmod(descriptor, info.st_mode & 07777) != 0)
            return SystemError(errno);
    }
    if (::fsync(descriptor) != 0)
        return SystemError(errno);
    return {};
#endif
}

// Renames a prepared file over its target.
std::error_code RenameIntoPlace(FileReplacement::Pending& pending) {
#ifdef _WIN32
    // Written through, so the new name is on the disk when the save reports success.
    if (::MoveFileExW(pending.temporary.c_str(), pending.target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || IsHeldByAnotherProgram(pending.target))
            return FileInUseError();
        return SystemError(EACCES);
    }
#else
    if (::rename(pending.temporary.c_str(), pending.target.c_str()) != 0)
        return SystemError(errno);
#endif
    pending.temporary.clear();
    return {};
}

// Keeps the content a target has before it is replaced under a temporary name beside it, so a
// replacement that fails later can put it back: a second name for the same file where the file
// system allows, else a copy.
std::error_code KeepPrevious(FileReplacement::Pending& pending) {
    const fs::path previous = pending.target.parent_path() / TemporaryName(pending.target);
    std::error_code ec;
    fs::create_hard_link(pending.target, previous, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(pending.target, previous, ec);
        if (ec)
            return ec;
    }
    pending.previous = previous;
#ifndef _WIN32
    // Locked like a temporary file in use, so a save of the same file elsewhere leaves it alone.
    pending.previousDescriptor = ::open(previous.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (pending.previousDescriptor >= 0)
        ::flock(pending.previousDescriptor, LOCK_EX | LOCK_NB);
#endif
    return {};
}

// Puts back what a replaced target held before (or removes a target that was new).
void PutPreviousBack(FileReplacement::Pending& pending) {
    std::error_code ec;
    if (pending.previous.empty())
        fs::remove(pending.target, ec);
    else
        fs::rename(pending.previous, pending.target, ec);
    pending.previous.clear();
}

// The write behind WriteFileAtomically.
std::error_code WriteAtomically(const fs::path& path, const std::function<void(const ByteSink&)>& write,
                                unsigned newFileMode) {
    FileReplacement::Pending pending;
    if (const std::error_code error = PrepareReplacement(path, write, newFileMode, pending))
        return error;
    if (const std::error_code error = RenameIntoPlace(pending))
        return error;
#ifdef _WIN32
    return {};
#else
    // The descriptor closes after the rename; with the data synced, closing cannot lose it.
    return SyncFolder(pending.target.parent_path().empty() ? fs::path(".") : pending.target.parent_path());
#endif
}

} // namespace

std::error_code NotRegularFileError() {
    return {1, kFileErrorCategory};
}

std::error_code FileInUseError() {
    return {FileErrorCategory::kFileInUse, kFileErrorCategory};
}

std::string FileErrorReason(const std::error_code& error) {
    // The system's "Read-only file system." reads like a name; the player needs to know why.
    if (error == std::errc::read_only_file_system)
        return "The file system is read-only.";
    if (error.category() == std::generic_category())
        return SystemReason(error.value());
    std::string reason = error.message();
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return reason;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::error_code& error) {
#ifdef _WIN32
    unsigned mode = 0;
#else
    mode_t mode = 0;
#endif
    return ReadRegularFile(path, error, mode);
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::error_code& error, const ReadProgress& onRead) {
#ifdef _WIN32
    unsigned mode = 0;
#else
    mode_t mode = 0;
#endif
    return ReadRegularFile(path, error, mode, &onRead);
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

fs::path ResolveWriteTarget(const fs::path& path, std::error_code& error) {
    error.clear();
    // The limit the Linux kernel sets for a chain of links.
    constexpr int kMaxLinks = 40;
    fs::path current = path;
    for (int depth = 0;; ++depth) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(current, ec);
        if (ec) {
            // A target that does not exist yet is written as a new file; the rest (a loop in the
            // folders above it, say) is the write's failure.
            if (ec != std::errc::no_such_file_or_directory)
                error = ec;
            return current;
        }
        if (!fs::is_symlink(status))
            return current;
        if (depth == kMaxLinks) {
            error = SystemError(ELOOP);
            return current;
        }
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) {
            error = ec;
            return current;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
}

std::error_code WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    return WriteAtomically(
        path, [&bytes](const ByteSink& sink) { sink(bytes); }, 0666);
}

std::error_code WriteFileAtomically(const fs::path& path, const std::function<void(const ByteSink&)>& write) {
    return WriteAtomically(path, write, 0666);
}

FileReplacement::Pending::~Pending() {
    std::error_code ec;
    if (!temporary.empty())
        fs::remove(temporary, ec);
    if (!previous.empty())
        fs::remove(previous, ec);
#ifndef _WIN32
    if (descriptor >= 0)
        ::close(descriptor);
    if (previousDescriptor >= 0)
        ::close(previousDescriptor);
#endif
}

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

std::error_code FileReplacement::Prepare(const fs::path& path, const std::function<void(const ByteSink&)>& write) {
    auto pending = std::make_unique<Pending>();
    pending->path = path;
    if (const std::error_code error = PrepareReplacement(path, write, 0666, *pending))
        return error;
    m_pending.push_back(std::move(pending));
    return {};
}

std::error_code FileReplacement::Commit(fs::path& failed) {
    std::size_t renamed = 0;
    std::error_code error;
    for (; renamed < m_pending.size(); ++renamed) {
        Pending& pending = *m_pending[renamed];
        if (pending.existed)
            error = KeepPrevious(pending);
        if (!error)
            error = RenameIntoPlace(pending);
        if (error) {
            failed = pending.path;
            break;
        }
    }
    if (error) {
        // The files replaced so far go back to what they held, last first.
        while (renamed > 0)
            PutPreviousBack(*m_pending[--renamed]);
        m_pending.clear();
        return error;
    }
    std::vector<fs::path> folders;
    for (const auto& pending : m_pending) {
        fs::path folder = pending->target.parent_path().empty() ? fs::path(".") : pending->target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    m_pending.clear(); // removes the previous contents
#ifndef _WIN32
    for (const fs::path& folder : folders)
        if (const std::error_code syncError = SyncFolder(folder)) {
            failed = folder;
            return syncError;
        }
#endif
    return {};
}

bool CopyFileAtomically(const fs::path& source, const fs::path& target, bool replaceExisting) {
    std::error_code error;
    return CopyFileAtomically(source, target, replaceExisting, error);
}

bool CopyFileAtomically(const fs::path& source, const fs::path& target, bool replaceExisting, std::error_code& error) {
    error.clear();
    std::error_code ec;
    if (!replaceExisting && fs::exists(target, ec))
        return false;
#ifdef _WIN32
    unsigned mode = 0;
#else
    mode_t mode = 0;
#endif
    const auto bytes = ReadRegularFile(source, error, mode);
    if (!bytes)
        return false;
    // Every profile load copies its autoexec file for the game; most times the copy is current.
    // Only a copy that could be written counts as done without writing.
    const fs::path written = ResolveWriteTarget(target, ec);
    if (replaceExisting && !ec && IsWritable(written) && IsWritable(written.parent_path())) {
        std::error_code unread;
        const auto existing = ReadWholeFile(target, unread);
        if (existing && *existing == *bytes)
            return true;
    }
    // Owner read and write stay, so Morvane can replace the copy later (the game's autoexec).
    error = WriteAtomically(
        target, [&bytes](const ByteSink& sink) { sink(*bytes); }, (static_cast<unsigned>(mode) & 0777u) | 0600u);
    return !error;
}

fs::path HiddenSiblingName(std::string_view purpose) {
    return PathFromUtf8(".morvane-" + std::string(purpose) + "-" + RandomHex());
}


fs::path ResolveCaseInsensitive(const fs::path& path) {
    std::error_code ec;
#ifndef _WIN32
    if (path.empty() || fs::exists(path, ec))
        return path;
#else
    // Windows opens any spelling itself, but what is asked for is the spelling on disk, which only
    // the folder's listing tells (and a file system that folds only some letters, Wine's, would
    // miss the others): every part is looked up there.
    if (path.empty())
        return path;
#endif
    fs::path resolved = path.root_path();
    bool resolving = true;
    for (const auto& part : path.relative_path()) {
        fs::path candidate = resolved / part;
        if (!resolving || part == "." || part == "..") {
            resolved = std::move(candidate);
            continue;
        }
#ifndef _WIN32
        if (fs::exists(candidate, ec)) {
            resolved = std::move(candidate);
            continue;
        }
#endif
        const std::string wanted = FoldLetterCase(PathToUtf8(part));
        bool found = false;
        fs::path folder = resolved.empty() ? fs::path(".") : resolved;
        if (fs::is_directory(folder, ec)) {
            // Sorted, so the same path always wins when several spellings exist.
            std::vector<fs::path> matches;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (FoldLetterCase(PathToUtf8(entry.path().filename())) == wanted)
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

namespace {

constexpr std::uint64_t kHashPrime = 0x100000001b3ull;

std::uint64_t HashWord(std::uint64_t hash, const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    hash = (hash ^ word) * kHashPrime;
    return hash ^ (hash >> 32);
}

} // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    ContentHasher hasher(bytes.size());
    hasher.Add(bytes);
    return hasher.Hash();
}

ContentHasher::ContentHasher(std::uintmax_t size) {
    for (std::size_t lane = 0; lane < kLanes; ++lane)
        m_lanes[lane] = 0xcbf29ce484222325ull ^ size ^ lane;
}

void ContentHasher::AddBlock(const unsigned char* block) {
    // Four independent chains, so the multiplications overlap.
    for (std::size_t lane = 0; lane < kLanes; ++lane)
        m_lanes[lane] = HashWord(m_lanes[lane], block + 8 * lane);
}

void ContentHasher::Add(std::string_view piece) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    std::size_t size = piece.size();
    if (size == 0)
        return;
    if (m_pendingSize > 0) {
        const std::size_t taken = std::min(size, kBlock - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, bytes, taken);
        m_pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (m_pendingSize < kBlock)
            return;
        AddBlock(m_pending);
        m_pendingSize = 0;
    }
    for (; size >= kBlock; bytes += kBlock, size -= kBlock)
        AddBlock(bytes);
    m_pendingSize = size;
    if (size > 0)
        std::memcpy(m_pending, bytes, size);
}

std::uint64_t ContentHasher::Hash() const {
    std::uint64_t hash = m_lanes[0];
    for (std::size_t lane = 1; lane < kLanes; ++lane)
        hash = (hash ^ m_lanes[lane]) * kHashPrime;
    // The bytes after the last whole block are taken one at a time.
    for (std::size_t i = 0; i < m_pendingSize; ++i)
        hash = (hash ^ m_pending[i]) * kHashPrime;
    return hash;
}

FileStamp StampOf(const fs::path& path, std::string_view bytes, std::optional<fs::file_time_type> time) {
    return StampOf(path, bytes.size(), ContentHash(bytes), time);
}

FileStamp StampOf(const fs::path& path, std::uintmax_t size, std::uint64_t hash,
                  std::optional<fs::file_time_type> time) {
    FileStamp stamp;
    stamp.present = true;
    stamp.size = size;
    stamp.hash = hash;
    std::error_code ignored;
    stamp.time = time ? *time : fs::last_write_time(path, ignored);
    return stamp;
}

bool StillMatches(const fs::path& path, const FileStamp& stamp) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || !fs::exists(status))
        return !stamp.present;
    if (!stamp.present)
        return false;
    const auto size = fs::file_size(path, error);
    const auto time = fs::last_write_time(path, error);
    if (!error && size == stamp.size && time == stamp.time)
        return true;
    const auto bytes = ReadWholeFile(path, error);
    return bytes && bytes->size() == stamp.size && ContentHash(*bytes) == stamp.hash;
}

} // namespace morvane
