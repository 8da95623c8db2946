/*
 * Starts the program: it sets up Qt, works out the paths, builds the main form, shows the splash
 * and runs the event loop. The QApplication must exist before applicationDirPath is asked and
 * before a widget is made. The settings folder is created before the form receives the path.
 */
#include "core/app/AppState.h"
#include "core/platform/Environment.h"
#include "core/platform/MemoryReuse.h"
#include "core/settings/SettingsLocation.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/FirstPaintQuit.h"
#include "ui/app/Icons.h"
#include "ui/app/TMainForm.h"
#include "ui/splash/TAboutForm.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string_view>

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so it needs no display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("morvane %s\n%s", morvane::kAppVersion, morvane::kLicenceNotice);
        return 0;
    }
    morvane::KeepFreedMemoryForReuse();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(morvane::kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(morvane::kAppVersion));
    QApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
    morvane::InstallApplicationStyle();

    const std::filesystem::path executableDir = QCoreApplication::applicationDirPath().toStdString();
    morvane::StartupContext context;
    // The parent of the template folder becomes the data root; if no template folder is found,
    // that is the executable's own folder.
    context.appDir = morvane::FindDataFolder(executableDir, "template").parent_path();
    context.iniPath = morvane::SettingsFilePath(executableDir);
    context.environment = morvane::Environment::FromProcess();
    morvane::EnsureSettingsFolder(context.iniPath);

    // Declared after the application, so it is destroyed first; widgets must not outlive the
    // QApplication.
    auto mainForm = std::make_unique<morvane::TMainForm>(context);
    morvane::RunStartupSplash([&]() -> morvane::TAboutForm& { return *mainForm->AboutForm(); }, context.iniPath,
                              morvane::WaitWithoutUserInput);
    // For the start-up benchmark only: end once the window is painted with the profile loaded.
    if (qEnvironmentVariableIsSet("MORVANE_QUIT_AFTER_FIRST_PAINT")) {
        auto* quit = new morvane::FirstPaintQuit(*mainForm);
        // Connected before the event loop runs, so a signal sent from there is not missed.
        QObject::connect(mainForm.get(), &morvane::TMainForm::StartupFinished, quit, &morvane::FirstPaintQuit::Ready);
    }
    mainForm->show();
    const int result = QApplication::exec();
    // Runs after the loop has ended but while the form still exists.
    morvane::RunGuarded(nullptr, [&] { mainForm->FormDestroy(); });
    return result;
}
