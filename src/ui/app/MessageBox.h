#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace morvane {

// Every modal box of Morvane goes through here, so tests can answer them without blocking:
// in test mode a box is not shown, its text is recorded and the prepared answer is returned.
class MessageBox {
public:
    enum class Answer { Ok, Cancel, Yes, No };

    // A text too tall for the screen (many bad values) scrolls, the OK button below it.
    static void ShowError(QWidget* parent, const QString& text);
    // A question with Yes and No (the default); Return, Escape and closing the box answer No.
    static Answer Ask(QWidget* parent, const QString& title, const QString& text);
    // A warning with OK and Cancel; Escape and closing the box answer Cancel.
    static Answer Warn(QWidget* parent, const QString& text);
    // Unsaved edits: Save (Yes, the default), Discard (No) or Cancel; Escape and closing the box
    // answer Cancel.
    static Answer AskToSave(QWidget* parent, const QString& text);
    // A question between two named answers: the first (Yes, the default) or the second (No);
    // Escape and closing the box answer No.
    static Answer Choose(QWidget* parent, const QString& text, const QString& first, const QString& second);

    static void SetTestMode(bool enabled);
    static void SetNextAnswer(Answer answer);
    static QStringList TakeShownMessages();
    // Runs `action` when the next box is asked, before its answer is given: what happens while a
    // player thinks (the game writing its files).
    static void SetWhileAsked(std::function<void()> action);

private:
    // In test mode: records the text and gives the prepared answer.
    static std::optional<Answer> TestAnswer(const QString& text);

    static bool s_testMode;
    static Answer s_nextAnswer;
    static QStringList s_shown;
    static std::function<void()> s_whileAsked;
};

} // namespace morvane
