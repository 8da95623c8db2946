/*
 * Asks for one line of text through a modal Qt dialog or, in test mode, from the prepared answer.
 * Boxes asked for in test mode pile up in a record until TakeShown or SetTestMode empties it.
 */
#include "ui/app/InputBox.h"

#include <QInputDialog>
#include <QLineEdit>

namespace morvane {

bool InputBox::s_testMode = false;
std::optional<QString> InputBox::s_nextText;
QList<InputBox::Shown> InputBox::s_shown;

std::optional<QString> InputBox::GetText(QWidget* parent, const QString& caption, const QString& prompt,
                                         const QString& initialText) {
    if (s_testMode) {
        s_shown.append({caption, prompt, initialText});
        std::optional<QString> answer;
        // The swap empties s_nextText, so a prepared text answers one box and the box after it
        // gets Cancel.
        answer.swap(s_nextText);
        return answer;
    }
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initialText);
    // Wide enough for a long profile name; the box's own layout fixes its size from its contents.
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 40);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty text confirmed with OK comes back as an empty string, not as nullopt, so callers
    // can tell it from Cancel.
    return box.textValue();
}

void InputBox::SetTestMode(bool enabled) {
    s_testMode = enabled;
    s_nextText.reset();
    s_shown.clear();
}

void InputBox::SetNextText(const QString& text) {
    s_nextText = text;
}

void InputBox::SetNextCancel() {
    s_nextText.reset();
}

QList<InputBox::Shown> InputBox::TakeShown() {
    QList<Shown> shown;
    shown.swap(s_shown);
    return shown;
}

} // namespace morvane
