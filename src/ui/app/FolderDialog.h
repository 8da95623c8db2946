#pragma once

#include <QString>

class QWidget;

namespace morvane {

// The platform's folder browser, with a test hook: a prepared answer is returned instead of
// opening the dialog (an empty answer stands for Cancel).
class FolderDialog {
public:
    static QString GetExistingFolder(QWidget* parent, const QString& title);

    static void SetNextFolder(const QString& folder);
    static void ClearNextFolder();

private:
    static bool s_hasNext;
    static QString s_next;
};

} // namespace morvane
