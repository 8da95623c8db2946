/*
 * Builds a frameless window from a picture, cuts it to the picture's outline and shows it as a
 * timed splash or as a window that a click closes. The constructor lays out the labels and
 * animations, then FormCreate applies the outline and the credit. Showing the window leads through
 * showEvent to FormShow, which centres it and starts the fade-in. Closing goes through done, which
 * starts the fade-out, and FinishClosing ends the dialog afterwards. Both animations drive the
 * same window opacity, so one is stopped before the other starts, and they advance only while an
 * event loop runs.
 */
#include "ui/splash/TAboutForm.h"

#include "core/settings/MorvaneSettings.h"
#include "core/splash/PictureRegion.h"
#include "core/splash/TranslationCredit.h"
#include "ui/app/QtText.h"

#include <QBitmap>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

// The picture lives in a static library, whose resources must be registered by hand.
static void RegisterSplashResources() {
    // The macro declares a function at the place where it is used, so this wrapper has to stay
    // outside the namespace or the name would not link.
    Q_INIT_RESOURCE(morvane);
}

namespace morvane {

namespace {

constexpr char kPictureResource[] = ":/splash/splash.png";
// Used only when the picture cannot be loaded. The label rectangles in the constructor are fixed
// numbers that fit inside this size.
constexpr QSize kPictureSize(486, 293);
const QColor kBackground(0, 64, 128);
constexpr char kFixedText[] = "Options editor for Heroes V and HoF";
// The credit line's type shrinks from its design size down to this before the line is shortened.
constexpr int kSmallestCreditPixels = 9;

// The full-window surface whose click closes the window, once it is enabled.
class ClickArea : public QLabel {
public:
    ClickArea(QWidget* parent, std::function<void()> onClick) : QLabel(parent), m_onClick(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the area before the button is released does not count as a
        // click.
        if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// A picture that fails to load is replaced by a plain rectangle, so the window still has a size
// and its text stays readable.
QImage LoadPicture() {
    RegisterSplashResources();
    QImage picture(QString::fromLatin1(kPictureResource));
    if (picture.isNull()) {
        picture = QImage(kPictureSize, QImage::Format_ARGB32);
        picture.fill(kBackground);
    }
    // ToPixelBuffer reads each scan line as 32-bit QRgb values, so the format is fixed here
    // whatever the file holds.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

PixelBuffer ToPixelBuffer(const QImage& image) {
    PixelBuffer buffer{image.width(), image.height(), {}};
    buffer.pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        buffer.pixels.insert(buffer.pixels.end(), row, row + image.width());
    }
    return buffer;
}

// The right and bottom edges of a RegionRect are exclusive: left 10 and right 14 give a width of
// 4, columns 10 to 13. No rectangles at all is passed on as nullopt, which callers take as "leave
// the window unshaped".
std::optional<QRegion> PictureOutline(const QImage& image) {
    const auto rects = GetPictureRegion(ToPixelBuffer(image));
    if (!rects)
        return std::nullopt;
    QRegion region;
    for (const RegionRect& rect : *rects)
        region += QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return region;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, int pixelSize, bool bold,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    // Sizes are in pixels because the label rectangles are too, and because FitCreditLine reads
    // pixelSize() back, which is -1 for a font set in points.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

WindowEffects DetectWindowEffects() {
    const QString platform = QGuiApplication::platformName();
    return {platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
            platform == QLatin1String("cocoa")};
}

void WaitWithoutUserInput(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // User input is held back, not discarded, while timers and painting go on, so a fade keeps
    // moving during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

TAboutForm::TAboutForm(QWidget* parent, const std::filesystem::path& languageFile, WindowEffects effects)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_effects(effects) {
    setObjectName(QStringLiteral("AboutForm"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    const QImage image = LoadPicture();
    setFixedSize(image.size());
    m_outline = PictureOutline(image);
    // The top-left pixel supplies the key colour, and MaskInColor makes the pixels matching it
    // transparent.
    QPixmap pixmap = QPixmap::fromImage(image);
    // Where the window cannot be shaped, the outside of the outline shows the dark blue
    // background instead of the key colour.
    if (m_outline)
        pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgba(image.pixel(0, 0)), Qt::MaskInColor));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QLatin1String(about_form::kPicture));
    m_picture->setGeometry(QRect(QPoint(0, 0), image.size()));
    m_picture->setPixmap(pixmap);

    m_versionLabel = MakeLabel(this, about_form::kVersionLabel, {304, 192, 91, 19}, 13, true, Qt::AlignRight);
    m_versionLabel->setText(QStringLiteral("---"));
    m_creditLabel = MakeLabel(this, about_form::kCreditLabel, {168, 240, 201, 16}, 12, false, Qt::AlignHCenter);
    m_creditLabel->setText(QStringLiteral("---"));
    m_creditLabel->hide();
    m_fixedTextLabel = MakeLabel(this, about_form::kFixedTextLabel, {104, 264, 320, 16}, 13, true, Qt::AlignHCenter);
    m_fixedTextLabel->setText(QLatin1String(kFixedText));

    // The area covers the whole window above the labels. Its click goes through done, so it gets
    // the same fade-out as any other way of closing.
    m_clickArea = new ClickArea(this, [this] { done(QDialog::Accepted); });
    m_clickArea->setObjectName(QLatin1String(about_form::kClickArea));
    m_clickArea->setGeometry(rect());
    m_clickArea->setEnabled(false);
    m_clickArea->raise();

    m_fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeIn->setObjectName(QLatin1String(about_form::kFadeIn));
    m_fadeIn->setDuration(kFadeMilliseconds);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    // No start value is set here, because done takes it from the opacity at the moment of closing.
    m_fadeOut = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeOut->setObjectName(QLatin1String(about_form::kFadeOut));
    m_fadeOut->setDuration(kFadeMilliseconds);
    m_fadeOut->setEndValue(0.0);
    // The signal comes only when the fade reaches its end, so stopping the animation early does
    // not close the window.
    connect(m_fadeOut, &QPropertyAnimation::finished, this, &TAboutForm::FinishClosing);
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this, &TAboutForm::ShowFadeStep);
    connect(m_fadeOut, &QVariantAnimation::valueChanged, this, &TAboutForm::ShowFadeStep);

    FormCreate(languageFile);
}

void TAboutForm::FormCreate(const std::filesystem::path& languageFile) {
    if (m_outline)
        setMask(*m_outline);
    // Until a language file is chosen the label keeps its design text, hidden.
    if (languageFile.empty())
        return;
    const TranslationCredit credit = ReadTranslationCredit(languageFile);
    m_creditLabel->setVisible(credit.shown);
    m_creditLabel->setText(ToQString(credit.text));
    // This measures the text and the font, so it has to follow setText.
    FitCreditLine();
}

void TAboutForm::FitCreditLine() {
    // Translators' names run long: the line takes the picture's whole width at its height, inside
    // the outline, then a smaller type, and is shortened only past the smallest.
    const QRect design = m_creditLabel->geometry();
    const QRegion shape = m_outline.value_or(QRegion(rect()));
    // A column counts as inside only if the shape covers it over the full height of the line, so
    // no letter is cut at its top or bottom.
    auto inside = [&](int x) { return (QRegion(x, design.top(), 1, design.height()) - shape).isEmpty(); };
    // The search walks outwards from the middle of the design rectangle and stops on each side at
    // the first column that leaves the shape.
    int left = design.center().x();
    int right = left;
    while (left > 0 && inside(left - 1))
        --left;
    while (right < width() - 1 && inside(right + 1))
        ++right;
    // With left 50 and right 440 the label starts at 54 and is 391 - 8 = 383 pixels wide. A span
    // that gains nothing over the design width keeps the design rectangle.
    constexpr int kMargin = 4;
    if (right - left > design.width() + 2 * kMargin)
        m_creditLabel->setGeometry(left + kMargin, design.top(), right - left + 1 - 2 * kMargin, design.height());

    const QString text = m_creditLabel->text();
    // The type goes down one pixel at a time, from 12 to 9 at the most, and stops at the first
    // size that fits.
    QFont font = m_creditLabel->font();
    while (QFontMetrics(font).horizontalAdvance(text) > m_creditLabel->width() &&
           font.pixelSize() > kSmallestCreditPixels)
        font.setPixelSize(font.pixelSize() - 1);
    m_creditLabel->setFont(font);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) > m_creditLabel->width())
        m_creditLabel->setText(metrics.elidedText(text, Qt::ElideRight, m_creditLabel->width()));
}

void TAboutForm::SetVersion(const std::string& appVersion) {
    m_versionLabel->setText(QStringLiteral("v") + ToQString(appVersion));
}

void TAboutForm::EnableClickToClose() {
    m_clickArea->setEnabled(true);
}

// The opacity has to be zero before the base class shows the window. A window already visible is
// left alone, so a repeated show() does not blank it.
void TAboutForm::setVisible(bool visible) {
    // Faded in from nothing, so the first frame does not flash at full strength.
    if (visible && !isVisible() && m_effects.fade)
        setWindowOpacity(0.0);
    QDialog::setVisible(visible);
}

void TAboutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TAboutForm::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a screen 1920 pixels wide that begins at 0, a window of 486 gets x = 960 - 243 = 717.
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }
    if (m_effects.fade) {
        // A fade-out still running would pull the opacity down again and close the window at its
        // end.
        m_fadeOut->stop();
        m_fadeIn->start();
    }
}

