#include "ui/catalogue/OptionPages.h"

#include "core/catalogue/NumberInput.h"
#include "ui/widgets/ColourSwatch.h"
#include "ui/widgets/NumberField.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

namespace morvane {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Two number fields of the combat group stand side by side, each under its label.
bool StandsBesideNext(std::string_view control) {
    return control == "ATBAction";
}

// Keys that move the cursor or the focus. Qt attaches text to some of them ("\t" to Tab, "\x7f" to
// Delete on Linux), so they are told apart by key, not by text.
bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Drops every typed character that is not a digit or backspace before the input sees it. Keys
// that type nothing, and the navigation keys, pass. Installed on the widget that holds the focus
// (an editable list keeps the focus itself and passes keys on to its text), so every key the user
// presses meets it.
class DigitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            if (!typed.isEmpty() && !IsNavigationKey(key->key()) && !IsDigitKey(typed.toUcs4().value(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The maximum length limits what the user types or pastes, never what the profile holds: a
// stored text longer than it is shown whole, and typing cannot make it longer.
void LimitLength(QLineEdit& edit, int maxChars, const QString& text) {
    edit.setMaxLength(std::max(maxChars, static_cast<int>(text.size())));
}

QColor ToColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

Rgb ToRgb(const QColor& colour) {
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

} // namespace

OptionPages::OptionPages(QTabWidget& pages, CatalogueState& state,
                         std::function<void(const std::function<void()>&)> guard)
    : QObject(&pages), m_pages(pages), m_state(state), m_guard(std::move(guard)) {
    for (const CataloguePage& page : CataloguePages()) {
        auto* sheet = pages.findChild<QWidget*>(Text(page.name));
        if (sheet != nullptr)
            BuildPage(*sheet, page.name);
    }
    connect(qApp, &QApplication::focusChanged, this, &OptionPages::FocusChanged);
    LoadFromState();
}

QWidget* OptionPages::Control(std::string_view name) const {
    return m_controls.value(Text(name));
}

void OptionPages::BuildPage(QWidget& sheet, std::string_view page) {
    auto* columns = new QHBoxLayout(&sheet);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    QList<QVBoxLayout*> stacks;
    for (const CatalogueGroup& group : CatalogueGroups()) {
        if (group.page != page)
            continue;
        while (stacks.size() <= group.column) {
            auto* stack = new QVBoxLayout;
            stack->setSpacing(6);
            columns->addLayout(stack, 1);
            stacks.append(stack);
        }
        QVBoxLayout* stack = stacks[group.column];
        if (!group.headingControl.empty()) {
            // The switch that heads the group stands above it and stays usable while the group is off.
            m_checkBox2 = new QCheckBox(&sheet);
            m_checkBox2->setObjectName(Text(group.headingControl));
            const CatalogueRow* heading = FindCatalogueRow(group.headingControl);
            if (heading != nullptr) {
                m_checkBox2->setText(Text(heading->caption));
                m_checkBox2->setToolTip(Text(heading->hint));
                m_checkBox2->setStatusTip(Text(heading->hint));
            }
            m_controls.insert(m_checkBox2->objectName(), m_checkBox2);
            connect(m_checkBox2, &QCheckBox::toggled, this, [this](bool on) {
                m_state.SetChecked(kExtendedQualitySwitch, on);
                Changed(kExtendedQualitySwitch);
                CheckBox2Click();
            });
            stack->addWidget(m_checkBox2);
        }
        stack->addWidget(BuildGroup(sheet, group), 1);
    }
    // Pages with one narrow group keep it at a readable width on the left.
    if (stacks.size() == 1)
        columns->addStretch(1);
}

QGroupBox* OptionPages::BuildGroup(QWidget& parent, const CatalogueGroup& group) {
    auto* box = new QGroupBox(Text(group.caption), &parent);
    box->setObjectName(Text(group.name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, group.caption.empty() ? 8 : 6, 8, 8);
    layout->setSpacing(2);
    QHBoxLayout* besideRow = nullptr;
    for (const CatalogueRow& row : CatalogueRows()) {
        if (row.group != group.name || row.control == kExtendedQualitySwitch)
            continue;
        for (const CatalogueLabel& label : CatalogueLabels()) {
            if (label.group == group.name && label.beforeControl == row.control) {
                auto* heading = new QLabel(Text(label.caption), box);
                heading->setObjectName(Text(label.name));
                layout->addSpacing(4);
                layout->addWidget(heading);
            }
        }
        if (StandsBesideNext(row.control)) {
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
    QWidget* control = CreateControl(groupBox, row);
    const QString hint = Text(row.hint);
    control->setToolTip(hint);
    control->setStatusTip(hint);
    if (row.kind == ControlKind::CheckBox) {
        layout.addWidget(control);
        return;
    }
    auto* label = new QLabel(Text(row.caption), &groupBox);
    label->setObjectName(row.label.empty() ? Text(row.control) + QStringLiteral("_Label") : Text(row.label));
    label->setStatusTip(hint);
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
    QWidget* placed = row.kind == ControlKind::NumberField ? control->parentWidget() : control;
    label->setBuddy(control);
    if (narrow)
        layout.addWidget(placed, 0, Qt::AlignLeft);
    else
        layout.addWidget(placed);
}

QWidget* OptionPages::CreateControl(QWidget& parent, const CatalogueRow& row) {
    const QString name = Text(row.control);
    const std::string control(row.control);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(Text(row.caption), &parent);
        connect(box, &QCheckBox::toggled, this, [this, control](bool on) {
            m_state.SetChecked(control, on);
            Changed(control);
        });
        widget = box;
        break;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, &parent);
        slider->setRange(0, row.maximum);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        connect(slider, &QSlider::valueChanged, this, [this, control](int position) {
            m_state.SetPosition(control, position);
            Changed(control);
        });
        widget = slider;
        break;
    }
    case ControlKind::ChoiceList: {
        auto* list = new QComboBox(&parent);
        list->setEditable(false);
        for (std::string_view item : row.items)
            list->addItem(Text(item));
        connect(list, &QComboBox::currentIndexChanged, this, [this, control](int index) {
            m_state.SetSelectedIndex(control, index);
            Changed(control);
        });
        widget = list;
        break;
    }
    case ControlKind::EditableList: {
        auto* list = new QComboBox(&parent);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr); // "5" typed stays 5; completing it to "50" would change the number
        for (std::string_view item : row.items)
            list->addItem(Text(item));
        list->setMinimumContentsLength(4);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        InstallNumberInput(*list, *list->lineEdit(), row);
        connect(list, &QComboBox::editTextChanged, this,
                [this, list, control, maxChars = row.maxChars](const QString& text) {
                    LimitLength(*list->lineEdit(), maxChars, text);
                    m_state.SetText(control, text.toStdString());
                    Changed(control);
                });
        widget = list;
        break;
    }
    case ControlKind::TextField: {
        auto* edit = new QLineEdit(&parent);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        InstallNumberInput(*edit, *edit, row);
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, control, maxChars = row.maxChars](const QString& text) {
                    LimitLength(*edit, maxChars, text);
                    m_state.SetText(control, text.toStdString());
                    Changed(control);
                });
        widget = edit;
        break;
    }
    case ControlKind::NumberField: {
        auto* field = new NumberField(name, Text(row.upDown), row.minimum, row.maximum, row.step, &parent);
        QLineEdit* edit = field->Edit();
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        InstallNumberInput(*edit, *edit, row);
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, control, maxChars = row.maxChars](const QString& text) {
                    LimitLength(*edit, maxChars, text);
                    m_state.SetText(control, text.toStdString());
                    Changed(control);
                });
        m_controls.insert(Text(row.upDown), field->Arrows());
        m_controls.insert(name, edit);
        return edit;
    }
    case ControlKind::ColourSwatch: {
        auto* swatch = new ColourSwatch(name, &parent);
        connect(swatch, &ColourSwatch::clicked, this, [this, swatch, control] {
            const QColor chosen = ColourDialog::GetColour(swatch->Colour(), swatch->window());
            if (!chosen.isValid())
                return;
            swatch->SetColour(chosen);
            m_state.SetColour(control, ToRgb(chosen));
            Changed(control);
        });
        widget = swatch;
        break;
    }
    }
    widget->setObjectName(name);
    m_controls.insert(name, widget);
    return widget;
}

