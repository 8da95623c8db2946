/*
 * Turns the catalogue's groups and rows into widgets on the tab sheets and keeps a binder for each
 * row it builds. Immediate and deferred pages share one path, BuildSheet: widgets first, then the
 * language's texts, then the state, then the enabling of the extended quality controls. The binder
 * list and the lookup tables grow as pages are built, so a reload covers just the pages that exist
 * by then. Number inputs are corrected by one routine, reached either from a focus move or from
 * FinishEditing.
 */
#include "ui/catalogue/OptionPages.h"

#include "ui/app/QtText.h"
#include "ui/widgets/DeferredPage.h"
#include "ui/widgets/NumberField.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace morvane {

OptionPages::OptionPages(QTabWidget& pages, CatalogueState& state, Guard guard, PageTexts pageTexts)
    : QObject(&pages), m_pages(pages), m_state(state), m_guard(std::move(guard)), m_pageTexts(std::move(pageTexts)) {
    // A single application-wide connection serves the number inputs of all pages, including those
    // built later; FocusChanged picks out the moves that matter.
    connect(qApp, &QApplication::focusChanged, this, &OptionPages::FocusChanged);
    for (const CataloguePage& page : CataloguePages()) {
        auto* sheet = pages.findChild<QWidget*>(ToQString(page.name));
        if (sheet == nullptr)
            continue;
        // The builder can run long after this loop has ended, so it holds the sheet's pointer and
        // the name's view by copy. The characters behind the view are still the catalogue's and
        // must outlive the page.
        if (auto* deferred = qobject_cast<DeferredPage*>(sheet))
            deferred->SetBuilder([this, deferred, name = page.name] { BuildSheet(*deferred, name); });
        else
            BuildSheet(*sheet, page.name);
    }
}

OptionPages::~OptionPages() = default;

void OptionPages::BuildShownPage() {
    if (auto* deferred = qobject_cast<DeferredPage*>(m_pages.currentWidget()))
        deferred->EnsureBuilt();
}

void OptionPages::BuildSheet(QWidget& sheet, std::string_view page) {
    // Binders from this index on belong to the new sheet. With 40 binders present and 12 added,
    // the loop below loads 40 to 51 and leaves the earlier pages alone.
    const std::size_t first = m_binders.size();
    BuildPage(sheet, page);
    if (m_pageTexts)
        m_pageTexts(sheet);
    // Loading comes after the texts because a text pass may refill a choice list and reset its
    // selection, as ApplyPageTexts does.
    for (std::size_t i = first; i < m_binders.size(); ++i)
        m_binders[i]->Load();
    // The switch signals only a change, so one that loads as it already stood would leave the new
    // controls enabled regardless of it without this call.
    ExtendedQualitySwitchClick();
    emit PageBuilt(&sheet);
}

// A control "Abc" with no label name of its own gets "Abc_Label". The text pass finds labels
// through this same method, so building and translating agree on the name.
QString OptionPages::LabelName(const CatalogueRow& row) {
    return row.label.empty() ? ToQString(row.control) + QStringLiteral("_Label") : ToQString(row.label);
}

QWidget* OptionPages::Control(std::string_view name) const {
    return m_controls.value(ToQString(name));
}

void OptionPages::BuildPage(QWidget& sheet, std::string_view page) {
    auto* columns = new QHBoxLayout(&sheet);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    QList<QVBoxLayout*> stacks;
    for (const CatalogueGroup& group : CatalogueGroups()) {
        if (group.page != page)
            continue;
        // Columns are added up to the one the group asks for: a first group in column 1 creates
        // columns 0 and 1, and column 0 stays empty until a group names it.
        while (stacks.size() <= group.column) {
            auto* stack = new QVBoxLayout;
            stack->setSpacing(6);
            columns->addLayout(stack, 1);
            stacks.append(stack);
        }
        QVBoxLayout* stack = stacks[group.column];
        // A heading control must name a check box row of the catalogue, as the row is used and its
        // widget cast without a test.
        if (!group.headingControl.empty()) {
            // The switch that heads the group stands above it and stays usable while the group is off.
            const CatalogueRow* heading = FindCatalogueRow(group.headingControl);
            auto binder = MakeOptionBinder(sheet, *heading, m_state);
            binder->SetEditedHandler([this] { emit Edited(); });
            m_extendedQualitySwitch = static_cast<QCheckBox*>(binder->Control());
            m_extendedQualitySwitch->setToolTip(ToQString(heading->hint));
            m_extendedQualitySwitch->setStatusTip(ToQString(heading->hint));
            m_controls.insert(m_extendedQualitySwitch->objectName(), m_extendedQualitySwitch);
            connect(m_extendedQualitySwitch, &QCheckBox::toggled, this, &OptionPages::ExtendedQualitySwitchClick);
            m_binders.push_back(std::move(binder));
            stack->addWidget(m_extendedQualitySwitch);
        }
        stack->addWidget(BuildGroup(sheet, group), 1);
    }
    // Pages with one narrow group keep it at a readable width on the left.
    if (stacks.size() == 1)
        columns->addStretch(1);
}

