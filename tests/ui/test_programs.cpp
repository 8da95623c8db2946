/*
 * Drives the program list dialog, its entry dialog and the start actions of the main window, then
 * checks the settings file, the menu and what was really launched. Each test builds its own
 * LaunchHome first and its TMainForm second, so the form reads settings from a temporary folder.
 * Dialog steps are queued with WhenModal before the click or trigger that opens the dialog,
 * because that call returns only once the dialog has closed. Starts are observed through shell
 * scripts that write log files, which tests poll with QTRY macros since the started process runs
 * separately. Most start tests are left out on Windows.
 */
#include "core/i18n/Languages.h"
#include "core/settings/IniFile.h"
#include "support/UiTestSupport.h"
#include "ui/app/FileDialog.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/programs/TItemProgramForm.h"
#include "ui/programs/TProgrammsForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <signal.h>
#endif

using namespace morvane;
using test::Child;
using test::IsModalOnScreen;
namespace fs = std::filesystem;

namespace {

// Runs `step` once `dialog` is the modal window in front, from inside its own event loop. A step
// that fails a check returns early; the dialog is then closed so the test ends instead of hanging.
void WhenModal(QDialog* dialog, std::function<void()> step) {
    // Polling covers the gap between arming the step and the dialog appearing, so callers arm it
    // first and open the dialog afterwards. The timer is a child of the dialog and goes with it if
    // the dialog never shows.
    auto* timer = new QTimer(dialog);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, dialog, [dialog, timer, step] {
        if (IsModalOnScreen(dialog)) {
            // The timer repeats, so it must stop before the step. A dialog shown twice in one test
            // would otherwise run the first showing's step again during the second.
            timer->stop();
            // deleteLater is honoured only once control is back in the event loop that fired the
            // timer. The lambda and its copy of the step therefore survive any nested dialog the
            // step opens.
            timer->deleteLater();
            step();
            // A failed QCOMPARE or QVERIFY only returns from the step, not from the test. The test
            // body then goes on after the call that opened the dialog.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    timer->start();
}

// Flattens the first three columns into one string per row, such as "B|/path/b.sh|" for an entry
// without parameters, so a whole list compares in one QCOMPARE. Every cell must hold an item,
// since item() gives null for an unset cell.
QStringList Rows(QTableWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows << list->item(row, 0)->text() + QLatin1Char('|') + list->item(row, 1)->text() + QLatin1Char('|') +
                    list->item(row, 2)->text();
    return rows;
}

// A home for one test with fake wine, steam and xdg-open on the PATH, and nothing else there: each
// writes what it was started with (working folder, WINEPREFIX, arguments) into <record>/<name>.log.
class LaunchHome : public test::TestHome {
public:
    // PATH is saved in the initializer list, before the body replaces it. From then on the fake
    // tools are the only programs found by name, so scripts here use shell builtins or absolute
    // paths such as /bin/sleep.
    LaunchHome() : m_savedPath(qgetenv("PATH")) {
        for (const char* tool : {"wine", "steam", "xdg-open"})
            AddRecorder(Bin() / tool, tool);
        qputenv("PATH", QByteArray::fromStdString(Bin().string()));
    }
    // PATH belongs to the whole process, so it has to go back before the next test saves it. Forms
    // are declared after the home and so are destroyed before this runs.
    ~LaunchHome() { qputenv("PATH", m_savedPath); }
    // A copy would have its own destructor putting PATH back while the first home still needs its
    // fake tools.
    LaunchHome(const LaunchHome&) = delete;
    LaunchHome& operator=(const LaunchHome&) = delete;

    fs::path Bin() const { return Root() / "fakebin"; }
    fs::path Home() const { return Context().environment.home; }

    // An executable that records how it was started, under `name`.
    void AddRecorder(const fs::path& path, const std::string& name) const {
        const std::string log = (Root() / "record" / (name + ".log")).string();
        // ${WINEPREFIX-unset} prints "unset" only when the variable is absent, so an empty prefix
        // stays distinguishable from none. Each argument gets its own line, which shows how the
        // parameters were split. The log is truncated on every run, so it holds the latest start
        // only, and "end" comes last to mark it complete.
        test::WriteBytes(path, "#!/bin/sh\n{\nprintf 'cwd=%s\\n' \"$(pwd)\"\nprintf 'WINEPREFIX=%s\\n' "
                               "\"${WINEPREFIX-unset}\"\nfor a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                               "printf 'end\\n'\n} > '" +
                                   log + "'\n");
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        // The shell cannot create the folder its output is redirected into, so it has to exist
        // before the script is first run.
        fs::create_directories(Root() / "record");
    }
    // What the tool recorded once it has finished writing; empty until then.
    QStringList Record(const std::string& name) const {
        const QString text = QString::fromStdString(test::ReadBytes(Root() / "record" / (name + ".log")));
        return text.endsWith(QLatin1String("end\n")) ? text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                     : QStringList();
    }

    void WriteIni(const std::string& text) const { test::WriteBytes(IniPath(), text); }
    // Settings naming this game folder and a profiles folder, so showing the window asks nothing.
    void UseGame(const fs::path& game) const {
        fs::create_directories(Root() / "profiles");
        // This replaces the whole settings file, so it is used instead of WriteIni and not
        // together with it.
        WriteIni("[Main]\nGamePath=" + game.string() + "\nProfilesPath=" + (Root() / "profiles").string() + "\n");
    }
    // A file that exists, for entries the dialogs accept.
    std::string Tool(const std::string& relative) const {
        const fs::path path = Root() / relative;
        test::WriteBytes(path, "#!/bin/sh\n");
        return path.string();
    }

private:
    QByteArray m_savedPath;
};

#ifndef _WIN32
// Builds the lines in the order AddRecorder prints them. Folder /g/bin, prefix "unset" and
// argument "x" give cwd=/g/bin, WINEPREFIX=unset, arg=x, end. Any change to the recorder's output
// has to be made here too.
QStringList Expected(const fs::path& cwd, const QString& winePrefix, const QStringList& arguments) {
    QStringList lines{QStringLiteral("cwd=") + QString::fromStdString(cwd.string()),
                      QStringLiteral("WINEPREFIX=") + winePrefix};
    for (const QString& argument : arguments)
        lines << QStringLiteral("arg=") + argument;
    return lines << QStringLiteral("end");
}

// A message of the language file the window uses.
QString Message(const TMainForm& form, const LanguageKey& key, std::initializer_list<std::string> args) {
    // The expected text is looked up in the language file the form is using, so the checks do not
    // depend on which language is active.
    return QString::fromStdString(LanguageMessage(form.State().LanguageFile, key, args));
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

#endif

} // namespace

// Qt Test runs each private slot as a test of its own. They share no members, so they may run
// alone or in any order.
class ProgramsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function. Clearing the queued file name keeps one
    // test's answer from being given to a file dialog in the next.
    void init() {
        MessageBox::SetTestMode(true);
        FileDialog::ClearNextFileName();
    }

    void theListDialogEditsAWorkingCopyThatOnlyOkStores() {
        LaunchHome home;
        const std::string a = home.Tool("tools/a.sh"), b = home.Tool("tools/b.sh"), c = home.Tool("tools/c.sh");
        // Carriage returns, a non-ASCII value, an empty Param and a quoted one are all present, so
        // the later byte comparison would reveal any rewriting of the file.
        const std::string stored =
            "[Main]\r\nLanguage=Русский\r\nProgrammsCount=3\r\n[Programm0]\r\nName=A\r\nPath=" + a +
            "\r\nParam=-x\r\n[Programm1]\r\nName=B\r\nPath=" + b + "\r\nParam=\r\n[Programm2]\r\nName=C\r\nPath=" + c +
            "\r\nParam=-p 'y z'\r\n";
        home.WriteIni(stored);
        TMainForm form(home.Context());
        TProgrammsForm* dialog = form.ProgrammsForm();
        auto* list = Child<QTableWidget>(dialog, "ListView1");
        const QStringList storedRows{QString::fromStdString("A|" + a + "|-x"), QString::fromStdString("B|" + b + "|"),
                                     QString::fromStdString("C|" + c + "|-p 'y z'")};

        // Cancel drops every change, and the next showing starts from the file again.
        WhenModal(dialog, [&] {
            // Runs while trigger() below is still blocked in the dialog. Capturing locals by
            // reference is sound because the dialog closes before trigger() returns.
            QCOMPARE(Rows(list), storedRows);
            list->selectRow(0);
            Child<QPushButton>(dialog, "SpeedButton3")->click();
            QCOMPARE(list->rowCount(), 2);
            Child<QPushButton>(dialog, "Button2")->click();
        });
        form.Action(QStringLiteral("Action_ConfigureProgramms"))->trigger();
        QVERIFY(!dialog->isVisible());
        // Comparing bytes rather than parsed values also catches a save that keeps the entries but
        // changes line endings or key order.
        QCOMPARE(test::ReadBytes(home.IniPath()), stored);

        // Deleting the second of three and saving renumbers; the old third section stays unread.
        WhenModal(dialog, [&] {
            QCOMPARE(Rows(list), storedRows);
            QVERIFY(!Child<QPushButton>(dialog, "SpeedButton3")->isEnabled()); // nothing selected
            list->selectRow(1);
            Child<QPushButton>(dialog, "SpeedButton3")->click();
            QCOMPARE(Rows(list), QStringList({storedRows[0], storedRows[2]}));
            Child<QPushButton>(dialog, "Button1")->click();
        });
        form.Action(QStringLiteral("Action_ConfigureProgramms"))->trigger();
        QVERIFY(!dialog->isVisible());
        // Entries A, B and C lose B, so C moves from index 2 to index 1 and the count drops from 3
        // to 2. Programm2 keeps its old text in the file, and only the count tells a reader to
        // ignore it.
        QCOMPARE(IniReadInteger(home.IniPath(), "Main", "ProgrammsCount", -1), 2);
        QCOMPARE(IniReadString(home.IniPath(), "Programm1", "Name", "?"), std::string("C"));
        QCOMPARE(IniReadString(home.IniPath(), "Programm1", "Param", "?"), std::string("-p 'y z'"));
        QCOMPARE(IniReadString(home.IniPath(), "Programm2", "Name", "?"), std::string("C"));
        // The menu follows at once.
        QCOMPARE(form.Action(QStringLiteral("Programm1"))->text(), QStringLiteral("C"));
        // The leftover section in the file must not show up as a menu entry, so the slot past the
        // new count is hidden.
        QVERIFY(!form.Action(QStringLiteral("Programm2"))->isVisible());
    }

    void theItemDialogTakesOnlyANamedExistingFile() {
        LaunchHome home;
        const std::string tool = home.Tool("my tools/patch.exe");
        TMainForm form(home.Context());
        TProgrammsForm* dialog = form.ProgrammsForm();
        auto* item = form.findChild<TItemProgramForm*>();
        QVERIFY(item != nullptr);
        auto* name = Child<QLineEdit>(item, "Edit1");
        auto* path = Child<QLineEdit>(item, "Edit2");
        auto* param = Child<QLineEdit>(item, "Edit3");
        auto* ok = Child<QPushButton>(item, "Button1");

        // Two steps nest here: the outer one runs inside the list dialog, and arms the inner one
        // before clicking the button that opens the entry dialog. That click returns only when the
        // entry dialog has closed, so the lines after it see the finished row.
        WhenModal(dialog, [&] {
            WhenModal(item, [&] {
                QCOMPARE(item->CurrentMode(), TItemProgramForm::Mode::Add);
                QVERIFY(name->text().isEmpty() && path->text().isEmpty() && param->text().isEmpty());
                struct Refused {
                    QString name;
                    QString path;
                };
                // One case for each reason to refuse: a name of spaces only, a path of spaces
                // only, and a path that names no file. In each the other field is valid, so only
                // the tested rule can keep the dialog open.
                const Refused refused[] = {
                    {QStringLiteral("   "), QString::fromStdString(tool)},
                    {QStringLiteral("Patch"), QStringLiteral("   ")},
                    {QStringLiteral("Patch"), QString::fromStdString(tool + ".missing")},
                };
                for (const Refused& r : refused) {
                    name->setText(r.name);
                    path->setText(r.path);
                    ok->click();
                    QVERIFY2(item->isVisible(), qPrintable(r.name + QLatin1Char('|') + r.path));
                }
                // The answer is queued before the click, so the browse button gets its file name
                // without anyone operating a file dialog.
                FileDialog::SetNextFileName(QString::fromStdString(tool));
                Child<QToolButton>(item, "SpeedButton1")->click();
                QCOMPARE(path->text(), QString::fromStdString(tool));
                const QStringList filters = FileDialog::LastNameFilters();
                QCOMPARE(filters.size(), 2);
                QVERIFY(filters[0].startsWith(QLatin1String("*.exe (")));
                QVERIFY(filters[1].endsWith(QLatin1String("(*)")));
                // The surrounding spaces are kept on purpose by the checks below. A name made only
                // of spaces is refused, but an accepted one reaches the list, the file and the
                // menu untrimmed.
                name->setText(QStringLiteral("  Patch  "));
                param->setText(QStringLiteral("-silent \"C:\\x y\""));
                ok->click();
            });
            Child<QPushButton>(dialog, "SpeedButton1")->click();
            QVERIFY(!item->isVisible());
            auto* list = Child<QTableWidget>(dialog, "ListView1");
            QCOMPARE(Rows(list), QStringList({QString::fromStdString("  Patch  |" + tool + "|-silent \"C:\\x y\"")}));

            // Editing shows the row's texts and changes that row only.
            WhenModal(item, [&] {
                QCOMPARE(item->CurrentMode(), TItemProgramForm::Mode::Edit);
                QCOMPARE(name->text(), QStringLiteral("  Patch  "));
                param->setText(QStringLiteral("-q"));
                ok->click();
            });
            // No row is selected by the test, so this relies on the edit button acting on the row
            // that was just added.
            Child<QPushButton>(dialog, "SpeedButton2")->click();
            QCOMPARE(Rows(list), QStringList({QString::fromStdString("  Patch  |" + tool + "|-q")}));
            Child<QPushButton>(dialog, "Button1")->click();
        });
        form.Action(QStringLiteral("Action_ConfigureProgramms"))->trigger();
        // The test writes no settings itself, so these values can only come from the OK click in
        // the list dialog.
        QCOMPARE(IniReadString(home.IniPath(), "Programm0", "Name", "?"), std::string("  Patch  "));
        QCOMPARE(IniReadString(home.IniPath(), "Programm0", "Param", "?"), std::string("-q"));
        QCOMPARE(form.Action(QStringLiteral("Programm0"))->text(), QStringLiteral("  Patch  "));
    }

    void tenEntriesFillTheListUntilOneIsDeleted() {
        LaunchHome home;
        const std::string tool = home.Tool("tool.sh");
        std::string text = "[Main]\nProgrammsCount=10\n";
        // Ten entries, P0 to P9, are the point at which the add button turns off.
        for (int k = 0; k < 10; ++k)
            text += "[Programm" + std::to_string(k) + "]\nName=P" + std::to_string(k) + "\nPath=" + tool + "\n";
        home.WriteIni(text);
        TMainForm form(home.Context());
        TProgrammsForm* dialog = form.ProgrammsForm();
        auto* item = form.findChild<TItemProgramForm*>();
        auto* add = Child<QPushButton>(dialog, "SpeedButton1");
        bool itemShown = false;
        WhenModal(dialog, [&] {
            QVERIFY(!add->isEnabled());
            // Clicking a disabled button does nothing in Qt, so this returns at once and no entry
            // dialog opens.
            add->click();
            QVERIFY(!item->isVisible());
            Child<QTableWidget>(dialog, "ListView1")->selectRow(4);
            Child<QPushButton>(dialog, "SpeedButton3")->click();
            QVERIFY(add->isEnabled());
            WhenModal(item, [&] {
                // If the entry dialog never opened, its step would never run and none of its
                // checks could fail. The flag lets the test notice that.
                itemShown = true;
                Child<QPushButton>(item, "Button2")->click();
            });
            add->click();
            Child<QPushButton>(dialog, "Button2")->click();
        });
        form.Action(QStringLiteral("Action_ConfigureProgramms"))->trigger();
        QVERIFY(itemShown);
        // Ten less the deleted row is nine, and the cancelled add contributes nothing. The working
        // copy can still be read after the list dialog was cancelled.
        QCOMPARE(dialog->WorkingCopy().size(), std::size_t(9));
    }

    void aRefusedSaveKeepsTheDialogOpenAndTheMenu() {
        LaunchHome home;
        const std::string tool = home.Tool("tool.sh");
        home.WriteIni("[Main]\nProgrammsCount=1\n[Programm0]\nName=Kept\nPath=" + tool + "\n");
        TMainForm form(home.Context());
        // The file is made read-only after the form has loaded it, so the menu already shows the
        // entry. The test needs an ordinary user account, since root is not held back by these
        // permission bits.
        fs::permissions(home.IniPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::replace);
        TProgrammsForm* dialog = form.ProgrammsForm();
        WhenModal(dialog, [&] {
            Child<QTableWidget>(dialog, "ListView1")->selectRow(0);
            Child<QPushButton>(dialog, "SpeedButton3")->click();
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            // Taking the messages also empties the store, so each later check counts only boxes
            // shown since the previous take.
            const QStringList shown = MessageBox::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown[0].startsWith(QLatin1String("Unable to write to")));
            Child<QPushButton>(dialog, "Button2")->click();
        });
        form.Action(QStringLiteral("Action_ConfigureProgramms"))->trigger();
        // The row was deleted from the working copy, but the failed save must not reach the menu,
        // so the old entry is still there after Cancel.
        QCOMPARE(form.Action(QStringLiteral("Programm0"))->text(), QStringLiteral("Kept"));
        QVERIFY(form.Action(QStringLiteral("Programm0"))->isVisible());
    }

