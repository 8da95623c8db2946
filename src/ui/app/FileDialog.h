#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace morvane {

// The platform's file-open dialog, with a test hook: a prepared answer is returned instead of
// opening the dialog (an empty answer stands for Cancel), and the filters each call offered are
// kept for the test to read.
class FileDialog {
public:
    // `nameFilters` in Qt's form, "Name (*.x *.y)"; the first is selected.
    static QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                   const QStringList& nameFilters);

    static void SetNextFileName(const QString& file);
    static void ClearNextFileName();
    static QStringList LastNameFilters() { return s_lastFilters; }

private:
    static bool s_hasNext;
    static QString s_next;
    static QStringList s_lastFilters;
};

} // namespace morvane
