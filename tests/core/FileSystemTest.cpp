/*
 * Runs the file operations on real files in a temporary folder: atomic writes and copies, links
 * and special files, permissions, paths in another letter case, content hashes, several files
 * replaced together, and file locks. A typical test sets up files, calls one operation, then
 * compares the contents and often the folder's listing, where a forgotten temporary file would
 * show. Writes return an error code that is true on failure, while copies return true on success,
 * so the two are asserted the opposite way round. Tests that change the umask, which belongs to
 * the whole process, restore it before they assert.
 */
#include "core/platform/FileSystem.h"
#include "core/platform/FileLock.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names

using test::ReadBytes;
using test::WriteBytes;

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bits stay, so files inside can still be reached; what is denied is adding, renaming
// or removing entries.
constexpr fs::perms kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class FileSystemTest : public ::testing::Test {
protected:
    // A directory is iterated in no particular order, so the names are sorted to be comparable
    // with a fixed list. Names that begin with a dot are included, and the temporary files of a
    // save are among those.
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before m_folder, which is initialised from it: members are initialised in
    // the order of their declaration.
    test::TempDir m_temp;
    const fs::path m_folder = m_temp.Path();
};

// A file's POSIX modes.
#ifndef _WIN32
TEST_F(FileSystemTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    const fs::path file = m_folder / "user.cfg";
    // Being longer, the old content would show at the end if it were overwritten without being cut
    // off.
    WriteBytes(file, "old content that is longer than the new one");
    // Readable for the group but not for others, which a new file under the common umask 022 would
    // not be.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, mode);

    ASSERT_FALSE(WriteFileAtomically(file, "new"));

    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"user.cfg"}) << "a temporary file was left behind";
}

#endif

TEST_F(FileSystemTest, AtomicWriteCreatesAMissingFileAsTheUmaskSays) {
    const fs::path file = m_folder / "new.cfg";
#ifndef _WIN32
    // A umask of 027 takes the 0666 of a new file down to 0640, the mode expected below. Setting
    // it here keeps the result independent of the environment the tests run in.
    const mode_t previous = ::umask(027);
#endif
    // The result is kept instead of asserted at once, since a failed assertion leaves the test and
    // the umask would stay changed. The length is given because the text holds a zero byte, at
    // which a plain literal would end after "a".
    const std::error_code result = WriteFileAtomically(file, std::string("a\0b", 3));
#ifndef _WIN32
    ::umask(previous);
#endif
    ASSERT_FALSE(result) << result.message();
    EXPECT_EQ(ReadBytes(file), std::string("a\0b", 3));
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"new.cfg"});
}

// Symbolic links, which Windows lets only administrators and developers make.
#ifndef _WIN32
struct LinkCase {
    const char* name;
    // A relative target counts from the folder that holds the link, not from the current folder of
    // the process.
    bool relativeLink;
    // The write goes through a second link that points to the first.
    bool chained;
    bool dangling; // the linked file does not exist yet
};

class FileSystemLinkTest : public FileSystemTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FileSystemLinkTest, AtomicWriteReplacesTheLinkedFileAndKeepsTheLink) {
    fs::create_directories(m_folder / "real");
    const fs::path target = m_folder / "real" / "user.cfg";
    if (!GetParam().dangling)
        WriteBytes(target, "old");
    const fs::path link = m_folder / "user.cfg";
    // A link may be created before its target exists, which is how the dangling case is set up.
    fs::create_symlink(GetParam().relativeLink ? fs::path("real/user.cfg") : target, link);
    // The path handed to the write: the only link, or the second one when the case is chained.
    fs::path written = link;
    if (GetParam().chained) {
        written = m_folder / "second-link.cfg";
        fs::create_symlink("user.cfg", written);
    }

    ASSERT_FALSE(WriteFileAtomically(written, "new"));

    // Renaming a new file over the path as given would turn the link into a regular file and leave
    // the real one old.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(written)));
    // In the dangling case this shows that the file was created where the link points.
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(Entries(m_folder / "real"), std::vector<std::string>{"user.cfg"});
}

INSTANTIATE_TEST_SUITE_P(FileSystemLinks, FileSystemLinkTest,
                         ::testing::Values(LinkCase{"Absolute", false, false, false},
                                           LinkCase{"Relative", true, false, false},
                                           LinkCase{"Chain", true, true, false},
                                           LinkCase{"DanglingCreatesTheFile", true, false, true}),
                         test::CaseName);

TEST_F(FileSystemTest, ALinkLoopIsAnErrorAndNothingIsReplaced) {
    // The links "a" and "b" point to each other, and user.cfg leads into that circle, so following
    // it never reaches a file.
    fs::create_symlink("b", m_folder / "a");
    fs::create_symlink("a", m_folder / "b");
    const fs::path link = m_folder / "user.cfg";
    fs::create_symlink("a", link);
    WriteBytes(m_folder / "source.cfg", "source");

    std::error_code error;
    // Only the error matters here, so the returned path is dropped.
    ResolveWriteTarget(link, error);
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(WriteFileAtomically(link, "new"), std::errc::too_many_symbolic_link_levels);
    // A copy reports just success or failure, so the reason cannot be checked as it is for the
    // write.
    EXPECT_FALSE(CopyFileAtomically(m_folder / "source.cfg", link, true));

    for (const char* name : {"a", "b", "user.cfg"})
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_folder / name))) << name;
    EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"a", "b", "source.cfg", "user.cfg"}));
}

// Forty links is as far as the system itself follows a path; one more must not be written over.
TEST_F(FileSystemTest, FortyLinksAreFollowedAndOneMoreIsTooMany) {
    const fs::path file = m_folder / "link0";
    WriteBytes(file, "old");
    // Each link points to the one before it and link0 is the regular file, so the number in a name
    // is the number of links to follow: 40 from link40, 41 from link41.
    for (int i = 1; i <= 41; ++i)
        fs::create_symlink("link" + std::to_string(i - 1), m_folder / ("link" + std::to_string(i)));

    ASSERT_FALSE(WriteFileAtomically(m_folder / "link40", "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(WriteFileAtomically(m_folder / "link41", "newer"), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_folder / "link41")));
    // The file and its 41 links make 42 entries; one more would be a temporary file left by the
    // refused write.
    EXPECT_EQ(Entries(m_folder).size(), 42u);
}

TEST_F(FileSystemTest, ASaveRemovesOnlyTheStaleTemporaryFilesOfItsOwnTarget) {
    const fs::path file = m_folder / "user.cfg";
    WriteBytes(file, "old");
    // The shape that is cleared away is a dot, the target's file name, ".morvane-", hexadecimal
    // digits of either case and ".tmp".
    const std::vector<std::string> stale = {".user.cfg.morvane-0123456789abcdef.tmp", ".user.cfg.morvane-ABC.tmp"};
    // These names miss that shape in one place each: letters that are not hexadecimal, no digits,
    // a space among them, another target, a longer target name, no leading dot, something after
    // ".tmp", or a dot too many. The last is an ordinary file that a link below points to.
    std::vector<std::string> kept = {
        ".user.cfg.morvane-xyz.tmp",      ".user.cfg.morvane-.tmp",         ".user.cfg.morvane-12 34.tmp",
        ".other.cfg.morvane-1a2b.tmp",    ".user.cfg.bak.morvane-1a2b.tmp", "user.cfg.morvane-1a2b.tmp",
        ".user.cfg.morvane-1a2b.tmp.bak", "..user.cfg.morvane-1a2b.tmp",    "precious"};
    for (const auto& name : stale)
        WriteBytes(m_folder / name, "half a save");
    for (const auto& name : kept)
        WriteBytes(m_folder / name, "kept");
    // Only regular files go; a link by that name is no save's file, and neither is what it points to.
    fs::create_directory(m_folder / ".user.cfg.morvane-cafe.tmp");
    // The name itself fits, so it is the kind of entry that must protect it. Following the link
    // would put "precious" at risk.
    fs::create_symlink("precious", m_folder / ".user.cfg.morvane-beef.tmp");
    // The folder, the link and the target have to survive as well. They are added after the loop
    // above, which would otherwise write a file under each name.
    kept.insert(kept.end(), {".user.cfg.morvane-cafe.tmp", ".user.cfg.morvane-beef.tmp", "user.cfg"});
    std::sort(kept.begin(), kept.end());

    ASSERT_FALSE(WriteFileAtomically(file, "new"));

    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(Entries(m_folder), kept);
    EXPECT_EQ(ReadBytes(m_folder / "precious"), "kept");
}

#endif

#ifndef _WIN32
// A save of the same file by a second Morvane holds a lock on its temporary file.
TEST_F(FileSystemTest, ATemporaryFileStillBeingWrittenIsKept) {
    const fs::path file = m_folder / "user.cfg";
    // The digits are valid hexadecimal, so nothing but the lock keeps this file from being cleared
    // away.
    const fs::path busy = m_folder / ".user.cfg.morvane-5eed.tmp";
    WriteBytes(file, "old");
    WriteBytes(busy, "half a save");
    // A flock lock belongs to the opened file and not to the process, so this descriptor conflicts
    // with another open of the file in the same process, just as a second program would.
    const int fd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_FALSE(WriteFileAtomically(file, "new"));
    EXPECT_TRUE(fs::exists(busy));

    ::close(fd);
    // Closing the descriptor gave up the lock, so this save may clear the file that the previous
    // one had to keep.
    ASSERT_FALSE(WriteFileAtomically(file, "newer"));
    EXPECT_FALSE(fs::exists(busy)) << "once its save is gone the file is stale";
    EXPECT_EQ(ReadBytes(file), "newer");
}

struct CopyModeCase {
    const char* name;
    fs::perms source;
    // No value means there is no target before the copy.
    std::optional<fs::perms> existingTarget;
    fs::perms expected;
};

class FileSystemCopyModeTest : public FileSystemTest, public ::testing::WithParamInterface<CopyModeCase> {};

// A new copy takes the mode of its source, narrowed by the umask but writable for the owner, while
// a target that is already there keeps its own mode.
TEST_P(FileSystemCopyModeTest, ANewCopyIsNeverMoreOpenThanItsSource) {
    const fs::path source = m_folder / "user.cfg";
    const fs::path target = m_folder / "user.cfg.bak";
    WriteBytes(source, "source");
    fs::permissions(source, GetParam().source);
    if (GetParam().existingTarget) {
        WriteBytes(target, "older backup");
        fs::permissions(target, *GetParam().existingTarget);
    }

    // A fixed umask, so the expected modes do not depend on who runs the tests.
    const mode_t previous = ::umask(022);
    // Kept in a variable so that the umask is back before an assertion can end the test.
    const bool copied = CopyFileAtomically(source, target, true);
    ::umask(previous);

    ASSERT_TRUE(copied);
    EXPECT_EQ(ReadBytes(target), "source");
    EXPECT_EQ(fs::status(target).permissions(), GetParam().expected);
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kEveryoneReadWrite =
    kOwnerReadWrite | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

// With umask 022 a source of 0666 gives 0644, and sources of 0600 and 0640 come through unchanged.
// A read-only 0444 gains the owner's write bit and becomes 0644. In the last case the target stays
// 0666, although neither its source at 0600 nor the umask would allow that to a new file.
INSTANTIATE_TEST_SUITE_P(
    FileSystemCases, FileSystemCopyModeTest,
    ::testing::Values(CopyModeCase{"PrivateSource", kOwnerReadWrite, std::nullopt, kOwnerReadWrite},
                      CopyModeCase{"GroupReadableSource", kOwnerReadWrite | fs::perms::group_read, std::nullopt,
                                   kOwnerReadWrite | fs::perms::group_read},
                      CopyModeCase{"UmaskStillApplies", kEveryoneReadWrite, std::nullopt,
                                   kOwnerReadWrite | fs::perms::group_read | fs::perms::others_read},
                      // Morvane replaces some copies later (the game's autoexec), so its owner may write it.
                      CopyModeCase{"ReadOnlySourceGivesAWritableCopy", kReadOnlyFile, std::nullopt,
                                   kReadOnlyFile | fs::perms::owner_write},
                      CopyModeCase{"ExistingTargetKeepsItsOwn", kOwnerReadWrite, kEveryoneReadWrite,
                                   kEveryoneReadWrite}),
    test::CaseName);

// ---- Files that are no regular files -----------------------------------------------------------

enum class Special { Fifo, Socket, LinkToFifo, Device, LinkToSystemDevice };

struct SpecialCase {
    const char* name;
    Special kind;
    // A regression could rename over the linked file, so writes never go through a link to /dev.
    bool writeTested;
};

class FileSystemSpecialFileTest : public FileSystemTest, public ::testing::WithParamInterface<SpecialCase> {
protected:
    // Puts the special file at `file`; false when the system does not allow this kind here.
    bool Make(const fs::path& file) const {
        switch (GetParam().kind) {
        case Special::Fifo:
            return ::mkfifo(file.c_str(), 0644) == 0;
        case Special::LinkToFifo:
            // The link names "pipe" relative to its own folder and dangles until the next line
            // creates the pipe.
            fs::create_symlink("pipe", file);
            return ::mkfifo((m_folder / "pipe").c_str(), 0644) == 0;
        case Special::Socket: {
            sockaddr_un address{};
            // Cleared to zero, so the path copied in below ends with a zero byte.
            address.sun_family = AF_UNIX;
            // A socket address holds its path in a small fixed array. A path that leaves no room
            // for the final zero byte cannot be bound, and the kind counts as one that cannot be
            // made.
            if (file.native().size() >= sizeof(address.sun_path))
                return false;
            file.native().copy(address.sun_path, file.native().size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            if (fd >= 0)
                ::close(fd);
            // Closing the socket does not remove its entry from the folder, so the special file
            // remains for the test.
            return bound;
        }
        case Special::Device:
            // The null device, made in the test folder; creating one needs the right to.
            return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case Special::LinkToSystemDevice:
            fs::create_symlink("/dev/null", file);
            return fs::exists("/dev/null");
        }
        // Each kind returns inside the switch; this line only gives the function a value on the
        // path after it.
        return false;
    }
};

// Reading, copying from and, where the case allows it, writing and copying onto the special file
// must all be refused, with nothing changed on disk.
TEST_P(FileSystemSpecialFileTest, IsRefusedAtOnceAndLeftInPlace) {
    const fs::path file = m_folder / "user.cfg";
    WriteBytes(m_folder / "source.cfg", "source");
    if (!Make(file)) {
        // Making a device node takes the superuser (CI runs as root); for everyone else the link
        // to /dev/null stands for a device. Any other kind that cannot be made is a failure.
        if (GetParam().kind == Special::Device && ::geteuid() != 0)
            GTEST_SKIP() << "only the superuser may make a device node; the link to /dev/null covers devices here";
        FAIL() << "could not make the special file";
    }
    // Taken after the special file was made, so it includes the pipe that a link points to.
    const auto entries = Entries(m_folder);
    // The first type is that of the entry itself, the second that of what a link leads to.
    // Comparing both at the end shows that neither the link nor its target was replaced.
    const fs::file_type ownType = fs::symlink_status(file).type();
    const fs::file_type type = fs::status(file).type();

    std::error_code error;
    // An ordinary blocking open of a pipe without a writer would wait here for ever, so the
    // refusal has to come without such an open.
    EXPECT_FALSE(ReadWholeFile(file, error));
    EXPECT_EQ(error, NotRegularFileError());
    EXPECT_EQ(FileErrorReason(error), "It is not a regular file.");
    EXPECT_FALSE(CopyFileAtomically(file, m_folder / "copy.cfg", true));
    if (GetParam().writeTested) {
        EXPECT_EQ(WriteFileAtomically(file, "new"), NotRegularFileError());
        EXPECT_FALSE(CopyFileAtomically(m_folder / "source.cfg", file, true));
    }

    EXPECT_EQ(fs::symlink_status(file).type(), ownType);
    EXPECT_EQ(fs::status(file).type(), type);
    EXPECT_EQ(Entries(m_folder), entries) << "a copy or a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(FileSystemCases, FileSystemSpecialFileTest,
                         ::testing::Values(SpecialCase{"Fifo", Special::Fifo, true},
                                           SpecialCase{"Socket", Special::Socket, true},
                                           SpecialCase{"LinkToFifo", Special::LinkToFifo, true},
                                           SpecialCase{"Device", Special::Device, true},
                                           SpecialCase{"LinkToSystemDevice", Special::LinkToSystemDevice, false}),
                         test::CaseName);
#endif

struct RefusalCase {
    const char* name;
    fs::perms filePermissions;
    fs::perms folderPermissions;
};

class FileSystemRefusalTest : public FileSystemTest, public ::testing::WithParamInterface<RefusalCase> {};

// Without any write bit the file counts as read-only even for the superuser, as on Windows.
TEST_P(FileSystemRefusalTest, AtomicWriteRefusesAndLeavesTheFileAlone) {
    const fs::path folder = m_folder / "profile";
    fs::create_directories(folder);
    const fs::path file = folder / "user.cfg";
    WriteBytes(file, "old");
    fs::permissions(file, GetParam().filePermissions);
    fs::permissions(folder, GetParam().folderPermissions);

    EXPECT_EQ(WriteFileAtomically(file, "new"), std::errc::permission_denied);
    // The source is the same existing file, so the copy cannot fail for lack of something to read.
    EXPECT_FALSE(CopyFileAtomically(m_folder / "profile" / "user.cfg", file, true));

    // Opens the folder again, so that its content can be removed once the test is over.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), "old");
    // A refused write must not leave its temporary file behind either.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"user.cfg"});
}

// A folder's modes mean nothing on Windows, where a read-only file is the file's own attribute.
const RefusalCase kRefusalCases[] = {
    RefusalCase{"ReadOnlyFile", kReadOnlyFile, fs::perms::owner_all},
#ifndef _WIN32
    RefusalCase{"ReadOnlyFolder", kReadOnlyFile | fs::perms::owner_write, kReadOnlyFolder},
#endif
};
// The cases stand in an array because preprocessor conditions inside the arguments of a macro have
// no defined behaviour.
INSTANTIATE_TEST_SUITE_P(FileSystemCases, FileSystemRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         test::CaseName);

// A write creates the file but not the folders above it.
TEST_F(FileSystemTest, AtomicWriteIntoAMissingFolderFails) {
    EXPECT_TRUE(WriteFileAtomically(m_folder / "missing" / "user.cfg", "x"));
    EXPECT_FALSE(fs::exists(m_folder / "missing"));
}

TEST_F(FileSystemTest, IsWritableTreatsMissingWriteBitsAsReadOnly) {
    const fs::path file = m_folder / "file";
    WriteBytes(file, "x");
    EXPECT_TRUE(IsWritable(file));
    EXPECT_TRUE(IsWritable(m_folder));
    fs::permissions(file, kReadOnlyFile);
    EXPECT_FALSE(IsWritable(file));
    // A path that does not exist counts as not writable, so a true result also tells that
    // something is there.
    EXPECT_FALSE(IsWritable(m_folder / "missing"));
}

struct CopyCase {
    const char* name;
    bool targetExists;
    bool replaceExisting;
    // Both the result expected from the call and whether the target then holds the source's
    // content.
    bool copied;
};

class FileSystemCopyTest : public FileSystemTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(FileSystemCopyTest, CopiesUnlessTheTargetMustBeKept) {
    const fs::path source = m_folder / "user.cfg";
    const fs::path target = m_folder / "user.cfg.bak";
    WriteBytes(source, "source");
    if (GetParam().targetExists)
        WriteBytes(target, "older backup");

    // Keeping an existing target is reported as false, the same result as a copy that failed.
    EXPECT_EQ(CopyFileAtomically(source, target, GetParam().replaceExisting), GetParam().copied);

    EXPECT_EQ(ReadBytes(source), "source");
    if (GetParam().copied)
        EXPECT_EQ(ReadBytes(target), "source");
    else
        EXPECT_EQ(ReadBytes(target), GetParam().targetExists ? "older backup" : "");
    // The source and the backup make two entries in each of the cases below; a third would be a
    // leftover temporary file.
    EXPECT_EQ(Entries(m_folder).size(), GetParam().targetExists || GetParam().copied ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(FileSystemCases, FileSystemCopyTest,
                         ::testing::Values(CopyCase{"NewTarget", false, false, true},
                                           CopyCase{"NewTargetReplacing", false, true, true},
                                           CopyCase{"ExistingTargetKept", true, false, false},
                                           CopyCase{"ExistingTargetReplaced", true, true, true}),
                         test::CaseName);

TEST_F(FileSystemTest, CopyOfAMissingSourceChangesNothing) {
    const fs::path target = m_folder / "user.cfg.bak";
    WriteBytes(target, "kept");
    // Permission to replace is given, so the missing source alone has to protect the old backup.
    EXPECT_FALSE(CopyFileAtomically(m_folder / "missing.cfg", target, true));
    EXPECT_EQ(ReadBytes(target), "kept");
}

struct ResolveCase {
    const char* name;
    std::string asked;    // relative to the tree
    std::string expected; // relative to the tree
};

class FileSystemResolveTest : public FileSystemTest, public ::testing::WithParamInterface<ResolveCase> {
protected:
    // Builds a small tree with names in mixed letter case, which the cases ask for in other
    // spellings. The files are empty because only their names matter.
    void SetUp() override {
        m_tree = m_folder / "Heroes V";
        fs::create_directories(m_tree / "bin");
        fs::create_directories(m_tree / "profiles" / "Player");
        WriteBytes(m_tree / "bin" / "H5_Game.exe", "");
        WriteBytes(m_tree / "profiles" / "Player" / "User.CFG", "");
        // Names given in UTF-8, which a narrow path is not on Windows.
        for (const char* name : {"Дракон", "ДРАКОН 龍", "ΣΊΣΥΦΟΣ"})
            fs::create_directories(m_tree / "profiles" / PathFromUtf8(name));
#ifndef _WIN32
        // The bytes are not valid UTF-8, so this name cannot be compared as text without regard to
        // letter case.
        fs::create_directories(m_tree / "profiles" / "\xC4\xF0\xE0\xEA\xEE\xED"); // Дракон in Windows-1251
#endif
    }
    fs::path m_tree;
};

// The tree's own path is spelled correctly on both sides, so a case only tests the parts below it.
TEST_P(FileSystemResolveTest, FindsWhatExistsIgnoringLetterCase) {
    EXPECT_EQ(ResolveCaseInsensitive(m_tree / PathFromUtf8(GetParam().asked)),
              m_tree / PathFromUtf8(GetParam().expected));
}

// The parts are matched from left to right, and from the first one that does not exist the asked
// spelling stays: "Profiles/player/New/user.cfg" has its first two parts corrected and keeps
// "New/user.cfg". In the Greek case the small final sigma has to match the capital one. The
// Windows-1251 name differs from the folder's in its first byte only, E4 against C4, and is still
// left as it was asked.
const ResolveCase kResolveCases[] = {
    ResolveCase{"ExactSpelling", "bin/H5_Game.exe", "bin/H5_Game.exe"},
    ResolveCase{"FileCase", "bin/h5_game.exe", "bin/H5_Game.exe"},
    ResolveCase{"EveryPartCase", "BIN/h5_GAME.EXE", "bin/H5_Game.exe"},
    ResolveCase{"FolderCase", "Profiles/player/user.cfg", "profiles/Player/User.CFG"},
    ResolveCase{"MissingTailKeepsItsSpelling", "Profiles/player/New/user.cfg", "profiles/Player/New/user.cfg"},
    ResolveCase{"MissingFileKeepsItsSpelling", "PROFILES/Player/user.cfg.bak", "profiles/Player/user.cfg.bak"},
    ResolveCase{"CyrillicCase", "profiles/дракон", "profiles/Дракон"},
    ResolveCase{"CyrillicMixedCaseBesideOtherScripts", "profiles/ДРАкон 龍", "profiles/ДРАКОН 龍"},
    ResolveCase{"GreekCaseWithFinalSigma", "PROFILES/σίσυφος", "profiles/ΣΊΣΥΦΟΣ"},
// A name that is not text in any encoding exists only on Linux; Windows names are UTF-16.
#ifndef _WIN32
    ResolveCase{"Windows1251BytesStayAsTheyAre",
                "profiles/\xE4\xF0\xE0\xEA\xEE\xED", // дракон
                "profiles/\xE4\xF0\xE0\xEA\xEE\xED"},
#endif
};
INSTANTIATE_TEST_SUITE_P(FileSystemPaths, FileSystemResolveTest, ::testing::ValuesIn(kResolveCases), test::CaseName);

// Two spellings of one name side by side: a Windows folder holds only one.
#ifndef _WIN32
TEST_F(FileSystemResolveTest, SeveralSpellingsAlwaysGiveTheSameOne) {
    // "profiles" is there already, so two folders now differ only in letter case.
    fs::create_directories(m_tree / "Profiles");
    // "PROFILES" is neither of the two exactly, so both would fit and a rule has to choose. The
    // order in which the system lists the folder must not decide it.
    const fs::path first = ResolveCaseInsensitive(m_tree / "PROFILES");
    EXPECT_EQ(first, m_tree / "Profiles") << "sorted, upper case comes first";
    EXPECT_EQ(ResolveCaseInsensitive(m_tree / "PROFILES"), first);
}

#endif

// The first argument is the folder to look in, and just the appended name needs correcting here.
TEST_F(FileSystemResolveTest, JoinCaseInsensitiveAppendsAndResolves) {
    EXPECT_EQ(JoinCaseInsensitive(m_tree / "profiles", "player"), m_tree / "profiles" / "Player");
}

// The hash of bytes given in pieces is the hash of the whole, wherever the pieces are cut, and
// bytes that differ anywhere hash differently.
TEST(ContentHasherTest, PiecesCutAnywhereHashAsTheWhole) {
    // A fixed pattern instead of random bytes, so a failure can be repeated. As 37 is odd, the
    // values run through all 256 bytes before they repeat, zero included.
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    // Positions in rising order at which the input is divided. The empty list gives one piece, {0}
    // starts with an empty piece, and the repeated 100 puts an empty one in the middle. Several
    // positions lie just before, at and after 8 and 32.
    const std::vector<std::vector<std::size_t>> cuts{
        {}, {0}, {1}, {7}, {8}, {9}, {31}, {32}, {33}, {1, 2, 3}, {5, 40, 41, 299}, {100, 100, 200}, {300}};
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{31}, std::size_t{32},
                                   std::size_t{33}, std::size_t{65}, std::size_t{300}}) {
        const std::string_view whole = std::string_view(bytes).substr(0, size);
        for (const std::vector<std::size_t>& cut : cuts) {
            // The hasher is told the full length before it gets any bytes, so the pieces below
            // must add up to exactly that size.
            ContentHasher hasher(size);
            std::size_t from = 0;
            for (const std::size_t at : cut) {
                // Cuts beyond the end are moved to the end, so each list works with each size.
                // With 8 bytes, {5, 40, 41, 299} gives pieces of 5 and 3 bytes, and the rest are
                // empty.
                const std::size_t to = std::min(at, size);
                hasher.Add(whole.substr(from, to - from));
                from = std::max(from, to);
            }
            // Whatever follows the last cut, which is the whole input when there are no cuts.
            hasher.Add(whole.substr(from));
            EXPECT_EQ(hasher.Hash(), ContentHash(whole)) << size << " bytes, " << cut.size() << " cuts";
        }
    }
    // Flips the lowest bit of one byte at a time, at positions 0, 13 and so on up to 299, the last
    // byte.
    for (std::size_t i = 0; i < bytes.size(); i += 13) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 1);
        EXPECT_NE(ContentHash(changed), ContentHash(bytes)) << "byte " << i;
    }
    // These inputs differ in nothing but their length, so the length has to take part in the hash.
    EXPECT_NE(ContentHash(std::string(8, '\0')), ContentHash(std::string(16, '\0')));
}

// A text written in pieces lands whole, and small pieces gathered with large ones keep their order.
TEST_F(FileSystemTest, AWriteInPiecesWritesThemInOrder) {
    const fs::path file = m_folder / "pieces.cfg";
    const std::string large(300 * 1024, 'x');
    // The short pieces come before, between and after the large ones: if a large one went straight
    // to the file while earlier ones still waited in a buffer, "abc" would land behind it. The
    // list also has an empty piece, and a line end that must not be translated.
    const std::vector<std::string> pieces{"a", "bc", large, "d", std::string(200 * 1024, 'y'), "", "e\r\n"};
    // The content is produced by a callback that gets a sink and calls it once for each piece. It
    // borrows the list by reference, which outlives the call.
    const std::error_code error = WriteFileAtomically(file, [&pieces](const ByteSink& sink) {
        for (const std::string& piece : pieces)
            sink(piece);
    });
    ASSERT_FALSE(error) << error.message();
    std::string expected;
    for (const std::string& piece : pieces)
        expected += piece;
    EXPECT_EQ(ReadBytes(file), expected);
}

// ---- files replaced together -----------------------------------------------------------------

std::function<void(const ByteSink&)> Bytes(std::string text) {
    // The returned function owns its text, so it can be called after this one has returned, and
    // more than once, because the text is not moved out of it.
    return [text = std::move(text)](const ByteSink& sink) { sink(text); };
}

TEST_F(FileSystemTest, FilesReplacedTogetherAllHoldTheirNewContentAndNothingIsLeftBeside) {
    WriteBytes(m_folder / "user.cfg", "old user");
    WriteBytes(m_folder / "autoexec.cfg", "old autoexec");
    {
        // The inner block ends the life of the replacement before the folder is listed, so what it
        // might leave behind after its own clean-up would show.
        FileReplacement replacement;
        ASSERT_FALSE(replacement.Prepare(m_folder / "user.cfg", Bytes("new user")));
        ASSERT_FALSE(replacement.Prepare(m_folder / "autoexec.cfg", Bytes("new autoexec")));
        // This target does not exist yet, so committing creates it.
        ASSERT_FALSE(replacement.Prepare(m_folder / "input.cfg", Bytes("new input")));
        // Prepared is not replaced: the targets still hold what they held.
        EXPECT_EQ(ReadBytes(m_folder / "user.cfg"), "old user");
        // A new target must not appear before the commit either, not even as an empty file.
        EXPECT_FALSE(fs::exists(m_folder / "input.cfg"));
        fs::path failed;
        ASSERT_FALSE(replacement.Commit(failed));
    }
    EXPECT_EQ(ReadBytes(m_folder / "user.cfg"), "new user");
    EXPECT_EQ(ReadBytes(m_folder / "autoexec.cfg"), "new autoexec");
    EXPECT_EQ(ReadBytes(m_folder / "input.cfg"), "new input");
    EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"autoexec.cfg", "input.cfg", "user.cfg"}));
}

