#include "core/app/ProfileSession.h"
#include "core/Error.h"
#include "core/edition/Editions.h"
#include "core/profile/ConfigDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#ifdef _WIN32
#include "core/platform/WindowsApi.h"
#endif

using namespace morvane;
namespace fs = std::filesystem;

namespace {

const fs::path kTemplates = MORVANE_TEMPLATE_DIR;

// A game folder, a profile "Player" of each edition holding the shipped files, and a settings file
// whose stored edition is `game`.
class Install {
public:
    explicit Install(int game = 0) {
        test::WriteBytes(dir / "game/bin/H5_Game.exe", "MZ");
        for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"})
            test::WriteBytes(dir / "profiles/Player" / file, test::ReadBytes(kTemplates / file));
        for (const char* file : {"user_a1.cfg", "autoexec_a1.cfg", "input_a1.cfg"})
            test::WriteBytes(dir / "addon/Player" / file, test::ReadBytes(kTemplates / file));
        test::WriteBytes(dir / "addon/Other/user_a1.cfg", "");
        test::WriteBytes(Ini(), "[Main]\nGamePath=" + (dir / "game").string() + "\nProfilesPath=" +
                                    (dir / "profiles").string() + "\nProfilesHOFPath=" + (dir / "addon").string() +
                                    "\nCurrentProfile=Other\nGame=" + std::to_string(game) + "\n");
    }

    fs::path Ini() const { return dir / "morvane.ini"; }
    fs::path User() const { return dir / "profiles/Player/user.cfg"; }
    ProfileSession Open(std::string_view edition = "game") const {
        return ProfileSession(Ini(), dir.Path(), *FindEdition(edition), "Player");
    }

    test::TempDir dir;
};

TEST(Editions, TheStoredEditionDecidesAndAnUnknownValueIsTheOriginalGame) {
    for (const auto& [stored, name] :
         {std::pair{0, "game"}, std::pair{1, "hof"}, std::pair{2, "toe"}, std::pair{7, "game"}}) {
        const Install install(stored);
        EXPECT_EQ(StoredEdition(SettingsSnapshot(install.Ini())).name, name) << stored;
    }
    ASSERT_NE(FindEdition("toe"), nullptr);
    EXPECT_EQ(FindEdition("Game"), nullptr);
}

TEST(ProfileSession, TheListMarksTheCurrentProfileOfTheStoredEditionOnly) {
    const Install install(1);
    const std::vector<EditionProfiles> list = ListEditionProfiles(install.Ini());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].edition->name, "game");
    EXPECT_EQ(list[0].names, std::vector<std::string>{"Player"});
    EXPECT_EQ(list[0].current, -1);
    EXPECT_EQ(list[1].names, (std::vector<std::string>{"Other", "Player"}));
    EXPECT_EQ(list[1].current, 0);
    EXPECT_EQ(list[2].edition->name, "toe"); // no folder set: listed empty
    EXPECT_TRUE(list[2].names.empty());
}

// Every file under `folder` with its bytes, to see that nothing was written.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = test::ReadBytes(entry.path());
    return files;
}

// A Tribes of the East profile as the game leaves it: no autoexec file until Morvane first loads it.
TEST(ProfileSession, AProfileTheGameMadeIsReadAsTheWindowShowsItAndEditedAsTheWindowSavesIt) {
    const Install install;
    const fs::path tribes = install.dir / "toe";
    test::WriteBytes(tribes / "bin/H5_Game.exe", "MZ");
    test::WriteBytes(tribes / "profiles/autoexec_a2.cfg", "setvar ui_sign_duration = 6000\r\n");
    const fs::path profile = install.dir / "toe-profiles/Player";
    test::WriteBytes(profile / "user_a2.cfg", test::ReadBytes(kTemplates / "user_a2.cfg"));
    test::WriteBytes(profile / "input_a2.cfg", test::ReadBytes(kTemplates / "input_a2.cfg"));
    test::WriteBytes(install.Ini(), test::ReadBytes(install.Ini()) + "GameTOEPath=" + tribes.string() +
                                        "\nProfilesTOEPath=" + (install.dir / "toe-profiles").string() + "\n");
    const NamedOption& duration = *FindNamedOption("ui_sign_duration");

    const auto before = FilesUnder(install.dir.Path());
    EXPECT_EQ(install.Open("toe").Value(duration).value, "6000");
    EXPECT_EQ(FilesUnder(install.dir.Path()), before); // reading writes nothing at all

    ProfileSession session(install.Ini(), install.dir.Path(), *FindEdition("toe"), "Player",
                           ProfileSession::Access::Edit);
    session.Set(duration, "7000");
    EXPECT_EQ(session.Save(false, install.dir / "no-processes"), ProfileSession::Outcome::Saved);
    // The install's copy, with the edit and what the window's save adds to it.
    const std::string autoexec = test::ReadBytes(profile / "autoexec_a2.cfg");
    EXPECT_TRUE(autoexec.starts_with("setvar ui_sign_duration = 7000\r\n")) << autoexec;
    // The game reads its copy from its own Profiles folder, and the original game's is untouched.
    EXPECT_EQ(test::ReadBytes(tribes / "profiles/autoexec_a2.cfg"), autoexec);
    EXPECT_FALSE(fs::exists(install.dir / "game/profiles/autoexec_a2.cfg"));
    EXPECT_EQ(install.Open("toe").Value(duration).value, "7000");
}

