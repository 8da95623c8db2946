/*
 * Paints a small box in one colour and emits clicked() for a left click or a confirming key,
 * leaving the reaction to the receiver. A separate chooser asks for a colour through Qt's dialog,
 * unless one was set beforehand.
 */
#include "ui/widgets/ColourSwatch.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace morvane {

ColourSwatch::ColourSwatch(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(60, 18);
}

void ColourSwatch::SetColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // A one-pixel pen draws on the right and bottom edges too, so the rectangle is one smaller to
    // stay inside the widget.
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(outline, isEnabled() ? m_colour : m_colour.lighter(130));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(outline);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(outline.adjusted(2, 2, -2, -2));
    }
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        // Returning here keeps Enter from also pressing a dialog's default button.
        return;
    }
    QFrame::keyPressEvent(event);
}

bool ColourDialog::s_hasNext = false;
QColor ColourDialog::s_next;

// A preset colour serves one call only; otherwise a cancelled dialog returns an invalid colour.
QColor ColourDialog::GetColour(const QColor& initial, QWidget* parent) {
    if (s_hasNext) {
        s_hasNext = false;
        return s_next;
    }
    return QColorDialog::getColor(initial, parent);
}

void ColourDialog::SetNextColour(const QColor& colour) {
    s_hasNext = true;
    s_next = colour;
}

} // namespace morvane
