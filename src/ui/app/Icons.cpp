#include "ui/app/Icons.h"

#include <QDir>
#include <QHash>

// The icons live in a static library, whose resources must be registered by hand.
static void RegisterMorvaneResources() {
    Q_INIT_RESOURCE(morvane);
}

namespace morvane {

namespace {

void EnsureResources() {
    static const bool registered = [] {
        RegisterMorvaneResources();
        return true;
    }();
    (void)registered;
}

// The icon files of one size, by their index ("07-settings.png" is icon 7), listed once per run:
// the window asks for every action's icon while it is built.
const QHash<int, QString>& IconFiles(int size) {
    static const auto list = [](int pixels) {
        QHash<int, QString> files;
        const QString folder = QStringLiteral(":/icons/%1").arg(pixels);
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            bool isNumber = false;
            const int index = name.section(QLatin1Char('-'), 0, 0).toInt(&isNumber);
            if (isNumber && !files.contains(index))
                files.insert(index, folder + QLatin1Char('/') + name);
        }
        return files;
    };
    static const QHash<int, QString> small = list(16);
    static const QHash<int, QString> large = list(32);
    return size == 16 ? small : large;
}

} // namespace

QIcon MorvaneIcon(int index) {
    EnsureResources();
    QIcon icon;
    if (index < 0)
        return icon;
    // With its size given, a file is decoded only when that size is drawn.
    for (const int size : {16, 32}) {
        const QString file = IconFiles(size).value(index);
        if (!file.isEmpty())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QIcon ApplicationIcon() {
    EnsureResources();
    QIcon icon;
    // Window icons; the desktop entry's icon carries the large sizes. Each size given here is
    // decoded when the window is shown.
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/morvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace morvane
