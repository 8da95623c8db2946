#include "ui/app/MessageBox.h"

#include "core/app/AppState.h"

#include <QMessageBox>

namespace morvane {

bool MessageBox::s_testMode = false;
MessageBox::Answer MessageBox::s_nextAnswer = MessageBox::Answer::Ok;
QStringList MessageBox::s_shown;

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    if (s_testMode) {
        s_shown.append(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBox::Answer MessageBox::Ask(QWidget* parent, const QString& title, const QString& text) {
    if (s_testMode) {
        s_shown.append(text);
        const Answer answer = s_nextAnswer;
        s_nextAnswer = Answer::Ok;
        return answer;
    }
    const auto result =
        QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

MessageBox::Answer MessageBox::Warn(QWidget* parent, const QString& text) {
    if (s_testMode) {
        s_shown.append(text);
        const Answer answer = s_nextAnswer;
        s_nextAnswer = Answer::Ok;
        return answer;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Only OK goes on: closing the box by any other way counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void MessageBox::SetTestMode(bool enabled) {
    s_testMode = enabled;
    s_shown.clear();
}

void MessageBox::SetNextAnswer(Answer answer) {
    s_nextAnswer = answer;
}

QStringList MessageBox::TakeShownMessages() {
    QStringList shown;
    shown.swap(s_shown);
    return shown;
}

} // namespace morvane
