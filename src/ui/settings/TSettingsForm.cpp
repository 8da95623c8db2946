/*
 * Lets the user set the game and profiles folders, two options and the language, and reports to
 * the caller how the dialog ended and which folders now hold. Each folder is a FolderRow carrying
 * its setting, its place in EditionFolders and its check, so captions, browsing and saving loop
 * over the same rows. Run puts the caller's folders into m_outcome and fills the widgets from the
 * settings file. Accept writes the file first and updates m_outcome after. Closing passes through
 * done, which checks m_outcome's folders unless CloseWithoutCheck goes around it.
 */
#include "ui/settings/TSettingsForm.h"

#include "core/app/GameLocator.h"
#include "core/i18n/LanguageKeys.h"
#include "core/platform/FileSystem.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/FolderDialog.h"
#include "ui/app/LanguageText.h"
#include "ui/app/MessageBox.h"
#include "ui/app/QtText.h"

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

// Pointers, so that a row can carry its message as data; the close check shows the same two.
constexpr const LanguageKey* kGameFolderMessage = &language::kGamePathMessage;
constexpr const LanguageKey* kProfilesFolderMessage = &language::kProfilesPathMessage;

bool IsGameFolder(const std::string& folder) {
    return HoldsGameExecutable(PathFromUtf8(folder));
}

// This and ProfilesFolder share one signature, so a row can hold either as a function pointer. The
// reference returned points into the struct passed in and serves for reading and for writing.
std::string& InstallFolder(EditionFolders& folders, std::size_t index) {
    return folders.installs[index];
}

std::string& ProfilesFolder(EditionFolders& folders, std::size_t index) {
    return folders.profiles[index];
}

// The caption over each folder's row: the dialog's text named like the setting the row stores.
const LanguageKey& FolderCaption(const TextSetting& setting) {
    const LanguageKey* caption = FindLanguageKey(language::kSettingsGamePath.section, setting.key);
    // The texts are looked up by the setting's own key, so a setting without a caption is a
    // mistake in the program. qFatal does not return, which the dereference below depends on.
    if (caption == nullptr)
        qFatal("the settings dialog has no caption for %s", std::string(setting.key).c_str());
    return *caption;
}

// The rows' object names, top to bottom.
struct RowNames {
    const char* label;
    const char* edit;
    const char* browse;
};
// The order must be the one in which the constructor adds its rows: each install's game folder,
// followed by the profiles folders of that install's editions.
constexpr RowNames kRowNames[] = {
    {settings_form::kGamePathLabel, settings_form::kGamePathEdit, settings_form::kBrowseGamePath},
    {settings_form::kProfilesPathLabel, settings_form::kProfilesPathEdit, settings_form::kBrowseProfilesPath},
    {settings_form::kAddonProfilesPathLabel, settings_form::kAddonProfilesPathEdit,
     settings_form::kBrowseAddonProfilesPath},
    {settings_form::kTribesGamePathLabel, settings_form::kTribesGamePathEdit, settings_form::kBrowseTribesGamePath},
    {settings_form::kTribesProfilesPathLabel, settings_form::kTribesProfilesPathEdit,
     settings_form::kBrowseTribesProfilesPath},
};
// An install or edition added without names here fails to compile instead of reading past the
// array's end. Only the count is checked, not the order.
static_assert(std::size(kRowNames) == kInstallCount + kEditionCount);

} // namespace

