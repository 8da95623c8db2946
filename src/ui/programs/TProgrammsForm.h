#pragma once

#include "core/i18n/Languages.h"

#include "core/programs/ProgramList.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace morvane {

class TItemProgramForm;

// Object names of the list dialog's widgets: what tests and the language file know them by.
namespace programms_form {
inline constexpr char kAddButton[] = "SpeedButton1";
inline constexpr char kEditButton[] = "SpeedButton2";
inline constexpr char kDeleteButton[] = "SpeedButton3";
inline constexpr char kList[] = "ListView1";
inline constexpr char kOkButton[] = "Button1";
inline constexpr char kCancelButton[] = "Button2";
} // namespace programms_form

// The user's external programs. Every showing starts from the stored list and works on a copy;
// only OK stores it, renumbered, and rebuilds the Programs menu. At most ten entries can be added.
class TProgrammsForm : public QDialog {
    Q_OBJECT

public:
    TProgrammsForm(QWidget* parent, std::filesystem::path iniPath, std::filesystem::path languageFile,
                   TItemProgramForm& itemForm, std::function<void()> rebuildMenu);

    // Shows the dialog modally, filled from the settings file.
    void Run();
    const std::vector<ProgramEntry>& WorkingCopy() const { return m_entries; }

private:
    void FormCreate();
    void FormShow();
    void AddProgram();
    void EditProgram();
    void DeleteProgram();
    void SaveAndClose();
    void ShowEntries(int selectedRow);
    int SelectedRow() const;
    void UpdateButtons();

    std::filesystem::path m_iniPath;
    LanguageTexts m_texts; // read once, when the dialog is made
    TItemProgramForm& m_itemForm;
    std::function<void()> m_rebuildMenu;
    std::vector<ProgramEntry> m_entries;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace morvane
