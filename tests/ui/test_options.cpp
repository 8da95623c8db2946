#include "core/TextCodec.h"
#include "core/catalogue/Catalogue.h"
#include "core/platform/FileSystem.h"
#include "core/settings/IniFile.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"
#include "support/UiTestSupport.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/widgets/ColourSwatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sstream>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = test::CorpusFolder();
const fs::path kTemplates = test::TemplateFolder();
using test::SplitLines;

// A game install and one profile holding files the game wrote, known to Morvane through its
// settings file; the window loads that profile.
class LoadedProfile : public test::GameWindow {
public:
    // By default the profile holds the game's own user.cfg and input.cfg and the shipped autoexec.cfg.
    explicit LoadedProfile(std::string user = test::ReadBytes(kCorpus / "user.cfg"),
                           std::string autoexec = test::ReadBytes(kTemplates / "autoexec.cfg"))
        : GameWindow({{"Player", std::move(user), std::move(autoexec), test::ReadBytes(kCorpus / "input.cfg")}}) {}

    fs::path Profile() const { return GameWindow::Profile("Player"); }
};

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::SetTestMode(true); }

    void theGamesOwnProfileLoadsQuietlyAndSavesUnchanged() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        // gfx_quality = 0.25 is how the game itself stores the level: no error box for it.
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QCOMPARE(profile.Widget<QComboBox>("gfx_quality")->currentIndex(), -1);
        QCOMPARE(profile.Widget<QComboBox>("gfx_resolution")->currentText(), QStringLiteral("1920x1080"));
        QVERIFY(profile.Widget<QCheckBox>("autosave")->isChecked());
        QCOMPARE(profile.Widget<QSlider>("gfx_gamma")->value(), 4);

        const std::string original = test::ReadBytes(kCorpus / "user.cfg");
        profile.Save();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(test::ReadBytes(profile.Profile() / "user.cfg") == original);

        // Picking a level writes it; the line was kept until then.
        profile.ShowPage("StandartSheet");
        auto* quality = profile.Widget<QComboBox>("gfx_quality");
        quality->setFocus();
        QTest::keyClick(quality, Qt::Key_Down); // from no selection to the first level
        QCOMPARE(quality->currentIndex(), 0);
        quality->setCurrentIndex(3); // "High"
        profile.Save();
        const std::vector<std::string> saved = SplitLines(test::ReadBytes(profile.Profile() / "user.cfg"));
        QVERIFY(std::find(saved.begin(), saved.end(), "setvar gfx_quality = 3") != saved.end());
        QVERIFY(std::find(saved.begin(), saved.end(), "setvar gfx_quality = 0.25") == saved.end());
    }

    void loadingReportsEveryUnreadableVariableOnceByNameInOneBox() {
        const std::string tenMegabytes(10'000'000, 'x');
        LoadedProfile profile("setvar autosave = " + tenMegabytes +
                              "\r\nsetvar gfx_quality = high\r\n"
                              "setvar gfx_gamma = 1.0\r\n");
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        const QStringList lines = shown.first().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2); // gfx_quality has two controls but is named once
        QVERIFY2(lines[0].startsWith(QStringLiteral("autosave: 'xxx")), qPrintable(lines[0].left(80)));
        QVERIFY(lines[0].endsWith(QStringLiteral("\u2026' is not a valid boolean value")));
        QVERIFY(lines[0].size() < 400); // the 10 MB value is cut, the box stays readable
        QCOMPARE(lines[1], QStringLiteral("gfx_quality: 'high' is not a valid integer value"));
        // The rows that could be read show the profile's values.
        QCOMPARE(profile.Widget<QSlider>("gfx_gamma")->value(), 4);
    }

    void saveAsAUserDoesChangesOnlyTheEditedLines() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        MessageBox::TakeShownMessages();
        profile.ShowPage("StandartSheet");
        QTest::mouseClick(profile.Widget<QCheckBox>("autosave"), Qt::LeftButton);
        auto* gamma = profile.Widget<QSlider>("gfx_gamma");
        gamma->setFocus();
        QTest::keyClick(gamma, Qt::Key_Right);
        profile.Widget<QComboBox>("gfx_resolution")->setCurrentIndex(3);
        profile.Save();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());

        const std::string original = test::ReadBytes(kCorpus / "user.cfg");
        std::vector<std::string> expected = SplitLines(original);
        for (std::string& line : expected) {
            if (line == "setvar autosave = 1")
                line = "setvar autosave = 0";
            else if (line == "setvar gfx_gamma = 1")
                line = "setvar gfx_gamma = 1.1";
            else if (line == "setvar gfx_resolution = 1920x1080")
                line = "setvar gfx_resolution = 1024x768";
        }
        QCOMPARE(SplitLines(test::ReadBytes(profile.Profile() / "user.cfg")), expected);
        QCOMPARE(test::ReadBytes(profile.Profile() / "user.cfg.bak"), original);
        // No option of autoexec.cfg or input.cfg changed: both keep their bytes and get no backup.
        QVERIFY(!fs::exists(profile.Profile() / "autoexec.cfg.bak"));
        QCOMPARE(test::ReadBytes(profile.Profile() / "autoexec.cfg"), test::ReadBytes(kTemplates / "autoexec.cfg"));
        QCOMPARE(test::ReadBytes(profile.dir / "game/Profiles/autoexec.cfg"),
                 test::ReadBytes(profile.Profile() / "autoexec.cfg"));
        QCOMPARE(test::ReadBytes(profile.dir / "game/Profiles/autoexec.cfg.bak"), std::string("game's own\r\n"));
        QVERIFY(!fs::exists(profile.Profile() / "input.cfg.bak"));
        QCOMPARE(test::ReadBytes(profile.Profile() / "input.cfg"), test::ReadBytes(kCorpus / "input.cfg"));

        // Reopening shows what was saved.
        profile.Widget<QCheckBox>("autosave")->setChecked(true);
        profile.form->Action(QStringLiteral("Action_ReopenProfile"))->trigger();
        QVERIFY(!profile.Widget<QCheckBox>("autosave")->isChecked());
        QCOMPARE(profile.Widget<QSlider>("gfx_gamma")->value(), 5);
    }

    void numberInputsFilterKeysAndCorrectOnLeaving() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        MessageBox::TakeShownMessages();
        profile.ShowPage("GameSheet_2");
        auto* atb = profile.Widget<QLineEdit>("ATBAction");
        auto* width = profile.Widget<QLineEdit>("ATBBar_Icon_Width");
        QCOMPARE(atb->text(), QStringLiteral("500"));

        struct Case {
            const char* typed;
            const char* shown;
            const char* afterLeaving;
        };
        const Case cases[] = {
            {"0500", "0500", "0500"}, {"5x0.0-1", "5001", "5001"},  {"99999", "99999", "10000"}, {"0010", "0010", "10"},
            {"", "", "10"},           {"123456", "12345", "10000"},
        };
        for (const Case& c : cases) {
            atb->setFocus();
            atb->selectAll();
            QTest::keyClick(atb, Qt::Key_Backspace);
            QTest::keyClicks(atb, QString::fromLatin1(c.typed));
            QCOMPARE(atb->text(), QString::fromLatin1(c.shown));
            width->setFocus(); // leaving for another control of the window corrects the field
            QCOMPARE(atb->text(), QString::fromLatin1(c.afterLeaving));
            QCOMPARE(width->text(), QStringLiteral("59")); // and only that field
        }

        // The arrows step by the field's own step within their range, never wrapping.
        atb->setFocus();
        atb->setText(QStringLiteral("9995"));
        QTest::keyClick(atb, Qt::Key_Up);
        QCOMPARE(atb->text(), QStringLiteral("10000"));
        QTest::keyClick(atb, Qt::Key_Up);
        QCOMPARE(atb->text(), QStringLiteral("10000"));
        QTest::mouseClick(profile.form->findChild<QWidget*>(QStringLiteral("UpDown1"))
                              ->findChild<QToolButton*>(QStringLiteral("Down")),
                          Qt::LeftButton);
        QCOMPARE(atb->text(), QStringLiteral("9990"));

        // Text pasted past the filter is reported on leaving and kept.
        atb->setText(QStringLiteral("12a"));
        width->setFocus();
        QCOMPARE(atb->text(), QStringLiteral("12a"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("'12a' is not a valid integer value")});

        // A preset button takes no focus, but the preset first finishes the field's edit as leaving
        // it would.
        atb->setFocus();
        atb->setText(QStringLiteral("5"));
        QTest::mouseClick(profile.Widget<QWidget>("SpeedButton_Performance"), Qt::LeftButton);
        QCOMPARE(atb->text(), QStringLiteral("10"));
        QVERIFY(atb->hasFocus());

        // What the field shows is what is saved.
        atb->setText(QStringLiteral("250"));
        width->setFocus();
        profile.Save();
        const std::string autoexec = test::ReadBytes(profile.Profile() / "autoexec.cfg");
        QVERIFY(autoexec.find("setvar ATBAction_Move_Time = 0.25\r\n") != std::string::npos);
        QVERIFY(autoexec.find("setvar ATBAction_FadeOut_Time = 0.25\r\n") != std::string::npos);
    }

    // A number typed and not yet left is taken whole by the commands, as leaving the field would;
    // the editing shortcuts work in a number field as in any text field.
    void commandsTakeTheNumberBeingTypedAndEditingShortcutsWork() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        MessageBox::TakeShownMessages();
        profile.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(profile.form.get()));
        const CatalogueRow* row = FindCatalogueRow("quick_combat_step_limit");
        profile.ShowPage(std::string(row->page).c_str());
        auto* steps = profile.Widget<QLineEdit>("quick_combat_step_limit");
        steps->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), steps);
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };

        // Select all, then type over it; Ctrl+S saves without leaving the field.
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000"));
        QCOMPARE(steps->text(), QStringLiteral("2000"));
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QCOMPARE(steps->text(), QStringLiteral("1000"));
        QCOMPARE(QApplication::focusWidget(), steps);
        const std::string user = test::ReadBytes(profile.Profile() / "user.cfg");
        QVERIFY(user.find("setvar quick_combat_step_limit = 1000\r\n") != std::string::npos);

        // Copy, cut, paste and undo. A paste that is no number is refused whole.
        QClipboard* clipboard = QGuiApplication::clipboard();
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("1000"));
        clipboard->setText(QStringLiteral("12x"));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(steps->text(), QStringLiteral("1000"));
        clipboard->setText(QStringLiteral("345"));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(steps->text(), QStringLiteral("345"));
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(steps->text(), QStringLiteral("1000"));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(steps->text(), QString());
        QCOMPARE(clipboard->text(), QStringLiteral("1000"));

        // The clean-up finishes the edit too: empty becomes the lower bound.
        profile.form->Action(QStringLiteral("Action_Clear"))->trigger();
        QCOMPARE(steps->text(), QStringLiteral("1"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
    }

    // Every key goes to whatever widget has the focus in the real window, as a user's keys do.
    void everyNumberInputTakesKeysAsAUserTypesThem() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        MessageBox::TakeShownMessages();
        profile.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(profile.form.get()));
        profile.ShowPage("GraphicSheet");
        profile.Widget<QCheckBox>("CheckBox2")->setChecked(true); // gfx_texture_mip takes input only then
        struct Input {
            const char* name;
            const char* page;
            const char* lower;
        };
        const Input inputs[] = {
            {"gfx_texture_mip", "GraphicSheet", "0"},
            {"quick_combat_step_limit", "GameSheet_1", "1"},
            {"ui_flying_signs_speed", "GameSheet_1", "1"},
            {"ui_sign_duration", "GameSheet_1", "10"},
            {"icon_alpha", "GameSheet_1", "1"},
            {"icon_fade", "GameSheet_1", "1"},
            {"ATBAction", "GameSheet_2", "10"},
            {"ATBBar_Icon_Width", "GameSheet_2", "1"},
            {"combat_starting_delay_time", "GameSheet_2", "10"},
            {"net_ubi_cdkey_port", "NetSheet", "1"},
            {"net_game_port", "NetSheet", "1"},
            {"net_lan_match_maker_port", "NetSheet", "1"},
            {"credits_move_speed", "OtherSheet", "1"},
        };
        auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        };
        auto type = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); };
        for (const Input& input : inputs) {
            const QByteArray name(input.name);
            profile.ShowPage(input.page);
            QWidget* control = profile.Widget<QWidget>(input.name);
            auto* combo = qobject_cast<QComboBox*>(control);
            QLineEdit* edit = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
            QVERIFY2(edit != nullptr, name);
            const int maxChars = FindCatalogueRow(input.name)->maxChars;
            control->setFocus(Qt::TabFocusReason);
            QVERIFY2(QApplication::focusWidget() == control, name);

            // Clear with End and Backspace, then type: only digits arrive, up to the maximum length.
            key(Qt::Key_End);
            for (int i = 0; i < 8; ++i)
                key(Qt::Key_Backspace);
            QVERIFY2(edit->text().isEmpty(), name);
            type("7a-.b +");
            QVERIFY2(edit->text() == QStringLiteral("7"), name);
            type("123456");
            QVERIFY2(edit->text() == QStringLiteral("7123456").left(maxChars), name);
            // Home and Delete edit like any text field.
            key(Qt::Key_Home);
            key(Qt::Key_Delete);
            QVERIFY2(edit->text() == QStringLiteral("123456").left(maxChars - 1), name);
            key(Qt::Key_End);
            key(Qt::Key_Backspace);
            QVERIFY2(edit->text() == QStringLiteral("123456").left(maxChars - 1).chopped(1), name);

            // Tab leaves the input and runs its correction; Backtab comes back to it.
            while (!edit->text().isEmpty())
                key(Qt::Key_Backspace);
            type("0");
            key(Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() != control, name);
            QVERIFY2(edit->text() == QString::fromLatin1(input.lower), name);
            key(Qt::Key_Backtab);
            QVERIFY2(QApplication::focusWidget() == control, name);
        }
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
    }

    void storedTextsShowWholeAndArrowsStepFromTheShownNumber() {
        std::string autoexec = test::ReadBytes(kTemplates / "autoexec.cfg");
        // Below the template's own lines of these variables: the game, and Morvane, read the last.
        autoexec.insert(autoexec.rfind("mainmenu"),
                        "setvar net_game_port = 1234567\r\nicon_alpha 12.5\r\nsetvar credits_move_speed = 5\r\n"
                        "setvar ui_sign_duration = 99999999999999999999999\r\n");
        LoadedProfile profile(test::ReadBytes(kCorpus / "user.cfg"), autoexec);
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        profile.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(profile.form.get()));

        // Longer than the field's maximum, shown whole; typing cannot make it longer still.
        profile.ShowPage("NetSheet");
        auto* port = profile.Widget<QLineEdit>("net_game_port");
        QCOMPARE(port->text(), QStringLiteral("1234567"));
        port->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
        QCOMPARE(port->text(), QStringLiteral("1234567"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(port->text(), QStringLiteral("123456"));
        profile.ShowPage("GameSheet_1");
        QCOMPARE(profile.Widget<QComboBox>("icon_alpha")->currentText(), QStringLiteral("1250"));
        // A whole number beyond 64 bits is held at the field's range.
        QCOMPARE(profile.Widget<QLineEdit>("ui_sign_duration")->text(), QStringLiteral("20000"));

        // credits_move_speed shows the stored 5, although its arrows reach 10 to 1000 only: the
        // arrow steps from 5.
        profile.ShowPage("OtherSheet");
        auto* credits = profile.Widget<QLineEdit>("credits_move_speed");
        credits->setText(QStringLiteral("5"));
        credits->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(credits->text(), QStringLiteral("15"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(credits->text(), QStringLiteral("10"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
    }

    void profilesAreListedInTheDesktopsOrderForEveryScript() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        for (const char* name : {"Жанна", "Ёлка", "Елена", "Zed", "Ärger", "bob", "Anna"})
            fs::create_directories(profile.dir / "profiles" / PathFromUtf8(name));
        profile.form->Action(QStringLiteral("Action_Heroes"))->trigger();
        auto* profiles = profile.Widget<QComboBox>("ProfilesComboBox");
        QStringList shown;
        for (int i = 0; i < profiles->count(); ++i)
            shown << profiles->itemText(i);
        QCOMPARE(shown, QStringList({QStringLiteral("Anna"), QStringLiteral("Ärger"), QStringLiteral("bob"),
                                     QStringLiteral("Player"), QStringLiteral("Zed"), QStringLiteral("Елена"),
                                     QStringLiteral("Ёлка"), QStringLiteral("Жанна")}));
        QCOMPARE(profiles->currentText(), QStringLiteral("Player"));
    }

#ifndef _WIN32
    // A folder named by an older Windows tool in the Cyrillic code page: the byte 0xE9 is no UTF-8.
    // Only a Linux folder name is bytes; on Windows every name is UTF-16 text and reads as itself.
    void aProfileWhoseNameIsNotUtf8LoadsSavesAndIsRemembered() {
        const std::string name = "\xE9t\xE9";
        auto profile = std::make_unique<LoadedProfile>();
        QTRY_COMPARE(profile->Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        MessageBox::TakeShownMessages();
        const fs::path folder = profile->dir / "profiles" / name;
        fs::create_directories(folder);
        test::WriteBytes(folder / "user.cfg", "setvar autosave = 1\r\n");
        test::WriteBytes(folder / "autoexec.cfg", test::ReadBytes(kTemplates / "autoexec.cfg"));
        test::WriteBytes(folder / "input.cfg", "");
        profile->form->Action(QStringLiteral("Action_Heroes"))->trigger();

        auto* profiles = profile->Widget<QComboBox>("ProfilesComboBox");
        const int index = profiles->findData(QByteArray::fromStdString(name));
        QVERIFY(index >= 0);
        profiles->setCurrentIndex(index);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(profile->Widget<QCheckBox>("autosave")->isChecked());
        QTest::mouseClick(profile->Widget<QCheckBox>("autosave"), Qt::LeftButton);
        profile->Save();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        const std::vector<std::string> saved = SplitLines(test::ReadBytes(folder / "user.cfg"));
        QCOMPARE(saved.front(), std::string("setvar autosave = 0"));
        QVERIFY(fs::exists(folder / "user.cfg.bak"));

        // The settings file stays UTF-8 and names the profile so that it is selected again.
        profile->form->FormDestroy();
        const fs::path ini = profile->dir / "app/morvane.ini";
        QVERIFY(IsValidUtf8(test::ReadBytes(ini)));
        QCOMPARE(IniReadString(ini, "Main", "CurrentProfile", ""), std::string("йtй"));
        StartupContext context{profile->dir / "app", ini, {}};
        context.environment.home = profile->dir / "home";
        TMainForm again(context);
        again.show();
        auto* selector = again.findChild<QComboBox*>(QStringLiteral("ProfilesComboBox"));
        QTRY_COMPARE(selector->currentData().toByteArray(), QByteArray::fromStdString(name));
        QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("autosave"))->isChecked());
    }
#endif

    void extendedQualityGroupFollowsItsSwitch() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        profile.ShowPage("GraphicSheet");
        auto* heading = profile.Widget<QCheckBox>("CheckBox2");
        const char* grouped[] = {
            "GroupBox6", "gfx_dynamic_lights", "gfx_noshadows", "gfx_depth_tex_resolution", "gfx_texture_mip",
            "UpDown3",   "gfx_quality_ex"};
        // 512 textures with shadows off match no quality preset: the group is in use.
        QVERIFY(heading->isChecked());
        for (const char* name : grouped)
            QVERIFY2(profile.Widget<QWidget>(name)->isEnabled(), name);
        // On its box, as a user clicks it: the middle of a check box laid out wider than its text
        // lies beyond the part that takes clicks in some styles.
        QStyleOptionButton option;
        option.initFrom(heading);
        const QRect box = heading->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, heading);
        QTest::mouseClick(heading, Qt::LeftButton, {}, box.center());
        QVERIFY(!heading->isChecked());
        for (const char* name : grouped)
            QVERIFY2(!profile.Widget<QWidget>(name)->isEnabled(), name);
        QVERIFY(profile.Widget<QWidget>("gfx_quality")->isEnabled());
        QVERIFY(heading->isEnabled());
    }

    void colourSwatchChangesOnlyWhenTheDialogIsConfirmed() {
        LoadedProfile profile;
        QTRY_COMPARE(profile.Widget<QComboBox>("ProfilesComboBox")->currentText(), QStringLiteral("Player"));
        profile.ShowPage("GameSheet_1");
        auto* swatch = profile.Widget<ColourSwatch>("change_tb_fade_1");
        QCOMPARE(swatch->Colour(), QColor(255, 64, 64));
        ColourDialog::SetNextColour(QColor()); // Cancel
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(swatch->Colour(), QColor(255, 64, 64));
        ColourDialog::SetNextColour(QColor(1, 2, 3));
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(swatch->Colour(), QColor(1, 2, 3));

        auto* alpha = profile.Widget<QComboBox>("icon_alpha");
        alpha->lineEdit()->setFocus();
        alpha->lineEdit()->selectAll();
        QTest::keyClicks(alpha->lineEdit(), QStringLiteral("5a5"));
        profile.Widget<QLineEdit>("ui_sign_duration")->setFocus();
        QCOMPARE(alpha->currentText(), QStringLiteral("55"));
        profile.Save();
        const std::vector<std::string> autoexec = SplitLines(test::ReadBytes(profile.Profile() / "autoexec.cfg"));
        QVERIFY(std::find(autoexec.begin(), autoexec.end(), "change_tb_fade 1 1 2 3") != autoexec.end());
        QVERIFY(std::find(autoexec.begin(), autoexec.end(), "icon_alpha 0.55") != autoexec.end());
        QCOMPARE(autoexec.back(), std::string("mainmenu"));
    }
};

QTEST_MAIN(OptionsTest)
#include "test_options.moc"
