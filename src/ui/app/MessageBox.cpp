/*
 * Shows modal error, question and warning boxes and reduces the button pressed to an Answer.
 * Errors are measured first, and long ones go to a scrolled dialog instead of a plain box. In test
 * mode nothing opens: each text is recorded, and the asking methods get their result from
 * TestAnswer, which first runs a prepared action and then uses up the prepared answer. That state
 * is static, so it is shared by all callers.
 */
#include "ui/app/MessageBox.h"

#include "core/app/AppState.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <utility>

namespace morvane {

bool MessageBox::s_testMode = false;
MessageBox::Answer MessageBox::s_nextAnswer = MessageBox::Answer::Ok;
QStringList MessageBox::s_shown;
std::function<void()> MessageBox::s_whileAsked;

namespace {

// The room an error box may take: most of the screen it opens on, so its button stays in reach.
QSize ErrorBoxRoom(QWidget* parent) {
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The 800x600 fallback, for instance, gives a room of 600x400.
    return {available.width() * 3 / 4, available.height() * 2 / 3};
}

// A text too tall for a plain box (a load that found many bad values lists them all) is shown in a
// scrolled area of bounded height, with the OK button below it.
void ShowScrolledError(QWidget* parent, const QString& text, const QSize& room) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ScrolledErrorBox"));
    box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    auto* icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(iconSize));
    auto* label = new QLabel(text);
    // Without this QLabel guesses the format, and a message containing tags could be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("ErrorText"));
    area->setWidget(label);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The scroll bar's width is added so that a vertical bar does not cover the text or force a
    // horizontal one.
    const QSize wanted = label->sizeHint() + QSize(area->verticalScrollBar()->sizeHint().width() + 4, 4);
    // Keeps space for the icon beside the area and the button below it: a room of 600x400 and an
    // icon of 48 pixels limit this minimum to 512x320.
    area->setMinimumSize(wanted.boundedTo(room - QSize(iconSize + 40, 80)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(area, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    box.setMaximumSize(room);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

} // namespace

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    if (s_testMode) {
        // An error has no answer, so a prepared answer or action stays in place for the next
        // question.
        s_shown.append(text);
        return;
    }
    const QSize room = ErrorBoxRoom(parent);
    const QRect needed = QFontMetrics(QApplication::font("QMessageBox"))
                             .boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, text);
    // The text is measured as wrapped at the room's full width. In a room 400 pixels high, a text
    // of up to 200 pixels still gets the plain box.
    if (needed.height() > room.height() / 2) {
        ShowScrolledError(parent, text, room);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBox::Answer MessageBox::Ask(QWidget* parent, const QString& title, const QString& text) {
    if (const auto answer = TestAnswer(text))
        return *answer;
    // No is the default button, and whatever is not Yes counts as No, so a stray Enter or Escape
    // does not confirm.
    const auto result = QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

MessageBox::Answer MessageBox::Warn(QWidget* parent, const QString& text) {
    if (const auto answer = TestAnswer(text))
        return *answer;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Only OK goes on: closing the box by any other way counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

MessageBox::Answer MessageBox::AskToSave(QWidget* parent, const QString& text) {
    if (const auto answer = TestAnswer(text))
        return *answer;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Yes stands for saving and No for discarding; Escape or closing the box ends in Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Yes;
    case QMessageBox::Discard:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

MessageBox::Answer MessageBox::Choose(QWidget* parent, const QString& text, const QString& first,
                                      const QString& second) {
    if (const auto answer = TestAnswer(text))
        return *answer;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text, QMessageBox::NoButton, parent);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* secondButton = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    // Escape and closing the box count as the second choice, so this box has no separate Cancel.
    box.setEscapeButton(secondButton);
    box.exec();
    // For buttons added with their own text exec() returns no standard button value, so the
    // clicked button itself is compared.
    return box.clickedButton() == firstButton ? Answer::Yes : Answer::No;
}

std::optional<MessageBox::Answer> MessageBox::TestAnswer(const QString& text) {
    if (!s_testMode)
        return std::nullopt;
    s_shown.append(text);
    // Cleared before it runs, so the action happens once, even if it opens another box itself.
    if (const std::function<void()> action = std::exchange(s_whileAsked, nullptr))
        action();
    // Read after the action, which may therefore still set the answer. A box opened by the action
    // takes the prepared answer, and this one then gets Ok unless another is set.
    const Answer answer = s_nextAnswer;
    // Back to Ok for the next box, so a test that expects Yes, No or Cancel must prepare it each
    // time.
    s_nextAnswer = Answer::Ok;
    return answer;
}

void MessageBox::SetWhileAsked(std::function<void()> action) {
    s_whileAsked = std::move(action);
}

// Drops the record and the pending action on every switch, on or off, but keeps the prepared
// answer; SetWhileAsked must therefore come after this call.
void MessageBox::SetTestMode(bool enabled) {
    s_testMode = enabled;
    s_shown.clear();
    s_whileAsked = nullptr;
}

void MessageBox::SetNextAnswer(Answer answer) {
    s_nextAnswer = answer;
}

// Hands over the texts recorded so far and empties the record, so each call reports only what was
// shown since the last.
QStringList MessageBox::TakeShownMessages() {
    QStringList shown;
    shown.swap(s_shown);
    return shown;
}

} // namespace morvane
