#include "ui/catalogue/OptionBinders.h"

#include "core/catalogue/NumberInput.h"
#include "core/catalogue/Resolutions.h"
#include "ui/app/QtText.h"
#include "ui/widgets/ColourSwatch.h"
#include "ui/widgets/NumberField.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <optional>
#include <utility>

namespace morvane {

namespace {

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

// The editing shortcuts every text field has. Their key events carry control characters as text
// (Ctrl+A "\x01"), which are no digits.
bool IsEditingShortcut(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey shortcut : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                     QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Deselect})
        if (key.matches(shortcut))
            return true;
    return false;
}

// A paste puts in the clipboard's text whole, or nothing when it is not a whole number.
bool IsNumberPaste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    return !pasted.isEmpty() &&
           std::all_of(pasted.begin(), pasted.end(), [](QChar c) { return IsDigitKey(c.unicode()); });
}

// Drops every typed character that is not a digit or backspace before the input sees it. Keys
// that type nothing, the navigation keys and the editing shortcuts pass; a paste passes only
// when it brings a number.
class DigitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return event->type() == QEvent::KeyPress && !IsNumberPaste();
            if (event->type() == QEvent::ShortcutOverride || IsEditingShortcut(*key))
                return QObject::eventFilter(watched, event);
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
    // Setting the maximum sets the text again, which empties the field's undo history.
    const int limit = std::max(maxChars, static_cast<int>(text.size()));
    if (edit.maxLength() != limit)
        edit.setMaxLength(limit);
}

// The filter goes on the widget that holds the focus (an editable list keeps the focus itself and
// passes keys on to its text) and on the text itself, so every key the user presses meets it.
void InstallNumberInput(QWidget& focusHolder, QLineEdit& edit, int maxChars) {
    focusHolder.installEventFilter(new DigitKeyFilter(&focusHolder));
    if (&edit != &focusHolder)
        edit.installEventFilter(new DigitKeyFilter(&edit));
    LimitLength(edit, maxChars, edit.text());
}

QColor ToColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

Rgb ToRgb(const QColor& colour) {
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

class CheckBoxBinder : public OptionBinder {
public:
    CheckBoxBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_box(new QCheckBox(ToQString(row.caption), &parent)) {
        QObject::connect(m_box, &QCheckBox::toggled, Context(), [this](bool on) {
            m_state.SetChecked(m_row.control, on);
            Changed();
        });
    }
    QWidget* Control() const override { return m_box; }
    void Load() override {
        const QSignalBlocker blocker(m_box);
        m_box->setChecked(m_state.Checked(m_row.control));
    }

private:
    QCheckBox* m_box;
};

class SliderBinder : public OptionBinder {
public:
    SliderBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_slider(new QSlider(Qt::Horizontal, &parent)) {
        m_slider->setRange(0, row.maximum);
        m_slider->setPageStep(1);
        m_slider->setTickPosition(QSlider::TicksBelow);
        m_slider->setTickInterval(1);
        QObject::connect(m_slider, &QSlider::valueChanged, Context(), [this](int position) {
            m_state.SetPosition(m_row.control, position);
            Changed();
        });
    }
    QWidget* Control() const override { return m_slider; }
    void Load() override {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(m_state.Position(m_row.control));
    }

private:
    QSlider* m_slider;
};

class ChoiceListBinder : public OptionBinder {
public:
    ChoiceListBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_list(new QComboBox(&parent)) {
        m_list->setEditable(false);
        for (std::string_view item : row.items)
            m_list->addItem(ToQString(item));
        QObject::connect(m_list, &QComboBox::currentIndexChanged, Context(), [this](int index) {
            m_state.SetSelectedIndex(m_row.control, index);
            Changed();
        });
    }
    QWidget* Control() const override { return m_list; }
    void Load() override {
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentIndex(m_state.SelectedIndex(m_row.control));
    }

private:
    QComboBox* m_list;
};

// The primary screen's size in physical pixels; nothing when Qt knows no screen.
std::optional<ScreenSize> PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return ScreenSize{size.width(), size.height()};
}

// The resolution list: its entries are the texts it stores, the player's screen among them. A size
// the profile holds that no entry has is shown as one more entry, in size order after the game's
// own sizes, and is dropped whenever the list shows the state anew (another profile read, a preset
// applied), so it never outlives the profile it came from.
class ScreenSizeListBinder : public OptionBinder {
public:
    ScreenSizeListBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_list(new QComboBox(&parent)), m_offered(ResolutionChoices(PrimaryScreenSize())) {
        m_list->setEditable(false);
        for (const std::string& item : m_offered)
            m_list->addItem(ToQString(item));
        QObject::connect(m_list, &QComboBox::currentIndexChanged, Context(), [this](int index) {
            if (index < 0)
                return;
            m_state.SetChoiceText(m_row.control, ToUtf8(m_list->itemText(index)));
            Changed();
        });
    }
    QWidget* Control() const override { return m_list; }
    void Load() override {
        const QSignalBlocker blocker(m_list);
        if (m_extra >= 0)
            m_list->removeItem(std::exchange(m_extra, -1));
        const std::string storedText = m_state.ChoiceText(m_row.control);
        const QString stored = ToQString(storedText);
        int index = stored.isEmpty() ? -1 : m_list->findText(stored, Qt::MatchFixedString);
        if (index < 0 && !stored.isEmpty()) {
            m_extra = static_cast<int>(ExtraSizePosition(m_offered, storedText));
            m_list->insertItem(m_extra, stored);
            index = m_extra;
        }
        m_list->setCurrentIndex(index);
    }

private:
    QComboBox* m_list;
    std::vector<std::string> m_offered; // the entries every profile is offered
    int m_extra = -1;                   // where the profile's own size is shown; -1: nowhere
};

