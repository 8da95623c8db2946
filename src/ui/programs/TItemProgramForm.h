#pragma once

#include "core/i18n/Languages.h"

#include "core/programs/ProgramList.h"

#include <QDialog>

#include <filesystem>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace morvane {

// Object names of the item dialog's widgets: what tests and the language file know them by.
namespace item_program_form {
inline constexpr char kNameLabel[] = "Label1";
inline constexpr char kNameEdit[] = "Edit1";
inline constexpr char kPathLabel[] = "Label2";
inline constexpr char kPathEdit[] = "Edit2";
inline constexpr char kBrowseButton[] = "SpeedButton1";
inline constexpr char kParamLabel[] = "Label3";
inline constexpr char kParamEdit[] = "Edit3";
inline constexpr char kOkButton[] = "Button1";
inline constexpr char kCancelButton[] = "Button2";
} // namespace item_program_form

// One external program's name, path and start parameters, for the list dialog to add or change.
// OK closes only when the name and the path are not blank and a file exists at the path; until
// then it does nothing and says nothing.
class TItemProgramForm : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };

    TItemProgramForm(QWidget* parent, std::filesystem::path languageFile);

    // Shows the dialog modally: empty fields to add, the entry's texts to edit. The texts as typed
    // when OK closed it; nothing when it was cancelled.
    std::optional<ProgramEntry> Run(Mode mode, const ProgramEntry& entry);
    Mode CurrentMode() const { return m_mode; }

private:
    void FormCreate();
    void BrowseProgram();
    void Accept();

    LanguageTexts m_texts; // read once, when the dialog is made
    Mode m_mode = Mode::Add;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QToolButton* m_browseButton = nullptr;
    QLabel* m_paramLabel = nullptr;
    QLineEdit* m_paramEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace morvane
