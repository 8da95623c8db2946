/*
 * Drives the main window through Qt Test and checks what a user meets: titles, pages, actions,
 * hints, window size, translated texts and the values stored on ending. A test that needs a window
 * first makes a TestHome, writes the settings and language files it wants there, and then
 * constructs TMainForm from home.Context(), because the language is already settled when the
 * constructor returns. Tests of layout and of page texts also show the form and open the pages
 * through test::OpenPage, since a page gets its controls on first opening. Message boxes go
 * through static MessageBox calls, whose test mode is switched on before each test.
 */
#include "core/Error.h"
#include "core/catalogue/Catalogue.h"
#include "core/i18n/LanguageKeys.h"
#include "core/settings/IniFile.h"
#include "support/UiTestSupport.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/settings/TSettingsForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>

using namespace morvane;

namespace {

// The names of the visible widgets on an opened page that reach past the area the tabs give it.
QStringList ClippedChildren(QWidget& sheet) {
    // The yardstick is the sheet's parent, not the sheet: the parent is the area really on view.
    // The sheet must be the open page of a shown form. On any other page isVisible() is false for
    // every child, and the result would be an empty list that proves nothing.
    QWidget* area = sheet.parentWidget();
    QStringList clipped;
    for (QWidget* child : sheet.findChildren<QWidget*>()) {
        if (!child->isVisible())
            continue;
        // Every child found lies below the sheet, so `area` is an ancestor of it, as mapTo
        // requires, however deeply it is nested. In an area 600 wide, a child at x 550 with width
        // 80 ends at 629, past the last column 599, and is listed.
        const QRect shown(child->mapTo(area, QPoint(0, 0)), child->size());
        if (!area->rect().contains(shown))
            clipped << child->objectName() + QLatin1Char(' ') + child->metaObject()->className();
    }
    return clipped;
}

// A usable game folder and profiles folder, so showing the window asks for nothing.
void KnowGameFolders(const test::TestHome& home) {
    // The folders are created before their paths go into the INI file, so both settings name
    // directories that exist. Call this before constructing the form that should know them.
    std::filesystem::create_directories(home.Root() / "game");
    std::filesystem::create_directories(home.Root() / "profiles");
    IniWriteString(home.IniPath(), "Main", "GamePath", (home.Root() / "game").string());
    IniWriteString(home.IniPath(), "Main", "ProfilesPath", (home.Root() / "profiles").string());
}

// The shipped language files beside the program, `language` chosen; the game's folders known.
void UseShippedLanguage(const test::TestHome& home, const QString& language) {
    // Copying a directory with default options fails on a file that already exists, so the old
    // folder goes first. It also leaves only the shipped languages there, which the exact
    // comparison with LanguageNames() relies on.
    std::filesystem::remove_all(home.AppDir() / "language");
    std::filesystem::copy(MORVANE_LANGUAGE_DIR, home.AppDir() / "language");
    // The value is the language's display name, such as "Русский", not a file name like
    // russian.ini.
    IniWriteString(home.IniPath(), "Main", "Language", language.toStdString());
    KnowGameFolders(home);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, except init and
// the _data functions. Where a test needs a window, TestHome is declared before the form, so the
// form is destroyed first and its folder outlives it.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and again for every data row, so test mode is
    // on before any form is constructed or any guarded call is made.
    void init() { MessageBox::SetTestMode(true); }

    void startsWithTitleFirstPageAndOriginalGame() {
        test::TestHome home;
        TMainForm form(home.Context());
        QCOMPARE(form.windowTitle(), QStringLiteral("Morvane v2.0"));
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages != nullptr);
        QCOMPARE(pages->currentIndex(), 0);
        const QStringList names{"StandartSheet", "GraphicSheet", "GameSheet_1", "GameSheet_2",
                                "SoundSheet",    "NetSheet",     "OtherSheet"};
        const QStringList captions{"Стандартные", "Графика", "Игра #1", "Игра #2", "Звук", "Сеть", "Разное"};
        // A failed QCOMPARE returns from the test function, so the loop below cannot index past
        // the seven names and seven captions when the page count differs.
        QCOMPARE(pages->count(), names.size());
        for (int i = 0; i < pages->count(); ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
        }
        QVERIFY(form.Action(QStringLiteral("Action_Heroes"))->isChecked());
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes_HoF"))->isChecked());
        // QCOMPARE wants the same type on both sides, hence the explicit string_view here and the
        // std::string for the version. Both compare characters, not pointers.
        QCOMPARE(form.SelectedEdition().name, std::string_view("game"));
        QCOMPARE(form.State().AppVersion, std::string("2.0"));
        QCOMPARE(form.State().IniPath, home.IniPath());
    }

