// Where Windows Morvane finds the profiles: the documents folder the shell names.
#include "core/app/GameLocator.h"
#include "core/edition/Editions.h"
#include "core/platform/Environment.h"
#include "core/platform/FileSystem.h"
#include "core/platform/WindowsApi.h"
#include "support/RegistryValue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace morvane {
namespace {

constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The shell keeps this value as REG_EXPAND_SZ, since it may hold variables such as %USERPROFILE%;
// the plain Shell Folders key is a copy kept for old programs.
constexpr const wchar_t* kUserShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// A documents folder holding the original game's profiles folder.
fs::path DocumentsWithProfiles(const fs::path& documents) {
    // Makes the missing parents too, so the caller need not create the documents folder first.
    fs::create_directories(documents / fs::path(std::string(OriginalEdition().documentsProfiles)));
    return documents;
}

TEST(WindowsDocumentsTest, ProfilesAreFoundInTheDocumentsFolderTheShellNamesNotInTheStaleRegistryCopy) {
    test::TempDir temp;
    // Documents moved (as OneDrive does) while the old per-user copy still names the first place.
    const fs::path moved = DocumentsWithProfiles(temp.Path() / "OneDrive" / "Documents");
    // The stale place gets a profiles folder as well. Were it missing, a locator that tried the
    // old copy first would fall through to the right answer and the test would prove nothing.
    const fs::path stale = DocumentsWithProfiles(temp.Path() / "Documents");
    const test::RegistryValue shellFolders(HKEY_CURRENT_USER, kShellFolders, L"Personal", stale.wstring());
    const test::RegistryValue userShellFolders(HKEY_CURRENT_USER, kUserShellFolders, L"Personal", moved.wstring(),
                                              REG_EXPAND_SZ);
    // If a write failed, the locator would answer from the account's real documents folder.
    ASSERT_TRUE(shellFolders.Written() && userShellFolders.Written());

    const std::string found = GameLocator(Environment::FromProcess()).FindProfilesPath();

    ASSERT_FALSE(found.empty());
    // Compares the folders on disk and not their spelling, so a short name or other letter case in
    // the temporary path does no harm. It throws when the paths do not exist, which is why an
    // empty result is ruled out first.
    EXPECT_TRUE(fs::equivalent(PathFromUtf8(found), moved / fs::path(std::string(OriginalEdition().documentsProfiles))))
        << found;
}

TEST(WindowsDocumentsTest, NoProfilesFolderInTheDocumentsFolderFindsNothing) {
    test::TempDir temp;
    // The documents folder exists but is left bare: the answer must be empty, not the documents
    // folder itself.
    fs::create_directories(temp.Path() / "Documents");
    const test::RegistryValue userShellFolders(HKEY_CURRENT_USER, kUserShellFolders, L"Personal",
                                              (temp.Path() / "Documents").wstring(), REG_EXPAND_SZ);
    ASSERT_TRUE(userShellFolders.Written());

    EXPECT_EQ(GameLocator(Environment::FromProcess()).FindProfilesPath(), "");
}

} // namespace
} // namespace morvane
