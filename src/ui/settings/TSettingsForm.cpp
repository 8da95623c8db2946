#include "ui/settings/TSettingsForm.h"

#include "core/app/GameLocator.h"
#include "core/platform/FileSystem.h"
#include "core/settings/IniFile.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/FolderDialog.h"
#include "ui/app/LanguageText.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace morvane {

namespace {

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace

TSettingsForm::TSettingsForm(TMainForm& mainForm) : QDialog(&mainForm), m_mainForm(mainForm) {
    setObjectName(QStringLiteral("SettingsForm"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(3);

    auto addFolderRow = [this, layout](int row, QLabel*& label, const char* labelName, QLineEdit*& edit,
                                       const char* editName, QToolButton*& button, const char* buttonName) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setMinimumWidth(417);
        label->setBuddy(edit);
        button = new QToolButton(this);
        button->setObjectName(QLatin1String(buttonName));
        button->setText(QStringLiteral("..."));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(28);
        layout->addWidget(label, row, 0, 1, 3);
        layout->addWidget(edit, row + 1, 0, 1, 2);
        layout->addWidget(button, row + 1, 2);
        layout->setRowMinimumHeight(row, 18);
    };
    addFolderRow(0, m_label1, "Label1", m_edit1, "Edit1", m_speedButton1, "SpeedButton1");
    addFolderRow(2, m_label2, "Label2", m_edit2, "Edit2", m_speedButton2, "SpeedButton2");
    addFolderRow(4, m_label4, "Label4", m_edit3, "Edit3", m_speedButton3, "SpeedButton3");
    layout->setRowMinimumHeight(6, 8);

    auto* options = new QVBoxLayout;
    options->setSpacing(6);
    m_showSplashScreen = new QCheckBox(this);
    m_showSplashScreen->setObjectName(QStringLiteral("CheckBox_ShowSplashScreen"));
    m_showSplashScreen->setChecked(true);
    m_backup = new QCheckBox(this);
    m_backup->setObjectName(QStringLiteral("CheckBox_Backup"));
    m_backup->setChecked(true);
    options->addWidget(m_showSplashScreen);
    options->addWidget(m_backup);
    layout->addLayout(options, 7, 0, Qt::AlignTop);

    auto* language = new QVBoxLayout;
    language->setSpacing(3);
    m_label3 = new QLabel(this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_languages = new QComboBox(this);
    m_languages->setObjectName(QStringLiteral("ComboBox1"));
    m_languages->setEditable(false);
    m_languages->setMinimumWidth(145);
    m_label3->setBuddy(m_languages);
    language->addWidget(m_label3);
    language->addWidget(m_languages);
    layout->addLayout(language, 7, 1, 1, 2, Qt::AlignTop | Qt::AlignRight);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->setRowMinimumHeight(8, 14);
    layout->addWidget(bevel, 8, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    m_button1 = new QPushButton(this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setDefault(true);
    m_button1->setMinimumWidth(75);
    m_button2 = new QPushButton(this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setMinimumWidth(75);
    buttons->addWidget(m_button1);
    buttons->addStretch(1);
    buttons->addWidget(m_button2);
    layout->addLayout(buttons, 9, 0, 1, 3);

    connect(m_speedButton1, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { SpeedButton1Click(); }); });
    connect(m_speedButton2, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { SpeedButton2Click(); }); });
    connect(m_speedButton3, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { SpeedButton3Click(); }); });
    connect(m_button1, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button1Click(); }); });
    connect(m_button2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button2Click(); }); });

    FormCreate();
    layout->activate();
    setFixedSize(sizeHint().expandedTo(QSize(465, 237)));
}

void TSettingsForm::FormCreate() {
    const auto& file = m_mainForm.State().LanguageFile;
    setWindowTitle(LanguageText(file, "Settings", "Caption", QStringLiteral("Настройка...")));
    m_label1->setText(LanguageText(file, "SettingsWindow", "GamePath", QStringLiteral("Путь до игры:")));
    m_label2->setText(
        LanguageText(file, "SettingsWindow", "ProfilesPath", QStringLiteral("Путь до профилей оригинальной игры:")));
    m_label4->setText(
        LanguageText(file, "SettingsWindow", "ProfilesHOFPath", QStringLiteral("Путь до профилей Владык Севера:")));
    m_showSplashScreen->setText(LanguageText(file, "SettingsWindow", "SplashScreen",
                                             QStringLiteral("Открывать окно заставки при старте программы")));
    m_backup->setText(LanguageText(file, "SettingsWindow", "Backup", QStringLiteral("Делать резервные копии файлов")));
    m_label3->setText(LanguageText(file, "SettingsWindow", "Language", QStringLiteral("Язык:")));
    m_button1->setText(LanguageText(file, "Buttons", "OK", QStringLiteral("OK")));
    m_button2->setText(LanguageText(file, "Buttons", "Cancel", QStringLiteral("Отмена")));
}

