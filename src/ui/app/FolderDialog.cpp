/*
 * A separate flag marks a prepared folder, since an empty string is itself a valid answer; each
 * prepared folder serves one call, after which Qt's dialog opens again.
 */
#include "ui/app/FolderDialog.h"

#include <QFileDialog>

namespace morvane {

bool FolderDialog::s_hasNext = false;
QString FolderDialog::s_next;

QString FolderDialog::GetExistingFolder(QWidget* parent, const QString& title) {
    if (s_hasNext) {
        s_hasNext = false;
        return s_next;
    }
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

void FolderDialog::SetNextFolder(const QString& folder) {
    s_hasNext = true;
    s_next = folder;
}

void FolderDialog::ClearNextFolder() {
    s_hasNext = false;
}

} // namespace morvane
