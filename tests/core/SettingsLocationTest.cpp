/*
 * Checks where the program keeps its settings file and where it looks for its data folders. Each
 * test builds a small tree in a temporary folder, with the executable's folder at app/bin, and
 * passes the configuration and home folders in as values, so the real environment plays no part.
 * The choice depends on the layout: an installed copy, known by templates under app/share/morvane,
 * uses the user's folder, while a portable one keeps the file beside the executable if it can.
 * Data folders are looked for beside the executable first, then in the shared place.
 */
#include "core/settings/SettingsLocation.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Morvane's folder in the per-user one: $XDG_CONFIG_HOME/morvane on Linux, %APPDATA%\Morvane on
// Windows.
#ifdef _WIN32
constexpr const char* kOwnFolder = "Morvane";
#else
constexpr const char* kOwnFolder = "morvane";
#endif

// The paths are worked out from one another, so their order of declaration matters: m_temp has to
// be made before m_root, and m_root before m_appDir.
class SettingsLocationFixture : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_appDir); }
    // Takes away every write permission but keeps execute, without which files inside the folder
    // could not be looked up.
    void MakeReadOnly(const fs::path& folder) const {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    test::TempDir m_temp;
    const fs::path m_root = m_temp.Path();
    const fs::path m_appDir = m_root / "app" / "bin";
};

struct LocationCase {
    const char* name;
    bool appDirWritable;
    bool iniBesideExecutable;
    std::string xdgConfigHome; // "<root>" stands for the test's folder
    std::string home;
    std::string expected; // relative to the test's folder
};

// Takes the parameter interface alone because the fixture already derives from Test; TestWithParam
// would bring in a second Test base.
class SettingsLocationTest : public SettingsLocationFixture, public ::testing::WithParamInterface<LocationCase> {
protected:
    std::string Expand(const std::string& text) const {
        const std::string marker = "<root>";
        // Only a marker at the very start is replaced, so <root>/xdg becomes an absolute path
        // while an empty text or relative/xdg passes unchanged.
        if (text.rfind(marker, 0) == 0)
            return m_root.string() + text.substr(marker.size());
        return text;
    }
};

TEST_P(SettingsLocationTest, ChoosesTheSettingsFile) {
    // The file has to be written before the folder becomes read-only, or it could not be created.
    if (GetParam().iniBesideExecutable)
        std::ofstream(m_appDir / "morvane.ini") << "[Main]\r\n";
    if (!GetParam().appDirWritable)
        MakeReadOnly(m_appDir);
    const SettingsEnvironment environment{Expand(GetParam().xdgConfigHome), Expand(GetParam().home)};
    // A settings file already beside the executable is kept in use even in a read-only folder.
    // Without one, an absolute XDG folder comes next, and an empty or relative one gives way to
    // .config in the home folder.
    EXPECT_EQ(SettingsFilePath(m_appDir, environment), m_root / GetParam().expected);
}

// A read-only folder is made with POSIX modes, which a Windows folder does not have.
const LocationCase kLocationCases[] = {
    LocationCase{"WritableFolderKeepsItBeside", true, false, "<root>/xdg", "<root>/home", "app/bin/morvane.ini"},
    LocationCase{"ReadOnlyFolderWithFileKeepsItBeside", false, true, "<root>/xdg", "<root>/home",
                 "app/bin/morvane.ini"},
#ifndef _WIN32
    LocationCase{"ReadOnlyFolderUsesXdgConfigHome", false, false, "<root>/xdg", "<root>/home",
                 "xdg/morvane/morvane.ini"},
    LocationCase{"NoXdgConfigHomeUsesHomeConfig", false, false, "", "<root>/home",
                 "home/.config/morvane/morvane.ini"},
    LocationCase{"RelativeXdgConfigHomeIgnored", false, false, "relative/xdg", "<root>/home",
                 "home/.config/morvane/morvane.ini"},
#endif
};
INSTANTIATE_TEST_SUITE_P(SettingsLocationCases, SettingsLocationTest, ::testing::ValuesIn(kLocationCases),
                         test::CaseName);

TEST_F(SettingsLocationFixture, MissingExecutableFolderUsesXdgConfigHome) {
    const SettingsEnvironment environment{(m_root / "xdg").string(), (m_root / "home").string()};
    // A folder that does not exist is treated like one that cannot be written.
    EXPECT_EQ(SettingsFilePath(m_root / "gone", environment), m_root / "xdg" / kOwnFolder / "morvane.ini");
}