    void editionPairKeepsExactlyOneChecked() {
        test::TestHome home;
        TMainForm form(home.Context());
        QAction* heroes = form.Action(QStringLiteral("Action_Heroes"));
        QAction* addon = form.Action(QStringLiteral("Action_Heroes_HoF"));
        // trigger() acts like a user's click, so it exercises the whole selection path. A lone
        // checkable action would switch itself off on a second trigger; the later repeat proves
        // that this one does not.
        addon->trigger();
        QVERIFY(addon->isChecked());
        QVERIFY(!heroes->isChecked());
        QCOMPARE(form.SelectedEdition().name, std::string_view("hof"));
        addon->trigger(); // clicking the selected edition keeps it selected
        QVERIFY(addon->isChecked());
        heroes->trigger();
        QVERIFY(heroes->isChecked());
        QVERIFY(!addon->isChecked());
    }

    void actionsCarryTheirTextsIconsAndShortcuts() {
        test::TestHome home;
        TMainForm form(home.Context());
        // The fields are plain UTF-8 literals, so `name` can serve directly as the QVERIFY2
        // failure message, while the texts are converted with fromUtf8 before comparing. An empty
        // shortcut yields an empty key sequence and so asserts that the action has none. An empty
        // category also matches an action without that property, because a missing property reads
        // as an empty string.
        struct Expected {
            const char* name;
            const char* caption;
            const char* hint;
            const char* category;
            const char* shortcut;
        };
        const Expected expected[] = {
            {"Action_CreateProfile", "Создать", "Создать новый профиль", "Profile", "Ctrl+N"},
            {"Action_RenameProfile", "Переименовать", "Переименовать текущий профиль", "Profile", "F2"},
            {"Action_DeleteProfile", "Удалить", "Удалить текущий профиль", "Profile", "Del"},
            {"Action_ReopenProfile", "Повторно открыть", "Открыть профиль повторно", "Profile", "F5"},
            {"Action_SaveProfile", "Сохранить", "Сохранить изменения", "Profile", "Ctrl+S"},
            {"Action_Exit", "Выход", "Выйти из программы", "Profile", "Ctrl+Q"},
            {"Action_Settings", "Настройка...", "Настройка...", "Tools", ""},
            {"Action_Clear", "Очистить", "Удалить пустые строки м комментарии", "Tools", ""},
            {"Action_RunAddon1", "Владыки Севера", "Запустить дополнение «Владыки Севера»", "Tools", ""},
            {"Action_ReadMe", "Прочитать ReadMe", "Прочитать ReadMe", "Help", ""},
            {"Action_About", "О программе...", "Информация о программе...", "Help", ""},
            {"Action_Heroes_HoF", "Heroes V: HoF", "Профили дополнения «Владыки Севера»", "", ""},
            {"Action_RunAddon2", "Повелители Орды", "Запустить игру «Повелители Орды»", "Tools", ""},
            {"Action_Heroes_ToE", "Heroes V: ToE", "Профили игры «Повелители Орды»", "", ""},
        };
        for (const Expected& e : expected) {
            QAction* action = form.Action(QString::fromUtf8(e.name));
            QVERIFY2(action != nullptr, e.name);
            QCOMPARE(action->text(), QString::fromUtf8(e.caption));
            // The hint is expected in statusTip, the text Qt sends to the status bar while the
            // pointer is on the action.
            QCOMPARE(action->statusTip(), QString::fromUtf8(e.hint));
            QCOMPARE(action->property("category").toString(), QString::fromUtf8(e.category));
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromUtf8(e.shortcut)));
            QVERIFY2(!action->icon().isNull(), e.name);
        }
        // The ten program slots, Programm0 to Programm9, exist from the start but stay hidden
        // here. QAction visibility is a flag of the action itself, so it can be tested without
        // showing the form.
        for (int i = 0; i < 10; ++i) {
            QAction* program = form.Action(QStringLiteral("Programm%1").arg(i));
            QVERIFY(program != nullptr);
            QVERIFY(!program->isVisible());
        }
    }

    void menusAndToolBarsFollowTheirOrder() {
        test::TestHome home;
        TMainForm form(home.Context());
        // Turns actions into object names and separators into "-", so one list comparison covers
        // the grouping as well as the order. Object names do not change with the language, unlike
        // captions.
        auto names = [](const QList<QAction*>& actions) {
            QStringList result;
            for (QAction* action : actions)
                result << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            return result;
        };
        const QList<QAction*> menus = form.menuBar()->actions();
        // Must pass before menus[0] to menus[3] are indexed; on failure the test ends here.
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->text(), QStringLiteral("Профиль"));
        QCOMPARE(menus[3]->text(), QStringLiteral("Помощь"));
        QCOMPARE(names(menus[0]->menu()->actions()),
                 QStringList({"Action_CreateProfile", "Action_RenameProfile", "Action_DeleteProfile",
                              "Action_ReopenProfile", "-", "Action_SaveProfile", "-", "Action_Exit"}));
        QCOMPARE(names(menus[1]->menu()->actions()),
                 QStringList({"Action_Settings", "-", "Action_View", "Action_Clear", "Action_RunGame",
                              "Action_RunAddon1", "Action_RunAddon2"}));
        // Only the head of this menu is pinned down, up to the first program slot. If the menu
        // were shorter, mid() would return fewer names and the comparison would fail without
        // reading past the end.
        QCOMPARE(names(menus[2]->menu()->actions()).mid(0, 3),
                 QStringList({"Action_ConfigureProgramms", "-", "Programm0"}));
        QCOMPARE(names(menus[3]->menu()->actions()),
                 QStringList({"Action_ReadMe", "Action_OpenHome", "Action_OpenVH", "-", "Action_About"}));
        auto* mainBar = form.findChild<QToolBar*>(QStringLiteral("ActionToolBar1"));
        QVERIFY(mainBar != nullptr);
        QCOMPARE(names(mainBar->actions()),
                 QStringList({"Action_CreateProfile", "Action_RenameProfile", "Action_DeleteProfile",
                              "Action_ReopenProfile", "-", "Action_SaveProfile", "-", "Action_Settings",
                              "Action_RunGame", "Action_RunAddon1", "Action_RunAddon2", "-", "Action_Exit"}));
        auto* editionBar = form.findChild<QToolBar*>(QStringLiteral("ActionToolBar2"));
        QVERIFY(editionBar != nullptr);
        QCOMPARE(names(editionBar->actions()),
                 QStringList({"Action_Heroes", "Action_Heroes_HoF", "Action_Heroes_ToE"}));
    }

    void frameShowsHintsAndHasFixedSize() {
        test::TestHome home;
        KnowGameFolders(home);
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // These are lower bounds, since fonts and styles may ask for more room. The fixed size is
        // checked separately: with equal minimum and maximum sizes the user cannot resize the
        // window.
        QVERIFY(form.width() >= 635 && form.height() >= 539);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        auto* defaults = form.findChild<QPushButton*>(QStringLiteral("SpeedButton_Defaults"));
        QVERIFY(defaults != nullptr);
        QCOMPARE(defaults->text(), QStringLiteral("По умолчанию"));
        QCOMPARE(defaults->statusTip(), QStringLiteral("Выставляет все параметры по умолчанию"));
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("SpeedButton_Performance")) != nullptr);
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("SpeedButton_Convenience")) != nullptr);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label_Profiles"))->text(), QStringLiteral("Профиль"));
        // Hovering a control puts its hint into the status bar.
        QTest::mouseMove(defaults);
        // The hint arrives through the event loop after the mouse move, so the check is retried
        // until it matches or times out.
        QTRY_COMPARE(form.statusBar()->currentMessage(), QStringLiteral("Выставляет все параметры по умолчанию"));
    }

    // Every page, opened in turn, shows all of its controls inside the window, and the window keeps
    // the size it opened with: it opens with room for every page in the shipped languages.
    void everyPageFitsTheWindowWhenOpened_data() {
        // Qt Test pairs this function with the test of the same name without _data and runs that
        // test once per row. The column name and type must match its QFETCH.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Russian") << QStringLiteral("Русский");
    }

    void everyPageFitsTheWindowWhenOpened() {
        QFETCH(QString, language);
        test::TestHome home;
        UseShippedLanguage(home, language);
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Taken only after the window is exposed, when the layout has settled. Each page is
        // compared with this one size, so growth on any page fails the test, even if a later page
        // brought the old size back.
        const QSize opened = form.size();
        for (const CataloguePage& page : CataloguePages()) {
            QWidget* sheet = test::OpenPage(form, page.name);
            QCOMPARE(form.size(), opened);
            QCOMPARE(form.minimumSize(), form.maximumSize());
            QStringList clipped = ClippedChildren(*sheet);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        }
    }

    // A translation whose texts need more room than the window opened with makes the window larger
    // when the page holding them is opened; the window stays of one size and shows them whole.
    void aPageWithLongerTextsWidensTheWindowWhenOpened() {
        test::TestHome home;
        const std::filesystem::path language = home.AppDir() / "language/russian.ini";
        // Section and key come from the option's own table entry, so the long text replaces
        // exactly the caption the page will read.
        const CaptionAndHint* texts = FindOptionControlTexts("credits_move_speed");
        QVERIFY(texts != nullptr);
        // The phrase with its blank has 16 characters, so twelve copies make 192 and trimming the
        // last blank leaves 191. Without a trailing blank, the later comparison does not depend on
        // how an INI value keeps one.
        const QString longCaption = QStringLiteral("Скорость титров ").repeated(12).trimmed();
        IniWriteString(language, std::string(texts->caption.section), std::string(texts->caption.key),
                       longCaption.toStdString());
        KnowGameFolders(home);
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The option's page must not have been opened yet at this point. Otherwise its long
        // caption would already be counted in this size and no widening could be seen.
        const QSize opened = form.size();

        QWidget* sheet = test::OpenPage(form, FindCatalogueRow("credits_move_speed")->page);
        auto* label = test::Child<QLabel>(sheet, "Label32");
        QCOMPARE(label->text(), longCaption);
        QVERIFY(form.width() > opened.width());
        QVERIFY(form.height() >= opened.height());
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // A label narrower than its size hint would cut its text while still lying inside the
        // page, which ClippedChildren cannot notice. Both checks are therefore needed.
        QVERIFY(label->width() >= label->sizeHint().width());
        QStringList clipped = ClippedChildren(*sheet);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));

        // Going back to a page seen before changes nothing more.
        const QSize widened = form.size();
        // The first page needs less width, so this shows that the window does not shrink back when
        // the long texts are out of view.
        test::OpenPage(form, CataloguePages().front().name);
        QCOMPARE(form.size(), widened);
    }

    void endingStoresTheSelectedProfileAndTheEdition() {
        test::TestHome home;
        IniWriteString(home.IniPath(), "Main", "CurrentProfile", "Old");
        {
            TMainForm form(home.Context());
            // With no profile selected, ending must leave the stored name "Old" alone, yet still
            // write the edition. The -1 default in the read below tells a missing key from a
            // stored 0.
            form.FormDestroy(); // nothing selected
        }
        QCOMPARE(IniReadString(home.IniPath(), "Main", "CurrentProfile", ""), std::string("Old"));
        QCOMPARE(IniReadInteger(home.IniPath(), "Main", "Game", -1), 0);

        TMainForm form(home.Context());
        auto* profiles = form.findChild<QComboBox*>(QStringLiteral("ProfilesComboBox"));
        {
            // Adding the first item to an empty combo box already changes the current index.
            // Blocking the signals keeps the form from reacting to the selection of a profile that
            // exists only as this list entry. The item data carries the name as UTF-8 bytes.
            const QSignalBlocker blocker(profiles);
            profiles->addItem(QStringLiteral("Гость"), QStringLiteral("Гость").toUtf8());
            profiles->setCurrentIndex(0);
        }
        // Done after the blocker's scope has ended and before FormDestroy, which stores the state
        // of that moment: 1 for this edition, where the untouched form above stored 0.
        form.Action(QStringLiteral("Action_Heroes_HoF"))->setChecked(true);
        form.FormDestroy();
        QCOMPARE(IniReadString(home.IniPath(), "Main", "CurrentProfile", ""), std::string("Гость"));
        QCOMPARE(IniReadInteger(home.IniPath(), "Main", "Game", -1), 1);
    }

    void failuresBecomeOneErrorBoxAndTheProgramGoesOn() {
        bool after = false;
        RunGuarded(nullptr, [] { throw MorvaneError("Unable to write to /x/morvane.ini"); });
        // The second call shows that the exception did not escape the first one. As it throws
        // nothing, the message list must still hold exactly one entry.
        RunGuarded(nullptr, [&] { after = true; });
        QVERIFY(after);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Unable to write to /x/morvane.ini")});
    }

    void aStrayHugeLanguageFileIsRefusedWithANoteAndTheBuiltInTextsShow() {
        test::TestHome home;
        const std::filesystem::path huge = home.AppDir() / "language/huge.ini";
        // The opening lines are those of a proper language file, so the refusal must come from the
        // size. If the file were read after all, the label would say "Huge profile" and the last
        // check would fail.
        test::WriteBytes(huge, "[Main]\nLanguage=Huge\n[Profile]\nCaption=Huge profile\n");
        // Sparse: 200 MB that take no room on the disk.
        std::filesystem::resize_file(huge, std::uintmax_t{200} << 20);
        IniWriteString(home.IniPath(), "Main", "Language", "Huge");
        TMainForm form(home.Context());
        // Read straight after construction, without showing the form: the language file is judged
        // in the constructor. The single message also means that nothing else was reported on the
        // way.
        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QLatin1String("huge.ini\" takes 200 MB: it is no language file")),
                 qPrintable(shown[0]));
        QVERIFY(form.State().LanguageFile.empty());
        // builtIn is passed with its length because a view need not end in a null character.
        QCOMPARE(test::Child<QLabel>(&form, main_form::kProfilesLabel)->text(),
                 QString::fromUtf8(language::kProfileCaption.builtIn.data(),
                                   static_cast<qsizetype>(language::kProfileCaption.builtIn.size())));
    }

    // Every caption, hint, page, menu and list item of the main window and the settings dialog
    // comes from the chosen shipped file: none reads "-", the mark of a missing key.
    // The pointer resting on an option's caption shows that option's hint in the chosen language,
    // never the built-in Russian one; and no widget keeps a Russian hint in English.
    void anOptionsCaptionShowsItsHintInTheChosenLanguage() {
        test::TestHome home;
        UseShippedLanguage(home, QStringLiteral("English"));
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Opening every page creates its controls, so the hint scan at the end covers them all.
        // The first page is then opened again because Label8 must be visible to receive the mouse.
        for (const CataloguePage& page : CataloguePages())
            test::OpenPage(form, page.name);
        test::OpenPage(form, CataloguePages().front().name);

        auto* caption = form.findChild<QLabel*>(QStringLiteral("Label8"));
        QVERIFY(caption != nullptr);
        QVERIFY(caption->isVisible());
        QTest::mouseMove(caption, caption->rect().center());
        QTRY_COMPARE(form.statusBar()->currentMessage(), QStringLiteral("How fast creatures move in combat"));

        // Matches any character from U+0400 to U+04FF, the Cyrillic block. One such letter in a
        // status tip is enough to fail, and widgets on pages not in view are scanned too.
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        for (const QWidget* widget : form.findChildren<QWidget*>())
            QVERIFY2(!widget->statusTip().contains(cyrillic),
                     qPrintable(widget->objectName() + QStringLiteral(": ") + widget->statusTip()));
    }

    void everyShippedLanguageFillsEveryText_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("profileCaption");
        QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("Profile");
        QTest::newRow("Russian") << QStringLiteral("Русский") << QStringLiteral("Профиль");
    }

    void everyShippedLanguageFillsEveryText() {
        QFETCH(QString, language);
        QFETCH(QString, profileCaption);
        test::TestHome home;
        UseShippedLanguage(home, language);
        TMainForm form(home.Context());
        // A file from the language folder must really have been loaded. With an empty LanguageFile
        // the built-in texts would show, and in the Russian row the caption check alone could not
        // tell the difference.
        QCOMPARE(form.State().LanguageFile.parent_path(), home.AppDir() / "language");
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label_Profiles"))->text(), profileCaption);
        QCOMPARE(form.LanguageNames(), QStringList({QStringLiteral("English"), QStringLiteral("Русский")}));
        // Pages get their controls when first opened: open them all, as a user reading them would.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const CataloguePage& page : CataloguePages())
            test::OpenPage(form, page.name);

        QStringList missing;
        // Collects each "-" with its owner's name and keeps going, so a single run lists all
        // missing keys. Only a text that is exactly "-" counts; empty texts and dashes inside a
        // text pass.
        auto check = [&](const QObject* owner, const QString& what, const QString& text) {
            if (text == QStringLiteral("-"))
                missing << owner->objectName() + QLatin1Char(' ') + what;
        };
        // The casts give both pointers one type, without which the braced list has no common
        // element type for the loop.
        for (const QWidget* root :
             {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.SettingsForm())}) {
            // findChildren searches all levels but leaves out the root itself, which is why the
            // settings dialog's own title is checked separately below.
            for (const QWidget* widget : root->findChildren<QWidget*>()) {
                check(widget, QStringLiteral("hint"), widget->toolTip());
                if (const auto* label = qobject_cast<const QLabel*>(widget))
                    check(label, QStringLiteral("text"), label->text());
                // The base class covers push buttons, check boxes and radio buttons alike. A
                // widget can pass several of these casts in principle, so they are separate ifs
                // and not a chain.
                if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                    check(button, QStringLiteral("text"), button->text());
                if (const auto* box = qobject_cast<const QGroupBox*>(widget))
                    check(box, QStringLiteral("title"), box->title());
                if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
                    for (int i = 0; i < tabs->count(); ++i)
                        check(tabs, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
                if (const auto* list = qobject_cast<const QComboBox*>(widget))
                    for (int i = 0; i < list->count(); ++i)
                        check(list, QStringLiteral("item %1").arg(i), list->itemText(i));
            }
        }
        // Actions are not widgets, so the walk above does not reach them. A separator has an empty
        // text and passes.
        for (const QAction* action : form.findChildren<QAction*>()) {
            check(action, QStringLiteral("caption"), action->text());
            check(action, QStringLiteral("hint"), action->statusTip());
        }
        for (const QMenu* menu : form.menuBar()->findChildren<QMenu*>())
            check(menu, QStringLiteral("title"), menu->title());
        check(form.SettingsForm(), QStringLiteral("title"), form.SettingsForm()->windowTitle());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The choice lists hold exactly the file's word items.
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("gfx_quality"))->count(), 5);
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("combat_dynamic_mode"))->count(), 2);
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("adv_camera_mode"))->count(), 3);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
