#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace morvane {

class TMainForm;

// Morvane's own settings: the game folder, the two profiles folders, the splash, backups and
// the language. Its close check keeps unusable folders out: the dialog does not close until
// the game folder and the profiles folder in use exist, and Cancel while they do not ends the
// program.
class TSettingsForm : public QDialog {
    Q_OBJECT

public:
    explicit TSettingsForm(TMainForm& mainForm);

    // Refills every field from the settings file; runs before each showing.
    void FormShow();
    int exec() override;
    void done(int result) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Button1Click();
    void Button2Click();
    void ShowMessage(const char* section);
    void CloseWithoutCheck();

    TMainForm& m_mainForm;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    QToolButton* m_speedButton1 = nullptr;
    QToolButton* m_speedButton2 = nullptr;
    QToolButton* m_speedButton3 = nullptr;
    QCheckBox* m_showSplashScreen = nullptr;
    QCheckBox* m_backup = nullptr;
    QComboBox* m_languages = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    bool m_skipCloseCheck = false;
};

} // namespace morvane
