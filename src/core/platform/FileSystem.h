#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morvane {

// File failures are std::error_code values: the system's error numbers (generic category), and
// this one of Morvane's own for a FIFO, device or socket where a file belongs, which has no
// error number that would tell the user why.
std::error_code NotRegularFileError();
// Windows: another program (the game, often) holds the file open without sharing it, so a save
// cannot replace it now; the file stays as it was.
std::error_code FileInUseError();

// The reason for the error box, as a sentence: "It is not a regular file." or the system's text.
std::string FileErrorReason(const std::error_code& error);

// Reads a whole regular file as bytes. Returns nothing when the file cannot be opened or read,
// with the reason in `error`. Anything but a regular file is refused at once with
// NotRegularFileError() (a folder with EISDIR), so a FIFO or device never blocks or streams on.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::error_code& error);
// The same, handing `onRead` the bytes read so far after each read (of at most 128 KiB where the
// system allows) and the size the file had when it was opened, so a reader can work through a long
// file a part at a time while that part is in the cache. The bytes handed before stay as they were,
// though the view of them may move from one call to the next; an empty file gives no call.
using ReadProgress = std::function<void(std::string_view soFar, std::size_t expectedSize)>;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::error_code& error,
                                         const ReadProgress& onRead);

// What a file held when Morvane read or wrote it: its size, modification time and a hash of its
// bytes. A file whose size and time are unchanged is taken as unchanged; otherwise its bytes
// decide, so a file that was only touched is still the same.
struct FileStamp {
    bool present = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::uint64_t hash = 0;

    bool operator==(const FileStamp&) const = default;
};

// A 64-bit hash of bytes (FNV-1a in four lanes over eight bytes each); not for security, and
// never stored: it compares what a file holds with what this process read or wrote.
std::uint64_t ContentHash(std::string_view bytes);

// ContentHash of bytes given in pieces, whose total size is known before the first.
class ContentHasher {
public:
    explicit ContentHasher(std::uintmax_t size);
    void Add(std::string_view piece);
    std::uint64_t Hash() const;

private:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kBlock = 8 * kLanes;
    void AddBlock(const unsigned char* block);

    std::uint64_t m_lanes[kLanes] = {};
    unsigned char m_pending[kBlock] = {};
    std::size_t m_pendingSize = 0;
};
// The stamp of `bytes` just read from or written to `path`, with the time the file has now (or
// `time` when given, taken before the read so a change during it is never missed).
FileStamp StampOf(const std::filesystem::path& path, std::string_view bytes,
                  std::optional<std::filesystem::file_time_type> time = std::nullopt);
// The stamp of bytes of `size` with ContentHash `hash` just read from or written to `path` (with
// `time` as above).
FileStamp StampOf(const std::filesystem::path& path, std::uintmax_t size, std::uint64_t hash,
                  std::optional<std::filesystem::file_time_type> time = std::nullopt);
// Whether the file at `path` still holds what `stamp` describes. A file that cannot be read, or is
// gone, no longer matches a stamp of a present file.
bool StillMatches(const std::filesystem::path& path, const FileStamp& stamp);

// Whether Morvane may write this existing file or into this existing folder. Besides the
// system's answer, a file or folder without any write permission bit counts as read-only even
// for the superuser, as the read-only attribute does on Windows.
bool IsWritable(const std::filesystem::path& path);

// The file a write to `path` really changes: symbolic links are followed to their final target,
// so replacing the target never replaces the link itself. A chain of more than 40 links (a loop)
// gives ELOOP in `error`; a link to a file that does not exist yet resolves to that file.
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& path, std::error_code& error);

// Writes `bytes` to `path` so that a crash never leaves a truncated file: the bytes go to a
// temporary file ".<name>.morvane-<hex>.tmp" in the same folder, which is synced and renamed over
// the target, and the folder is synced after it. The target keeps its owner and permissions; a
// new file gets 0666 less the umask. Temporary files of this target left by a save that was
// killed are removed. Returns an empty error_code on success. An existing target that is not
// writable gives EACCES, one that is no regular file NotRegularFileError(); both stay untouched.
std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);
// The same with the bytes given in pieces, in order, by `write` to the sink it is handed: a long
// text made of runs of several buffers is written without first being copied whole.
using ByteSink = std::function<void(std::string_view)>;
std::error_code WriteFileAtomically(const std::filesystem::path& path,
                                    const std::function<void(const ByteSink&)>& write);

// Several files replaced together, all or none: each new content is first written to a temporary
// file beside its target (as WriteFileAtomically does, with the same checks and errors), then all
// are renamed over their targets in the order prepared. When a rename fails, the targets already
// replaced get back what they held (a new one is removed again), so a failure changes no file.
// Temporary files of a replacement that is not committed are removed when it ends.
class FileReplacement {
public:
    FileReplacement();
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writes the new content of `path`; nothing of `path` changes yet.
    std::error_code Prepare(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& write);
    // Renames every prepared file into place. On failure `failed` is the path whose replacement
    // failed, and every target holds what it held before.
    std::error_code Commit(std::filesystem::path& failed);

    // One prepared file: its path as given, the file a write really changes, the temporary file
    // and, while the rename is under way, its previous content under another name.
    struct Pending {
        std::filesystem::path path;
        std::filesystem::path target;
        std::filesystem::path temporary;
        std::filesystem::path previous;
        bool existed = false;
        int descriptor = -1;
        int previousDescriptor = -1;

        Pending() = default;
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        ~Pending();
    };

private:
    std::vector<std::unique_ptr<Pending>> m_pending;
};

// Copies `source` over `target` atomically (see WriteFileAtomically). A new target gets the
// source's permissions (less the umask, and always readable and writable by its owner), so a
// backup is never more open than its original. Returns false, changing nothing, when the source
// cannot be read or the target cannot be written. With `replaceExisting` false an existing
// target is left as it is and the result is false. A target that already holds the source's
// bytes is not written again.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool replaceExisting);
// The same, with the reason of a copy that failed in `error` (empty when it worked or when
// `replaceExisting` is false and the target exists).
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool replaceExisting,
                        std::error_code& error);

// A name for a folder that Morvane works in before it takes its real name, or that it moves a
// folder to before removing it: ".morvane-<purpose>-<random hex>", hidden from the profile list
// and short, whatever the real name's length.
std::filesystem::path HiddenSiblingName(std::string_view purpose);

// Resolves a path the way Windows would, ignoring letter case: each part that does not exist
// with the given spelling is matched against the entries of its folder by FoldLetterCase (in
// every script), the exact spelling always winning.
// Parts that match nothing keep the given spelling, so a file that does not exist yet is
// created with it. Symbolic links are followed by the file system as usual.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// Appends `name` to `folder` and resolves the result with ResolveCaseInsensitive.
std::filesystem::path JoinCaseInsensitive(const std::filesystem::path& folder, const std::string& name);

// Folder and file tests on a path given as text; an empty text is never an existing folder.
bool IsExistingFolder(const std::string& path);
bool IsExistingFile(const std::filesystem::path& path);

// Converts between the UTF-8 text the core keeps and a file-system path.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string PathToUtf8(const std::filesystem::path& path);

} // namespace morvane