TSettingsForm::TSettingsForm(QWidget* parent, std::filesystem::path iniPath, std::filesystem::path languageFile)
    : QDialog(parent), m_iniPath(std::move(iniPath)), m_texts(std::move(languageFile)) {
    setObjectName(QStringLiteral("SettingsForm"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(3);

    for (const GameInstall& install : GameInstalls()) {
        // The index means an install here and an edition in the rows below; the accessor stored
        // beside it picks the matching array.
        m_folderRows.push_back({.setting = install.path,
                                .folder = InstallFolder,
                                .index = static_cast<std::size_t>(install.index),
                                .accepts = IsGameFolder,
                                .messageSection = kGameFolderMessage});
        for (const Edition& edition : Editions())
            if (edition.install == install.index)
                m_folderRows.push_back({.setting = edition.profilesPath,
                                        .folder = ProfilesFolder,
                                        .index = static_cast<std::size_t>(edition.index),
                                        .accepts = IsExistingFolder,
                                        .messageSection = kProfilesFolderMessage});
    }
    int line = 0;
    for (std::size_t i = 0; i < m_folderRows.size(); ++i, line += 2) {
        FolderRow& row = m_folderRows[i];
        row.label = new QLabel(this);
        row.label->setObjectName(QLatin1String(kRowNames[i].label));
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(QLatin1String(kRowNames[i].edit));
        // Folders inside Wine prefixes are long: a wider field, and the whole path in its tool tip.
        row.edit->setMinimumWidth(560);
        connect(row.edit, &QLineEdit::textChanged, row.edit, &QLineEdit::setToolTip);
        row.label->setBuddy(row.edit);
        row.browse = new QToolButton(this);
        row.browse->setObjectName(QLatin1String(kRowNames[i].browse));
        row.browse->setText(QStringLiteral("..."));
        row.browse->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row.browse->setMinimumWidth(28);
        layout->addWidget(row.label, line, 0, 1, 3);
        layout->addWidget(row.edit, line + 1, 0, 1, 2);
        layout->addWidget(row.browse, line + 1, 2);
        layout->setRowMinimumHeight(line, 18);
        // The row's index is copied into the handler, because the loop's own variables are gone by
        // the time the button is clicked.
        connect(row.browse, &QToolButton::clicked, this,
                [this, i] { RunGuarded(this, [&] { BrowseFolder(m_folderRows[i]); }); });
    }
    layout->setRowMinimumHeight(line, 8);
    const int optionsLine = line + 1;

    auto* options = new QVBoxLayout;
    options->setSpacing(6);
    m_showSplashScreen = new QCheckBox(this);
    m_showSplashScreen->setObjectName(QLatin1String(settings_form::kShowSplashScreen));
    // This stands only until FormShow puts the stored value in.
    m_showSplashScreen->setChecked(true);
    m_backup = new QCheckBox(this);
    m_backup->setObjectName(QLatin1String(settings_form::kBackup));
    m_backup->setChecked(true);
    options->addWidget(m_showSplashScreen);
    options->addWidget(m_backup);
    layout->addLayout(options, optionsLine, 0, Qt::AlignTop);

    auto* language = new QVBoxLayout;
    language->setSpacing(3);
    m_languageLabel = new QLabel(this);
    m_languageLabel->setObjectName(QLatin1String(settings_form::kLanguageLabel));
    m_languages = new QComboBox(this);
    m_languages->setObjectName(QLatin1String(settings_form::kLanguageList));
    // The text read back in Accept is thus one of the names offered.
    m_languages->setEditable(false);
    m_languages->setMinimumWidth(145);
    m_languageLabel->setBuddy(m_languages);
    language->addWidget(m_languageLabel);
    language->addWidget(m_languages);
    layout->addLayout(language, optionsLine, 1, 1, 2, Qt::AlignTop | Qt::AlignRight);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->setRowMinimumHeight(optionsLine + 1, 14);
    layout->addWidget(bevel, optionsLine + 1, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QLatin1String(settings_form::kOkButton));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(75);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QLatin1String(settings_form::kCancelButton));
    m_cancelButton->setMinimumWidth(75);
    buttons->addWidget(m_okButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons, optionsLine + 2, 0, 1, 3);

    connect(m_okButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Accept(); }); });
    // The button has its own Cancel, which may end the program; Escape and the window's close
    // button go to QDialog's reject directly.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Cancel(); }); });

    FormCreate();
    layout->activate();
    // The folder field alone needs 560, and with the spacing of 6, the button's 28 and margins of
    // 16 that makes at least 610, so of the two minimum sizes here the width of 465 gives way.
    setFixedSize(sizeHint().expandedTo(QSize(465, 237)));
}