// The file made to fail is prepared last, so the two before it are already in place when its turn
// comes and have to be undone.
TEST_F(FileSystemTest, WhenOneFileCannotBeReplacedEveryFileAlreadyReplacedIsPutBack) {
    WriteBytes(m_folder / "user.cfg", "old user");
    WriteBytes(m_folder / "autoexec.cfg", "old autoexec");
    fs::path failed;
    {
        FileReplacement replacement;
        ASSERT_FALSE(replacement.Prepare(m_folder / "user.cfg", Bytes("new user")));
        ASSERT_FALSE(replacement.Prepare(m_folder / "new.cfg", Bytes("new file")));
        ASSERT_FALSE(replacement.Prepare(m_folder / "autoexec.cfg", Bytes("new autoexec")));
        // Something takes the last target's place after it was prepared: its rename cannot be done.
        fs::remove(m_folder / "autoexec.cfg");
        // The path is now a folder with something in it, and a file cannot be renamed over that.
        WriteBytes(m_folder / "autoexec.cfg" / "in the way", "");
        EXPECT_TRUE(replacement.Commit(failed));
    }
    // The commit names the target that failed, so a message can say which file it was.
    EXPECT_EQ(failed, m_folder / "autoexec.cfg");
    EXPECT_EQ(ReadBytes(m_folder / "user.cfg"), "old user");
    // Putting back a file that was not there before means removing it.
    EXPECT_FALSE(fs::exists(m_folder / "new.cfg"));
    // The entry "autoexec.cfg" is the folder that stood in the way; no temporary or saved copy
    // remains beside it.
    EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"autoexec.cfg", "user.cfg"}));
}

