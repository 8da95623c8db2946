/*
 * Checks how a Windows path is turned into a host path inside a Wine prefix, using a fake home
 * with real folders and links. Each table row gets a freshly built home, maps one path through the
 * prefix's dosdevices links and compares the result with a path relative to that home. Rows
 * without an expected path must give no result at all. A separate test covers a prefix that has no
 * dosdevices folder yet.
 */
#include "core/platform/WinePaths.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace morvane {
namespace {

using test::FakeHome;
namespace fs = std::filesystem;

struct MapCase {
    const char* name;
    std::string windowsPath;           // "<root>" stands for the fake home as a Z: path
    std::optional<std::string> mapped; // relative to the fake home
};

class WinePathTest : public ::testing::TestWithParam<MapCase> {
protected:
    void SetUp() override {
        home.Prefix("pfx", "", "");
        home.Folder("pfx/drive_c/Program Files (x86)/Ubisoft/Heroes V");
        home.Folder("cdrom/Setup");
        // The drive leads out of the prefix, so mapping d: has to follow the link and cannot just
        // look below drive_c.
        home.Link("pfx/dosdevices/d:", home / "cdrom");
    }
    FakeHome home;
};

TEST_P(WinePathTest, MapsThroughDosDevices) {
    std::string windowsPath = GetParam().windowsPath;
    std::string root = home.Root().string();
    // A root of /tmp/x becomes \tmp\x, and with the drive in front Z:\tmp\x, the form in which a
    // Windows program would name it.
    for (char& c : root)
        if (c == '/')
            c = '\\';
    // The 6 is the length of "<root>"; rows without the mark are used as they stand.
    if (auto at = windowsPath.find("<root>"); at != std::string::npos)
        windowsPath.replace(at, 6, "Z:" + root);
    const std::optional<fs::path> mapped = MapWindowsPath(home / "pfx", windowsPath);
    if (!GetParam().mapped) {
        EXPECT_FALSE(mapped) << mapped.value_or("").string();
        return;
    }
    ASSERT_TRUE(mapped) << windowsPath;
    EXPECT_EQ(*mapped, home / *GetParam().mapped);
}

INSTANTIATE_TEST_SUITE_P(
    WinePathCases, WinePathTest,
    ::testing::Values(MapCase{"Exact", "C:\\Program Files (x86)\\Ubisoft\\Heroes V",
                              "pfx/drive_c/Program Files (x86)/Ubisoft/Heroes V"},
                      MapCase{"OtherCase", "c:\\PROGRAM FILES (X86)\\ubisoft\\heroes v",
                              "pfx/drive_c/Program Files (x86)/Ubisoft/Heroes V"},
                      MapCase{"MissingTailKeepsSpelling", "C:\\program files (x86)\\Ubisoft\\New Folder\\Bin",
                              "pfx/drive_c/Program Files (x86)/Ubisoft/New Folder/Bin"},
                      MapCase{"ForwardSlashesAndDoubles", "C:/users//steamuser/", "pfx/drive_c/users/steamuser"},
                      MapCase{"DriveOnly", "C:", "pfx/drive_c"}, MapCase{"DriveRoot", "C:\\", "pfx/drive_c"},
                      MapCase{"LongPathPrefix", "\\\\?\\C:\\users", "pfx/drive_c/users"},
                      MapCase{"AbsoluteLink", "d:\\setup", "cdrom/Setup"},
                      MapCase{"UnixRoot", "<root>\\pfx\\DRIVE_C", "pfx/drive_c"},
                      MapCase{"UnknownDrive", "E:\\Games", std::nullopt},
                      MapCase{"Relative", "Games\\H5", std::nullopt},
                      MapCase{"Network", "\\\\server\\share\\H5", std::nullopt}, MapCase{"Empty", "", std::nullopt},
                      MapCase{"NotALetter", "1:\\x", std::nullopt}),
    test::CaseName);

// This prefix is built by hand with no drive links. C: falls back to drive_c and still matches
// letter case, so Users\SteamUser finds users/steamuser; Z: has no such fallback.
TEST(WinePathTest, DriveCIsDriveCBeforeWineMadeDosDevices) {
    FakeHome home;
    home.Folder("pfx/drive_c/users/steamuser");
    home.Write("pfx/system.reg", FakeHome::RegistryText("", true));
    EXPECT_EQ(MapWindowsPath(home / "pfx", "C:\\Users\\SteamUser"), home / "pfx/drive_c/users/steamuser");
    EXPECT_FALSE(MapWindowsPath(home / "pfx", "Z:\\tmp"));
}

} // namespace
} // namespace morvane