void TSettingsForm::FormCreate() {
    const LanguageTexts& file = m_texts;
    // The menu's caption ends with an ellipsis, as a command that opens a window does; the window's title does not.
    QString title = LanguageText(file, language::kSettings.caption).trimmed();
    // Both spellings are handled, three dots and the single character: "Settings..." becomes
    // "Settings".
    for (const QString& ellipsis : {QStringLiteral("..."), QStringLiteral("\u2026")})
        if (title.endsWith(ellipsis))
            title.chop(ellipsis.size());
    // Trimmed again, since "Settings ..." leaves a blank at the end once the dots are gone.
    setWindowTitle(title.trimmed());
    for (const FolderRow& row : m_folderRows)
        row.label->setText(LanguageText(file, FolderCaption(*row.setting)));
    m_showSplashScreen->setText(LanguageText(file, language::kSettingsSplashScreen));
    m_backup->setText(LanguageText(file, language::kSettingsBackup));
    m_languageLabel->setText(LanguageText(file, language::kSettingsLanguage));
    m_okButton->setText(LanguageText(file, language::kButtonOk));
    m_cancelButton->setText(LanguageText(file, language::kButtonCancel));
}

void TSettingsForm::FormShow(const QStringList& languageNames) {
    // The dialog shows the settings file as it is now, read once.
    const SettingsSnapshot stored(m_iniPath);
    // The fields show what is stored, while m_outcome holds the folders the caller passed in;
    // Accept brings the two together by taking the fields.
    for (const FolderRow& row : m_folderRows)
        row.edit->setText(ToQString(stored.Read(*row.setting)));
    m_showSplashScreen->setChecked(stored.Read(settings::kShowSplashScreen));
    m_backup->setChecked(stored.Read(settings::kBackup));
    // The form can be shown more than once, and without this the names would pile up.
    m_languages->clear();
    m_languages->addItems(languageNames);
    const QString storedLanguage = ToQString(stored.Read(settings::kLanguage));
    // The match ignores case. A stored language that is not on offer gives -1, which leaves the
    // list with no selection.
    m_languages->setCurrentIndex(m_languages->findText(storedLanguage, Qt::MatchFixedString));
}

SettingsDialogOutcome TSettingsForm::Run(const EditionFolders& folders, const QStringList& languageNames) {
    // An earlier showing may have left this set, which would switch the close check off.
    m_skipCloseCheck = false;
    m_outcome = {SettingsDialogOutcome::Ending::Closed, folders};
    RunGuarded(this, [&] { FormShow(languageNames); });
    exec();
    return m_outcome;
}

void TSettingsForm::done(int result) {
    // Every way of closing (OK, Cancel, Escape, the window's close button) passes the close check.
    bool mayClose = m_skipCloseCheck;
    // mayClose stays false if the check throws, so an error keeps the dialog open.
    if (!mayClose)
        RunGuarded(this, [&] { mayClose = FormCloseQuery(); });
    if (mayClose)
        QDialog::done(result);
}

void TSettingsForm::CloseWithoutCheck(SettingsDialogOutcome::Ending ending) {
    // The base class's done is called below, not the override. The close check could refuse to
    // close, and when it passes it sets the ending back to Closed, losing the one given here.
    m_outcome.ending = ending;
    m_skipCloseCheck = true;
    QDialog::done(QDialog::Rejected);
}

void TSettingsForm::ShowMessage(const LanguageKey* message) {
    MessageBox::ShowError(this, MessageText(m_texts.File(), *message));
}

void TSettingsForm::BrowseFolder(const FolderRow& row) {
    const QString folder = FolderDialog::GetExistingFolder(this, row.label->text());
    // Empty means that no folder was picked.
    if (folder.isEmpty())
        return;
    // Both checks come before anything changes, so a refused folder leaves the field and m_outcome
    // as they were.
    if (!row.accepts(ToUtf8(folder))) {
        ShowMessage(row.messageSection);
        return;
    }
    if (const FolderCheck check = CheckFolderOfRow(*row.setting, ToUtf8(folder));
        check.problem != FolderProblem::None) {
        ShowFolderProblem(check);
        return;
    }
    // The picked folder enters m_outcome at once, so the close check and Cancel judge it, although
    // the settings file gets it only with OK.
    row.folder(m_outcome.folders, row.index) = ToUtf8(folder);
    row.edit->setText(folder);
}

