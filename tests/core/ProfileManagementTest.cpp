/*
 * Checks creating, renaming and deleting profile folders against a real temporary folder, and the
 * rules for which names a profile may have. The tests follow one pattern: lay out files,
 * photograph a folder as a map of paths to bytes, act, then compare the map, the message and the
 * current profile in the settings file. Failures reach the caller in two ways, as a thrown
 * MorvaneError or as a failure string in the returned result, and the tests pin down which one
 * applies. The system failures at the end run in a forked child with fewer rights, so their order
 * matters: make the files, hand them over, lock a folder, take the snapshot, run the child.
 */
#include "core/profile/ProfileManagement.h"
#include "core/app/AppState.h"
#include "support/TestEditions.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ConfigDocument.h"
#include "core/profile/ProfileFiles.h"
#include "core/profile/ProfileList.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace morvane;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The source that results are compared with. The fixture copies it into the test folder, so a test
// may damage its copy and this one stays whole.
const fs::path kTemplates = MORVANE_TEMPLATE_DIR;

// Everything under a folder, path by path in UTF-8 with "/" between names, with each file's bytes
// (folders and links marked).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    // A missing root gives the same empty map as an empty folder, so a test that cares about the
    // difference has to ask fs::exists as well.
    if (!fs::exists(root))
        return entries;
    // The iterator does not descend into linked folders unless told to, so a link adds one entry
    // and the contents of its target stay out of the map.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // Keys are relative to the root, which lets snapshots of two different folders be
        // compared: user.cfg in "Alpha" is still "user.cfg" after the folder becomes "Альфа 2".
        const std::string relative = PathToUtf8(fs::relative(it->path(), root).generic_string<char8_t>());
        // Links have to be tested first, because is_directory follows a link and would record a
        // linked folder as a plain "folder".
        if (it->is_symlink())
            entries[relative] = "link to " + PathToUtf8(fs::read_symlink(it->path()));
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
    // Leaves a state that can be used at once: templates in place, no profiles yet, and the three
    // paths set.
    ProfileManagementTest() {
        fs::create_directories(m_dir / "app");
        fs::copy(kTemplates, m_dir / "app/template");
        fs::create_directories(Profiles());
        m_state.AppDir = m_dir / "app";
        // The path is set but no settings file is made. Tests rely on this: if the file exists
        // after an action, the action wrote a setting.
        m_state.IniPath = m_dir / "app/morvane.ini";
        m_state.ProfilesPath = Profiles().string();
    }

    fs::path Profiles() const { return m_dir / "profiles"; }
    // Names are UTF-8 in a std::string. Building a path from one directly would read it in the
    // system code page on Windows, so it is converted explicitly.
    fs::path Profile(const std::string& name) const { return Profiles() / PathFromUtf8(name); }
    // Reads the file on disk, not m_state, so it proves that the setting was really written.
    std::string CurrentProfile() const { return ReadSetting(m_state.IniPath, settings::kCurrentProfile); }
    // Only user.cfg varies between profiles, so its bytes tell one profile from another when a
    // test checks which one survived.
    void MakeProfile(const std::string& name, const std::string& userBytes) const {
        test::WriteBytes(Profile(name) / "user.cfg", userBytes);
        test::WriteBytes(Profile(name) / "autoexec.cfg", "mainmenu\r\n");
        test::WriteBytes(Profile(name) / "input.cfg", "bind x 'A'\r\n");
    }

    test::TempDir m_dir;
    AppState m_state;
};

// --- Names ------------------------------------------------------------------------------------

struct NameCase {
    // Becomes part of the test's name, where GoogleTest accepts letters and digits but not blanks
    // or punctuation; hence a label apart from the profile name. Labels must differ from each
    // other.
    const char* name;
    // A std::string because one case holds a zero byte: "a\0b"s has three characters, while a
    // plain C string would end after "a", which is a valid name.
    std::string profileName;
    bool valid;
};

class ProfileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProfileNameTest, RefusesOnlyNamesThatLeaveTheFolderOrHideOrHoldControls) {
    EXPECT_EQ(IsValidProfileName(GetParam().profileName), GetParam().valid);
}

// Many cases come in pairs that mark a boundary. COM9 is refused, while COM0 and COM10 pass; "aux
// .cfg" shows that a device name is recognised by what precedes the extension, blanks dropped.
// "\xC2\x85" is the UTF-8 form of a control character and is refused, but "\xC2\x80\xC0" is not
// valid UTF-8 because of its last byte, and bytes of that kind are let through.
INSTANTIATE_TEST_SUITE_P(
    , ProfileNameTest,
    ::testing::Values(NameCase{"Plain", "Player", true}, NameCase{"Cyrillic", "Игрок", true},
                      NameCase{"BlanksBeforeAndInside", "  my profile", true}, NameCase{"DotsInside", "v1.2...3", true},
                      NameCase{"Empty", "", false}, NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false},
                      NameCase{"LeadingDotWouldHideIt", ".player", false}, NameCase{"Slash", "a/b", false},
                      NameCase{"ParentBySlash", "../escape", false}, NameCase{"Backslash", "a\\b", false},
                      NameCase{"Tab", "a\tb", false}, NameCase{"NewLine", "a\nb", false},
                      NameCase{"Nul", "a\0b"s, false}, NameCase{"Delete", "a\x7f", false},
                      NameCase{"C1Control", "a\xC2\x85", false}, NameCase{"WindowsCodePageBytes", "\xC2\x80\xC0", true},
                      NameCase{"TrailingBlank", "my profile ", false}, NameCase{"TrailingDot", "v1.2.", false},
                      NameCase{"Colon", "a:b", false}, NameCase{"Star", "a*", false},
                      NameCase{"QuestionMark", "why?", false}, NameCase{"Quote", "\"quoted\"", false},
                      NameCase{"Less", "a<b", false}, NameCase{"Greater", "a>b", false}, NameCase{"Pipe", "a|b", false},
                      NameCase{"DeviceCon", "CON", false}, NameCase{"DeviceLowerCaseWithExtension", "nul.txt", false},
                      NameCase{"DeviceBeforeBlanksAndExtension", "aux  .cfg", false},
                      NameCase{"DeviceComPort", "com9", false},
                      NameCase{"DevicePrinterPortWithExtension", "Lpt1.profile", false},
                      NameCase{"DeviceSuperscriptDigit", "COM\xC2\xB9", false},
                      NameCase{"NoDeviceComZero", "COM0", true}, NameCase{"NoDeviceComTen", "COM10", true},
                      NameCase{"NoDeviceLongerWord", "Console", true}, NameCase{"NoDeviceInside", "my con", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Three steps of the lookup: no file at all, a file without the section, and a file with it. The
// first two fall back to the built-in English text, so a partial translation still gives a
// message.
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
    // Covers the whole test folder, not just the profiles, so a folder made by "../escape" beside
    // the profiles folder would show up too.
    const auto before = Snapshot(m_dir.Path());
    // Turns the outcome into text. A name that is accepted by mistake yields "no error", which
    // then appears in the failed comparison next to the expected message.
    auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const MorvaneError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::string unusable = "Invalid profile name";
    const std::string end = "Invalid profile name: Windows does not allow a dot or a blank at the end of a name";
    const std::string characters = "Invalid profile name: Windows does not allow any of : * ? \" < > | in a name";
    const std::string device = "Invalid profile name: on Windows CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 "
                               "(with any extension) name devices";
    // The order of the checks shows here: "." and ".." also end in a dot, yet they get the plain
    // text and not the one about endings. The s suffix matters for "nul\0here": cut at the zero
    // byte it would be "nul", a device name with a different message.
    const std::pair<std::string, std::string> names[] = {
        {"."s, unusable},
        {".."s, unusable},
        {"../escape"s, unusable},
        {"a/b"s, unusable},
        {"a\\b"s, unusable},
        {"tab\there"s, unusable},
        {"nul\0here"s, unusable},
        {".hidden"s, unusable},
        {"Player "s, end},
        {"Player."s, end},
        {"a:b"s, characters},
        {"who?"s, characters},
        {"\"Player\""s, characters},
        {"PRN"s, device},
        {"lpt3.cfg"s, device},
    };
    for (const auto& [name, text] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal([&] { CreateProfile(m_state, test::Game(), name); }), text);
        // "Player" exists, so the new name is the only thing that can be refused.
        EXPECT_EQ(refusal([&] { RenameProfile(m_state, "Player", name); }), text);
        EXPECT_EQ(Snapshot(m_dir.Path()), before);
    }
    // A refused name is not recorded as the current profile. This differs from a valid name whose
    // rename fails, which is recorded.
    EXPECT_FALSE(fs::exists(m_state.IniPath));
}