// The game ends and writes its options between the read and the save: the change set is applied
// to what the file holds now, and what the game wrote stays.
TEST(ProfileSession, AFileChangedSinceItWasReadGetsTheChangeAppliedToItsNewerContent) {
    const Install install;
    ProfileSession session = install.Open();
    session.Set(*FindNamedOption("autosave"), "0");
    session.Set(*FindNamedOption("gfx_gamma"), "1.5");
    std::string newer = test::ReadBytes(install.User());
    const std::size_t gamma = newer.find("setvar gfx_gamma = ");
    ASSERT_NE(gamma, std::string::npos);
    newer.replace(gamma, newer.find('\r', gamma) - gamma, "setvar gfx_gamma = 1.2");
    newer += "setvar written_by_the_game = 1\r\n";
    test::WriteBytes(install.User(), newer);
    fs::last_write_time(install.User(), fs::last_write_time(install.User()) + std::chrono::minutes(1));

    EXPECT_EQ(session.Save(false, install.dir / "no-processes"), ProfileSession::Outcome::Saved);
    ConfigDocument saved;
    saved.LoadFromFile(install.User());
    EXPECT_EQ(GetParam(saved, "autosave", "setvar", "-"), "0");
    EXPECT_EQ(GetParam(saved, "gfx_gamma", "setvar", "-"), "1.5") << "what the command set wins";
    EXPECT_EQ(GetParam(saved, "written_by_the_game", "setvar", "-"), "1");
}

#ifdef _WIN32
// The game running on Windows: a copy of this test program in the game's place, started suspended
// (it never runs a line) and ended with the test.
class RunningGame {
public:
    explicit RunningGame(fs::path exe) {
        exe.make_preferred();
        std::wstring self(32768, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
        fs::copy_file(self, exe, fs::copy_options::overwrite_existing);
        std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        m_started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                   nullptr, nullptr, &startup, &m_process) != 0;
    }
    ~RunningGame() {
        if (!m_started)
            return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, INFINITE);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    bool Started() const { return m_started; }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};
#endif

TEST(ProfileSession, WhileTheEditionsGameRunsASaveIsRefusedUnlessForced) {
    const Install install;
#ifdef _WIN32
    const fs::path processes; // Windows lists its own processes
    const RunningGame game(install.dir / "game/bin/H5_Game.exe");
    ASSERT_TRUE(game.Started());
#else
    // A process whose command line names the game as Wine shows it.
    const fs::path processes = install.dir / "proc";
    test::WriteBytes(processes / "4242/cmdline",
                     std::string("Z:\\") + (install.dir / "game/bin/H5_Game.exe").string().substr(1) + '\0');
#endif
    const std::string before = test::ReadBytes(install.User());

    ProfileSession session = install.Open();
    session.Set(*FindNamedOption("autosave"), "0");
    EXPECT_THROW(session.Save(false, processes), MorvaneError);
    EXPECT_EQ(test::ReadBytes(install.User()), before);

    // The add-on's game is another program.
    ProfileSession addon = install.Open("hof");
    addon.Set(*FindNamedOption("autosave"), "0");
    EXPECT_EQ(addon.Save(false, processes), ProfileSession::Outcome::Saved);

    EXPECT_EQ(session.Save(true, processes), ProfileSession::Outcome::Saved);
    EXPECT_NE(test::ReadBytes(install.User()), before);
    // Saved once, nothing is left to save.
    EXPECT_EQ(session.Save(false, processes), ProfileSession::Outcome::NothingChanged);
}

TEST(ProfileSession, AProfileIsFoundIgnoringLetterCaseAndAMissingOneIsNamed) {
    const Install install;
    EXPECT_EQ(ProfileSession(install.Ini(), install.dir.Path(), *FindEdition("game"), "PLAYER").Profile(), "Player");
    try {
        ProfileSession(install.Ini(), install.dir.Path(), *FindEdition("game"), "Nobody");
        ADD_FAILURE() << "opened a missing profile";
    } catch (const MorvaneError& error) {
        EXPECT_EQ(std::string(error.what()), "no profile 'Nobody' in " + (install.dir / "profiles").string());
    }
}

} // namespace
