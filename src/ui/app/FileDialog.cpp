#include "ui/app/FileDialog.h"

#include <QFileDialog>

namespace morvane {

bool FileDialog::s_hasNext = false;
QString FileDialog::s_next;
QStringList FileDialog::s_lastFilters;

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QStringList& nameFilters) {
    s_lastFilters = nameFilters;
    if (s_hasNext) {
        s_hasNext = false;
        return s_next;
    }
    // Filters show by their names only, so "*.exe" may also list the .EXE names files copied off
    // Windows often have.
    return QFileDialog::getOpenFileName(parent, title, folder, nameFilters.join(QStringLiteral(";;")), nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

void FileDialog::SetNextFileName(const QString& file) {
    s_hasNext = true;
    s_next = file;
}

void FileDialog::ClearNextFileName() {
    s_hasNext = false;
}

} // namespace morvane
