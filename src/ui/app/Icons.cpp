#include "ui/app/Icons.h"

#include <QDir>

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

QString FindIconFile(const QString& folder, int index) {
    const QString prefix = QStringLiteral("%1-").arg(index, 2, 10, QLatin1Char('0'));
    const QStringList files = QDir(folder).entryList({prefix + QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : folder + QLatin1Char('/') + files.first();
}

} // namespace

QIcon MorvaneIcon(int index) {
    EnsureResources();
    QIcon icon;
    if (index < 0)
        return icon;
    for (const char* folder : {":/icons/16", ":/icons/32"}) {
        const QString file = FindIconFile(QString::fromLatin1(folder), index);
        if (!file.isEmpty())
            icon.addFile(file);
    }
    return icon;
}

QIcon ApplicationIcon() {
    EnsureResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/morvane-%1.png").arg(size));
    return icon;
}

} // namespace morvane