void OptionPages::InstallNumberInput(QWidget& focusHolder, QLineEdit& edit, const CatalogueRow& row) {
    focusHolder.installEventFilter(new DigitKeyFilter(&focusHolder));
    if (&edit != &focusHolder)
        edit.installEventFilter(new DigitKeyFilter(&edit));
    LimitLength(edit, row.maxChars, edit.text());
    if (row.HasExitCorrection())
        m_numberInputs.insert(&edit, &row);
}

void OptionPages::Changed(std::string_view control) {
    m_state.MarkChanged(control);
}

void OptionPages::FocusChanged(QWidget* old, QWidget* now) {
    // The correction runs only when the focus moves on to another control of the same window;
    // a menu, a tool button or a preset button takes no focus and corrects nothing.
    auto* edit = qobject_cast<QLineEdit*>(old);
    if (auto* combo = qobject_cast<QComboBox*>(old); combo != nullptr && combo->isEditable())
        edit = combo->lineEdit(); // an editable list keeps the focus itself and lends it to its text
    if (edit == nullptr || now == nullptr || now->window() != edit->window())
        return;
    const CatalogueRow* row = m_numberInputs.value(edit, nullptr);
    if (row == nullptr)
        return;
    m_guard([edit, row] {
        const std::string corrected = ClampNumberText(edit->text().toStdString(), row->exitLower, row->exitUpper);
        if (QString::fromStdString(corrected) != edit->text())
            edit->setText(QString::fromStdString(corrected));
    });
}

