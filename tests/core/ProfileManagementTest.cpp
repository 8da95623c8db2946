#include "core/profile/ProfileManagement.h"

#include "core/Error.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace morvane;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

const fs::path kTemplates = MORVANE_TEMPLATE_DIR;

// Everything under a folder, path by path, with each file's bytes (folders and links marked).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(root))
        return entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            entries[relative] = "link to " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[relative] = "folder";
        else
            entries[relative] = test::ReadBytes(it->path());
    }
    return entries;
}

// The program folder with the shipped templates, a profiles folder and the settings file.
class ProfileManagementTest : public ::testing::Test {
protected:
    ProfileManagementTest() {
        fs::create_directories(m_dir / "app");
        fs::copy(kTemplates, m_dir / "app/template");
        fs::create_directories(Profiles());
        m_state.AppDir = m_dir / "app";
        m_state.IniPath = m_dir / "app/morvane.ini";
        m_state.ProfilesPath = Profiles().string();
    }

    fs::path Profiles() const { return m_dir / "profiles"; }
    std::string CurrentProfile() const { return ReadSetting(m_state.IniPath, settings::kCurrentProfile); }
    void MakeProfile(const std::string& name, const std::string& userBytes) const {
        test::WriteBytes(Profiles() / name / "user.cfg", userBytes);
        test::WriteBytes(Profiles() / name / "autoexec.cfg", "mainmenu\r\n");
        test::WriteBytes(Profiles() / name / "input.cfg", "bind x 'A'\r\n");
    }

    test::TempDir m_dir;
    AppState m_state;
};

// --- Names ------------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    std::string profileName;
    bool valid;
};

class ProfileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProfileNameTest, RefusesOnlyNamesThatLeaveTheFolderOrHideOrHoldControls) {
    EXPECT_EQ(IsValidProfileName(GetParam().profileName), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(, ProfileNameTest,
                         ::testing::Values(NameCase{"Plain", "Player", true}, NameCase{"Cyrillic", "Игрок", true},
                                           NameCase{"BlanksAroundAndInside", "  my profile  ", true},
                                           NameCase{"DotsInside", "v1.2...", true}, NameCase{"Empty", "", false},
                                           NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false},
                                           NameCase{"LeadingDotWouldHideIt", ".player", false},
                                           NameCase{"Slash", "a/b", false},
                                           NameCase{"ParentBySlash", "../escape", false},
                                           NameCase{"Backslash", "a\\b", false}, NameCase{"Tab", "a\tb", false},
                                           NameCase{"NewLine", "a\nb", false}, NameCase{"Nul", "a\0b"s, false},
                                           NameCase{"Delete", "a\x7f", false},
                                           NameCase{"C1Control", "a\xC2\x85", false},
                                           NameCase{"WindowsCodePageBytes", "\xC2\x80\xC0", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProfileManagementTest, TheRefusalTextComesFromTheLanguageFile) {
    EXPECT_EQ(InvalidProfileNameText({}), "Invalid profile name");
    const fs::path language = m_dir / "language.ini";
    test::WriteBytes(language, "[Main]\r\nLanguage=Test\r\n");
    EXPECT_EQ(InvalidProfileNameText(language), "Invalid profile name");
    test::WriteBytes(language, "[InvalidProfileName]\r\nText=Недопустимое имя профиля\r\n");
    EXPECT_EQ(InvalidProfileNameText(language), "Недопустимое имя профиля");
}

TEST_F(ProfileManagementTest, ARefusedNameChangesNothingAnywhere) {
    MakeProfile("Player", "setvar autosave = 1\r\n");
    const auto before = Snapshot(m_dir.Path());
    auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const MorvaneError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    for (const std::string& name :
         {"."s, ".."s, "../escape"s, "a/b"s, "a\\b"s, "tab\there"s, "nul\0here"s, ".hidden"s}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal([&] { CreateProfile(m_state, false, name); }), "Invalid profile name");
        EXPECT_EQ(refusal([&] { RenameProfile(m_state, "Player", name); }), "Invalid profile name");
        EXPECT_EQ(Snapshot(m_dir.Path()), before);
    }
    EXPECT_FALSE(fs::exists(m_state.IniPath));
}

// --- Create -------------------------------------------------------------------------------------

class CreateProfileTest : public ProfileManagementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreateProfileTest, CopiesTheEditionsTemplatesAndMakesItCurrent) {
    const bool addon = GetParam();
    const std::string name = "Новый профиль ";
    CreateProfile(m_state, addon, name);
    const std::vector<std::string> files =
        addon ? std::vector<std::string>{"autoexec_a1.cfg", "input_a1.cfg", "user_a1.cfg"}
              : std::vector<std::string>{"autoexec.cfg", "input.cfg", "user.cfg"};
    std::map<std::string, std::string> expected;
    for (const std::string& file : files)
        expected[file] = test::ReadBytes(kTemplates / file);
    EXPECT_EQ(Snapshot(Profiles() / name), expected);
    EXPECT_EQ(CurrentProfile(), name);
}

INSTANTIATE_TEST_SUITE_P(, CreateProfileTest, ::testing::Bool(),
                         [](const auto& testInfo) { return std::string(testInfo.param ? "Addon" : "OriginalGame"); });

TEST_F(ProfileManagementTest, CreatingAnExistingProfileKeepsItsFilesAndAddsOnlyTheMissingOnes) {
    test::WriteBytes(Profiles() / "Player/USER.CFG", "mine\r\n");
    test::WriteBytes(Profiles() / "Player/autoexec.cfg", "my autoexec\r\n");
    test::WriteBytes(Profiles() / "Player/saves/one.sav", "save");
    // Letter case does not make another profile, as on the game's own file system.
    CreateProfile(m_state, false, "player");
    auto expected = std::map<std::string, std::string>{{"USER.CFG", "mine\r\n"},
                                                       {"autoexec.cfg", "my autoexec\r\n"},
                                                       {"input.cfg", test::ReadBytes(kTemplates / "input.cfg")},
                                                       {"saves", "folder"},
                                                       {"saves/one.sav", "save"}};
    EXPECT_EQ(Snapshot(Profiles() / "Player"), expected);
    EXPECT_EQ(Snapshot(Profiles()).count("player"), 0u);
    EXPECT_EQ(CurrentProfile(), "player");
}

TEST_F(ProfileManagementTest, ATemplateMissingFromTheInstallationIsSkipped) {
    fs::remove(m_state.AppDir / "template/input.cfg");
    CreateProfile(m_state, false, "Player");
    EXPECT_TRUE(fs::exists(Profiles() / "Player/user.cfg"));
    EXPECT_TRUE(fs::exists(Profiles() / "Player/autoexec.cfg"));
    EXPECT_FALSE(fs::exists(Profiles() / "Player/input.cfg"));
    EXPECT_EQ(CurrentProfile(), "Player");
}

TEST_F(ProfileManagementTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    test::WriteBytes(Profiles() / "Player", "a file where the folder would go");
    try {
        CreateProfile(m_state, false, "Player");
        ADD_FAILURE() << "created";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind("Cannot create folder \"" + (Profiles() / "Player").string() + "\". ", 0),
            0u)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(m_state.IniPath));