TEST_F(FileSystemTest, FilesPreparedButNeverCommittedChangeNothing) {
    WriteBytes(m_folder / "user.cfg", "old user");
    WriteBytes(m_folder / "autoexec.cfg", "old autoexec");
    fs::permissions(m_folder / "autoexec.cfg", kReadOnlyFile);
    {
        FileReplacement replacement;
        ASSERT_FALSE(replacement.Prepare(m_folder / "user.cfg", Bytes("new user")));
        // The refusal comes while preparing, before any target is touched, so the caller can still
        // give up without having to undo anything.
        EXPECT_EQ(replacement.Prepare(m_folder / "autoexec.cfg", Bytes("new autoexec")),
                  std::make_error_code(std::errc::permission_denied));
    }
    // Leaving the block without a commit drops the prepared content and keeps the target.
    EXPECT_EQ(ReadBytes(m_folder / "user.cfg"), "old user");
    EXPECT_EQ(ReadBytes(m_folder / "autoexec.cfg"), "old autoexec");
    EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"autoexec.cfg", "user.cfg"}));
}

// ---- the lock writers take turns by ------------------------------------------------------------

TEST_F(FileSystemTest, AFileLockIsHeldByOneHolderAtATime) {
    const fs::path lockFile = m_folder / ".lock";
    std::error_code error;
    // With a waiting time of zero the lock is tried without waiting for another holder.
    FileLock first = FileLock::Acquire(lockFile, std::chrono::milliseconds(0), error);
    ASSERT_TRUE(first.Held()) << error.message();
    // A second holder is kept out even inside the same process. After 50 milliseconds the attempt
    // gives up and returns a lock that is not held.
    const FileLock second = FileLock::Acquire(lockFile, std::chrono::milliseconds(50), error);
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(error) << "waiting in vain is no error";
    // Gives the lock up early, while the object itself lives on to the end of the test.
    first.Release();
    const FileLock third = FileLock::Acquire(lockFile, std::chrono::milliseconds(0), error);
    EXPECT_TRUE(third.Held());

    // A folder that cannot hold the lock file says why.
    const FileLock nowhere = FileLock::Acquire(m_folder / "missing" / ".lock", std::chrono::milliseconds(0), error);
    EXPECT_FALSE(nowhere.Held());
    EXPECT_EQ(error, std::make_error_code(std::errc::no_such_file_or_directory));
}

