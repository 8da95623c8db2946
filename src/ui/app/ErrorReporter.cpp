/*
 * Hands the text of a handler's exception, read as UTF-8, to MessageBox::ShowError; anything not
 * derived from std::exception gets a fixed text instead.
 */
#include "ui/app/ErrorReporter.h"

#include "ui/app/MessageBox.h"

#include <exception>

namespace morvane {

void RunGuarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        MessageBox::ShowError(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        MessageBox::ShowError(parent, QStringLiteral("Unexpected failure"));
    }
}

} // namespace morvane