void TSettingsForm::Accept() {
    // The work is done on a copy: a refusal or an exception further down leaves m_outcome
    // untouched.
    EditionFolders folders = m_outcome.folders;
    std::vector<SettingValue> values;
    for (const FolderRow& row : m_folderRows) {
        // A reference into the copy, so the assignment below puts the field's text into the right
        // install or edition.
        std::string& folder = row.folder(folders, row.index);
        folder = ToUtf8(row.edit->text());
        // A folder the settings file cannot hold (too long, a line break) is refused before anything
        // is written, and is never used: the dialog keeps the folders it had.
        RequireStorableIniValue(m_iniPath, folder);
        values.emplace_back(*row.setting, folder);
    }
    // Another edition's folder is never stored: Morvane would write this edition's files into it.
    if (const FolderCheck check = CheckSettingsFolders(folders); check.problem == FolderProblem::OtherEdition) {
        ShowFolderProblem(check);
        return;
    }
    // Only a folder of another edition stops the save above. Other folder problems are written all
    // the same; the close check then reports them and keeps the dialog open, unless a new language
    // skips it.
    values.emplace_back(settings::kShowSplashScreen, m_showSplashScreen->isChecked());
    values.emplace_back(settings::kBackup, m_backup->isChecked());
    // With no language selected the language stays as it is.
    const std::string chosen = m_languages->currentIndex() >= 0 ? ToUtf8(m_languages->currentText()) : std::string();
    // The choice is compared with the file as it is now: "Deutsch" over a stored "English" counts
    // as new, while choosing the stored name again writes no language and asks for no restart.
    const bool newLanguage = !chosen.empty() && chosen != ReadSetting(m_iniPath, settings::kLanguage);
    if (newLanguage)
        values.emplace_back(settings::kLanguage, chosen);
    // One write: the settings file never holds half of what the dialog was confirmed with.
    WriteSettings(m_iniPath, values);
    // This follows the write, so when writing throws, the dialog keeps the folders it had.
    m_outcome.folders = folders;
    // The dialog's texts are loaded in the constructor only, so a new language is reported as a
    // restart.
    if (newLanguage) {
        CloseWithoutCheck(SettingsDialogOutcome::Ending::RestartProgram);
        return;
    }
    // This leads to done and its close check, so the dialog can still stay open after a successful
    // save.
    accept();
}

void TSettingsForm::Cancel() {
    // When no edition is found in the folders, cancelling asks the caller to quit and skips the
    // close check. Otherwise reject goes through done, which may refuse to close.
    if (!AnyEditionFound(m_outcome.folders)) {
        CloseWithoutCheck(SettingsDialogOutcome::Ending::QuitProgram);
        return;
    }
    reject();
}

QString TSettingsForm::RowName(const TextSetting* setting) const {
    // Settings are compared by address, not by key, so the check must point at the same object the
    // row was built with.
    for (const FolderRow& row : m_folderRows)
        if (row.setting == setting) {
            QString name = row.label->text().trimmed();
            // The caption "Game folder:" becomes "Game folder", to stand inside a sentence.
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            return name;
        }
    // A setting that has no row gives an empty name.
    return {};
}

void TSettingsForm::ShowFolderProblem(const FolderCheck& check) {
    const std::string row = ToUtf8(RowName(check.setting));
    std::string message;
    // For any problem but Missing, the other branch reads both expected and found, so the check
    // must have them set.
    if (check.problem == FolderProblem::Missing) {
        message = LanguageMessage(m_texts.File(), language::kFolderMissingMessage, {row, check.folder});
    } else {
        const std::string expected(check.expected->title);
        message = LanguageMessage(m_texts.File(), language::kFolderOfOtherEditionMessage,
                                  {row, check.folder, std::string(check.found->title), expected, expected});
    }
    MessageBox::ShowError(this, ToQString(message));
}

bool TSettingsForm::FormCloseQuery() {
    // The folders in m_outcome are judged, not the texts in the fields: what was typed but not
    // confirmed with OK neither blocks closing nor helps it.
    const FolderCheck check = CheckSettingsFolders(m_outcome.folders);
    switch (check.problem) {
    // These two problems get a general message, while the two below name the row and the folder
    // concerned.
    case FolderProblem::GameFolder:
        ShowMessage(kGameFolderMessage);
        return false;
    case FolderProblem::ProfilesFolder:
        ShowMessage(kProfilesFolderMessage);
        return false;
    case FolderProblem::Missing:
    case FolderProblem::OtherEdition:
        ShowFolderProblem(check);
        return false;
    case FolderProblem::None:
        break;
    }
    // Set again on each passed check; the other endings come from CloseWithoutCheck.
    m_outcome.ending = SettingsDialogOutcome::Ending::Closed;
    return true;
}

} // namespace morvane
