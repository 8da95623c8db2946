/*
 * Shows a text read-only in a resizable modal window with a fixed-width font. The constructor
 * builds the window and sizes it from the font's measurements; ShowText then fills, centres and
 * runs it, returning once the window is closed.
 */
#include "ui/profile/TViewForm.h"

#include "core/i18n/Languages.h"

#include "core/i18n/LanguageKeys.h"
#include "ui/app/LanguageText.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace morvane {

namespace {

// The window's outer size as designed; the text box keeps an 8 pixel margin on every side.
constexpr int kDesignWidth = 441;
constexpr int kDesignHeight = 475;
constexpr int kMargin = 8;
constexpr int kTextPointSize = 10;
// The game's own header lines are 78 characters wide; the window opens wide enough for them.
constexpr int kShownColumns = 80;

} // namespace

TViewForm::TViewForm(QWidget* parent, const std::filesystem::path& languageFile) : QDialog(parent) {
    setObjectName(QLatin1String(view_form::kWindow));
    setWindowTitle(LanguageText(LanguageTexts(languageFile), language::kView.caption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QLatin1String(view_form::kMemo));
    m_memo->setReadOnly(true);
    // Lines stay whole, as in the file: a wrapped line would read as two.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kTextPointSize);
    m_memo->setFont(font);
    // A tab stop is eight character cells, measured in fractions of a pixel so that tabbed text
    // lines up with the columns.
    m_memo->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_memo);
    const int textWidth = QFontMetrics(font).horizontalAdvance(QString(kShownColumns, QLatin1Char('0')));
    // Everything that takes width beside the text: the layout margins, the frame, the permanent
    // scroll bar and the document's inner margin. Leaving one out would cut into the 80 columns.
    const int chrome = 2 * kMargin + 2 * m_memo->frameWidth() + m_memo->verticalScrollBar()->sizeHint().width() +
                       static_cast<int>(m_memo->document()->documentMargin() * 2);
    // The designed width is the lower limit. At 8 pixels a character the text alone needs 640,
    // more than 441, so the window widens; its height stays 475.
    resize(std::max(kDesignWidth, textWidth + chrome), kDesignHeight);
}

void TViewForm::ShowText(const QString& text) {
    m_memo->setPlainText(text);
    m_memo->moveCursor(QTextCursor::Start);
    m_memo->setFocus();
    CentreOnScreen();
    exec();
}

void TViewForm::CentreOnScreen() {
    // The parent's screen is preferred, so the window opens on the monitor the user is working on.
    const QScreen* screen = parentWidget() != nullptr && parentWidget()->screen() != nullptr
                                ? parentWidget()->screen()
                                : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    // The available area leaves out task bars and docks, so the centre is that of the usable
    // space.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace morvane
