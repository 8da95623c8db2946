// The yardstick for Morvane's start-up: the least a Qt 6 Widgets program with Morvane's frame
// does (a menu bar, a tool bar, seven tabs, a status bar), started and ended the same way: at the
// end of its window's first paint. MINIMAL_WINDOW_SIZE (WIDTHxHEIGHT) gives the window another size
// than its own, so the floor can paint as many pixels as Morvane's window.

#include "ui/app/FirstPaintQuit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* menu : {"Profile", "Tools", "Programs", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Save"));
    auto* tabs = new QTabWidget(&window);
    for (int page = 0; page < 7; ++page)
        tabs->addTab(new QLabel(QStringLiteral("Page"), tabs), QStringLiteral("Page %1").arg(page));
    window.setCentralWidget(tabs);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    if (qEnvironmentVariableIsSet("MORVANE_QUIT_AFTER_FIRST_PAINT"))
        (new morvane::FirstPaintQuit(window))->Ready();
    const QStringList size = qEnvironmentVariable("MINIMAL_WINDOW_SIZE").split(QLatin1Char('x'));
    if (size.size() == 2)
        window.resize(size[0].toInt(), size[1].toInt());
    window.show();
    return QApplication::exec();
}
