// Where Windows Morvane finds the game: the GOG installer's key in either registry view, and a
// Steam library that Steam's own key leads to.
#include "core/app/GameLocator.h"
#include "core/edition/Editions.h"
#include "core/platform/Environment.h"
#include "core/platform/FileSystem.h"
#include "core/platform/WindowsApi.h"
#include "support/CaseName.h"
#include "support/RegistryValue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using test::PrintTo; // cases print as their names
using test::WriteBytes;

// A folder holding the game's program, as an install of the original game has it.
fs::path GameFolder(const fs::path& folder) {
    WriteBytes(folder / "bin" / "H5_Game.exe", "MZ");
    return folder;
}

bool SameFolder(const std::string& found, const fs::path& expected) {
    std::error_code error;
    return !found.empty() && fs::equivalent(PathFromUtf8(found), expected, error);
}

struct GogViewCase {
    const char* name;
    REGSAM view;
};

class WindowsGogInstallTest : public ::testing::TestWithParam<GogViewCase> {};

// The GOG installer is a 32-bit program; a 64-bit one writes the plain key.
TEST_P(WindowsGogInstallTest, TheGameIsFoundByTheGogKeyInThisRegistryView) {
    test::TempDir temp;
    const fs::path folder = GameFolder(temp.Path() / "GOG Games" / "HoMM 5");
    const std::wstring key = L"Software\\GOG.com\\Games\\1207658787";
    const test::RegistryValue name(HKEY_LOCAL_MACHINE, key, L"gameName", L"Heroes of Might and Magic\u00AE 5",
                                   REG_SZ, GetParam().view);
    const test::RegistryValue path(HKEY_LOCAL_MACHINE, key, L"path", folder.wstring(), REG_SZ, GetParam().view);
    ASSERT_TRUE(name.Written() && path.Written());

    EXPECT_PRED2(SameFolder, GameLocator(Environment::FromProcess()).FindGamePath(), folder);
}

const GogViewCase kGogViewCases[] = {
    {"ThirtyTwoBitView", KEY_WOW64_32KEY},
    {"SixtyFourBitView", KEY_WOW64_64KEY},
};
INSTANTIATE_TEST_SUITE_P(WindowsCases, WindowsGogInstallTest, ::testing::ValuesIn(kGogViewCases), test::CaseName);

// Steam in one folder, the game in a second library its libraryfolders.vdf names.
TEST(WindowsSteamInstallTest, TheGameIsFoundInALibraryOfTheSteamTheRegistryNames) {
    test::TempDir temp;
    const fs::path steam = temp.Path() / "Steam";
    const fs::path library = temp.Path() / "SteamLibrary";
    fs::create_directories(steam / "steamapps");
    const std::string libraryText = PathToUtf8(library);
    std::string escaped;
    for (const char c : libraryText)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    WriteBytes(steam / "steamapps" / "libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + escaped + "\"\n\t}\n}\n");
    WriteBytes(library / "steamapps" / "appmanifest_15170.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"15170\"\n\t\"installdir\"\t\t\"Heroes of Might and Magic 5\"\n}\n");
    const fs::path folder = GameFolder(library / "steamapps" / "common" / "Heroes of Might and Magic 5");
    // Steam writes its folder with forward slashes.
    std::wstring steamPath = steam.wstring();
    for (wchar_t& c : steamPath)
        if (c == L'\\')
            c = L'/';
    const test::RegistryValue value(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", steamPath);
    ASSERT_TRUE(value.Written());

    EXPECT_PRED2(SameFolder, GameLocator(Environment::FromProcess()).FindGamePath(), folder);

    // Without the app's manifest the folder is not Steam's install of the game.
    fs::remove(library / "steamapps" / "appmanifest_15170.acf");
    EXPECT_EQ(GameLocator(Environment::FromProcess()).FindGamePath(), "");
}

} // namespace
} // namespace morvane
