/*
 * Puts a line edit beside two arrow buttons and sends clicks and the Up and Down keys down one
 * stepping path. A click leaves UpDownButtons as a signal of 1 or -1 that StepBy receives; a key
 * press reaches StepBy through an event filter on the line edit. StepBy works from the text in the
 * field, so no separate number has to be kept in step with what was typed.
 */
#include "ui/widgets/NumberField.h"

#include "core/catalogue/NumberInput.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace morvane {

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto makeButton = [this](Qt::ArrowType arrow, const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(arrow);
        // While a button is held down Qt repeats its clicked signal, so one long press makes many
        // steps.
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus in the text field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        button->setIconSize(QSize(7, 7));
        return button;
    };
    m_up = makeButton(Qt::UpArrow, "Up");
    m_down = makeButton(Qt::DownArrow, "Down");
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

NumberField::NumberField(const QString& fieldName, const QString& arrowsName, int minimum, int maximum, int step,
                         QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step) {
    setObjectName(fieldName + QStringLiteral("_Box"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(fieldName);
    m_edit->installEventFilter(this);
    m_arrows = new UpDownButtons(this);
    m_arrows->setObjectName(arrowsName);
    m_edit->setFixedHeight(22);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_arrows);
    connect(m_arrows, &UpDownButtons::stepped, this, &NumberField::StepBy);
}

void NumberField::StepBy(int direction) {
    const std::int64_t next = StepNumberText(m_edit->text().toStdString(), direction, m_minimum, m_maximum, m_step);
    // The text is written before the signal goes out, so a listener that reads the field finds the
    // new number.
    m_edit->setText(QString::number(next));
    emit stepped(static_cast<int>(next));
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true ends the event here; the line edit does not handle the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvane
