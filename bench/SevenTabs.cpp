// A second yardstick for Morvane's start-up: a window of seven empty tabs and nothing else,
// started and ended as Morvane is: at the end of its window's first paint.

#include "ui/app/FirstPaintQuit.h"

#include <QApplication>
#include <QTabWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QTabWidget window;
    for (int page = 0; page < 7; ++page)
        window.addTab(new QWidget(&window), QStringLiteral("Page %1").arg(page));
    if (qEnvironmentVariableIsSet("MORVANE_QUIT_AFTER_FIRST_PAINT"))
        (new morvane::FirstPaintQuit(window))->Ready();
    window.show();
    return QApplication::exec();
}