void OptionPages::LoadFromState() {
    for (const CatalogueRow& row : CatalogueRows())
        LoadControl(row);
    CheckBox2Click();
}

void OptionPages::LoadControl(const CatalogueRow& row) {
    QWidget* widget = Control(row.control);
    if (widget == nullptr)
        return;
    const QSignalBlocker blocker(widget);
    switch (row.kind) {
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(widget)->setChecked(m_state.Checked(row.control));
        break;
    case ControlKind::Slider:
        static_cast<QSlider*>(widget)->setValue(m_state.Position(row.control));
        break;
    case ControlKind::ChoiceList:
        static_cast<QComboBox*>(widget)->setCurrentIndex(m_state.SelectedIndex(row.control));
        break;
    case ControlKind::EditableList: {
        auto* list = static_cast<QComboBox*>(widget);
        const QString text = QString::fromStdString(m_state.Text(row.control));
        LimitLength(*list->lineEdit(), row.maxChars, text);
        list->setEditText(text);
        break;
    }
    case ControlKind::TextField:
    case ControlKind::NumberField: {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = QString::fromStdString(m_state.Text(row.control));
        LimitLength(*edit, row.maxChars, text);
        edit->setText(text);
        break;
    }
    case ControlKind::ColourSwatch:
        static_cast<ColourSwatch*>(widget)->SetColour(ToColor(m_state.Colour(row.control)));
        break;
    }
}

void OptionPages::CheckBox2Click() {
    if (m_checkBox2 == nullptr)
        return;
    const bool on = m_checkBox2->isChecked();
    for (std::string_view name : ExtendedQualityControls()) {
        QWidget* widget = Control(name);
        if (widget == nullptr)
            widget = m_pages.findChild<QWidget*>(Text(name));
        if (widget != nullptr)
            widget->setEnabled(on);
    }
}

} // namespace morvane