// With fading on, this returns before the dialog has closed, and the result waits in
// m_closingResult. A second call during the fade-out is ignored, so the first result stands.
void TAboutForm::done(int result) {
    if (!m_effects.fade || !isVisible()) {
        QDialog::done(result);
        return;
    }
    if (m_fadeOut->state() == QAbstractAnimation::Running)
        return;
    m_closingResult = result;
    m_fadeIn->stop();
    // Closing halfway through the fade-in, say at 0.4, fades from 0.4 to 0 without a jump to full
    // strength.
    m_fadeOut->setStartValue(windowOpacity());
    m_fadeOut->start();
}

void TAboutForm::ShowFadeStep() {
    // On X11 the opacity is a property of the window that Qt's connection keeps queued until it
    // next writes to the server: without a paint that flushes it, every step but the last arrives
    // at once, after the fade.
    if (isVisible())
        repaint();
}

void TAboutForm::FinishClosing() {
    m_fadeOut->stop();
    // The base class is called directly, since this class's own done would start another fade.
    QDialog::done(m_closingResult);
}

void TAboutForm::RunSplash(const std::function<void(int milliseconds)>& wait) {
    m_clickArea->setEnabled(false);
    const int fade = m_effects.fade ? kFadeMilliseconds : 0;
    show();
    repaint();
    // With fading this is 500 + 1500 = 2000 milliseconds, otherwise 1500. The callback has to run
    // the event loop, or the fade-in would stand still.
    wait(fade + kSplashMilliseconds);
    done(QDialog::Accepted);
    // done has only started the fade-out at this point; without fading it has already closed the
    // window.
    if (fade > 0)
        wait(fade);
    // The wait may end a moment before the fade does; the window must be gone all the same.
    if (isVisible())
        FinishClosing();
}

void RunStartupSplash(const std::function<TAboutForm&()>& aboutForm, const std::filesystem::path& iniPath,
                      const std::function<void(int milliseconds)>& wait) {
    if (!ReadSetting(iniPath, settings::kShowSplashScreen))
        return;
    TAboutForm& form = aboutForm();
    form.RunSplash(wait);
    // RunSplash switches clicks off at its start, so they can be enabled only after it returns.
    form.EnableClickToClose();
}

} // namespace morvane