    // With no profiles folder in use there is nowhere to create one; the working folder is no stand-in.
    m_state.ProfilesPath.clear();
    const fs::path working = fs::current_path();
    fs::current_path(m_dir.Path());
    EXPECT_THROW(CreateProfile(m_state, false, "Stray"), MorvaneError);
    fs::current_path(working);
    EXPECT_FALSE(fs::exists(m_dir / "Stray"));
}

// --- Rename -------------------------------------------------------------------------------------

TEST_F(ProfileManagementTest, RenameMovesTheFolderWithEverythingInItAndMakesItCurrent) {
    MakeProfile("Alpha", "setvar autosave = 1\r\n");
    const auto files = Snapshot(Profiles() / "Alpha");
    EXPECT_EQ(RenameProfile(m_state, "Alpha", "Альфа 2").failure, "");
    EXPECT_FALSE(fs::exists(Profiles() / "Alpha"));
    EXPECT_EQ(Snapshot(Profiles() / "Альфа 2"), files);
    EXPECT_EQ(CurrentProfile(), "Альфа 2");

    // Another spelling of the same name, and the same name, are renames too.
    EXPECT_EQ(RenameProfile(m_state, "Альфа 2", "альфа 2").failure, "");
    EXPECT_EQ(Snapshot(Profiles() / "альфа 2"), files);
    EXPECT_EQ(RenameProfile(m_state, "альфа 2", "альфа 2").failure, "");
    EXPECT_EQ(Snapshot(Profiles() / "альфа 2"), files);
}

struct OccupiedCase {
    const char* name;
    std::string target;
    std::string occupant; // "profile", "empty folder" or "file"
};

class RenameOntoOccupiedTest : public ProfileManagementTest, public ::testing::WithParamInterface<OccupiedCase> {};

