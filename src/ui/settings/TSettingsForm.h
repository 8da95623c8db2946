#pragma once

#include "core/i18n/Languages.h"

#include "core/app/StartupFolders.h"
#include "core/i18n/LanguageKeys.h"

#include <QDialog>
#include <QStringList>

#include <filesystem>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace morvane {

// Object names of the settings dialog's widgets: what tests and the language file's sections
// know them by.
namespace settings_form {
inline constexpr char kGamePathLabel[] = "Label1";
inline constexpr char kGamePathEdit[] = "Edit1";
inline constexpr char kBrowseGamePath[] = "SpeedButton1";
inline constexpr char kProfilesPathLabel[] = "Label2";
inline constexpr char kProfilesPathEdit[] = "Edit2";
inline constexpr char kBrowseProfilesPath[] = "SpeedButton2";
inline constexpr char kAddonProfilesPathLabel[] = "Label4";
inline constexpr char kAddonProfilesPathEdit[] = "Edit3";
inline constexpr char kBrowseAddonProfilesPath[] = "SpeedButton3";
inline constexpr char kTribesGamePathLabel[] = "Label5";
inline constexpr char kTribesGamePathEdit[] = "Edit4";
inline constexpr char kBrowseTribesGamePath[] = "SpeedButton4";
inline constexpr char kTribesProfilesPathLabel[] = "Label6";
inline constexpr char kTribesProfilesPathEdit[] = "Edit5";
inline constexpr char kBrowseTribesProfilesPath[] = "SpeedButton5";
inline constexpr char kShowSplashScreen[] = "CheckBox_ShowSplashScreen";
inline constexpr char kBackup[] = "CheckBox_Backup";
inline constexpr char kLanguageLabel[] = "Label3";
inline constexpr char kLanguageList[] = "ComboBox1";
inline constexpr char kOkButton[] = "Button1";
inline constexpr char kCancelButton[] = "Button2";
} // namespace settings_form

// How a showing of the settings dialog ended, and the folders it leaves for the run.
struct SettingsDialogOutcome {
    enum class Ending {
        Closed,         // OK or Cancel with usable folders: apply `folders` and list the profiles
        QuitProgram,    // Cancel without the folders of any edition
        RestartProgram, // OK with another language, already stored
    };
    Ending ending = Ending::Closed;
    EditionFolders folders;
};

// Morvane's own settings: each install folder and each edition's profiles folder, the splash,
// backups and the language. OK stores them in the settings file. The dialog works on a copy of the
// folders in use: a folder chosen with a browse button counts at once, even if the dialog is then
// cancelled. It does not close until every folder given exists and one edition has both its folders.
class TSettingsForm : public QDialog {
    Q_OBJECT

public:
    TSettingsForm(QWidget* parent, std::filesystem::path iniPath, std::filesystem::path languageFile);

    // Shows the dialog modally, filled from the settings file, and returns how it ended.
    SettingsDialogOutcome Run(const EditionFolders& folders, const QStringList& languageNames);
    void done(int result) override;

private:
    // One folder row: its label, its text, its browse button, the setting it stores, which of the
    // folders it sets, the test a browsed folder must pass and the message when it does not.
    struct FolderRow {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        QToolButton* browse = nullptr;
        const TextSetting* setting = nullptr;
        std::string& (*folder)(EditionFolders& folders, std::size_t index) = nullptr;
        std::size_t index = 0; // of the install or edition
        bool (*accepts)(const std::string& folder) = nullptr;
        const LanguageKey* messageSection = nullptr;
    };

    void FormCreate();
    void FormShow(const QStringList& languageNames);
    bool FormCloseQuery();
    // The caption of the row that stores `setting`, as the dialog shows it, without its colon.
    QString RowName(const TextSetting* setting) const;
    // The message of a folder that is missing or of another edition, naming its row.
    void ShowFolderProblem(const FolderCheck& check);
    void BrowseFolder(const FolderRow& row);
    void Accept();
    void Cancel();
    void ShowMessage(const LanguageKey* message);
    void CloseWithoutCheck(SettingsDialogOutcome::Ending ending);

    std::filesystem::path m_iniPath;
    LanguageTexts m_texts; // read once, when the dialog is made
    // Top to bottom: the game's folder and the profiles of the editions installed there, then the
    // next install's, in the editions' order.
    std::vector<FolderRow> m_folderRows;
    QCheckBox* m_showSplashScreen = nullptr;
    QCheckBox* m_backup = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_languages = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_skipCloseCheck = false;
    SettingsDialogOutcome m_outcome;
};

} // namespace morvane