QGroupBox* OptionPages::BuildGroup(QWidget& parent, const CatalogueGroup& group) {
    auto* box = new QGroupBox(ToQString(group.caption), &parent);
    box->setObjectName(ToQString(group.name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, group.caption.empty() ? 8 : 6, 8, 8);
    layout->setSpacing(2);
    QHBoxLayout* besideRow = nullptr;
    for (const CatalogueRow& row : CatalogueRows()) {
        // The extended quality switch is left out here because BuildPage places it above the
        // group; building it again would give one control two widgets and two binders.
        if (row.group != group.name || row.control == kExtendedQualitySwitch)
            continue;
        for (const CatalogueLabel& label : CatalogueLabels()) {
            if (label.group == group.name && label.beforeControl == row.control) {
                auto* heading = new QLabel(ToQString(label.caption), box);
                heading->setObjectName(ToQString(label.name));
                layout->addSpacing(4);
                layout->addWidget(heading);
            }
        }
        // Such a row opens a line that the next row completes. For A (beside next), B and C, A
        // takes the first cell, B the second, and C is laid out below at full width. If B is also
        // marked, it opens a new line and shares it with C instead.
        if (row.besideNext) {
            besideRow = new QHBoxLayout;
            besideRow->setSpacing(12);
            layout->addLayout(besideRow);
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            besideRow->addLayout(cell);
            BuildRow(*box, *cell, row);
            continue;
        }
        if (besideRow != nullptr) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            besideRow->addLayout(cell);
            BuildRow(*box, *cell, row);
            besideRow->addStretch(1);
            besideRow = nullptr;
            continue;
        }
        BuildRow(*box, *layout, row);
    }
    layout->addStretch(1);
    return box;
}

void OptionPages::BuildRow(QWidget& groupBox, QBoxLayout& layout, const CatalogueRow& row) {
    auto binder = MakeOptionBinder(groupBox, row, m_state);
    binder->SetEditedHandler([this] { emit Edited(); });
    QWidget* control = binder->Control();
    m_controls.insert(control->objectName(), control);
    if (auto* field = qobject_cast<NumberField*>(binder->Placed()))
        m_controls.insert(ToQString(row.upDown), field->Arrows());
    // The table keeps the address of the catalogue's row, so the rows must stay in place as long
    // as the pages do.
    if (QLineEdit* number = binder->NumberText())
        m_numberInputs.insert(number, &row);
    // Taken before the binder is moved into the list, since the local pointer is empty afterwards.
    QWidget* placed = binder->Placed();
    m_binders.push_back(std::move(binder));

    const QString hint = ToQString(row.hint);
    control->setToolTip(hint);
    control->setStatusTip(hint);
    // A check box carries its own caption, so it gets no separate label.
    if (row.kind == ControlKind::CheckBox) {
        layout.addWidget(control);
        return;
    }
    auto* label = new QLabel(ToQString(row.caption), &groupBox);
    label->setObjectName(LabelName(row));
    label->setStatusTip(hint);
    label->setBuddy(control);
    if (row.kind == ControlKind::ColourSwatch) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(label, 1);
        line->addWidget(control);
        layout.addLayout(line);
        return;
    }
    layout.addSpacing(3);
    layout.addWidget(label);
    const bool narrow = row.kind == ControlKind::NumberField || row.kind == ControlKind::TextField ||
                        row.kind == ControlKind::EditableList;
    if (narrow)
        layout.addWidget(placed, 0, Qt::AlignLeft);
    else
        layout.addWidget(placed);
}

QLineEdit* OptionPages::NumberInputOf(QWidget* widget) const {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->isEditable())
        edit = combo->lineEdit(); // an editable list keeps the focus itself and lends it to its text
    // Other line edits, such as plain text fields, are absent from the table and yield nullptr, so
    // they leave without a correction.
    return edit != nullptr && m_numberInputs.contains(edit) ? edit : nullptr;
}

// The edit must be in the table, which both callers ensure by going through NumberInputOf. When
// the correction throws, the assignment after it is skipped and the result stays false.
bool OptionPages::CorrectNumberInput(QLineEdit& edit) {
    const CatalogueRow* row = m_numberInputs.value(&edit, nullptr);
    bool corrected = false;
    m_guard([&] {
        CorrectNumberText(edit, *row);
        corrected = true;
    });
    return corrected;
}

void OptionPages::FocusChanged(QWidget* old, QWidget* now) {
    // The correction runs when the focus moves on to another control of the same window; a menu,
    // a tool button or a preset button takes no focus, and the command behind it finishes the edit
    // itself (FinishEditing).
    QLineEdit* edit = NumberInputOf(old);
    // Qt reports a null new widget when the application loses the focus, so switching to another
    // program leaves a half-typed number as it is.
    if (edit == nullptr || now == nullptr || now->window() != edit->window())
        return;
    CorrectNumberInput(*edit);
}

bool OptionPages::FinishEditing() {
    // The window's own focus widget is asked for, as it is remembered even while another window is
    // active.
    QLineEdit* edit = NumberInputOf(m_pages.window()->focusWidget());
    return edit == nullptr || CorrectNumberInput(*edit);
}

void OptionPages::LoadFromState() {
    for (const auto& binder : m_binders)
        binder->Load();
    ExtendedQualitySwitchClick();
}

void OptionPages::ExtendedQualitySwitchClick() {
    // The switch does not exist until its page is built; BuildSheet calls this again after each
    // page.
    if (m_extendedQualitySwitch == nullptr)
        return;
    const bool on = m_extendedQualitySwitch->isChecked();
    for (std::string_view name : ExtendedQualityControls()) {
        QWidget* widget = Control(name);
        // Names that are no bound control are looked up among the widgets under the tabs. One
        // still not found belongs to nothing built yet and is passed over.
        if (widget == nullptr)
            widget = m_pages.findChild<QWidget*>(ToQString(name));
        if (widget != nullptr)
            widget->setEnabled(on);
    }
}

} // namespace morvane
