/*
 * Shows a modal dialog with three text fields and hands their contents back as one entry, storing
 * nothing itself. The widgets and captions are made once, in the constructor, while Run refills
 * the fields for each showing, so one instance can serve many calls. OK leads to Accept, which
 * closes the dialog only when the core's check finds no problem; Run then reads the fields.
 * Browsing merely fills the path field, so a picked file passes the same check as a typed one.
 */
#include "ui/programs/TItemProgramForm.h"

#include "core/i18n/LanguageKeys.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/FileDialog.h"
#include "ui/app/LanguageText.h"
#include "ui/app/QtText.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace morvane {

namespace {

// The client size the dialog was designed for; larger only where the system font needs room.
constexpr QSize kDesignSize(339, 202);

} // namespace

TItemProgramForm::TItemProgramForm(QWidget* parent, std::filesystem::path languageFile)
    : QDialog(parent), m_texts(std::move(languageFile)) {
    setObjectName(QStringLiteral("ItemProgramForm"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(3);

    // Label and edit are references to the member pointers, so each call fills two members. The
    // buddy link lets a mnemonic in the label's text move the focus to its field.
    auto makeField = [this](const char* labelName, const char* editName, QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        label->setBuddy(edit);
    };
    makeField(item_program_form::kNameLabel, item_program_form::kNameEdit, m_nameLabel, m_nameEdit);
    makeField(item_program_form::kPathLabel, item_program_form::kPathEdit, m_pathLabel, m_pathEdit);
    makeField(item_program_form::kParamLabel, item_program_form::kParamEdit, m_paramLabel, m_paramEdit);
    m_nameEdit->setMinimumWidth(321);
    m_browseButton = new QToolButton(this);
    m_browseButton->setObjectName(QLatin1String(item_program_form::kBrowseButton));
    m_browseButton->setText(QStringLiteral("..."));
    m_browseButton->setMinimumWidth(25);

    layout->addWidget(m_nameLabel, 0, 0, 1, 2);
    layout->addWidget(m_nameEdit, 1, 0, 1, 2);
    // Grid rows 2 and 5 hold no widget; their minimum height sets the three fields apart.
    layout->setRowMinimumHeight(2, 8);
    layout->addWidget(m_pathLabel, 3, 0, 1, 2);
    layout->addWidget(m_pathEdit, 4, 0);
    layout->addWidget(m_browseButton, 4, 1);
    layout->setRowMinimumHeight(5, 8);
    layout->addWidget(m_paramLabel, 6, 0, 1, 2);
    layout->addWidget(m_paramEdit, 7, 0, 1, 2);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->setRowMinimumHeight(8, 12);
    layout->addWidget(bevel, 8, 0, 1, 2, Qt::AlignBottom);

    auto* buttons = new QHBoxLayout;
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QLatin1String(item_program_form::kOkButton));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(75);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QLatin1String(item_program_form::kCancelButton));
    m_cancelButton->setMinimumWidth(75);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons, 9, 0, 1, 2);

    // Browse and OK can throw, and an exception must not leave a Qt slot, so both run through
    // RunGuarded.
    connect(m_browseButton, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { BrowseProgram(); }); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Accept(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The captions must be in place before the size is fixed, since the size hint depends on them.
    // Width and height are compared separately: a hint of 360 x 190 gives 360 x 202.
    FormCreate();
    layout->activate();
    setFixedSize(sizeHint().expandedTo(kDesignSize));
}

void TItemProgramForm::FormCreate() {
    const LanguageTexts& file = m_texts;
    setWindowTitle(LanguageText(file, language::kItemProgrammCaption));
    m_nameLabel->setText(LanguageText(file, language::kProgramName));
    m_pathLabel->setText(LanguageText(file, language::kProgramPath));
    m_paramLabel->setText(LanguageText(file, language::kProgramParam));
    m_okButton->setText(LanguageText(file, language::kButtonOk));
    m_cancelButton->setText(LanguageText(file, language::kButtonCancel));
}

std::optional<ProgramEntry> TItemProgramForm::Run(Mode mode, const ProgramEntry& entry) {
    m_mode = mode;
    // In Add mode the entry passed in is ignored.
    const ProgramEntry shown = mode == Mode::Edit ? entry : ProgramEntry{};
    m_nameEdit->setText(ToQString(shown.Name));
    m_pathEdit->setText(ToQString(shown.Path));
    m_paramEdit->setText(ToQString(shown.Param));
    m_nameEdit->setFocus();
    // The fields keep their texts after the dialog has closed, so they can still be read below.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ProgramEntry{ToUtf8(m_nameEdit->text()), ToUtf8(m_pathEdit->text()), ToUtf8(m_paramEdit->text())};
}

void TItemProgramForm::BrowseProgram() {
    // The dialog opens where the program named now lives, else in the home folder.
    const QFileInfo current(m_pathEdit->text().trimmed());
    // With "/home/u/games/app.exe" in the field the dialog opens in "/home/u/games", even if
    // app.exe itself is gone. The test for an empty text is needed because an empty path counts as
    // the current folder, which exists and would be taken instead of the home folder.
    const QString folder =
        !m_pathEdit->text().trimmed().isEmpty() && current.dir().exists() ? current.dir().path() : QDir::homePath();
    // Three spellings of the ending are listed for matching that heeds case; any other spelling is
    // found under the second filter.
    const QStringList filters{
        QStringLiteral("*.exe (*.exe *.EXE *.Exe)"),
        LanguageText(m_texts, language::kItemProgrammAllFiles) + QStringLiteral(" (*)"),
    };
    // An empty result means the user cancelled, and the path stays as it was.
    const QString file = FileDialog::GetOpenFileName(this, windowTitle(), folder, filters);
    if (!file.isEmpty())
        m_pathEdit->setText(file);
}

void TItemProgramForm::Accept() {
    // A refused entry keeps the dialog open without a message; the field to correct gets the focus.
    switch (CheckProgramEntry(ToUtf8(m_nameEdit->text()), ToUtf8(m_pathEdit->text()))) {
    case ProgramEntryProblem::EmptyName:
        m_nameEdit->setFocus();
        return;
    // A blank path and a path without a file are both mended in the same field.
    case ProgramEntryProblem::EmptyPath:
    case ProgramEntryProblem::NoSuchFile:
        m_pathEdit->setFocus();
        return;
    case ProgramEntryProblem::None:
        break;
    }
    // This is QDialog's accept, not the method it stands in: it ends exec in Run with Accepted.
    accept();
}

} // namespace morvane
