/*
 * Checks the about window in its two uses: as the startup splash run by RunStartupSplash, and as
 * the window opened from the help menu. The splash takes its waiting as a function, so the tests
 * pass one that records the milliseconds and returns at once, and look at the window in the middle
 * of the run. Fades are checked through the named animations, not through what is drawn. Other
 * tests cover the picture's outline and the translator's credit, which comes from the language
 * file given to the form.
 */
#include "core/settings/IniFile.h"
#include "support/UiTestSupport.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/splash/TAboutForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace morvane;
using test::Child;
using test::IsModalOnScreen;

namespace {

QLabel* ClickArea(TAboutForm& form) {
    return Child<QLabel>(&form, "Label1");
}

QPropertyAnimation* Fade(TAboutForm& form, const char* name) {
    return Child<QPropertyAnimation>(&form, name);
}

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform has neither window opacity nor window masks and says so at every step
// of a fade; what the window asks for is checked by its structure instead.
void WithoutPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The shared start of the message covers both the opacity and the mask complaint; everything
    // else goes on to the handler that was there before.
    if (message.startsWith(QLatin1String("This plugin does not support setting window")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once before the tests, since qInstallMessageHandler gives back the former handler,
    // which WithoutPlatformLimits needs for passing messages on.
    void initTestCase() { g_defaultHandler = qInstallMessageHandler(WithoutPlatformLimits); }
    void init() { MessageBox::SetTestMode(true); }

    void theSplashFadesInWaitsAndFadesOutAndIgnoresClicks() {
        test::TestHome home;
        TAboutForm about(nullptr, {}, WindowEffects{true});
        std::vector<int> waits;
        bool checkedWhileShown = false;
        // The lambda names its return type as a reference, since without it the form would be
        // returned by value, and a QObject cannot be copied.
        RunStartupSplash([&]() -> TAboutForm& { return about; }, home.IniPath(),
                         [&](int milliseconds) {
                             waits.push_back(milliseconds);
                             // The second wait, for the fade-out, is only recorded; the checks
                             // below hold for the first one, while the fade-in has just begun.
                             if (waits.size() != 1)
                                 return;
                             QVERIFY(about.isVisible());
                             QVERIFY(!ClickArea(about)->isEnabled());
                             QPropertyAnimation* fadeIn = Fade(about, "FadeIn");
                             QCOMPARE(fadeIn->state(), QAbstractAnimation::Running);
                             QCOMPARE(fadeIn->duration(), 500);
                             QCOMPARE(fadeIn->propertyName(), QByteArray("windowOpacity"));
                             QCOMPARE(fadeIn->startValue().toDouble(), 0.0);
                             QCOMPARE(fadeIn->endValue().toDouble(), 1.0);
                             QTest::mouseClick(ClickArea(about), Qt::LeftButton);
                             QVERIFY(about.isVisible());
                             checkedWhileShown = true;
                         });
        // A failing QVERIFY in the lambda returns from the lambda alone, so this flag shows that
        // its checks ran to the end.
        QVERIFY(checkedWhileShown);
        // 500 ms fading in and 1500 ms shown, then 500 ms fading out.
        QCOMPARE(waits, (std::vector<int>{2000, 500}));
        QPropertyAnimation* fadeOut = Fade(about, "FadeOut");
        QCOMPARE(fadeOut->duration(), 500);
        QCOMPARE(fadeOut->endValue().toDouble(), 0.0);
        QVERIFY(!about.isVisible());
        // The click area is off only during the splash; the same window can serve as the about
        // window later.
        QVERIFY(ClickArea(about)->isEnabled());
    }

    void withoutFadesTheSplashShowsPlainAndNoLonger() {
        test::TestHome home;
        TAboutForm about(nullptr, {}, WindowEffects{false});
        std::vector<int> waits;
        RunStartupSplash([&]() -> TAboutForm& { return about; }, home.IniPath(),
                         [&](int milliseconds) {
                             waits.push_back(milliseconds);
                             QVERIFY(about.isVisible());
                             QCOMPARE(about.windowOpacity(), 1.0);
                             QCOMPARE(Fade(about, "FadeIn")->state(), QAbstractAnimation::Stopped);
                         });
        // One wait of 1500 ms: with no fades the 500 ms before and after drop out, so the window
        // is not up longer than the fully shown part of the fading splash.
        QCOMPARE(waits, std::vector<int>{1500});
        QVERIFY(!about.isVisible());
    }

    void noSplashWhenItIsTurnedOffAndTheAboutWindowMadeLaterStillClosesOnAClick() {
        test::TestHome home;
        IniWriteBool(home.IniPath(), "Main", "ShowSplashScreen", false);
        TMainForm form(home.Context());
        bool made = false;
        bool waited = false;
        // With ShowSplashScreen off the factory must not even be called, so the main window does
        // not build its about window at startup.
        RunStartupSplash(
            [&]() -> TAboutForm& {
                made = true;
                return *form.AboutForm();
            },
            home.IniPath(), [&](int) { waited = true; });
        QVERIFY(!made);
        QVERIFY(!waited);
        TAboutForm& about = *form.AboutForm();
        QVERIFY(!about.isVisible());
        QCOMPARE(Child<QLabel>(&about, "Label2")->text(), QStringLiteral("v2.0"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(ClickArea(about), Qt::LeftButton, {}, QPoint(400, 30));
        QVERIFY(!about.isVisible());
    }

    void aClickFadesTheAboutWindowOut() {
        TAboutForm about(nullptr, {}, WindowEffects{true});
        // No splash runs here, so closing on a click is turned on by hand.
        about.EnableClickToClose();
        about.show();
        QTRY_COMPARE(Fade(about, "FadeIn")->state(), QAbstractAnimation::Stopped);
        QTest::mouseClick(ClickArea(about), Qt::LeftButton);
        // The click only starts the fade-out: the window stays visible while it runs and is hidden
        // at its end.
        QCOMPARE(Fade(about, "FadeOut")->state(), QAbstractAnimation::Running);
        QVERIFY(about.isVisible());
        QTRY_VERIFY(!about.isVisible());
    }

    void thePictureIsCutToItsOutline() {
        TAboutForm about(nullptr, {}, WindowEffects{false});
        // Window and picture have the same size, so a pixel of the picture and a point of the
        // window share coordinates below.
        QCOMPARE(about.size(), QSize(486, 293));
        const QImage picture(QStringLiteral(":/splash/splash.png"));
        QCOMPARE(picture.size(), QSize(486, 293));
        // The top left pixel gives the key colour. The loops sample each 7th row and 3rd column,
        // 42 rows of 162 points, or 6804 in all.
        const QRgb key = picture.pixel(0, 0);
        QVERIFY(about.Outline().has_value());
        const QRegion& outline = *about.Outline();
        QCOMPARE(about.mask(), outline);
        // Every pixel is inside the outline exactly when it is not the key colour.
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 3)
                QVERIFY2(outline.contains(QPoint(x, y)) == (picture.pixel(x, y) != key),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // The shape is not a rectangle, and the labels sit inside it.
        QVERIFY(outline.rectCount() > 1);
        for (const char* label : {"Label2", "Label3", "Label4"})
            QVERIFY2(outline.contains(Child<QLabel>(&about, label)->geometry().center()), label);
    }

    void theCreditNamesEveryTranslatorButTheMaker() {
        test::TestHome home;
        struct Case {
            const char* mainSection;
            bool shown;
            QString text;
        };
        // An author equal to the maker hides the credit though its text is still set; a missing
        // author reads as "-" and is shown; the last is the usual case.
        const Case cases[] = {
            {"Translation=Texts by\nAuthor=Brelstad\n", false, QStringLiteral("Texts by Brelstad")},
            {"Translation=Translated by\n", true, QStringLiteral("Translated by -")},
            {"Translation=Перевод:\nAuthor=Ирина\n", true, QStringLiteral("Перевод: Ирина")},
        };
        for (const Case& c : cases) {
            const auto file = home.AppDir() / "language/test.ini";
            test::WriteBytes(file, std::string("[Main]\nLanguage=Test\n") + c.mainSection);
            TAboutForm about(nullptr, file, WindowEffects{false});
            auto* credit = Child<QLabel>(&about, "Label4");
            // The form is never shown, so isVisible would be false in each case; isVisibleTo tells
            // whether the label would appear with its form.
            QCOMPARE(credit->isVisibleTo(&about), c.shown);
            QCOMPARE(credit->text(), c.text);
        }
        TAboutForm builtIn(nullptr, {}, WindowEffects{false});
        QVERIFY(!Child<QLabel>(&builtIn, "Label4")->isVisibleTo(&builtIn));
    }

    void aLongCreditLineFitsWholeInsideTheOutline() {
        test::TestHome home;
        const auto file = home.AppDir() / "language/test.ini";
        const QString credit = QStringLiteral("Перевод: Екатерина Владимировна Смирнова-Кузнецова");
        // mid(9) drops "Перевод: ", seven letters, the colon and the space, and leaves the
        // author's name; the form must join the two again.
        test::WriteBytes(file,
                         "[Main]\nLanguage=Test\nAuthor=" + credit.mid(9).toStdString() + "\nTranslation=Перевод:\n");
        TAboutForm about(nullptr, file, WindowEffects{false});
        auto* label = Child<QLabel>(&about, "Label4");
        QCOMPARE(label->text(), credit);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(QStringLiteral("%1 px wide in %2 px")
                                .arg(QFontMetrics(label->font()).horizontalAdvance(label->text()))
                                .arg(label->width())));
        const QRegion outline = about.Outline().value_or(QRegion(about.rect()));
        // Subtracting the outline leaves what sticks out of it; an empty rest means the whole
        // label is inside.
        QVERIFY((QRegion(label->geometry()) - outline).isEmpty());

        // Past the smallest type, the line is shortened rather than cut at both ends.
        test::WriteBytes(file, "[Main]\nLanguage=Test\nTranslation=Перевод:\nAuthor=" + std::string(40, 'W') + " " +
                                   std::string(40, 'W') + "\n");
        TAboutForm crowded(nullptr, file, WindowEffects{false});
        auto* shortened = Child<QLabel>(&crowded, "Label4");
        QVERIFY(shortened->text().startsWith(QStringLiteral("Перевод: WWW")));
        QVERIFY(shortened->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(shortened->font()).horizontalAdvance(shortened->text()) <= shortened->width());
    }

    void theHelpMenuOpensTheAboutWindowModally() {
        test::TestHome home;
        IniWriteBool(home.IniPath(), "Main", "ShowSplashScreen", false);
        TMainForm form(home.Context());
        RunStartupSplash([&]() -> TAboutForm& { return *form.AboutForm(); }, home.IniPath(), [](int) {});
        bool wasModal = false;
        // Triggering the action does not return until the about window closes, so the click must
        // come from a timer that the modal loop runs.
        auto* timer = new QTimer(&form);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, &form, [&] {
            if (!IsModalOnScreen(form.AboutForm()))
                return;
            // Stopped before the click, so that a later tick cannot click again.
            timer->stop();
            wasModal = true;
            QTest::mouseClick(ClickArea(*form.AboutForm()), Qt::LeftButton);
        });
        timer->start();
        form.Action(QStringLiteral("Action_About"))->trigger();
        QVERIFY(wasModal);
        QVERIFY(!form.AboutForm()->isVisible());
        QCOMPARE(Child<QLabel>(form.AboutForm(), "Label2")->text(), QStringLiteral("v2.0"));
    }
};

QTEST_MAIN(AboutTest)
#include "test_about.moc"