// /usr/games/morvane with its data in /usr/share/morvane: root may write into /usr/games, but an
// installed Morvane keeps its settings in the user's configuration folder all the same.
TEST_F(SettingsLocationFixture, InstalledMorvaneUsesTheConfigFolderThoughItsFolderIsWritable) {
    // Seen from app/bin this is ../share/morvane/template, the folder that marks an installation.
    fs::create_directories(m_root / "app" / "share" / "morvane" / "template");
    const SettingsEnvironment environment{"", (m_root / "home").string()};
    // If the layout were not recognised, the paths below would be tested for the wrong reason, so
    // the test stops here.
    ASSERT_TRUE(IsInstalledLayout(m_appDir));
    EXPECT_EQ(SettingsFilePath(m_appDir, environment), m_root / "home" / ".config" / kOwnFolder / "morvane.ini");

    // In a portable layout this file would decide the matter; here the layout is what counts.
    std::ofstream(m_appDir / "morvane.ini") << "[Main]\r\n";
    EXPECT_EQ(SettingsFilePath(m_appDir, environment), m_root / "home" / ".config" / kOwnFolder / "morvane.ini")
        << "a stray file in the program folder is not the installed program's settings";
}

// A build tree or an unpacked copy holds its templates beside the executable: portable use.
TEST_F(SettingsLocationFixture, TemplatesBesideTheExecutableKeepPortableUse) {
    fs::create_directories(m_appDir / "template");
    // Both places hold templates, and the ones beside the executable win, so this is not an
    // installation.
    fs::create_directories(m_root / "app" / "share" / "morvane" / "template");
    const SettingsEnvironment environment{"", (m_root / "home").string()};
    EXPECT_FALSE(IsInstalledLayout(m_appDir));
    EXPECT_EQ(SettingsFilePath(m_appDir, environment), m_appDir / "morvane.ini");
}

TEST_F(SettingsLocationFixture, ShareFolderWithoutTemplatesIsNoInstallation) {
    // The shared folder exists but holds only language files; templates are what the layout test
    // looks for.
    fs::create_directories(m_root / "app" / "share" / "morvane" / "language");
    EXPECT_FALSE(IsInstalledLayout(m_appDir));
    const SettingsEnvironment environment{"", (m_root / "home").string()};
    EXPECT_EQ(SettingsFilePath(m_appDir, environment), m_appDir / "morvane.ini");
}

TEST_F(SettingsLocationFixture, EnsureSettingsFolderCreatesParentsAndToleratesFailure) {
    // Three levels of folders are missing here, and all must be made in one call.
    const fs::path ini = m_root / "xdg" / "deeper" / "morvane" / "morvane.ini";
    EnsureSettingsFolder(ini);
    EXPECT_TRUE(fs::is_directory(ini.parent_path()));
    EXPECT_FALSE(fs::exists(ini)) << "only the folder is made";

    // No folder can be made below a plain file, so this fails whoever runs the test. The failure
    // must not throw.
    std::ofstream(m_root / "plain-file") << "x";
    EXPECT_NO_THROW(EnsureSettingsFolder(m_root / "plain-file" / "morvane" / "morvane.ini"));
}

struct DataFolderCase {
    const char* name;
    bool beside;
    bool installed;
    std::string expected; // relative to the test's folder
};

class SettingsLocationDataFolderTest : public SettingsLocationFixture,
                                       public ::testing::WithParamInterface<DataFolderCase> {};

TEST_P(SettingsLocationDataFolderTest, PrefersTheFolderBesideTheExecutable) {
    // Both folders may be there at once; the case with both shows that the near one wins.
    if (GetParam().beside)
        fs::create_directories(m_appDir / "language");
    if (GetParam().installed)
        fs::create_directories(m_root / "app" / "share" / "morvane" / "language");
    // Compared as real paths: the installed folder is reached through "..".
    const fs::path found = FindDataFolder(m_appDir, "language");
    // The weak form also accepts a path that does not exist, which the case with neither folder
    // needs: there the place beside the executable is returned although nothing is in it.
    EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(m_root / GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(SettingsLocationCases, SettingsLocationDataFolderTest,
                         ::testing::Values(DataFolderCase{"Beside", true, false, "app/bin/language"},
                                           DataFolderCase{"BesideWinsOverInstalled", true, true, "app/bin/language"},
                                           DataFolderCase{"Installed", false, true, "app/share/morvane/language"},
                                           DataFolderCase{"NeitherGivesBeside", false, false, "app/bin/language"}),
                         test::CaseName);

TEST_F(SettingsLocationFixture, FindDataFolderIgnoresAFileOfThatName) {
    // A plain file has the right name but is no folder, so the search must go on to the shared
    // place.
    std::ofstream(m_appDir / "template") << "not a folder";
    fs::create_directories(m_root / "app" / "share" / "morvane" / "template");
    EXPECT_EQ(fs::weakly_canonical(FindDataFolder(m_appDir, "template")),
              fs::weakly_canonical(m_root / "app" / "share" / "morvane" / "template"));
}

} // namespace
} // namespace morvane