#ifndef _WIN32
TEST_F(FileSystemTest, TheLockOfAProcessThatWasKilledNeverBlocks) {
    const fs::path lockFile = m_folder / ".lock";
    const fs::path taken = m_folder / "taken";
    // The child process takes the lock and the parent tries for it, so the lock is tested across
    // two processes.
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::error_code error;
        // Needs a name: a temporary would release the lock at the end of the statement instead of
        // keeping it while the child sleeps.
        const FileLock lock = FileLock::Acquire(lockFile, std::chrono::milliseconds(0), error);
        // The content is the signal to the parent, written only once the attempt is over, with its
        // result as the text.
        WriteBytes(taken, lock.Held() ? "held" : "not held");
        ::pause();
        ::_exit(0);
    }
    // Waits for content and not just for the file, which can exist for a moment before its text is
    // in it.
    while (ReadBytes(taken).empty())
        ::usleep(1000);
    ASSERT_EQ(ReadBytes(taken), "held");
    std::error_code error;
    // As long as the child lives the lock is refused, which shows that the later success is due to
    // its death.
    EXPECT_FALSE(FileLock::Acquire(lockFile, std::chrono::milliseconds(50), error).Held());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The lock file outlives its holder, yet the lock is free: it is the system's lock that
    // counts, not the presence of the file. The child has been waited for by now, so its
    // descriptors are closed.
    EXPECT_TRUE(fs::exists(lockFile));
    EXPECT_TRUE(FileLock::Acquire(lockFile, std::chrono::milliseconds(0), error).Held());
}
#endif

TEST(FileErrorReasonTest, SaysWhyInWordsAPlayerUnderstands) {
    // The message is a full sentence, so it can follow the text that names the file.
    EXPECT_EQ(FileErrorReason(std::make_error_code(std::errc::read_only_file_system)), "The file system is read-only.");
    EXPECT_EQ(FileErrorReason(NotRegularFileError()), "It is not a regular file.");
}

} // namespace
} // namespace morvane
