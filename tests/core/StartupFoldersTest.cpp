#include "core/app/StartupFolders.h"

#include "FakeHome.h"
#include "core/app/GameLocator.h"
#include "core/settings/IniFile.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::FakeHome;

// A machine where nothing is installed: the locator finds nothing, so only stored folders count.
class StartupFoldersTest : public ::testing::Test {
protected:
    StartupFoldersTest() {
        Environment environment;
        environment.home = m_home / "home";
        m_locator = std::make_unique<GameLocator>(environment);
    }

    std::string Folder(const std::string& relative) const { return m_home.Folder(relative).string(); }
    std::string Ini(const std::string& key) const { return IniReadString(m_ini, "Main", key, "<absent>"); }
    StartupDecision Decide() const { return DecideStartupFolders(m_ini, *m_locator); }

    FakeHome m_home;
    std::filesystem::path m_ini = m_home.Folder("app") / "morvane.ini";
    std::unique_ptr<GameLocator> m_locator;
};

TEST_F(StartupFoldersTest, NothingStoredOrFoundIsWrittenEmptyAndAsksForTheFolders) {
    const StartupDecision decision = Decide();
    EXPECT_TRUE(decision.settingsDialogNeeded);
    // Written even though empty, so the next start knows the search found nothing.
    EXPECT_EQ(Ini("GamePath"), "");
    EXPECT_EQ(Ini("ProfilesPath"), "");
    EXPECT_EQ(Ini("ProfilesHOFPath"), "");
}

TEST_F(StartupFoldersTest, StoredAddonEditionListsTheAddonsProfiles) {
    const std::string game = Folder("game");
    Folder("game/BINA1");
    const std::string profiles = Folder("docs/Profiles");
    const std::string addon = Folder("docs/Hammers of Fate/Profiles");
    IniWriteString(m_ini, "Main", "GamePath", game);
    IniWriteString(m_ini, "Main", "ProfilesPath", profiles);
    IniWriteString(m_ini, "Main", "ProfilesHOFPath", addon);
    IniWriteInteger(m_ini, "Main", "Game", 1);

    const StartupDecision decision = Decide();
    EXPECT_FALSE(decision.settingsDialogNeeded);
    EXPECT_TRUE(decision.addonSelected);
    EXPECT_TRUE(decision.addonAvailable);
    EXPECT_TRUE(decision.addonRunnable); // bina1 in any letter case
    EXPECT_EQ(decision.folders.profilesPath, addon);
    EXPECT_EQ(decision.folders.gamePath, game);

    // Any other stored edition is the original game; a missing add-on folder disables it.
    IniWriteInteger(m_ini, "Main", "Game", 7);
    IniWriteString(m_ini, "Main", "ProfilesHOFPath", (m_home / "gone").string());
    const StartupDecision other = Decide();
    EXPECT_FALSE(other.addonSelected);
    EXPECT_FALSE(other.addonAvailable);
    EXPECT_EQ(other.folders.profilesPath, profiles);
}

TEST_F(StartupFoldersTest, TheSettingsDialogClosesOnlyOnUsableFolders) {
    const std::string game = Folder("game");
    const std::string profiles = Folder("profiles");
    const std::string addon = Folder("addon");
    const std::string gone = (m_home / "gone").string();
    const struct {
        const char* name;
        RuntimeFolders folders;
        FolderProblem expected;
    } cases[] = {
        {"all present", {game, profiles, addon}, FolderProblem::None},
        {"no add-on folder", {game, profiles, ""}, FolderProblem::None},
        {"game missing", {gone, profiles, addon}, FolderProblem::GameFolder},
        {"game empty", {"", profiles, addon}, FolderProblem::GameFolder},
        {"profiles missing", {game, gone, addon}, FolderProblem::ProfilesFolder},
        {"add-on given but missing", {game, profiles, gone}, FolderProblem::ProfilesFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSettingsFolders(c.folders), c.expected) << c.name;
}

TEST_F(StartupFoldersTest, AnEmptyAddonFolderReturnsToTheOriginalGame) {
    const std::string game = Folder("game");
    const std::string profiles = Folder("profiles");
    const std::string addon = Folder("addon");
    const struct {
        const char* name;
        std::string addonFolder;
        bool addonSelected;
        EditionAfterSettings expected;
    } cases[] = {
        {"add-on in use stays", addon, true, {true, true, addon}},
        {"original game in use", addon, false, {true, false, profiles}},
        {"add-on emptied while in use", "", true, {false, false, profiles}},
    };
    for (const auto& c : cases) {
        const EditionAfterSettings edition =
            DecideEditionAfterSettings({game, profiles, c.addonFolder}, c.addonSelected);
        EXPECT_EQ(edition.addonAvailable, c.expected.addonAvailable) << c.name;
        EXPECT_EQ(edition.addonSelected, c.expected.addonSelected) << c.name;
        EXPECT_EQ(edition.profilesPath, c.expected.profilesPath) << c.name;
    }
}

} // namespace
} // namespace morvane
