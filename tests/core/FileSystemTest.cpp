#include "core/platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::ReadBytes;
using test::WriteBytes;

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

class FileSystemTest : public ::testing::Test {
protected:
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir m_temp;
    const fs::path m_folder = m_temp.Path();
};

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    const fs::path file = m_folder / "user.cfg";
    WriteBytes(file, "old content that is longer than the new one");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, mode);

    ASSERT_EQ(WriteFileAtomically(file, "new"), 0);

    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"user.cfg"}) << "a temporary file was left behind";
}

TEST_F(FileSystemTest, AtomicWriteCreatesAMissingFileAsTheUmaskSays) {
    const fs::path file = m_folder / "new.cfg";
#ifndef _WIN32
    const mode_t previous = ::umask(027);
#endif
    const int result = WriteFileAtomically(file, std::string("a\0b", 3));
#ifndef _WIN32
    ::umask(previous);
#endif
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(file), std::string("a\0b", 3));
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"new.cfg"});
}

struct LinkCase {
    const char* name;
    bool relativeLink;
    bool chained;
};

class FileSystemLinkTest : public FileSystemTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FileSystemLinkTest, AtomicWriteReplacesTheLinkedFileAndKeepsTheLink) {
    fs::create_directories(m_folder / "real");
    const fs::path target = m_folder / "real" / "user.cfg";
    WriteBytes(target, "old");
    const fs::path link = m_folder / "user.cfg";
    fs::create_symlink(GetParam().relativeLink ? fs::path("real/user.cfg") : target, link);
    fs::path written = link;
    if (GetParam().chained) {
        written = m_folder / "second-link.cfg";
        fs::create_symlink("user.cfg", written);
    }

    ASSERT_EQ(WriteFileAtomically(written, "new"), 0);

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(written)));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(Entries(m_folder / "real"), std::vector<std::string>{"user.cfg"});
}

INSTANTIATE_TEST_SUITE_P(FileSystemLinks, FileSystemLinkTest,
                         ::testing::Values(LinkCase{"Absolute", false, false}, LinkCase{"Relative", true, false},
                                           LinkCase{"Chain", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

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

    EXPECT_EQ(WriteFileAtomically(file, "new"), EACCES);
    EXPECT_FALSE(CopyFileAtomically(m_folder / "profile" / "user.cfg", file, true));

    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"user.cfg"});
}

INSTANTIATE_TEST_SUITE_P(FileSystemCases, FileSystemRefusalTest,
                         ::testing::Values(RefusalCase{"ReadOnlyFile", kReadOnlyFile, fs::perms::owner_all},
                                           RefusalCase{"ReadOnlyFolder", kReadOnlyFile | fs::perms::owner_write,
                                                       kReadOnlyFolder}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileSystemTest, AtomicWriteIntoAMissingFolderFails) {
    EXPECT_NE(WriteFileAtomically(m_folder / "missing" / "user.cfg", "x"), 0);
    EXPECT_FALSE(fs::exists(m_folder / "missing"));
}

TEST_F(FileSystemTest, IsWritableTreatsMissingWriteBitsAsReadOnly) {
    const fs::path file = m_folder / "file";
    WriteBytes(file, "x");
    EXPECT_TRUE(IsWritable(file));
    EXPECT_TRUE(IsWritable(m_folder));
    fs::permissions(file, kReadOnlyFile);
    EXPECT_FALSE(IsWritable(file));
    EXPECT_FALSE(IsWritable(m_folder / "missing"));
}

struct CopyCase {
    const char* name;
    bool targetExists;
    bool replaceExisting;
    bool copied;
};

class FileSystemCopyTest : public FileSystemTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(FileSystemCopyTest, CopiesUnlessTheTargetMustBeKept) {
    const fs::path source = m_folder / "user.cfg";
    const fs::path target = m_folder / "user.cfg.bak";
    WriteBytes(source, "source");
    if (GetParam().targetExists)
        WriteBytes(target, "older backup");

    EXPECT_EQ(CopyFileAtomically(source, target, GetParam().replaceExisting), GetParam().copied);

    EXPECT_EQ(ReadBytes(source), "source");
    if (GetParam().copied)
        EXPECT_EQ(ReadBytes(target), "source");
    else
        EXPECT_EQ(ReadBytes(target), GetParam().targetExists ? "older backup" : "");
    EXPECT_EQ(Entries(m_folder).size(), GetParam().targetExists || GetParam().copied ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(FileSystemCases, FileSystemCopyTest,
                         ::testing::Values(CopyCase{"NewTarget", false, false, true},
                                           CopyCase{"NewTargetReplacing", false, true, true},
                                           CopyCase{"ExistingTargetKept", true, false, false},
                                           CopyCase{"ExistingTargetReplaced", true, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileSystemTest, CopyOfAMissingSourceChangesNothing) {
    const fs::path target = m_folder / "user.cfg.bak";
    WriteBytes(target, "kept");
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
    void SetUp() override {
        m_tree = m_folder / "Heroes V";
        fs::create_directories(m_tree / "bin");
        fs::create_directories(m_tree / "profiles" / "Player");
        WriteBytes(m_tree / "bin" / "H5_Game.exe", "");
        WriteBytes(m_tree / "profiles" / "Player" / "User.CFG", "");
    }
    fs::path m_tree;
};

TEST_P(FileSystemResolveTest, FindsWhatExistsIgnoringLetterCase) {
    EXPECT_EQ(ResolveCaseInsensitive(m_tree / GetParam().asked), m_tree / GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FileSystemPaths, FileSystemResolveTest,
                         ::testing::Values(ResolveCase{"ExactSpelling", "bin/H5_Game.exe", "bin/H5_Game.exe"},
                                           ResolveCase{"FileCase", "bin/h5_game.exe", "bin/H5_Game.exe"},
                                           ResolveCase{"EveryPartCase", "BIN/h5_GAME.EXE", "bin/H5_Game.exe"},
                                           ResolveCase{"FolderCase", "Profiles/player/user.cfg",
                                                       "profiles/Player/User.CFG"},
                                           ResolveCase{"MissingTailKeepsItsSpelling", "Profiles/player/New/user.cfg",
                                                       "profiles/Player/New/user.cfg"},
                                           ResolveCase{"MissingFileKeepsItsSpelling", "PROFILES/Player/user.cfg.bak",
                                                       "profiles/Player/user.cfg.bak"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileSystemResolveTest, SeveralSpellingsAlwaysGiveTheSameOne) {
    fs::create_directories(m_tree / "Profiles");
    const fs::path first = ResolveCaseInsensitive(m_tree / "PROFILES");
    EXPECT_EQ(first, m_tree / "Profiles") << "sorted, upper case comes first";
    EXPECT_EQ(ResolveCaseInsensitive(m_tree / "PROFILES"), first);
}

TEST_F(FileSystemResolveTest, JoinCaseInsensitiveAppendsAndResolves) {
    EXPECT_EQ(JoinCaseInsensitive(m_tree / "profiles", "player"), m_tree / "profiles" / "Player");
}

} // namespace
} // namespace morvane
