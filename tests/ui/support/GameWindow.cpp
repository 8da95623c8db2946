/*
 * Builds a temporary machine on disk, opens the main window over it and lets a test drive that
 * window. The constructor writes folders, profiles and the ini first and only then makes and shows
 * the window, which gets its paths through Context. A test then calls Started, opens pages,
 * changes widgets, calls Save and compares SavedLines with what it expects.
 */
#include "support/GameWindow.h"

#include "core/settings/MorvaneSettings.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

#include <sstream>

namespace fs = std::filesystem;

namespace morvane::test {

fs::path CorpusFolder() {
    return fs::path(MORVANE_TEST_DATA) / "corpus";
}

fs::path TemplateFolder() {
    return MORVANE_TEMPLATE_DIR;
}

ProfileContent ProfileWith(std::string name, std::string user) {
    return {std::move(name), std::move(user), ReadBytes(TemplateFolder() / "autoexec.cfg"),
            ReadBytes(CorpusFolder() / "input.cfg")};
}

GameWindow::GameWindow(const std::vector<ProfileContent>& profiles, const std::string& current,
                       const std::string& gameFolder)
    : gamePath(dir / gameFolder) {
    WriteBytes(gamePath / "bin/H5_Game.exe", "MZ");
    WriteBytes(gamePath / "Profiles/autoexec.cfg", "game's own\r\n");
    // fs::copy makes only the last folder of its target, so app must exist before app/template is
    // copied into it.
    fs::create_directories(dir / "app");
    fs::copy(TemplateFolder(), dir / "app/template");
    fs::create_directories(Profiles());
    fs::create_directories(AddonProfiles());
    for (const ProfileContent& profile : profiles)
        WriteProfile(profile);
    InstallRussianTexts(dir / "app", Ini());
    WriteSetting(Ini(), settings::kGamePath, gamePath.string());
    WriteSetting(Ini(), settings::kProfilesPath, Profiles().string());
    WriteSetting(Ini(), settings::kProfilesHOFPath, AddonProfiles().string());
    WriteSetting(Ini(), settings::kCurrentProfile, current);
    form = std::make_unique<TMainForm>(Context());
    form->show();
    form->activateWindow();
}

// Members are destroyed in reverse order, so the window goes before dir, whose files it uses.
GameWindow::~GameWindow() = default;

StartupContext GameWindow::Context() const {
    StartupContext context{dir / "app", Ini(), {}};
    context.environment.home = dir / "home";
    return context;
}

void GameWindow::WriteProfile(const ProfileContent& profile) const {
    // Written anew rather than copied: the checked-out originals may be read-only.
    WriteBytes(Profile(profile.name) / "user.cfg", profile.user);
    WriteBytes(Profile(profile.name) / "autoexec.cfg", profile.autoexec);
    WriteBytes(Profile(profile.name) / "input.cfg", profile.input);
}

bool GameWindow::Started(int profiles) const {
    auto* list = Widget<QComboBox>("ProfilesComboBox");
    // An empty combo box keeps index -1, so with 0 profiles the count alone decides; otherwise a
    // profile must also be selected.
    return QTest::qWaitForWindowActive(form.get()) &&
           QTest::qWaitFor([&] { return list->count() == profiles && (profiles == 0 || list->currentIndex() >= 0); });
}

void GameWindow::ShowPage(std::string_view page) const {
    OpenPage(*form, page);
}

void GameWindow::Save() const {
    form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
}

std::vector<std::string> GameWindow::SavedLines(const std::string& profile, const std::string& file) const {
    return SplitLines(ReadBytes(Profile(profile) / file));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at LF and leaves the CR, so "a", CR LF, "b" gives a and b. A final line
        // end adds no empty line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace morvane::test
