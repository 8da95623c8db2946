// Saving on Windows, where another program can hold a file open without sharing it.
#include "core/platform/FileSystem.h"
#include "core/platform/WindowsApi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The file as the game holds it while it runs: open, shared with no one.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& file)
        : m_handle(::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr)) {}
    ~HeldOpen() { Release(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Release() {
        if (IsOpen())
            ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

class WindowsSaveTest : public ::testing::Test {
protected:
    test::TempDir m_temp;
    const fs::path m_file = m_temp.Path() / "autoexec.cfg";
};

TEST_F(WindowsSaveTest, ASaveOverAFileAnotherProgramHoldsSaysSoAndChangesNothing) {
    ASSERT_TRUE(WriteBytes(m_file, "old"));
    HeldOpen game(m_file);
    ASSERT_TRUE(game.IsOpen());

    const std::error_code error = WriteFileAtomically(m_file, "new");
    EXPECT_EQ(error, FileInUseError());
    const std::string reason = FileErrorReason(error);
    EXPECT_NE(reason.find("Another program holds it open"), std::string::npos) << reason;
    EXPECT_NE(reason.find("the game"), std::string::npos) << reason;

    game.Release();
    EXPECT_EQ(ReadBytes(m_file), "old");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_temp.Path()), fs::directory_iterator()), 1);
    // Once the program lets go, the same save goes through.
    EXPECT_FALSE(WriteFileAtomically(m_file, "new"));
    EXPECT_EQ(ReadBytes(m_file), "new");
}

TEST_F(WindowsSaveTest, AReadOnlyAttributeRefusesTheSaveAsAReadOnlyFileDoes) {
    ASSERT_TRUE(WriteBytes(m_file, "old"));
    ASSERT_NE(::SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_READONLY), 0);

    EXPECT_EQ(WriteFileAtomically(m_file, "new"), std::errc::permission_denied);

    ::SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(m_file), "old");
}

} // namespace
} // namespace morvane
