/*
 * Prepares a temporary program folder for a window test and gives the helpers that act on windows
 * as a user does. TestHome makes the app folder first, then fills it with templates and language
 * texts; Context points a window at it. OpenPage and IsModalOnScreen need a running QApplication.
 */
#include "support/UiTestSupport.h"

#include "core/settings/IniFile.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace morvane::test {

TestHome::TestHome() {
    std::filesystem::create_directories(AppDir());
    std::error_code ec;
    std::filesystem::copy(MORVANE_TEMPLATE_DIR, AppDir() / "template", std::filesystem::copy_options::recursive, ec);
    InstallRussianTexts(AppDir(), IniPath());
}

void InstallRussianTexts(const std::filesystem::path& appDir, const std::filesystem::path& iniPath) {
    std::filesystem::create_directories(appDir / "language");
    WriteBytes(appDir / "language/russian.ini", ReadBytes(std::filesystem::path(MORVANE_LANGUAGE_DIR) / "russian.ini"));
    IniWriteString(iniPath, "Main", "Language", "Русский");
}

std::filesystem::path TestHome::Root() const {
    return std::filesystem::path(m_dir.path().toStdString());
}

StartupContext TestHome::Context() const {
    StartupContext context{AppDir(), IniPath(), {}};
    context.environment.home = Root() / "home";
    context.environment.user = "player";
    return context;
}

bool IsModalOnScreen(QWidget* dialog) {
    // Visible is not enough: the window handle exists only once the native window is made, and
    // exposed means the platform is showing it, so clicks reach it.
    return dialog->isVisible() && QApplication::activeModalWidget() == dialog && dialog->windowHandle() != nullptr &&
           dialog->windowHandle()->isExposed();
}

QWidget* OpenPage(QWidget& mainWindow, std::string_view page) {
    auto* pages = Child<QTabWidget>(&mainWindow, main_form::kPageControl);
    auto* sheet = Child<QWidget>(pages, std::string(page).c_str());
    const int index = pages->indexOf(sheet);
    if (index < 0)
        qFatal("no tab for page %s", std::string(page).c_str());
    // tabRect is in the tab bar's own coordinates, so the click goes to the bar and not to the tab
    // widget.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(index).center());
    if (pages->currentWidget() != sheet)
        qFatal("the tab of page %s did not open it", std::string(page).c_str());
    return sheet;
}

} // namespace morvane::test
