#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace morvane {

// The platform's input box: a caption, a prompt, one text field and OK and Cancel. Every input
// box of Morvane goes through here, so tests can answer it without blocking: in test mode the box
// is not shown, what it would have shown is recorded and the prepared answer is returned.
class InputBox {
public:
    // The text confirmed with OK; nothing when the box was cancelled, escaped or closed.
    static std::optional<QString> GetText(QWidget* parent, const QString& caption, const QString& prompt,
                                          const QString& initialText);

    struct Shown {
        QString caption;
        QString prompt;
        QString initialText;
    };

    // Test mode answers Cancel unless a text has been prepared for the next box.
    static void SetTestMode(bool enabled);
    static void SetNextText(const QString& text);
    static void SetNextCancel();
    static QList<Shown> TakeShown();

private:
    static bool s_testMode;
    static std::optional<QString> s_nextText;
    static QList<Shown> s_shown;
};

} // namespace morvane