    // Starting programs, the game and the desktop's handler as Linux does: through shell scripts on
    // the PATH standing for wine, steam and xdg-open.
#ifndef _WIN32
    void theMenuShowsSlotKForEntryKAndStartsIt() {
        LaunchHome home;
        home.AddRecorder(home.Root() / "tools/first tool", "first");
        home.AddRecorder(home.Root() / "tools/third", "third");
        // Each entry covers one rule. Programm1 has a valid file but no name and is left out,
        // without moving Programm2 up. Programm3 names a missing file and is listed but disabled.
        // Programm10 is within the count of 12 but past the ten menu slots.
        home.WriteIni("[Main]\nProgrammsCount=12\n"
                      "[Programm0]\nName=Tom & Jerry\nPath=" +
                      (home.Root() / "tools/first tool").string() +
                      "\nParam=-a 'b c'\n[Programm1]\nName=\nPath=" + (home.Root() / "tools/third").string() +
                      "\n[Programm2]\nName=Third\nPath=" + (home.Root() / "tools/third").string() +
                      "\nParam=\"$HOME\" ; x\n" +
                      "[Programm3]\nName=Gone\nPath=" + (home.Root() / "tools/gone").string() + "\n" +
                      "[Programm10]\nName=Eleventh\nPath=" + (home.Root() / "tools/third").string() + "\n");
        TMainForm form(home.Context());
        QMenu* menu = form.menuBar()->actions()[2]->menu();
        QStringList shown;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                shown << action->objectName() + QLatin1Char('=') + action->text() +
                             (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        // Qt reads a single & in menu text as a shortcut marker, so the name has to be doubled to
        // "&&" to appear as typed.
        QCOMPARE(shown, QStringList({"Action_ConfigureProgramms=Настроить...", "Programm0=Tom && Jerry",
                                     "Programm2=Third", "Programm3=Gone (off)"}));

        form.Action(QStringLiteral("Programm2"))->trigger();
        // The parameter text is split by quotes and spaces but never given to a shell: "$HOME"
        // loses its quotes without being expanded, and the semicolon is a plain argument.
        QTRY_COMPARE(home.Record("third"),
                     Expected(home.Root() / "tools", QStringLiteral("unset"), {QStringLiteral("$HOME"), ";", "x"}));
        form.Action(QStringLiteral("Programm0"))->trigger();
        QTRY_COMPARE(home.Record("first"), Expected(home.Root() / "tools", QStringLiteral("unset"),
                                                    {QStringLiteral("-a"), QStringLiteral("b c")}));
        // Starting a listed program leaves the window up, unlike starting the game.
        QVERIFY(!form.isMinimized());
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    void programsStartThroughWineOrTheDesktopAndRefusalsAreShown() {
        LaunchHome home;
        const fs::path prefix = home.Home() / ".local/share/bottles/bottles/Tools";
        test::WriteBytes(prefix / "system.reg", "WINE REGISTRY Version 2\n");
        // The "home/" part written here has to name the same folder as Home(), or the program
        // would lie outside the prefix prepared above.
        const std::string exe = home.Tool("home/.local/share/bottles/bottles/Tools/drive_c/Editor/MapEd.exe");
        const std::string notes = home.Tool("docs/notes.txt");
        // Without the execute bit the notes are a document, so they go to the desktop's handler.
        // Their Param is then dropped, as the expected arguments below show.
        fs::permissions(notes, fs::perms::owner_exec, fs::perm_options::remove);
        home.WriteIni("[Main]\nProgrammsCount=3\n[Programm0]\nName=Editor\nPath=" + exe +
                      "\nParam=-map \"big one.h5m\"\n[Programm1]\nName=Notes\nPath=" + notes + "\nParam=-ignored\n" +
                      "[Programm2]\nName=Quote\nPath=" + exe + "\nParam=-map \"open\n");
        TMainForm form(home.Context());

        form.Action(QStringLiteral("Programm0"))->trigger();
        // The prefix is worked out from where the program lies: the folder above drive_c becomes
        // WINEPREFIX, and the program's own folder becomes the working folder.
        QTRY_COMPARE(home.Record("wine"), Expected(prefix / "drive_c/Editor", Q(prefix),
                                                   {QString::fromStdString(exe), "-map", "big one.h5m"}));
        form.Action(QStringLiteral("Programm1"))->trigger();
        QTRY_COMPARE(home.Record("xdg-open"),
                     Expected(home.Root() / "docs", QStringLiteral("unset"), {QString::fromStdString(notes)}));

        // The third entry's parameters open a quote and never close it. The start is refused with
        // the text quoted back, not guessed at.
        form.Action(QStringLiteral("Programm2"))->trigger();
        QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], Message(form, language::kStartOpenQuote, {exe, "-map \"open"}));

        // PATH holds nothing but the fake tools, so deleting this one leaves no wine to be found,
        // even on a machine that has it installed.
        fs::remove(home.Bin() / "wine");
        form.Action(QStringLiteral("Programm0"))->trigger();
        shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], Message(form, language::kStartNoWine, {exe}));

        // A file removed after the menu was built is still offered, and its start is refused aloud.
        fs::remove(notes);
        form.Action(QStringLiteral("Programm1"))->trigger();
        shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], Message(form, language::kStartNoFile, {notes}));
    }

    void theGameStartsThroughWineInItsPrefixAndMorvaneMinimises() {
        LaunchHome home;
        const fs::path prefix = home.Home() / ".wine";
        // The folder is spelled BIN here and bin in other tests, so the program's folder must be
        // found whatever its letter case.
        const fs::path game = prefix / "drive_c/Games/Heroes V";
        test::WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
        test::WriteBytes(game / "BIN/H5_Game.exe", "MZ");
        test::WriteBytes(game / "bina1/H5_Game.exe", "MZ");
        home.UseGame(game);
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The game path is taken over from the settings only after the window is shown, so
        // starting earlier would find no game.
        QTRY_COMPARE(form.State().GamePath, game.string());

        form.Action(QStringLiteral("Action_RunAddon1"))->trigger();
        QTRY_COMPARE(home.Record("wine"), Expected(game / "bina1", Q(prefix), {Q(game / "bina1/H5_Game.exe")}));
        QVERIFY(form.isMinimized());

        // The window is brought back first, otherwise the later checks that it is not minimised
        // could not tell a refused start from the earlier successful one.
        form.showNormal();
        fs::remove(home.Bin() / "wine");
        form.Action(QStringLiteral("Action_RunGame"))->trigger();
        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], Message(form, language::kStartNoWine, {(game / "BIN/H5_Game.exe").string()}));
        QVERIFY(!form.isMinimized());

        fs::remove(game / "BIN/H5_Game.exe");
        form.Action(QStringLiteral("Action_RunGame"))->trigger();
        // With the file gone there is no real spelling to report, so the message joins the folder
        // as found, BIN, with the lower-case name h5_game.exe.
        QCOMPARE(MessageBox::TakeShownMessages().value(0),
                 Message(form, language::kStartNoFile, {(game / "BIN/h5_game.exe").string()}));
        QVERIFY(!form.isMinimized());
    }

    void aGameStartThatWineRefusesBringsTheWindowBackWithWinesWords() {
        LaunchHome home;
        const fs::path prefix = home.Home() / ".wine";
        const fs::path game = prefix / "drive_c/Games/Heroes V";
        test::WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
        test::WriteBytes(game / "bin/H5_Game.exe", "MZ");
        home.UseGame(game);
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.State().GamePath, game.string());
        // The signal tells when the form has stopped watching a start, which gives the test a
        // definite moment to look at the window and the messages.
        QSignalSpy watchEnded(&form, &TMainForm::GameWatchEnded);

        struct Refusal {
            const char* script;
            const char* shown;
        };
        // Debian's wine without wine32 says so and ends with 0; a damaged prefix ends with 1.
        for (const Refusal& refusal :
             {Refusal{"echo 'it looks like wine32 is missing, you should install it.' >&2\n"
                      "echo 'apt-get install wine32:i386' >&2\nexit 0\n",
                      "it looks like wine32 is missing, you should install it.\napt-get install wine32:i386"},
              Refusal{"echo '0024:fixme:heap:RtlSetHeapInformation' >&2\n"
                      "echo 'wine: could not load kernel32.dll, status c0000135' >&2\nexit 1\n",
                      "wine: could not load kernel32.dll, status c0000135"}}) {
            // Only the contents are replaced. The script stays runnable because the file keeps the
            // execute bit it got when LaunchHome was built.
            test::WriteBytes(home.Bin() / "wine", std::string("#!/bin/sh\n") + refusal.script);
            // The spy counts across both passes, so without this the second wait would be met by
            // the first pass's signal.
            watchEnded.clear();
            form.Action(QStringLiteral("Action_RunGame"))->trigger();
            // The window minimises as soon as the process is launched; only the early end brings
            // it back, whether the exit code was 0 or 1.
            QVERIFY(form.isMinimized());
            QTRY_COMPARE(watchEnded.count(), 1);
            QVERIFY(!form.isMinimized());
            const QStringList shown = MessageBox::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            const std::string heading = LanguageMessage(form.State().LanguageFile, language::kStartEndedAtOnce,
                                                        {(game / "bin/H5_Game.exe").string()});
            QVERIFY2(shown[0].startsWith(QString::fromStdString(heading)), qPrintable(shown[0]));
            QVERIFY2(shown[0].endsWith(QLatin1String(refusal.shown)), qPrintable(shown[0]));
            QVERIFY2(!shown[0].contains(QLatin1String("fixme")), qPrintable(shown[0]));
        }
    }

    void aGameThatRunsOnIsNeverWaitedFor() {
        LaunchHome home;
        const fs::path prefix = home.Home() / ".wine";
        const fs::path game = prefix / "drive_c/Games/Heroes V";
        test::WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
        test::WriteBytes(game / "bin/H5_Game.exe", "MZ");
        const fs::path pidFile = home.Root() / "game.pid";
        // Wine's chatter goes on while the game runs; the game ends only when the test ends it.
        test::WriteBytes(home.Bin() / "wine", "#!/bin/sh\necho '0024:fixme:d3d:chatter' >&2\n"
                                              "echo \"$$ started\" > '" +
                                                  pidFile.string() + "'\nexec /bin/sleep 600\n");
        home.UseGame(game);
        TMainForm form(home.Context());
        // The watch is cut to 100 ms while the fake game sleeps for 600 seconds, so the watch is
        // sure to end first.
        form.SetStartWatchTime(std::chrono::milliseconds(100));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.State().GamePath, game.string());
        QSignalSpy watchEnded(&form, &TMainForm::GameWatchEnded);

        form.Action(QStringLiteral("Action_RunGame"))->trigger();
        QVERIFY(form.isMinimized());
        // Waiting for the closing word makes sure the number was written in full. In "4321
        // started", stol reads 4321 and stops at the space.
        QTRY_VERIFY(QString::fromStdString(test::ReadBytes(pidFile)).endsWith(QLatin1String("started\n")));
        const pid_t pid = static_cast<pid_t>(std::stol(test::ReadBytes(pidFile)));
        QTRY_COMPARE(watchEnded.count(), 1);
        // Signal 0 delivers nothing and only asks whether the process exists. The answer is stored
        // and the process ended before any check, so a failing check does not leave it sleeping.
        const bool running = ::kill(pid, 0) == 0;
        ::kill(pid, SIGTERM);
        QVERIFY(running);
        QVERIFY(form.isMinimized());
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    void aSteamInstallStartsThroughSteam() {
        LaunchHome home;
        const fs::path library = home.Home() / ".local/share/Steam";
        const fs::path game = library / "steamapps/common/Heroes of Might and Magic 5";
        test::WriteBytes(game / "bin/H5_Game.exe", "MZ");
        test::WriteBytes(game / "bina1/H5_Game.exe", "MZ");
        // Both manifests name the same install folder, so the folder alone cannot tell which app
        // to launch. The checks below expect 15380 for the add-on action and 15170 for the game
        // itself.
        for (const char* app : {"15170", "15380"})
            test::WriteBytes(library / "steamapps" / (std::string("appmanifest_") + app + ".acf"),
                             std::string("\"AppState\" { \"appid\" \"") + app +
                                 "\" \"installdir\" \"Heroes of Might and Magic 5\" }");
        home.UseGame(game);
        TMainForm form(home.Context());
        form.show();
        QTRY_COMPARE(form.State().GamePath, game.string());

        form.Action(QStringLiteral("Action_RunAddon1"))->trigger();
        // The prefix is left unset because Steam is handed only the app id and not the path of the
        // program.
        QTRY_COMPARE(home.Record("steam"), Expected(game / "bina1", QStringLiteral("unset"), {"-applaunch", "15380"}));

        // Flatpak's Steam is not on the PATH; the desktop passes it the address.
        fs::remove(home.Bin() / "steam");
        form.Action(QStringLiteral("Action_RunGame"))->trigger();
        QTRY_COMPARE(home.Record("xdg-open"),
                     Expected(game / "bin", QStringLiteral("unset"), {QStringLiteral("steam://rungameid/15170")}));
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    // Heroic runs this GOG Tribes of the East with Proton: the start is Proton's, in Heroic's prefix.
    void aHeroicProtonGameStartsThroughItsProtonAndNeverTheSystemsWine() {
        LaunchHome home;
        const fs::path game = home.Home() / "Games/Heroic/Tribes";
        const fs::path compat = home.Home() / "Games/Heroic/Prefixes/Tribes";
        test::WriteBytes(game / "bin/H5_Game.exe", "MZ");
        test::WriteBytes(game / "profiles/autoexec_a2.cfg", "\r\n");
        test::WriteBytes(compat / "pfx/user.reg", "WINE REGISTRY Version 2\n");
        test::WriteBytes(compat / "version", "8.0-5\n");
        // A stand-in proton that records its arguments and the environment it was given.
        const fs::path proton = home.Root() / "Proton 8.0/proton";
        const std::string log = (home.Root() / "record/proton.log").string();
        test::WriteBytes(proton, "#!/bin/sh\n{\nprintf 'cwd=%s\\n' \"$(pwd)\"\n"
                                 "printf 'WINEPREFIX=%s\\n' \"${WINEPREFIX-unset}\"\n"
                                 "printf 'DATA=%s\\n' \"$STEAM_COMPAT_DATA_PATH\"\n"
                                 "printf 'CLIENT=%s\\n' \"$STEAM_COMPAT_CLIENT_INSTALL_PATH\"\n"
                                 "for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\nprintf 'end\\n'\n} > '" +
                                     log + "'\n");
        fs::permissions(proton, fs::perms::owner_all, fs::perm_options::add);
        const fs::path heroic = home.Home() / ".config/heroic";
        // The launcher's data is linked in two steps: this list maps the install folder to an app
        // name, and the file named after it gives the prefix and the Proton program. Both must
        // carry the same name, or the game's settings are not found.
        test::WriteBytes(heroic / "gog_store/installed.json",
                         R"({"installed": [{"platform": "windows", "appName": "1207658930", "install_path": ")" +
                             game.string() + R"(", "title": "Heroes of Might and Magic V: Tribes of the East"}]})");
        test::WriteBytes(heroic / "GamesConfig/1207658930.json",
                         R"({"1207658930": {"winePrefix": ")" + compat.string() + R"(", "wineVersion": {"bin": ")" +
                             proton.string() + R"(", "name": "Proton - Proton 8.0", "type": "proton"}}})");
        fs::create_directories(home.Root() / "toe profiles");
        home.WriteIni("[Main]\nGameTOEPath=" + game.string() +
                      "\nProfilesTOEPath=" + (home.Root() / "toe profiles").string() + "\nGame=2\n");
        TMainForm form(home.Context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.SelectedEdition().name, std::string_view("toe"));

        form.Action(QStringLiteral("Action_RunAddon2"))->trigger();
        // Expected does not fit, as this recorder adds two lines. The data path is the folder that
        // contains pfx, not pfx itself, and WINEPREFIX stays unset.
        QTRY_COMPARE(home.Record("proton"),
                     QStringList({QStringLiteral("cwd=") + Q(game / "bin"), QStringLiteral("WINEPREFIX=unset"),
                                  QStringLiteral("DATA=") + Q(compat), QStringLiteral("CLIENT=") + Q(heroic / "tools"),
                                  QStringLiteral("arg=run"), QStringLiteral("arg=") + Q(game / "bin/H5_Game.exe"),
                                  QStringLiteral("end")}));
        QVERIFY(form.isMinimized());
        // A working fake wine is on the PATH throughout, so a missing log proves it was not used,
        // here and again after Proton is removed.
        QVERIFY(!fs::exists(home.Root() / "record/wine.log"));

        // Without its Proton nothing starts, and the box says why.
        form.showNormal();
        fs::remove(proton);
        form.Action(QStringLiteral("Action_RunAddon2"))->trigger();
        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], Message(form, language::kStartNoLauncherProton,
                                   {(game / "bin/H5_Game.exe").string(), "Heroic", proton.string(), "Heroic"}));
        QVERIFY(!form.isMinimized());
        QVERIFY(!fs::exists(home.Root() / "record/wine.log"));
    }

    void helpOpensTheReadMeAndTheWebSites() {
        LaunchHome home;
        test::WriteBytes(home.AppDir() / "readme.html", "<html></html>");
        home.WriteIni("[Main]\nCommunityPage=https://example.org/heroes?a=1&b=2\n");
        TMainForm form(home.Context());
        QVERIFY(form.Action(QStringLiteral("Action_OpenHome"))->isEnabled());

        form.Action(QStringLiteral("Action_ReadMe"))->trigger();
        QTRY_COMPARE(home.Record("xdg-open"),
                     Expected(home.AppDir(), QStringLiteral("unset"), {Q(home.AppDir() / "readme.html")}));
        fs::remove(home.Root() / "record/xdg-open.log");
        form.Action(QStringLiteral("Action_OpenVH"))->trigger();
        // The address holds "?" and "&" and must arrive as one unbroken argument, just as it
        // stands in the settings.
        QTRY_VERIFY(home.Record("xdg-open").contains(QStringLiteral("arg=https://example.org/heroes?a=1&b=2")));
        fs::remove(home.Root() / "record/xdg-open.log");
        form.Action(QStringLiteral("Action_OpenHome"))->trigger();
        // Index 2 is the first argument, after the folder and prefix lines. value() gives an empty
        // string while the record is incomplete, so the wait goes on instead of reading out of
        // range.
        QTRY_VERIFY(home.Record("xdg-open").value(2).startsWith(QLatin1String("arg=https://")));

        fs::remove(home.AppDir() / "readme.html");
        form.Action(QStringLiteral("Action_ReadMe"))->trigger();
        QVERIFY(MessageBox::TakeShownMessages().value(0).contains(QLatin1String("readme.html")));
    }

#endif

    void anEmptyAddressTurnsItsActionOff() {
        LaunchHome home;
        // A key that is present but empty switches its action off, while the community address,
        // absent from the file, leaves its action on.
        home.WriteIni("[Main]\nHomePage=\n");
        TMainForm form(home.Context());
        QVERIFY(!form.Action(QStringLiteral("Action_OpenHome"))->isEnabled());
        QVERIFY(form.Action(QStringLiteral("Action_OpenVH"))->isEnabled());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// its definition; without that the program would not link.
QTEST_MAIN(ProgramsTest)
#include "test_programs.moc"
