/*
 * Lists the stored programs in a table and lets the user add, change and delete them in memory.
 * Run has FormShow read the settings file into m_entries; each change is made to m_entries first
 * and the whole table is then redrawn by ShowEntries, so table row n stands for entry n. The texts
 * of one entry are edited in the shared item dialog. SaveAndClose is the one place that writes,
 * and after a cancel the next showing reads the file anew.
 */
#include "ui/programs/TProgrammsForm.h"

#include "core/i18n/LanguageKeys.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/LanguageText.h"
#include "ui/app/QtText.h"
#include "ui/programs/TItemProgramForm.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace morvane {

namespace {

// The client size the dialog was designed for; larger only where the system font needs room.
constexpr QSize kDesignSize(483, 265);
// These add up to 440, less than the table's minimum width of 465; the last column stretches over
// what is left, so its 130 is only a starting value.
constexpr int kColumnWidths[] = {120, 190, 130};

} // namespace

// The item dialog is kept by reference and must outlive this one.
TProgrammsForm::TProgrammsForm(QWidget* parent, std::filesystem::path iniPath, std::filesystem::path languageFile,
                               TItemProgramForm& itemForm, std::function<void()> rebuildMenu)
    : QDialog(parent), m_iniPath(std::move(iniPath)), m_texts(std::move(languageFile)), m_itemForm(itemForm),
      m_rebuildMenu(std::move(rebuildMenu)) {
    setObjectName(QStringLiteral("ProgrammsForm"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(7);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(7);
    auto makeButton = [this](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setMinimumWidth(89);
        // In a dialog a push button with the focus would otherwise become the default, and Enter
        // would press it instead of OK.
        button->setAutoDefault(false);
        return button;
    };
    m_addButton = makeButton(programms_form::kAddButton);
    m_editButton = makeButton(programms_form::kEditButton);
    m_deleteButton = makeButton(programms_form::kDeleteButton);
    tools->addWidget(m_addButton);
    tools->addWidget(m_editButton);
    tools->addWidget(m_deleteButton);
    tools->addStretch(1);
    layout->addLayout(tools);

    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QLatin1String(programms_form::kList));
    // Whole rows, one at a time: SelectedRow relies on this when it looks at the first selected
    // range only.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Text typed straight into a cell would never reach m_entries, so editing goes through the
    // item dialog.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        m_list->setColumnWidth(column, kColumnWidths[column]);
    m_list->setMinimumSize(465, 169);
    layout->addWidget(m_list, 1);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);

    auto* buttons = new QHBoxLayout;
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QLatin1String(programms_form::kOkButton));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(89);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QLatin1String(programms_form::kCancelButton));
    m_cancelButton->setMinimumWidth(83);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AddProgram(); }); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { EditProgram(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { DeleteProgram(); }); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { SaveAndClose(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click edits its row and the Delete key removes the selected one, as in a file manager.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { RunGuarded(this, [this] { EditProgram(); }); });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_list);
    // The key works only while the table itself has the focus.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { RunGuarded(this, [this] { DeleteProgram(); }); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &TProgrammsForm::UpdateButtons);

    // The captions come first, as the fixed size is worked out from them.
    FormCreate();
    layout->activate();
    setFixedSize(sizeHint().expandedTo(kDesignSize));
}

void TProgrammsForm::FormCreate() {
    const LanguageTexts& file = m_texts;
    setWindowTitle(LanguageText(file, language::kProgrammsCaption));
    m_addButton->setText(LanguageText(file, language::kProgrammsAdd));
    m_editButton->setText(LanguageText(file, language::kProgrammsEdit));
    m_deleteButton->setText(LanguageText(file, language::kProgrammsDelete));
    m_list->setHorizontalHeaderLabels({
        LanguageText(file, language::kProgramName),
        LanguageText(file, language::kProgramPath),
        LanguageText(file, language::kProgramParam),
    });
    m_okButton->setText(LanguageText(file, language::kButtonOk));
    m_cancelButton->setText(LanguageText(file, language::kButtonCancel));
}

void TProgrammsForm::Run() {
    // The table is filled before exec, which returns only when the window has closed.
    RunGuarded(this, [this] { FormShow(); });
    exec();
}

void TProgrammsForm::FormShow() {
    m_entries = ReadProgramList(m_iniPath);
    // A row of -1 selects nothing.
    ShowEntries(-1);
}

void TProgrammsForm::ShowEntries(int selectedRow) {
    m_list->clearContents();
    m_list->setRowCount(static_cast<int>(m_entries.size()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const ProgramEntry& entry = m_entries[static_cast<std::size_t>(row)];
        int column = 0;
        // The order name, path, parameters must match the header labels set in FormCreate.
        for (const std::string* text : {&entry.Name, &entry.Path, &entry.Param}) {
            auto* item = new QTableWidgetItem(ToQString(*text));
            // The cells cut long texts in the middle; the tool tip shows the whole.
            item->setToolTip(item->text());
            // The table takes ownership of the item, and clearContents deletes it at the next
            // redraw.
            m_list->setItem(row, column++, item);
        }
    }
    m_list->clearSelection();
    // The current cell is separate from the selection and could otherwise remain on a row from
    // before the redraw.
    m_list->setCurrentCell(-1, -1);
    if (selectedRow >= 0 && selectedRow < m_list->rowCount())
        m_list->selectRow(selectedRow);
    // The selection signal alone is not enough: the Add button depends on the number of entries,
    // which can change while the selection does not.
    UpdateButtons();
}

int TProgrammsForm::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    // The answer is -1 when nothing is selected; callers must test for it before using it as an
    // index.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TProgrammsForm::UpdateButtons() {
    // At the limit Add is greyed out; deleting one entry enables it again.
    m_addButton->setEnabled(m_entries.size() < static_cast<std::size_t>(kMaxPrograms));
    m_editButton->setEnabled(SelectedRow() >= 0);
    m_deleteButton->setEnabled(SelectedRow() >= 0);
}

void TProgrammsForm::AddProgram() {
    if (m_entries.size() >= static_cast<std::size_t>(kMaxPrograms))
        return;
    // An empty result means the item dialog was cancelled, and the list stays untouched.
    const auto entry = m_itemForm.Run(TItemProgramForm::Mode::Add, {});
    if (!entry)
        return;
    m_entries.push_back(*entry);
    // The new entry is selected: added to three others it gets row 3.
    ShowEntries(static_cast<int>(m_entries.size()) - 1);
}

void TProgrammsForm::EditProgram() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const auto entry = m_itemForm.Run(TItemProgramForm::Mode::Edit, m_entries[static_cast<std::size_t>(row)]);
    if (!entry)
        return;
    // The row is still valid here, since the item dialog is modal and the list cannot change while
    // it is open.
    m_entries[static_cast<std::size_t>(row)] = *entry;
    ShowEntries(row);
}

void TProgrammsForm::DeleteProgram() {
    // The Delete key gets here without the button, and so also when no row is selected.
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_entries.erase(m_entries.begin() + row);
    // The later entries have moved up by one. Nothing is selected afterwards, so pressing Delete
    // again does not remove the next program.
    ShowEntries(-1);
}

void TProgrammsForm::SaveAndClose() {
    // A refused write ends here: the dialog stays open and the menu keeps what it showed.
    WriteProgramList(m_iniPath, m_entries);
    // The menu is rebuilt after the write, so a rebuild that reads the file finds the new list. An
    // empty function is allowed, but calling one would throw.
    if (m_rebuildMenu)
        m_rebuildMenu();
    accept();
}

} // namespace morvane
