#pragma once

#include "support/TempDir.h" // ReadBytes and WriteBytes, the tests' one pair of file helpers

#include "ui/app/TMainForm.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::test {

// A private home for one test: the program folder (with the shipped templates), the settings file.
class TestHome {
public:
    TestHome();
    bool IsValid() const { return m_dir.isValid(); }
    std::filesystem::path Root() const;
    std::filesystem::path AppDir() const { return Root() / "app"; }
    std::filesystem::path IniPath() const { return AppDir() / "morvane.ini"; }
    StartupContext Context() const;

private:
    QTemporaryDir m_dir;
};

// The shipped Russian texts beside a test's program folder, chosen in its settings file, so the
// windows show the texts the tests name (without a language file every text reads "-").
void InstallRussianTexts(const std::filesystem::path& appDir, const std::filesystem::path& iniPath);

// The named child of `parent`; a missing one ends the run, since every later step would fail.
template <typename T> T* Child(QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (child == nullptr)
        qFatal("no child %s", name);
    return child;
}

// True once `dialog` is the modal window in front and on the screen, when a user can act on it.
bool IsModalOnScreen(QWidget* dialog);

// Opens an option page of the main window by clicking its tab, as a user does before looking at
// or touching its controls (a page gets its controls when first opened); gives the page.
QWidget* OpenPage(QWidget& mainWindow, std::string_view page);

} // namespace morvane::test
