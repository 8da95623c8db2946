#pragma once

#include "core/platform/FileSystem.h"
#include "support/TempDir.h"
#include "ui/app/TMainForm.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

// The game's own files and the shipped templates, the tests' usual profile contents.
std::filesystem::path CorpusFolder();
std::filesystem::path TemplateFolder();

// A profile folder's three files.
struct ProfileContent {
    std::string name;
    std::string user;
    std::string autoexec;
    std::string input;
};
// A profile holding `user`, the shipped autoexec.cfg and the game's own input.cfg.
ProfileContent ProfileWith(std::string name, std::string user);

// A player's machine for one UI test and the main window over it: a game install (its bin folder
// and its own Profiles/autoexec.cfg), the original game's and the add-on's profiles folders with
// the given profiles, the program folder with the shipped templates and Russian texts, and
// morvane.ini naming all of it through the declared settings keys. The window is shown at once;
// Started waits for its first show to list the profiles.
class GameWindow {
public:
    // `gameFolder` names the install folder: a test that runs a process named like the game gives
    // one no other test uses.
    explicit GameWindow(const std::vector<ProfileContent>& profiles, const std::string& current = {},
                        const std::string& gameFolder = "game");
    virtual ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool Started(int profiles) const;

    std::filesystem::path Profiles() const { return dir / "profiles"; }
    std::filesystem::path AddonProfiles() const { return dir / "profiles_hof"; }
    std::filesystem::path Profile(const std::string& name) const { return Profiles() / PathFromUtf8(name); }
    std::filesystem::path Ini() const { return dir / "app/morvane.ini"; }
    StartupContext Context() const;
    void WriteProfile(const ProfileContent& profile) const;

    // The named widget of the window; a missing one ends the run.
    template <typename T = QWidget> T* Widget(const char* name) const {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no widget %s", name);
        return widget;
    }
    // Opens an option page by clicking its tab, as a user does.
    void ShowPage(std::string_view page) const;
    void Save() const;
    // A file of a profile as lines, line ends dropped.
    std::vector<std::string> SavedLines(const std::string& profile, const std::string& file) const;

    TempDir dir;
    std::filesystem::path gamePath;
    std::unique_ptr<TMainForm> form;
};

// Lines of a text, each without its CR LF or LF.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace morvane::test