// --- Create -------------------------------------------------------------------------------------

class CreateProfileTest : public ProfileManagementTest, public ::testing::WithParamInterface<const char*> {};

// The parameter must be the name of a known edition, since the result of FindEdition is
// dereferenced without a check.
TEST_P(CreateProfileTest, CopiesTheEditionsTemplatesAndMakesItCurrent) {
    const Edition& edition = *FindEdition(GetParam());
    // The leading blank is allowed in a name and has to survive both as a folder name and in the
    // settings file, where it would be easy to trim away.
    const std::string name = " Новый профиль";
    CreateProfile(m_state, edition, name);
    const std::string suffix(edition.fileSuffix);
    const std::vector<std::string> files{"autoexec" + suffix + ".cfg", "input" + suffix + ".cfg",
                                         "user" + suffix + ".cfg"};
    // The whole map is compared, so a file of another edition copied by mistake fails the test
    // just as a missing one does. A suffix such as "_a1" makes the first name "autoexec_a1.cfg".
    std::map<std::string, std::string> expected;
    for (const std::string& file : files)
        expected[file] = test::ReadBytes(kTemplates / file);
    EXPECT_EQ(Snapshot(Profile(name)), expected);
    EXPECT_EQ(CurrentProfile(), name);
}

INSTANTIATE_TEST_SUITE_P(, CreateProfileTest, ::testing::Values("game", "hof", "toe"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

TEST_F(ProfileManagementTest, CreatingAnExistingProfileKeepsItsFilesAndAddsOnlyTheMissingOnes) {
    // Letter case does not make another profile, as on the game's own file system, in any script.
    const std::pair<std::string, std::string> spellings[] = {{"Player", "player"}, {"ДРАКОН 龍", "ДРАкон 龍"}};
    for (const auto& [existing, typed] : spellings) {
        SCOPED_TRACE(typed);
        // The capitals test the file names as well: a lookup that respects letter case would miss
        // this file and put a fresh user.cfg beside it.
        test::WriteBytes(Profile(existing) / "USER.CFG", "mine\r\n");
        test::WriteBytes(Profile(existing) / "autoexec.cfg", "my autoexec\r\n");
        test::WriteBytes(Profile(existing) / "saves/one.sav", "save");
        EXPECT_EQ(CreateProfile(m_state, test::Game(), typed).failure, "");
        auto expected = std::map<std::string, std::string>{{"USER.CFG", "mine\r\n"},
                                                           {"autoexec.cfg", "my autoexec\r\n"},
                                                           {"input.cfg", test::ReadBytes(kTemplates / "input.cfg")},
                                                           {"saves", "folder"},
                                                           {"saves/one.sav", "save"}};
        EXPECT_EQ(Snapshot(Profile(existing)), expected);
        // Looks for the typed spelling among the names really on disk. fs::exists would not do,
        // because on a file system that ignores letter case it finds the existing folder under
        // either spelling.
        EXPECT_EQ(Snapshot(Profiles()).count(typed), 0u);
        // The setting keeps the spelling that was typed, "player", although the folder is still
        // "Player".
        EXPECT_EQ(CurrentProfile(), typed);
    }
}

TEST_F(ProfileManagementTest, ATemplateMissingFromTheInstallationIsSkipped) {
    // Removes the file from the copy in the test folder; the templates used for comparison are not
    // touched.
    fs::remove(m_state.AppDir / "template/input.cfg");
    CreateProfile(m_state, test::Game(), "Player");
    EXPECT_TRUE(fs::exists(Profiles() / "Player/user.cfg"));
    EXPECT_TRUE(fs::exists(Profiles() / "Player/autoexec.cfg"));
    EXPECT_FALSE(fs::exists(Profiles() / "Player/input.cfg"));
    EXPECT_EQ(CurrentProfile(), "Player");
}

TEST_F(ProfileManagementTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    test::WriteBytes(Profiles() / "Player", "a file where the folder would go");
    try {
        CreateProfile(m_state, test::Game(), "Player");
        ADD_FAILURE() << "created";
    } catch (const MorvaneError& error) {
        // Compares the start of the message only, as the system's reason follows it. Searching
        // backwards from position 0 can match nowhere but at the beginning.
        EXPECT_EQ(
            std::string(error.what()).rfind("Cannot create folder \"" + (Profiles() / "Player").string() + "\". ", 0),
            0u)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(m_state.IniPath));

    // With no profiles folder in use there is nowhere to create one; the working folder is no stand-in.
    m_state.ProfilesPath.clear();
    const fs::path working = fs::current_path();
    // An empty profiles path joined with "Stray" is a relative path, which would land in the
    // working folder. Moving there first makes such a stray folder easy to find and keeps it
    // inside the test folder.
    fs::current_path(m_dir.Path());
    EXPECT_THROW(CreateProfile(m_state, test::Game(), "Stray"), MorvaneError);
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow. EXPECT_THROW does not leave the test when it fails, so this line is reached either
    // way.
    fs::current_path(working);
    EXPECT_FALSE(fs::exists(m_dir / "Stray"));
}

// --- Rename -------------------------------------------------------------------------------------

TEST_F(ProfileManagementTest, RenameMovesTheFolderWithEverythingInItAndMakesItCurrent) {
    MakeProfile("Alpha", "setvar autosave = 1\r\n");
    const auto files = Snapshot(Profiles() / "Alpha");
    EXPECT_EQ(RenameProfile(m_state, "Alpha", "Альфа 2").failure, "");
    EXPECT_FALSE(fs::exists(Profiles() / "Alpha"));
    EXPECT_EQ(Snapshot(Profile("Альфа 2")), files);
    EXPECT_EQ(CurrentProfile(), "Альфа 2");

    // Another spelling of the same name, and the same name, are renames too.
    EXPECT_EQ(RenameProfile(m_state, "Альфа 2", "альфа 2").failure, "");
    // Since a missing folder gives an empty map, equality also proves that the folder now answers
    // to the new spelling.
    EXPECT_EQ(Snapshot(Profile("альфа 2")), files);
    EXPECT_EQ(RenameProfile(m_state, "альфа 2", "альфа 2").failure, "");
    EXPECT_EQ(Snapshot(Profile("альфа 2")), files);
}

// Two spellings of one name side by side exist only where letter case makes another name: not on
// Windows, whose file system takes both for one folder.
#ifndef _WIN32
TEST_F(ProfileManagementTest, RespellingAProfileBesideAnotherSpellingOfItIsRefused) {
    MakeProfile("альфа 2", "mine");
    // Beside another spelling made outside Morvane, respelling one of them would hide that one.
    MakeProfile("АЛЬФА 2", "other");
    const auto before = Snapshot(Profiles());
    // The message names the other folder as it is spelled on disk, not the spelling asked for.
    EXPECT_EQ(RenameProfile(m_state, "альфа 2", "Альфа 2").failure, "A profile named \"АЛЬФА 2\" already exists.");
    EXPECT_EQ(Snapshot(Profiles()), before);
}
#endif

struct OccupiedCase {
    const char* name;
    // What the player types; occupantName is what the folder or file is called on disk. They
    // differ in the cases about letter case.
    std::string target;
    std::string occupant; // "profile", "empty folder" or "file"
    std::string occupantName = "Beta";
};

class RenameOntoOccupiedTest : public ProfileManagementTest, public ::testing::WithParamInterface<OccupiedCase> {};

TEST_P(RenameOntoOccupiedTest, FailsNamingWhatIsInTheWayLosesNothingAndNamesTheOtherCurrent) {
    const OccupiedCase& c = GetParam();
    MakeProfile("Alpha", "setvar autosave = 1\r\n");
    if (c.occupant == "profile")
        MakeProfile(c.occupantName, "setvar autosave = 0\r\n");
    else if (c.occupant == "empty folder")
        fs::create_directories(Profile(c.occupantName));
    else
        test::WriteBytes(Profile(c.occupantName), "a file");
    const auto before = Snapshot(Profiles());

    // With "beta" typed while "Beta" exists, the failure names "Beta" but the setting afterwards
    // holds "beta". The failure comes back in the result and is not thrown, because the setting
    // could still be written.
    const ProfileActionResult result = RenameProfile(m_state, "Alpha", c.target);
    // A folder in the way is a profile of the list, named as the list spells it; a file is not.
    if (c.occupant == "file")
        EXPECT_EQ(result.failure, "Cannot rename \"" + (Profiles() / "Alpha").string() + "\" to \"" +
                                      PathToUtf8(Profile(c.target)) + "\". " + SystemReason(EEXIST));
    else
        EXPECT_EQ(result.failure, "A profile named \"" + c.occupantName + "\" already exists.");
    EXPECT_EQ(Snapshot(Profiles()), before);
    // As the game's tool always did: the name typed is the profile selected next.
    EXPECT_EQ(CurrentProfile(), c.target);
}

// The Greek case is the hard one: the typed word ends in ς, while lower-casing the Σ on disk
// letter by letter gives σ. The two match only if both small forms count as the same letter.
INSTANTIATE_TEST_SUITE_P(
    , RenameOntoOccupiedTest,
    ::testing::Values(OccupiedCase{"AnotherProfile", "Beta", "profile"},
                      OccupiedCase{"AnotherProfileInOtherLetterCase", "beta", "profile"},
                      OccupiedCase{"AnotherProfileInOtherCyrillicLetterCase", "дракон", "profile", "Дракон"},
                      OccupiedCase{"AnotherProfileInOtherGreekLetterCase", "σίσυφος 龍", "profile", "ΣΊΣΥΦΟΣ 龍"},
                      OccupiedCase{"AnEmptyFolder", "Beta", "empty folder"}, OccupiedCase{"AFile", "Beta", "file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProfileManagementTest, ARenameThatFailsStillRecordsTheNameAndReportsBothWhenThatFailsToo) {
    EXPECT_EQ(RenameProfile(m_state, "Gone", "New").failure, "Cannot rename \"" + (Profiles() / "Gone").string() +
                                                                 "\" to \"" + (Profiles() / "New").string() + "\". " +
                                                                 SystemReason(ENOENT));
    EXPECT_EQ(CurrentProfile(), "New");

    // The folder of the settings file does not exist, so now both the rename and the write fail.
    // That is thrown as one message, the rename's reason first and the other on a line of its own.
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
    // Makes the profile about to be deleted the current one, so the last check can show that
    // deleting leaves the setting alone.
    WriteSetting(m_state.IniPath, settings::kCurrentProfile, "Alpha");
    const auto beta = Snapshot(Profiles() / "Beta");

    EXPECT_EQ(DeleteProfile(m_state, "Alpha").failure, "");
    EXPECT_FALSE(fs::exists(Profiles() / "Alpha"));
    EXPECT_EQ(Snapshot(Profiles() / "Beta"), beta);
    EXPECT_EQ(CurrentProfile(), "Alpha"); // the list picks another one; the setting stays
}

// A linked profile folder: a symbolic link, which Windows lets only administrators make.
#ifndef _WIN32
TEST_F(ProfileManagementTest, DeletingALinkedProfileRemovesTheLinkOnly) {
    MakeProfile("Elsewhere", "kept");
    fs::rename(Profiles() / "Elsewhere", m_dir / "Elsewhere");
    fs::create_directory_symlink(m_dir / "Elsewhere", Profiles() / "Linked");
    EXPECT_EQ(DeleteProfile(m_state, "Linked").failure, "");
    // symlink_status looks at the link itself. Asking for the plain path would follow it, and a
    // link left behind with its target gone would pass as removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() / "Linked")));
    EXPECT_EQ(test::ReadBytes(m_dir / "Elsewhere/user.cfg"), "kept");
}

#endif

TEST_F(ProfileManagementTest, DeleteNeverReachesBeyondTheProfilesFolder) {
    MakeProfile("Player", "x");
    const auto before = Snapshot(m_dir.Path());
    // "", "." and "Player/.." all lead to the profiles folder itself, ".." to the test folder and
    // "../app" to the program folder. Deleting any of them would take far more than one profile.
    for (const std::string& name : {""s, "."s, ".."s, "../app"s, "Player/.."s})
        EXPECT_THROW(DeleteProfile(m_state, name), MorvaneError) << name;
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// --- A profile named in Cyrillic under a user folder named in Cyrillic -----------------------------

TEST_F(ProfileManagementTest, ACyrillicProfileInACyrillicUsersDocumentsLoadsSavesRenamesAndDeletes) {
    const fs::path profiles =
        m_dir.Path() / PathFromUtf8("Users/Пётр/Documents/My Games/Heroes of Might and Magic V/Profiles");
    fs::create_directories(profiles);
    // string() would convert to the code page on Windows and could lose the Cyrillic letters, so
    // the paths are stored as UTF-8.
    m_state.ProfilesPath = PathToUtf8(profiles);
    m_state.GamePath = PathToUtf8(m_dir / "game");
    const std::string name = "Изабель";

    CreateProfile(m_state, test::Game(), name);
    LoadProfileFiles(m_state, name, test::Game(), true);
    SetParam(m_state.UserCfg, "autosave", "0");
    ProfileDocuments documents{m_state.UserCfg, m_state.AutoexecCfg, m_state.InputCfg};
    SaveProfileFiles(m_state, documents, name, test::Game(), true);
    const fs::path folder = profiles / PathFromUtf8(name);
    EXPECT_NE(test::ReadBytes(folder / "user.cfg").find("setvar autosave = 0"), std::string::npos);
    // The save keeps the previous file as .bak, and that was still the untouched template.
    EXPECT_EQ(test::ReadBytes(folder / "user.cfg.bak"), test::ReadBytes(kTemplates / "user.cfg"));
    EXPECT_EQ(ListProfiles(m_state.ProfilesPath), std::vector<std::string>{name});

    EXPECT_EQ(RenameProfile(m_state, name, "Изабель Вторая").failure, "");
    EXPECT_EQ(ListProfiles(m_state.ProfilesPath), std::vector<std::string>{"Изабель Вторая"});
    EXPECT_EQ(CurrentProfile(), "Изабель Вторая");
    // Loads again from the renamed folder, so the value checked next has gone through the save and
    // the rename.
    LoadProfileFiles(m_state, "Изабель Вторая", test::Game(), true);
    EXPECT_EQ(GetParam(m_state.UserCfg, "autosave", "setvar", "-"), "0");

    // Only the profile's folder goes, and all of it.
    auto others = Snapshot(profiles);
    // Drops the profile's own entry and those beneath it, such as "Изабель Вторая/user.cfg". What
    // remains must match the folder after the delete, so a hidden leftover would be noticed.
    std::erase_if(others, [](const auto& entry) { return entry.first.starts_with("Изабель Вторая"); });
    EXPECT_EQ(DeleteProfile(m_state, "Изабель Вторая").failure, "");
    EXPECT_EQ(ListProfiles(m_state.ProfilesPath), std::vector<std::string>{});
    EXPECT_EQ(Snapshot(profiles), others);
}

#ifndef _WIN32

// The failures a player meets on a read-only folder or a full disk, made to happen in a child
// process whatever user runs the tests: the superuser ignores permission bits, so there the child
// runs as "nobody", and everything under the test folder is handed to that user first.
class ProfileFailureTest : public ProfileManagementTest {
protected:
    ProfileFailureTest() {
        if (::geteuid() != 0)
            return;
        // Systems without such an account get the fallback ids; chown and setresuid take numbers
        // and need no entry in the user database.
        const struct passwd* nobody = ::getpwnam("nobody");
        m_uid = nobody != nullptr ? nobody->pw_uid : 65534;
        m_gid = nobody != nullptr ? nobody->pw_gid : 65534;
    }

    // Hands the test folder to the child's user; call once everything is in place.
    void HandOver() const {
        // For an ordinary user the child runs as the same user, who already owns the files.
        if (::geteuid() != 0)
            return;
        [[maybe_unused]] int ignored = ::chown(m_dir.Path().c_str(), m_uid, m_gid);
        // The iterator does not list its own root, which is why the root is handed over separately
        // above. lchown changes a link itself and not the file it points to.
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path()))
            ignored = ::lchown(entry.path().c_str(), m_uid, m_gid);
    }

    // Makes the entries of `folder` unchangeable for the child: read-only for an ordinary user; for
    // the superuser's child the folder goes back to the superuser.
    void Lock(const fs::path& folder) const {
        // Call this after HandOver, which would otherwise give the folder away again. Only the
        // folder's own entries are frozen: they can't be added, renamed or removed, while the
        // contents of its subfolders stay changeable.
        if (::geteuid() == 0)
            EXPECT_EQ(::chown(folder.c_str(), 0, 0), 0);
        else
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    }

    // What `action` returns when run in the child, whose files may grow to `fileSizeLimit` bytes.
    std::string RunInChild(const std::function<std::string()>& action, rlim_t fileSizeLimit = RLIM_INFINITY) const {
        // Carries the result text from the child to the parent. Whatever the action changes in
        // memory stays in the child; the text and the changes on disk are all a test gets to see.
        int channel[2];
        if (::pipe(channel) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            // Groups go first and the user last, because once the user id is given up the process
            // no longer has the right to change its groups.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(m_gid, m_gid, m_gid) != 0 ||
                                     ::setresuid(m_uid, m_uid, m_uid) != 0))
                ::_exit(2);
            // Beyond the limit a write fails with EFBIG, as one fails with ENOSPC on a full disk.
            ::signal(SIGXFSZ, SIG_IGN);
            // Sets the soft and the hard limit alike. The limit applies to files and not to pipes,
            // so even a limit of 16 bytes leaves room for reporting the message.
            const struct rlimit limit { fileSizeLimit, fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::string result;
            try {
                // A returned text and the message of an exception travel the same way, so a test
                // compares both with plain equality.
                result = action();
            } catch (const std::exception& error) {
                result = error.what();
            }
            // A short write counts as a failure. _exit ends the child right here, without flushing
            // output buffers copied from the parent and without going on to run the rest of the
            // test a second time.
            const bool written =
                ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
            ::_exit(written ? 0 : 3);
        }
        ::close(channel[1]);
        std::string result;
        char buffer[4096];
        // Reads until end of file, which comes only because the parent has closed its own writing
        // end. Reading before waitpid matters too: a child with more text than the pipe holds
        // would otherwise wait for a reader while the parent waits for it.
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, static_cast<std::size_t>(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Gives a text of its own, so that a child that crashed or could not drop its rights is
        // not mistaken for an action that returned an empty failure.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "the child failed";
        return result;
    }

    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

TEST_F(ProfileFailureTest, ADeleteTheSystemRefusesChangesNothingAndSaysWhy) {
    MakeProfile("Player", "x");
    test::WriteBytes(Profiles() / "Player/saves/one.sav", "save");
    HandOver();
    Lock(Profiles());
    // Taken after the lock and compared in full. The child could still remove saves/one.sav, so an
    // unchanged snapshot proves that a delete touches the profiles folder before it starts on the
    // contents.
    const auto before = Snapshot(m_dir.Path());
    const std::string failure = RunInChild([&] { return DeleteProfile(m_state, "Player").failure; });
    EXPECT_EQ(failure, "Cannot delete \"" + (Profiles() / "Player").string() + "\". " + SystemReason(EACCES));
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

TEST_F(ProfileFailureTest, ADeleteThatStopsPartWayLeavesTheRestHiddenAndSaysWhere) {
    MakeProfile("Player", "x");
    MakeProfile("Other", "y");
    test::WriteBytes(Profiles() / "Player/saves/one.sav", "save");
    HandOver();
    // Locks an inner folder only: "Player" can still be moved to its hidden name, and the removal
    // then fails at one.sav.
    Lock(Profiles() / "Player/saves");
    const std::string failure = RunInChild([&] { return DeleteProfile(m_state, "Player").failure; });

    std::vector<fs::path> hidden;
    // The hidden name isn't known in advance, so it is recognised by its leading dot, which no
    // valid profile name has.
    for (const auto& entry : fs::directory_iterator(Profiles()))
        if (entry.path().filename().string().front() == '.')
            hidden.push_back(entry.path());
    // Must stop the test when it fails, as hidden[0] is used below.
    ASSERT_EQ(hidden.size(), 1u) << failure;
    EXPECT_EQ(failure, "Cannot delete \"" + (Profiles() / "Player").string() + "\". " + SystemReason(EACCES) +
                           "\nWhat could not be removed is left in the hidden folder \"" + hidden[0].string() + "\".");
    EXPECT_EQ(test::ReadBytes(hidden[0] / "saves/one.sav"), "save");
    EXPECT_EQ(ListProfiles(Profiles().string()), std::vector<std::string>{"Other"});
}

struct CreateFailureCase {
    const char* name;
    // Selects the failure: either the profiles folder is locked, or the limit below cuts off the
    // writing of files. error is the reason expected in the message.
    bool readOnlyProfilesFolder;
    rlim_t fileSizeLimit;
    int error;
};

class CreateFailureTest : public ProfileFailureTest, public ::testing::WithParamInterface<CreateFailureCase> {};

TEST_P(CreateFailureTest, LeavesNoProfileAndReportsTheFirstRealFailure) {
    MakeProfile("Player", "x");
    HandOver();
    if (GetParam().readOnlyProfilesFolder)
        Lock(Profiles());
    const auto before = Snapshot(m_dir.Path());
    const std::string failure = RunInChild(
        [&] {
            // A failure is thrown here and comes back as its message through RunInChild; "created"
            // would show that nothing failed.
            CreateProfile(m_state, test::Game(), "New");
            return std::string("created");
        },
        GetParam().fileSizeLimit);
    EXPECT_EQ(failure,
              "Cannot create folder \"" + (Profiles() / "New").string() + "\". " + SystemReason(GetParam().error));
    // Neither a half-made profile nor the hidden folder it was built in, and no settings file.
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// With 16 bytes the first template longer than that fails with EFBIG part way through writing,
// when there is already something to clean up. In the locked folder nothing can be made at all,
// hence EACCES.
INSTANTIATE_TEST_SUITE_P(, CreateFailureTest,
                         ::testing::Values(CreateFailureCase{"DiskFull", false, 16, EFBIG},
                                           CreateFailureCase{"ReadOnlyProfilesFolder", true, RLIM_INFINITY, EACCES}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

#endif

} // namespace