class EditableListBinder : public OptionBinder {
public:
    EditableListBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_list(new QComboBox(&parent)) {
        m_list->setEditable(true);
        m_list->setInsertPolicy(QComboBox::NoInsert);
        m_list->setCompleter(nullptr); // "5" typed stays 5; completing it to "50" would change the number
        for (std::string_view item : row.items)
            m_list->addItem(ToQString(item));
        m_list->setMinimumContentsLength(4);
        m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        InstallNumberInput(*m_list, *m_list->lineEdit(), row.maxChars);
        QObject::connect(m_list, &QComboBox::editTextChanged, Context(), [this](const QString& text) {
            LimitLength(*m_list->lineEdit(), m_row.maxChars, text);
            m_state.SetText(m_row.control, ToUtf8(text));
            Changed();
        });
    }
    QWidget* Control() const override { return m_list; }
    QLineEdit* NumberText() const override { return m_row.HasExitCorrection() ? m_list->lineEdit() : nullptr; }
    void Load() override {
        const QSignalBlocker blocker(m_list);
        const QString text = ToQString(m_state.Text(m_row.control));
        LimitLength(*m_list->lineEdit(), m_row.maxChars, text);
        m_list->setEditText(text);
    }

private:
    QComboBox* m_list;
};

// Text fields and number fields both edit a number as text; a number field adds its arrows.
class TextBinder : public OptionBinder {
public:
    TextBinder(QLineEdit& edit, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_edit(&edit) {
        InstallNumberInput(edit, edit, row.maxChars);
        QObject::connect(m_edit, &QLineEdit::textChanged, Context(), [this](const QString& text) {
            LimitLength(*m_edit, m_row.maxChars, text);
            m_state.SetText(m_row.control, ToUtf8(text));
            Changed();
        });
    }
    QWidget* Control() const override { return m_edit; }
    QLineEdit* NumberText() const override { return m_row.HasExitCorrection() ? m_edit : nullptr; }
    void Load() override {
        const QSignalBlocker blocker(m_edit);
        const QString text = ToQString(m_state.Text(m_row.control));
        LimitLength(*m_edit, m_row.maxChars, text);
        m_edit->setText(text);
    }

private:
    QLineEdit* m_edit;
};

class TextFieldBinder : public TextBinder {
public:
    TextFieldBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : TextBinder(*new QLineEdit(&parent), row, state) {
        auto* edit = static_cast<QLineEdit*>(Control());
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    }
};

class NumberFieldBinder : public TextBinder {
public:
    NumberFieldBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : NumberFieldBinder(*new NumberField(ToQString(row.control), ToQString(row.upDown), row.minimum, row.maximum,
                                             row.step, &parent),
                            row, state) {}
    QWidget* Placed() const override { return m_field; }

private:
    NumberFieldBinder(NumberField& field, const CatalogueRow& row, CatalogueState& state)
        : TextBinder(*field.Edit(), row, state), m_field(&field) {
        field.Edit()->setFixedWidth(field.Edit()->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    }

    NumberField* m_field;
};

class ColourSwatchBinder : public OptionBinder {
public:
    ColourSwatchBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state)
        : OptionBinder(row, state), m_swatch(new ColourSwatch(ToQString(row.control), &parent)) {
        QObject::connect(m_swatch, &ColourSwatch::clicked, Context(), [this] {
            const QColor chosen = ColourDialog::GetColour(m_swatch->Colour(), m_swatch->window());
            if (!chosen.isValid())
                return;
            m_swatch->SetColour(chosen);
            m_state.SetColour(m_row.control, ToRgb(chosen));
            Changed();
        });
    }
    QWidget* Control() const override { return m_swatch; }
    void Load() override {
        const QSignalBlocker blocker(m_swatch);
        m_swatch->SetColour(ToColor(m_state.Colour(m_row.control)));
    }

private:
    ColourSwatch* m_swatch;
};

} // namespace

std::unique_ptr<OptionBinder> MakeOptionBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state) {
    std::unique_ptr<OptionBinder> binder;
    switch (row.kind) {
    case ControlKind::CheckBox:
        binder = std::make_unique<CheckBoxBinder>(parent, row, state);
        break;
    case ControlKind::Slider:
        binder = std::make_unique<SliderBinder>(parent, row, state);
        break;
    case ControlKind::ChoiceList:
        if (row.screenSizes)
            binder = std::make_unique<ScreenSizeListBinder>(parent, row, state);
        else
            binder = std::make_unique<ChoiceListBinder>(parent, row, state);
        break;
    case ControlKind::EditableList:
        binder = std::make_unique<EditableListBinder>(parent, row, state);
        break;
    case ControlKind::TextField:
        binder = std::make_unique<TextFieldBinder>(parent, row, state);
        break;
    case ControlKind::NumberField:
        binder = std::make_unique<NumberFieldBinder>(parent, row, state);
        break;
    case ControlKind::ColourSwatch:
        binder = std::make_unique<ColourSwatchBinder>(parent, row, state);
        break;
    }
    binder->Control()->setObjectName(ToQString(row.control));
    return binder;
}

void CorrectNumberText(QLineEdit& edit, const CatalogueRow& row) {
    const QString corrected = ToQString(ClampNumberText(ToUtf8(edit.text()), row.exitLower, row.exitUpper));
    if (corrected != edit.text())
        edit.setText(corrected);
}

} // namespace morvane