TEST_P(RenameOntoOccupiedTest, FailsWithTheSystemsReasonLosesNothingAndNamesTheOtherCurrent) {
    const OccupiedCase& c = GetParam();
    MakeProfile("Alpha", "setvar autosave = 1\r\n");
    if (c.occupant == "profile")
        MakeProfile("Beta", "setvar autosave = 0\r\n");
    else if (c.occupant == "empty folder")
        fs::create_directories(Profiles() / "Beta");
    else
        test::WriteBytes(Profiles() / "Beta", "a file");
    const auto before = Snapshot(Profiles());

    const ProfileActionResult result = RenameProfile(m_state, "Alpha", c.target);
    EXPECT_EQ(result.failure, "Cannot rename \"" + (Profiles() / "Alpha").string() + "\" to \"" +
                                  (Profiles() / c.target).string() + "\". " + SystemReason(EEXIST));
    EXPECT_EQ(Snapshot(Profiles()), before);
    // As the game's tool always did: the name typed is the profile selected next.
    EXPECT_EQ(CurrentProfile(), c.target);
}

INSTANTIATE_TEST_SUITE_P(, RenameOntoOccupiedTest,
                         ::testing::Values(OccupiedCase{"AnotherProfile", "Beta", "profile"},
                                           OccupiedCase{"AnotherProfileInOtherLetterCase", "beta", "profile"},
                                           OccupiedCase{"AnEmptyFolder", "Beta", "empty folder"},
                                           OccupiedCase{"AFile", "Beta", "file"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProfileManagementTest, ARenameThatFailsStillRecordsTheNameAndReportsBothWhenThatFailsToo) {
    EXPECT_EQ(RenameProfile(m_state, "Gone", "New").failure, "Cannot rename \"" + (Profiles() / "Gone").string() +
                                                                 "\" to \"" + (Profiles() / "New").string() + "\". " +
                                                                 SystemReason(ENOENT));
    EXPECT_EQ(CurrentProfile(), "New");

    m_state.IniPath = m_dir / "missing folder/morvane.ini";
    try {
        RenameProfile(m_state, "Gone", "New");
        ADD_FAILURE() << "no error";
    } catch (const MorvaneError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Cannot rename ", 0), 0u) << message;
        EXPECT_NE(message.find("\nUnable to write to "), std::string::npos) << message;
    }
}

// --- Delete -------------------------------------------------------------------------------------

TEST_F(ProfileManagementTest, DeleteRemovesTheFolderAndEverythingInItAndNothingElse) {
    MakeProfile("Alpha", "a");
    MakeProfile("Beta", "b");
    test::WriteBytes(Profiles() / "Alpha/saves/deep/one.sav", "save");
    WriteSetting(m_state.IniPath, settings::kCurrentProfile, "Alpha");
    const auto beta = Snapshot(Profiles() / "Beta");

    EXPECT_EQ(DeleteProfile(m_state, "Alpha").failure, "");
    EXPECT_FALSE(fs::exists(Profiles() / "Alpha"));
    EXPECT_EQ(Snapshot(Profiles() / "Beta"), beta);
    EXPECT_EQ(CurrentProfile(), "Alpha"); // the list picks another one; the setting stays
}

TEST_F(ProfileManagementTest, DeletingALinkedProfileRemovesTheLinkOnly) {
    MakeProfile("Elsewhere", "kept");
    fs::rename(Profiles() / "Elsewhere", m_dir / "Elsewhere");
    fs::create_directory_symlink(m_dir / "Elsewhere", Profiles() / "Linked");
    EXPECT_EQ(DeleteProfile(m_state, "Linked").failure, "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() / "Linked")));
    EXPECT_EQ(test::ReadBytes(m_dir / "Elsewhere/user.cfg"), "kept");
}

TEST_F(ProfileManagementTest, DeleteNeverReachesBeyondTheProfilesFolder) {
    MakeProfile("Player", "x");
    const auto before = Snapshot(m_dir.Path());
    for (const std::string& name : {""s, "."s, ".."s, "../app"s, "Player/.."s})
        EXPECT_THROW(DeleteProfile(m_state, name), MorvaneError) << name;
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

#ifndef _WIN32
TEST_F(ProfileManagementTest, ADeleteTheSystemRefusesIsReportedWithItsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser deletes from read-only folders";
    MakeProfile("Player", "x");
    fs::permissions(Profiles() / "Player", fs::perms::owner_write, fs::perm_options::remove);
    const ProfileActionResult result = DeleteProfile(m_state, "Player");
    fs::permissions(Profiles() / "Player", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(result.failure.rfind("Cannot delete \"" + (Profiles() / "Player").string() + "\". ", 0), 0u)
        << result.failure;
    EXPECT_NE(result.failure.find(SystemReason(EACCES)), std::string::npos) << result.failure;
}
#endif

} // namespace