void TSettingsForm::FormShow() {
    const auto& ini = m_mainForm.State().IniPath;
    m_edit1->setText(QString::fromStdString(IniReadString(ini, "Main", "GamePath", "")));
    m_edit2->setText(QString::fromStdString(IniReadString(ini, "Main", "ProfilesPath", "")));
    m_edit3->setText(QString::fromStdString(IniReadString(ini, "Main", "ProfilesHOFPath", "")));
    m_showSplashScreen->setChecked(IniReadBool(ini, "Main", "ShowSplashScreen", true));
    m_backup->setChecked(IniReadBool(ini, "Main", "Backup", true));
    m_languages->clear();
    m_languages->addItems(m_mainForm.LanguageNames());
    const QString stored = QString::fromStdString(IniReadString(ini, "Main", "Language", "English"));
    m_languages->setCurrentIndex(m_languages->findText(stored, Qt::MatchFixedString));
}

int TSettingsForm::exec() {
    m_skipCloseCheck = false;
    RunGuarded(this, [this] { FormShow(); });
    return QDialog::exec();
}

void TSettingsForm::done(int result) {
    // Every way of closing (OK, Cancel, Escape, the window's close button) passes the close check.
    bool mayClose = m_skipCloseCheck;
    if (!mayClose)
        RunGuarded(this, [&] { mayClose = FormCloseQuery(); });
    if (mayClose)
        QDialog::done(result);
}

void TSettingsForm::CloseWithoutCheck() {
    m_skipCloseCheck = true;
    QDialog::done(QDialog::Rejected);
}

void TSettingsForm::ShowMessage(const char* section) {
    MessageBox::ShowError(
        this, LanguageText(m_mainForm.State().LanguageFile, section, "Text",
                           QString::fromUtf8(std::string(section) == "GamePathMessage" ? "Не найдена папка игры"
                                                                                       : "Не найдена папка профилей")));
}

void TSettingsForm::SpeedButton1Click() {
    const QString folder = FolderDialog::GetExistingFolder(this, m_label1->text());
    if (folder.isEmpty())
        return;
    if (HoldsGameExecutable(PathFromUtf8(ToUtf8(folder)))) {
        m_mainForm.State().GamePath = ToUtf8(folder);
        m_edit1->setText(folder);
    } else {
        ShowMessage("GamePathMessage");
    }
}

void TSettingsForm::SpeedButton2Click() {
    const QString folder = FolderDialog::GetExistingFolder(this, m_label2->text());
    if (folder.isEmpty())
        return;
    if (IsExistingFolder(ToUtf8(folder))) {
        m_edit2->setText(folder);
        m_mainForm.State().ProfilesPath = ToUtf8(folder);
    } else {
        ShowMessage("ProfilesPathMessage");
    }
}

void TSettingsForm::SpeedButton3Click() {
    const QString folder = FolderDialog::GetExistingFolder(this, m_label4->text());
    if (folder.isEmpty())
        return;
    if (IsExistingFolder(ToUtf8(folder))) {
        m_edit3->setText(folder);
        m_mainForm.State().ProfilesHOFPath = ToUtf8(folder);
    } else {
        ShowMessage("ProfilesPathMessage");
    }
}

void TSettingsForm::Button1Click() {
    AppState& state = m_mainForm.State();
    state.GamePath = ToUtf8(m_edit1->text());
    state.ProfilesPath = ToUtf8(m_edit2->text());
    state.ProfilesHOFPath = ToUtf8(m_edit3->text());
    const auto& ini = state.IniPath;
    IniWriteString(ini, "Main", "GamePath", state.GamePath);
    IniWriteString(ini, "Main", "ProfilesPath", state.ProfilesPath);
    IniWriteString(ini, "Main", "ProfilesHOFPath", state.ProfilesHOFPath);
    IniWriteBool(ini, "Main", "ShowSplashScreen", m_showSplashScreen->isChecked());
    IniWriteBool(ini, "Main", "Backup", m_backup->isChecked());

    // With no language selected the language stays as it is.
    if (m_languages->currentIndex() >= 0) {
        const std::string chosen = ToUtf8(m_languages->currentText());
        if (chosen != IniReadString(ini, "Main", "Language", "English")) {
            IniWriteString(ini, "Main", "Language", chosen);
            CloseWithoutCheck();
            m_mainForm.RequestRestart();
            return;
        }
    }
    accept();
}

void TSettingsForm::Button2Click() {
    const AppState& state = m_mainForm.State();
    if (!IsExistingFolder(state.GamePath) || !IsExistingFolder(state.ProfilesPath)) {
        CloseWithoutCheck();
        m_mainForm.RequestQuit();
        return;
    }
    reject();
}

bool TSettingsForm::FormCloseQuery() {
    AppState& state = m_mainForm.State();
    if (!IsExistingFolder(state.GamePath)) {
        ShowMessage("GamePathMessage");
        return false;
    }
    if (!IsExistingFolder(state.ProfilesPath)) {
        ShowMessage("ProfilesPathMessage");
        return false;
    }
    if (!state.ProfilesHOFPath.empty() && !IsExistingFolder(state.ProfilesHOFPath)) {
        ShowMessage("ProfilesPathMessage");
        return false;
    }
    QAction* addon = m_mainForm.Action(QStringLiteral("Action_Heroes_HoF"));
    if (!state.ProfilesHOFPath.empty()) {
        addon->setEnabled(true);
    } else {
        addon->setEnabled(false);
        m_mainForm.Action(QStringLiteral("Action_Heroes"))->setChecked(true);
    }
    if (addon->isChecked() && IsExistingFolder(state.ProfilesHOFPath))
        state.ProfilesPath = state.ProfilesHOFPath;
    m_mainForm.FindProfiles(state.ProfilesPath);
    return true;
}

} // namespace morvane
