/*
 * Drives the profile editor's main window as a user would, with keys, actions and widgets, then
 * compares the files on disk, the profile list, the loaded options and the messages shown with
 * what is expected. Every test builds its own Game, a window over a temporary folder of small
 * profiles, and waits for Started() before it acts. MessageBox and InputBox run in a test mode:
 * the answer is queued first, the action is triggered next, and the texts shown are taken last.
 * Snapshot() before and after an action shows what it changed on disk. Tests that need the real
 * boxes switch the test mode off and hand a callback to WhileModal() before the action that opens
 * the box.
 */
#include "core/Error.h"
#include "core/i18n/Languages.h"
#include "core/platform/FileSystem.h"
#include "core/profile/ConfigDocument.h"
#include "core/settings/IniFile.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"
#include "support/UiTestSupport.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/InputBox.h"
#include "ui/app/MessageBox.h"
#include "ui/app/QtText.h"
#include "ui/app/TMainForm.h"
#include "ui/profile/TViewForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// The two sources play different parts: files from kCorpus are put into a profile as input, while
// those from kTemplates are the expected content of a newly created profile, compared byte for
// byte.
const fs::path kCorpus = test::CorpusFolder();
const fs::path kTemplates = test::TemplateFolder();
using test::SplitLines;

// Each profile of a test shows its own resolution, so the loaded one can be told apart; none is
// the templates' 1024x768.
const char* const kResolutions[] = {"800x600", "1280x1024", "1600x1200", "1920x1080"};

// Goes through ConfigDocument so that a test can ask GetParam for one option, where comparing the
// file's whole text would tie it to every other line.
ConfigDocument LoadedLines(const fs::path& file) {
    ConfigDocument document;
    document.LoadFromFile(file);
    return document;
}

// Every file and folder under `root` with the files' bytes: what "nothing changed on disk" compares.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keys are paths relative to `root`, so snapshots of two different folders are equal when
    // their contents are; the rename test relies on that. Folders have entries too, so an empty
    // folder left behind shows up as a difference. The iterator throws if `root` does not exist.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        entries[PathToUtf8(fs::relative(it->path(), root).generic_string<char8_t>())] = it->is_directory() ? "folder" : test::ReadBytes(it->path());
    return entries;
}

// Each profile of a test holds a small user.cfg naming its resolution, the shipped autoexec.cfg and
// the game's own input.cfg.
std::vector<test::ProfileContent> ProfilesNamed(const std::vector<std::string>& names) {
    // The position in `names` picks the resolution: the first profile gets 800x600, the second
    // 1280x1024. kResolutions has four entries and the index is not checked, so a test can name
    // four profiles at most.
    std::vector<test::ProfileContent> profiles;
    for (std::size_t i = 0; i < names.size(); ++i)
        profiles.push_back(
            test::ProfileWith(names[i], std::string("setvar gfx_resolution = ") + kResolutions[i] + "\r\n"));
    return profiles;
}

// Adds to the shared window fixture what profile tests ask again and again: which profile is
// listed, selected and loaded, and whether there are unsaved edits. The helpers look at widgets,
// the window title and the files, so a check sees what the user would see and not the window's
// internal state.
class Game : public test::GameWindow {
public:
    // Game({"Alpha", "Beta"}, "Alpha") opens with Alpha selected and 800x600 shown; picking Beta
    // then shows 1280x1024. That link between name and resolution is how the tests tell which
    // files were really loaded, apart from which name the selector displays.
    explicit Game(const std::vector<std::string>& profiles, const std::string& current = {},
                  const std::string& gameFolder = "game")
        : GameWindow(ProfilesNamed(profiles), current, gameFolder) {}
    // Profiles holding contents of their own.
    struct Contents {
        std::vector<test::ProfileContent> profiles;
    };
    // The wrapper type keeps this constructor apart from the one that takes names, so a test has
    // to write Game::Contents to supply its own file texts.
    Game(const Contents& contents, const std::string& current) : GameWindow(contents.profiles, current) {}

    void WriteProfile(const std::string& name, const std::string& resolution) const {
        GameWindow::WriteProfile(test::ProfileWith(name, "setvar gfx_resolution = " + resolution + "\r\n"));
    }

    fs::path Language() const { return form->State().LanguageFile; }
    // Read from the settings file at the time of the call, so it tells what was stored. It can
    // differ from the selector's text: after a rename onto an existing profile the setting holds
    // the name as typed.
    std::string CurrentProfileSetting() const { return IniReadString(Ini(), "Main", "CurrentProfile", "?"); }

    QComboBox* ProfileList() const { return Widget<QComboBox>("ProfilesComboBox"); }
    QStringList ListedProfiles() const {
        QStringList names;
        for (int i = 0; i < ProfileList()->count(); ++i)
            names.append(ProfileList()->itemText(i));
        return names;
    }
    // The resolution the option pages show: which profile is loaded.
    QString Shown() const { return Widget<QComboBox>("gfx_resolution")->currentText(); }

    // A key pressed as a user does: it goes to the widget that has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // QTest::keyClick delivers to the widget it is given, whatever has the focus. Looking the
        // focus up here is what makes the tests about who receives Delete meaningful. With no
        // focus widget the key goes to the main window.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : form.get(), key, modifiers);
    }
    // After a box has closed, the window has to be the active one again for its shortcuts.
    void FocusProfileList() const {
        // Activation is asynchronous, hence the wait before the focus is set. A window that fails
        // to become active is logged and the test goes on, leaving the result to the checks that
        // follow. The wait runs the event loop, so timers already due fire in here.
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the main window did not become active");
        ProfileList()->setFocus(Qt::OtherFocusReason);
    }
    void PressOnProfileList(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        FocusProfileList();
        Press(key, modifiers);
    }

    // Another program (the game when it ends) replaces a profile file by renaming a new one over it.
    void ReplaceFile(const fs::path& file, const std::string& bytes) const {
        // The new file is written beside the old one, so the rename stays within one file system
        // and replaces the target in one step; it also takes ".new" away again. The time is then
        // moved a minute ahead, so it differs from the replaced file's even when both were written
        // within one tick of the file system's clock.
        test::WriteBytes(file.parent_path() / ".new", bytes);
        fs::rename(file.parent_path() / ".new", file);
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
    }
    // Relies on the " *" at the end of the title. An edit may reach the title after the event loop
    // has run, so tests poll this with QTRY_VERIFY after an edit.
    bool Modified() const { return form->windowTitle().endsWith(QStringLiteral(" *")); }
    QString StatusText() const { return form->statusBar()->currentMessage(); }
    // Picks a resolution as the user does, by the list's index.
    void PickResolution(int index) const { Widget<QComboBox>("gfx_resolution")->setCurrentIndex(index); }
};

// The widget of `window` that takes the user's keys.
QWidget* FocusIn(QWidget* window) {
    // A modal window that has just opened may not be active yet, and then the application's focus
    // is null or still in another window. A key sent there would miss the box, so the focus counts
    // here when it lies within `window`.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == window)
        return focus;
    // The window remembers which child is to have the focus once it is active; without such a
    // child the window itself takes the keys.
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

// Once the action has opened its modal window, hands that window to `inspect`, which closes it as a
// user would. The flag tells whether that happened.
std::shared_ptr<bool> WhileModal(std::function<void(QWidget*)> inspect) {
    // Call this before the action that opens the window. The action blocks in the modal window's
    // own event loop, and the zero timer fires inside that loop. `inspect` must close the window,
    // or the action does not return. Whatever `inspect` captures by reference has to live until
    // then; the flag is shared, so it outlives both sides.
    auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, [inspect = std::move(inspect), ran] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer can also fire with no modal window open, when the action opened none or the
        // event loop ran too early. The flag then stays false, which is why callers verify it.
        if (modal == nullptr)
            return;
        *ran = true;
        inspect(modal);
    });
    return ran;
}

} // namespace

// QTest runs the private slots one after another; a slot ending in _data supplies the rows for the
// slot it is named after. Since each test holds its Game as a local, windows and folders do not
// carry over from one test or row to the next.
class ProfilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Two tests switch the test mode off and
    // do not switch it back on; without this the tests after them would open real boxes and block.
    void init() {
        MessageBox::SetTestMode(true);
        InputBox::SetTestMode(true);
    }

    // --- Create ---------------------------------------------------------------------------------

    void ctrlNCreatesAProfileFromTheEditionsTemplates_data() {
        QTest::addColumn<bool>("addon");
        QTest::newRow("original game") << false;
        QTest::newRow("add-on") << true;
    }
    void ctrlNCreatesAProfileFromTheEditionsTemplates() {
        QFETCH(bool, addon);
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        // The add-on keeps its profiles in a folder of its own, with _a1 in the file names. One
        // profile is put there so that the switch of edition has something to load; the list
        // holding "Other" alone shows that Alpha belongs to the other edition.
        if (addon) {
            test::WriteBytes(game.AddonProfiles() / "Other/user_a1.cfg", "setvar gfx_resolution = 1600x1200\r\n");
            test::WriteBytes(game.AddonProfiles() / "Other/autoexec_a1.cfg", "mainmenu\r\n");
            test::WriteBytes(game.AddonProfiles() / "Other/input_a1.cfg", "\r\n");
            game.form->Action(QStringLiteral("Action_Heroes_HoF"))->trigger();
            QCOMPARE(game.ListedProfiles(), QStringList{QStringLiteral("Other")});
        }
        const fs::path folder = addon ? game.AddonProfiles() : game.Profiles();
        const std::string name = " Новый профиль 2"; // used as typed, blanks before it too

        // The box takes its text from here when it opens, so this has to precede the key press.
        // The name begins with a blank, which is accepted, while a trailing blank is among the
        // refused names further down.
        InputBox::SetNextText(QString::fromStdString(name));
        game.PressOnProfileList(Qt::Key_N, Qt::ControlModifier);

        const QList<InputBox::Shown> shown = InputBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Новый профиль"));
        QCOMPARE(shown[0].prompt, QStringLiteral("Введите имя нового профиля:"));
        QCOMPARE(shown[0].initialText, QString());
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The whole map is compared, so the new folder must hold these three files with the
        // templates' bytes and nothing else: a missing file, an extra one or a changed byte fails
        // alike.
        std::map<std::string, std::string> expected;
        for (const char* file : addon ? std::vector<const char*>{"user_a1.cfg", "input_a1.cfg", "autoexec_a1.cfg"}
                                      : std::vector<const char*>{"user.cfg", "input.cfg", "autoexec.cfg"})
            expected[file] = test::ReadBytes(kTemplates / file);
        QVERIFY(Snapshot(folder / PathFromUtf8(name)) == expected);
        // The stored name equals the typed one with its leading blank, so neither writing nor
        // reading the settings file may trim it; a trimmed name would point at a folder that does
        // not exist.
        QCOMPARE(game.CurrentProfileSetting(), name);
        QCOMPARE(game.ProfileList()->currentText(), QString::fromStdString(name));
        QCOMPARE(game.Shown(), QStringLiteral("1024x768")); // the template's, so it was loaded
    }

    void creatingAnExistingProfileKeepsItsFilesAndSelectsIt_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::newRow("same spelling") << QStringLiteral("Beta") << QStringLiteral("Beta");
        // On a case-sensitive file system these two spellings are different folders, so the match
        // has to come from the program's own comparison. It must fold Cyrillic letters even when
        // the name also holds a character of a script without letter case.
        QTest::newRow("other letter case beside another script")
            << QStringLiteral("ДРАКОН 龍") << QStringLiteral("ДРАкон 龍");
    }
    void creatingAnExistingProfileKeepsItsFilesAndSelectsIt() {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        const fs::path folder = PathFromUtf8(existing.toStdString());
        Game game({"Alpha", existing.toStdString()}, "Alpha");
        QVERIFY(game.Started(2));
        // The profile now lacks one file and has one that no template knows. Creating it again may
        // fill the gap but has to leave the save game and the other files alone.
        fs::remove(game.Profiles() / folder / "input.cfg");
        test::WriteBytes(game.Profiles() / folder / "saves/one.sav", "save");
        auto before = Snapshot(game.Profiles() / folder);

        InputBox::SetNextText(typed);
        game.PressOnProfileList(Qt::Key_N, Qt::ControlModifier);

        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The expected state is the old one plus the missing template. Because user.cfg is not
        // replaced, the window shows the profile's own 1280x1024 below and not the template's
        // 1024x768.
        before["input.cfg"] = test::ReadBytes(kTemplates / "input.cfg");
        QVERIFY(Snapshot(game.Profiles() / folder) == before);
        // The list still has two entries, and the second keeps the folder's spelling rather than
        // the one typed.
        QCOMPARE(game.ListedProfiles(), (QStringList{QStringLiteral("Alpha"), existing}));
        QCOMPARE(game.ProfileList()->currentText(), existing);
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));
    }

    void aTemplateMissingFromTheInstallationLeavesAProfileThatFailsToLoad() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        // Creating copies the templates that are there and reports nothing about the absent one.
        // The gap comes to light when the new profile is loaded, so the message names input.cfg in
        // the Gamma folder and not the template.
        fs::remove(game.dir / "app/template/input.cfg");

        InputBox::SetNextText(QStringLiteral("Gamma"));
        game.PressOnProfileList(Qt::Key_N, Qt::ControlModifier);

        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        // make_preferred gives the separators of the platform, as in the path the message shows.
        // The comparison stops after the path, which leaves the reason that follows it free to
        // vary.
        const QString missing = QString::fromStdString((game.Profiles() / "Gamma/input.cfg").make_preferred().string());
        QVERIFY2(shown[0].startsWith(QStringLiteral("Cannot open file \"") + missing + QStringLiteral("\". ")),
                 qPrintable(shown[0]));
        // The failed load does not undo the creation: the files already copied stay on disk.
        QVERIFY(fs::exists(game.Profiles() / "Gamma/user.cfg"));
        QVERIFY(fs::exists(game.Profiles() / "Gamma/autoexec.cfg"));
        QVERIFY(!fs::exists(game.Profiles() / "Gamma/input.cfg"));
        // The list holds the new profile; the window stays on the profile whose files it shows.
        QCOMPARE(game.ListedProfiles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[0]));
    }

    // --- Names that are refused ---------------------------------------------------------------

    void aRefusedNameChangesNothingOnDisk_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("reason"); // the key in [InvalidProfileName] that says what is wrong
        struct Refused {
            const char* label;
            QString name;
            const char* reason;
        };
        // The same names are refused on every platform, though several of them would be legal
        // folder names on Linux. Each row also fixes which explanation appears: path parts,
        // control characters and a leading dot get the general text, while a trailing dot or
        // blank, a forbidden character and a device name have their own. "lpt1.cfg" shows that an
        // extension does not make a device name acceptable.
        const Refused names[] = {
            {"dot", QStringLiteral("."), "Text"},
            {"dot dot", QStringLiteral(".."), "Text"},
            {"slash", QStringLiteral("../escape"), "Text"},
            {"backslash", QStringLiteral("..\\escape"), "Text"},
            {"tab", QStringLiteral("a\tb"), "Text"},
            {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "Text"},
            {"escape character", QStringLiteral("a\x1b"), "Text"},
            {"line break", QStringLiteral("a\nb"), "Text"},
            {"hidden", QStringLiteral(".hidden"), "Text"},
            {"trailing blank", QStringLiteral("Gamma "), "EndsWithDotOrBlank"},
            {"trailing dot", QStringLiteral("Gamma."), "EndsWithDotOrBlank"},
            {"colon", QStringLiteral("a:b"), "Characters"},
            {"question mark", QStringLiteral("Gamma?"), "Characters"},
            {"pipe", QStringLiteral("a|b"), "Characters"},
            {"device name", QStringLiteral("CON"), "DeviceName"},
            {"device name with an extension", QStringLiteral("lpt1.cfg"), "DeviceName"},
        };
        // Create and rename take their names through separate boxes, so each name is tried with
        // both: sixteen names give thirty-two rows.
        for (const Refused& refused : names) {
            QTest::addRow("create, %s", refused.label) << refused.name << false << QString::fromLatin1(refused.reason);
            QTest::addRow("rename, %s", refused.label) << refused.name << true << QString::fromLatin1(refused.reason);
        }
    }
    void aRefusedNameChangesNothingOnDisk() {
        QFETCH(QString, name);
        QFETCH(bool, rename);
        QFETCH(QString, reason);
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        // Taking the messages also empties the store, so the comparison below sees the refusal
        // alone and nothing left from starting up.
        MessageBox::TakeShownMessages();
        // Covers the whole temporary folder, not just the profiles. A name such as "../escape"
        // would land beside the profiles folder, and a refused name that reached the settings file
        // would be noticed as well.
        const auto before = Snapshot(game.dir.Path());

        InputBox::SetNextText(name);
        game.PressOnProfileList(rename ? Qt::Key_F2 : Qt::Key_N, rename ? Qt::NoModifier : Qt::ControlModifier);

        QCOMPARE(InputBox::TakeShown().size(), 1);
        const std::string key = reason.toStdString();
        // The expected text is looked up by key, so the table above can name a reason without
        // repeating its wording. A key the program does not know fails at the null check.
        const LanguageKey* text = FindLanguageKey("InvalidProfileName", key);
        QVERIFY(text != nullptr);
        const QString shown = ToQString(ReadLanguageText(game.Language(), *text));
        // A text missing from the language file reads "-", and then the expected and the shown
        // message could agree while both are useless. The fixed beginning rules that out.
        QVERIFY(shown.startsWith(QStringLiteral("Недопустимое имя профиля")));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{shown});
        QVERIFY(Snapshot(game.dir.Path()) == before);
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Alpha"));
    }

    void cancellingOrLeavingTheNameEmptyDoesNothing_data() {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("create, cancelled") << false << true;
        QTest::newRow("create, empty") << false << false;
        QTest::newRow("rename, cancelled") << true << true;
        QTest::newRow("rename, empty") << true << false;
    }
    void cancellingOrLeavingTheNameEmptyDoesNothing() {
        QFETCH(bool, rename);
        QFETCH(bool, cancel);
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        // An empty name that is confirmed is treated like a cancel and not like a refused name:
        // the box appears once, no message follows and nothing on disk changes.
        const auto before = Snapshot(game.dir.Path());
        if (cancel)
            InputBox::SetNextCancel();
        else
            InputBox::SetNextText(QString());
        game.form->Action(QLatin1String(rename ? "Action_RenameProfile" : "Action_CreateProfile"))->trigger();
        QCOMPARE(InputBox::TakeShown().size(), 1);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(Snapshot(game.dir.Path()) == before);
    }

    // --- Rename -----------------------------------------------------------------------------------

    void f2RenamesTheSelectedProfile() {
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        // Taken relative to the folder, so it can be compared directly with the snapshot of the
        // folder under its new name.
        const auto files = Snapshot(game.Profiles() / "Alpha");

        InputBox::SetNextText(QStringLiteral("Альфа прим"));
        game.PressOnProfileList(Qt::Key_F2);

        const QList<InputBox::Shown> shown = InputBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Переименовать профиль"));
        QCOMPARE(shown[0].initialText, QStringLiteral("Alpha"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(!fs::exists(game.Profiles() / "Alpha"));
        QVERIFY(Snapshot(game.Profile("Альфа прим")) == files);
        // The list is in name order with Cyrillic after Latin, so the renamed profile moves from
        // the first place to the second. The selection has to follow the name; keeping index 0
        // would select Beta and load its files.
        QCOMPARE(game.ListedProfiles(), (QStringList{QStringLiteral("Beta"), QStringLiteral("Альфа прим")}));
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Альфа прим"));
        QCOMPARE(game.CurrentProfileSetting(), std::string("Альфа прим"));
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[0]));
    }

    void renamingOntoAnotherProfileFailsAndSelectsThatProfile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed");
        QTest::newRow("same spelling") << QStringLiteral("Beta") << QStringLiteral("Beta");
        QTest::newRow("other letter case") << QStringLiteral("Beta") << QStringLiteral("bETA");
        // A comparison that folds ASCII letters alone would take these for two different names and
        // let the rename through.
        QTest::newRow("other Cyrillic letter case") << QStringLiteral("Дракон") << QStringLiteral("дракон");
        QTest::newRow("other letter case beside another script")
            << QStringLiteral("ДРАКОН 龍") << QStringLiteral("ДРАкон 龍");
    }
    void renamingOntoAnotherProfileFailsAndSelectsThatProfile() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        Game game({"Alpha", other.toStdString()}, "Alpha");
        QVERIFY(game.Started(2));
        // Where file names are case-sensitive, renaming Alpha to "bETA" would succeed on disk and
        // leave two folders the program regards as one profile. Comparing all the profiles catches
        // that.
        const auto before = Snapshot(game.Profiles());

        InputBox::SetNextText(typed);
        game.PressOnProfileList(Qt::Key_F2);

        // The profile in the way is named as the list spells it.
        QCOMPARE(MessageBox::TakeShownMessages(),
                 QStringList{QStringLiteral("Профиль с именем «%1» уже есть.").arg(other)});
        QVERIFY(Snapshot(game.Profiles()) == before);
        // The name typed is the profile selected next, as the game's tool has always done; the
        // selector shows the folder whose files are loaded, so a save goes where it shows.
        QCOMPARE(game.CurrentProfileSetting(), typed.toStdString());
        QCOMPARE(game.ProfileList()->currentText(), other);
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));
    }

    // --- Delete -----------------------------------------------------------------------------------

    void theDeleteKeyAsksAndDeletesTheSelectedProfileForGood() {
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        game.ProfileList()->setCurrentIndex(1); // the user picks Beta
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));

        // The answer No comes first on purpose: the profile must survive it and stay selected, and
        // the second key press must then ask the very same question again.
        MessageBox::SetNextAnswer(MessageBox::Answer::No);
        game.PressOnProfileList(Qt::Key_Delete);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Удалить профиль Beta?")});
        QVERIFY(fs::exists(game.Profiles() / "Beta/user.cfg"));
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Beta"));

        MessageBox::SetNextAnswer(MessageBox::Answer::Yes);
        game.PressOnProfileList(Qt::Key_Delete);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Удалить профиль Beta?")});
        // Deleting the selected profile moves the window on to the one that remains. The list, the
        // options shown (Alpha's 800x600) and the stored setting must all agree on it, or a later
        // save could go to a folder that is gone.
        QVERIFY(!fs::exists(game.Profiles() / "Beta"));
        QCOMPARE(game.ListedProfiles(), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[0]));
        QCOMPARE(game.CurrentProfileSetting(), std::string("Alpha"));
    }

    void theDeleteKeyInATextFieldEditsTheText() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        // The page has to be the current one first, since a widget on a hidden page cannot receive
        // the focus.
        game.Widget<QTabWidget>("PageControl1")->setCurrentWidget(game.Widget<QWidget>("GameSheet_2"));
        auto* field = game.Widget<QLineEdit>("ATBAction");
        field->setFocus(Qt::OtherFocusReason);
        // Home puts the cursor before the first character and drops a selection, so Delete removes
        // exactly that character: of a three-character value "00" is left. Had the key gone to the
        // profile question, the text would be unchanged.
        game.Press(Qt::Key_Home);
        game.Press(Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("00"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(fs::exists(game.Profiles() / "Alpha"));
        // A check box, a slider or a list with the focus never reaches the question either.
        game.Widget<QTabWidget>("PageControl1")->setCurrentWidget(game.Widget<QWidget>("StandartSheet"));
        for (const char* control : {"autosave", "gfx_gamma", "gfx_resolution"}) {
            MessageBox::SetNextAnswer(MessageBox::Answer::Yes);
            game.FocusProfileList();
            game.Widget<QWidget>(control)->setFocus(Qt::OtherFocusReason);
            // Proves that the focus really left the profile selector. Otherwise the key press
            // would test the selector again. With Yes queued, a question asked by mistake would
            // delete Alpha, and the check of the folder would notice.
            QCOMPARE(QApplication::focusWidget(), game.Widget<QWidget>(control));
            game.Press(Qt::Key_Delete);
            QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
            QVERIFY2(fs::exists(game.Profiles() / "Alpha"), control);
        }
        // Only the profile selector takes the key.
        MessageBox::SetNextAnswer(MessageBox::Answer::No);
        game.PressOnProfileList(Qt::Key_Delete);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Удалить профиль Alpha?")});
    }

    // What drops unsaved edits asks first; Cancel leaves everything as it was.
    void unsavedEditsShowInTheTitleAndAreAskedAboutBeforeAnythingDropsThem() {
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        MessageBox::TakeShownMessages();
        const std::string alpha = test::ReadBytes(game.Profiles() / "Alpha/user.cfg");
        auto* resolution = game.Widget<QComboBox>("gfx_resolution");
        // Remembered as an index so the test can step to the next entry and back. Returning to
        // this entry clears the mark in the title: what counts is the difference from the loaded
        // file, not whether something was touched.
        const int loaded = resolution->currentIndex();
        QVERIFY(!game.Modified());
        game.PickResolution(loaded + 1);
        QTRY_VERIFY(game.Modified());
        game.PickResolution(loaded); // back to what the file holds
        QTRY_VERIFY(!game.Modified());
        game.PickResolution(loaded + 1);
        QTRY_VERIFY(game.Modified());
        const QString edited = game.Shown();

        const QString question = QStringLiteral("Сохранить изменения профиля «Alpha»?");
        // Four ways to lose the edits, all meant to go through one question. They are stored as
        // closures so that the same checks run after each of them.
        const std::pair<const char*, std::function<void()>> discarding[] = {
            {"another profile", [&] { game.ProfileList()->setCurrentIndex(1); }},
            {"Reopen", [&] { game.PressOnProfileList(Qt::Key_F5); }},
            {"the other edition", [&] { game.form->Action(QStringLiteral("Action_Heroes_HoF"))->trigger(); }},
            {"closing the window", [&] { game.form->close(); }},
        };
        // Cancel has to restore everything, because the next round starts from the state this one
        // leaves. If one way reloaded the profile, the following round would find no edits and no
        // question.
        for (const auto& [name, discard] : discarding) {
            MessageBox::SetNextAnswer(MessageBox::Answer::Cancel);
            discard();
            QCOMPARE(MessageBox::TakeShownMessages(), QStringList{question});
            QVERIFY2(game.form->isVisible(), name);
            // setCurrentIndex has already moved the selector to Beta by the time the question
            // appears, so a cancel must put it back. If it did not, the selector would name Beta
            // while the pages hold Alpha's edits.
            QVERIFY2(game.ProfileList()->currentText() == QStringLiteral("Alpha"), name);
            // The same holds for the edition: the action triggered belongs to the other one, and
            // after the cancel the first edition must be the checked one again.
            QVERIFY2(game.form->Action(QStringLiteral("Action_Heroes"))->isChecked(), name);
            QVERIFY2(game.Shown() == edited, name);
            QVERIFY2(game.Modified(), name);
        }
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), alpha);

        // Discard: the other profile loads, Alpha's file stays as it was.
        MessageBox::SetNextAnswer(MessageBox::Answer::No);
        game.ProfileList()->setCurrentIndex(1);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{question});
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));
        QVERIFY(!game.Modified());
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), alpha);

        // Nothing changed, nothing asked.
        game.ProfileList()->setCurrentIndex(0);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());

        // Save: Alpha is saved, then Beta loads.
        game.PickResolution(loaded + 1);
        QTRY_VERIFY(game.Modified());
        MessageBox::SetNextAnswer(MessageBox::Answer::Yes);
        game.ProfileList()->setCurrentIndex(1);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{question});
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));
        // The whole file is compared, so the save must have changed the value in the existing line
        // and added no line of its own.
        QCOMPARE(SplitLines(test::ReadBytes(game.Profiles() / "Alpha/user.cfg")),
                 std::vector<std::string>{"setvar gfx_resolution = " + edited.toStdString()});
    }

    // Save answered to the question before leaving, and the save fails (a read-only file): nothing
    // is left, the window stays with the edits and the selection, whatever asked.
    void aSaveThatFailsWhenAskedBeforeLeavingKeepsTheWindowAndTheEdits() {
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        MessageBox::TakeShownMessages();
        const fs::path user = game.Profiles() / "Alpha/user.cfg";
        const std::string alpha = test::ReadBytes(user);
        game.PickResolution(game.Widget<QComboBox>("gfx_resolution")->currentIndex() + 1);
        QTRY_VERIFY(game.Modified());
        const QString edited = game.Shown();
        // Without write permission bits a file counts as read-only even for the superuser.
        fs::permissions(user, fs::perms::owner_read | fs::perms::group_read);

        const QString question = QStringLiteral("Сохранить изменения профиля «Alpha»?");
        // Two of these use keys where the test above used calls: Ctrl+Q for leaving the program
        // and Down, which moves the selector from Alpha to Beta.
        const std::pair<const char*, std::function<void()>> leaving[] = {
            {"Ctrl+Q", [&] { game.PressOnProfileList(Qt::Key_Q, Qt::ControlModifier); }},
            {"closing the window", [&] { game.form->close(); }},
            {"another profile", [&] { game.PressOnProfileList(Qt::Key_Down); }},
            {"the other edition", [&] { game.form->Action(QStringLiteral("Action_Heroes_HoF"))->trigger(); }},
        };
        for (const auto& [name, leave] : leaving) {
            MessageBox::SetNextAnswer(MessageBox::Answer::Yes);
            leave();
            const QStringList shown = MessageBox::TakeShownMessages();
            // Two messages in this order: the question, answered with Yes, and then the error of
            // the save. The failed save has to stop the leaving; carrying on would drop the edits
            // the user just asked to keep.
            QVERIFY2(shown.size() == 2, name);
            QVERIFY2(shown[0] == question, name);
            QVERIFY2(shown[1].startsWith(QStringLiteral("Cannot create file")), qPrintable(shown[1]));
            QVERIFY2(game.form->isVisible(), name);
            QVERIFY2(game.ProfileList()->currentText() == QStringLiteral("Alpha"), name);
            QVERIFY2(game.form->Action(QStringLiteral("Action_Heroes"))->isChecked(), name);
            QVERIFY2(game.Shown() == edited, name);
            QVERIFY2(game.Modified(), name);
        }
        QCOMPARE(test::ReadBytes(user), alpha);

        // Once the file can be written again, Ctrl+S saves the edits that were kept.
        fs::permissions(user, fs::perms::owner_write, fs::perm_options::add);
        // The edits survived four failed attempts, so a plain save now succeeds without a question
        // and clears the mark in the title.
        game.PressOnProfileList(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(!game.Modified());
        QCOMPARE(SplitLines(test::ReadBytes(user)),
                 std::vector<std::string>{"setvar gfx_resolution = " + edited.toStdString()});
    }

    // The game writes again while the player is asked which value to keep: that write is merged too.
    void whatTheGameWritesWhileTheQuestionIsOpenIsKept() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        MessageBox::TakeShownMessages();
        const fs::path user = game.Profiles() / "Alpha/user.cfg";
        auto* resolution = game.Widget<QComboBox>("gfx_resolution");
        game.PickResolution(resolution->findText(QStringLiteral("1600x1200")));
        QTRY_VERIFY(game.Modified());
        // Sets up a real conflict: the file was loaded with 800x600, the player picked 1600x1200
        // and the game wrote 1280x1024. Both sides changed the same option, so the save has to
        // ask.
        game.ReplaceFile(user, "setvar gfx_resolution = 1280x1024\r\nsetvar gfx_gamma = 1\r\n");

        MessageBox::SetNextAnswer(MessageBox::Answer::Yes); // keep mine
        // Runs while the box is open, between the moment the save read the file and the moment it
        // writes. This second version raises the gamma from 1 to 1.2 and adds game_new; a save
        // working from what it read before asking would lose both.
        MessageBox::SetWhileAsked([&] {
            game.ReplaceFile(user, "setvar gfx_resolution = 1280x1024\r\nsetvar gfx_gamma = 1.2\r\n"
                                   "setvar game_new = 5\r\n");
        });
        game.PressOnProfileList(Qt::Key_S, Qt::ControlModifier);
        const QStringList asked = MessageBox::TakeShownMessages();
        // One question is enough although the file changed again, because the second version holds
        // the same 1280x1024 the player has already decided about.
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("gfx_resolution")), qPrintable(asked.first()));
        QCOMPARE(SplitLines(test::ReadBytes(user)),
                 (std::vector<std::string>{"setvar gfx_resolution = 1600x1200", "setvar gfx_gamma = 1.2",
                                           "setvar game_new = 5"}));
        QVERIFY(!game.Modified());
        // The count covers the player's changes alone: one option, the resolution. The gamma and
        // game_new came from the file and are not counted.
        QVERIFY2(game.StatusText().contains(QStringLiteral("изменено параметров: 1")), qPrintable(game.StatusText()));
        // The window shows what the files now hold, the game's gamma included.
        QCOMPARE(game.Widget<QSlider>("gfx_gamma")->value(), 6);
    }

    // A resolution no entry of the list holds is the profile's own: shown as the list's last entry,
    // kept through saves, written over only by another pick, and gone with its profile.
    void aResolutionTheListLacksIsShownAndKeptUntilAnotherIsPicked() {
        const std::string alpha =
            "setvar autosave = 1\r\nsetvar gfx_resolution = 5120x2880\r\nsetvar gfx_gamma = 1\r\n";
        Game game(Game::Contents{{test::ProfileWith("Alpha", alpha),
                                  test::ProfileWith("Beta", "setvar gfx_resolution = 1720x1080\r\n")}},
                  "Alpha");
        QVERIFY(game.Started(2));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        auto* resolution = game.Widget<QComboBox>("gfx_resolution");
        // The last entry is the profile's own size, so `offered` is the number of regular entries
        // and at the same time the index of the extra one.
        const int offered = resolution->count() - 1;
        QVERIFY(offered > 16); // the game's own sizes and the wide ones
        QCOMPARE(game.Shown(), QStringLiteral("5120x2880"));
        QCOMPARE(resolution->currentIndex(), offered);
        QVERIFY(!game.Modified());

        // Ctrl+S with the list focused: nothing to save, every byte stays.
        game.FocusProfileList();
        // The page is brought to the front so that its list can take the focus. Saving from there
        // matters: a list that wrote its selection back on a save could alter a line nobody
        // edited.
        game.ShowPage("StandartSheet");
        resolution->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), resolution);
        game.Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), alpha);

        // A save that writes another option leaves the resolution's line as it is.
        QTest::mouseClick(game.Widget<QCheckBox>("autosave"), Qt::LeftButton);
        game.Press(Qt::Key_S, Qt::ControlModifier);
        std::string saved = alpha;
        // "autosave = 1" is twelve characters long, so exactly this text is swapped and line ends
        // and neighbouring lines stay. The save must produce the same bytes.
        saved.replace(saved.find("autosave = 1"), 12, "autosave = 0");
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), saved);

        // Another profile's list shows that profile's own size, and not Alpha's.
        game.PressOnProfileList(Qt::Key_Down);
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Beta"));
        QCOMPARE(game.Shown(), QStringLiteral("1720x1080"));
        QCOMPARE(resolution->findText(QStringLiteral("5120x2880")), -1);
        // The count stays the same because Beta's 1720x1080 takes the place of Alpha's extra
        // entry. Entries left over from earlier profiles would make the list grow with each
        // switch.
        QCOMPARE(resolution->count(), offered + 1);
        game.PressOnProfileList(Qt::Key_Up);
        QCOMPARE(game.Shown(), QStringLiteral("5120x2880"));
        QCOMPARE(resolution->findText(QStringLiteral("1720x1080")), -1);
        QCOMPARE(resolution->count(), offered + 1);

        // The first entry after the game's own sixteen, picked with the keys, is written.
        resolution->setFocus(Qt::OtherFocusReason);
        // Home selects index 0 and sixteen steps down lead to index 16, which is the seventeenth
        // entry and the first behind the sixteen at 0 to 15.
        game.Press(Qt::Key_Home);
        for (int i = 0; i < 16; ++i)
            game.Press(Qt::Key_Down);
        QCOMPARE(resolution->currentIndex(), 16);
        const std::string picked = resolution->currentText().toStdString();
        QTRY_VERIFY(game.Modified());
        game.Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The nine characters of "5120x2880" give way to the picked size; the rest of the file,
        // with the autosave edit saved earlier, stays byte for byte.
        saved.replace(saved.find("5120x2880"), 9, picked);
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), saved);
    }

    // The game rewrites its files when it ends; a second Morvane saves too. A save applies the
    // player's changes to what the files hold now and asks only where both changed one option.
    void changesOnDiskAreLoadedOrMergedNeverOverwritten() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        MessageBox::TakeShownMessages();
        const fs::path user = game.Profiles() / "Alpha/user.cfg";
        auto* resolution = game.Widget<QComboBox>("gfx_resolution");

        // Nothing edited: the newer file is simply loaded.
        game.ReplaceFile(user, "setvar gfx_resolution = 1280x1024\r\nsetvar gfx_gamma = 1.2\r\n");
        // The window notices the new file while the event loop runs, so the value is polled rather
        // than checked at once.
        QTRY_COMPARE(game.Shown(), QStringLiteral("1280x1024"));
        QVERIFY(game.StatusText().contains(QStringLiteral("загружены заново")));

        // Edited: the window says Save will merge, and Save does.
        game.PickResolution(resolution->findText(QStringLiteral("1600x1200")));
        QTRY_VERIFY(game.Modified());
        // The player changed the resolution, the file changed the gamma and gained game_own. No
        // option was changed on both sides, so the merge can take 1600x1200 from the window and
        // the other two from the file without asking.
        game.ReplaceFile(user,
                         "setvar gfx_resolution = 1280x1024\r\nsetvar gfx_gamma = 1.3\r\nsetvar game_own = 7\r\n");
        QTRY_VERIFY(game.StatusText().contains(QStringLiteral("при сохранении")));
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QCOMPARE(SplitLines(test::ReadBytes(user)),
                 (std::vector<std::string>{"setvar gfx_resolution = 1600x1200", "setvar gfx_gamma = 1.3",
                                           "setvar game_own = 7"}));
        QVERIFY(game.StatusText().contains(QStringLiteral("изменено параметров: 1")));
        QVERIFY(!game.Modified());

        // Both sides changed the resolution: the player decides; here the file's value stays.
        game.PickResolution(resolution->findText(QStringLiteral("800x600")));
        QTRY_VERIFY(game.Modified());
        // The last save left 1600x1200 as the common starting point. The window now holds 800x600
        // and the file 1920x1080, so neither value follows from the other and the player is asked;
        // No stands for the file's value.
        game.ReplaceFile(user,
                         "setvar gfx_resolution = 1920x1080\r\nsetvar gfx_gamma = 1.3\r\nsetvar game_own = 7\r\n");
        MessageBox::SetNextAnswer(MessageBox::Answer::No);
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        const QStringList asked = MessageBox::TakeShownMessages();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("gfx_resolution")), qPrintable(asked.first()));
        QCOMPARE(GetParam(LoadedLines(user), "gfx_resolution", "setvar", "-"), std::string("1920x1080"));
        QCOMPARE(game.Shown(), QStringLiteral("1920x1080"));

        // A second window on the same profile: each window's change survives the other's save.
        StartupContext context{game.dir / "app", game.Ini(), {}};
        // The second window gets the same home, program folder and settings file as the first, so
        // both open the same Alpha.
        context.environment.home = game.dir / "home";
        TMainForm second(context);
        second.show();
        // The second window is ready some time after show(), so its selector is polled before any
        // of its widgets is used.
        QTRY_COMPARE(second.findChild<QComboBox*>(QStringLiteral("ProfilesComboBox"))->currentText(),
                     QStringLiteral("Alpha"));
        test::OpenPage(second, "GameSheet_1");
        // The second window edits autosave and the first edits the resolution. The first saves
        // 800x600; the second, still holding the older 1920x1080 as loaded, must see that it did
        // not change the resolution itself and leave the newer value alone.
        second.findChild<QCheckBox*>(QStringLiteral("autosave"))->click();
        game.PickResolution(resolution->findText(QStringLiteral("800x600")));
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        second.Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        const ConfigDocument saved = LoadedLines(user);
        QCOMPARE(GetParam(saved, "gfx_resolution", "setvar", "-"), std::string("800x600"));
        // The click toggles the box from whatever state it had, so the expected value is read from
        // the second window's options and not assumed.
        QCOMPARE(GetParam(saved, "autosave", "setvar", "-"),
                 std::string(second.Options().Checked("autosave") ? "1" : "0"));
        QCOMPARE(GetParam(saved, "game_own", "setvar", "-"), std::string("7"));
    }

    // While the game runs, Save warns (the game writes its options when it ends) and Run game
    // starts no second copy.
#ifndef _WIN32
    // Linux only: the running game is a process file of a /proc of the test's own.
    void theRunningGameIsWarnedAboutAndNotStartedTwice() {
        // The process id sets this folder apart from that of another run at the same time, so the
        // process started below matches the path of this window and no other.
        const std::string folder = "Heroes V " + std::to_string(QCoreApplication::applicationPid());
        Game game({"Alpha"}, "Alpha", folder);
        QVERIFY(game.Started(1));
        MessageBox::TakeShownMessages();
        const std::string before = test::ReadBytes(game.Profiles() / "Alpha/user.cfg");
        game.PickResolution(game.Widget<QComboBox>("gfx_resolution")->findText(QStringLiteral("1600x1200")));

        // A process whose command line names the game, as Wine's does.
        QProcess running;
        // With -c, bash takes the next argument as $0, and exec -a passes it on as the name the
        // new program runs under. The result is a harmless sleep whose command line begins with
        // the path of the game's program file.
        running.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" sleep 60"),
                                                    ToQString((game.gamePath / "bin/H5_Game.exe").string())});
        QVERIFY(running.waitForStarted());
        // Until bash has become the renamed sleep, the game's path is only one of its arguments, and
        // a look at the process while it changes over finds no command line at all.
        const fs::path cmdline = fs::path("/proc") / std::to_string(running.processId()) / "cmdline";
        // Arguments in /proc cmdline are separated by NUL. Requiring the path followed by NUL at
        // the very start makes sure that it is the whole first argument, which is so after bash
        // has been replaced and not before.
        QTRY_VERIFY(test::ReadBytes(cmdline).starts_with((game.gamePath / "bin/H5_Game.exe").string() + '\0'));

        MessageBox::SetNextAnswer(MessageBox::Answer::Cancel);
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages().size(), 1);
        // Cancel at the warning leaves the file untouched, but the edit stays in the window and is
        // saved at the end of the test.
        QCOMPARE(test::ReadBytes(game.Profiles() / "Alpha/user.cfg"), before);
        game.form->Action(QStringLiteral("Action_RunGame"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Игра уже запущена.")});
        QVERIFY(!game.form->isMinimized());

        running.kill();
        // A killed child keeps its entry in /proc until its parent has collected it. Waiting here
        // makes sure the process is gone before the next save looks for a running game.
        running.waitForFinished();
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The pick made at the start is written now, so the cancelled save did not drop it.
        QVERIFY(test::ReadBytes(game.Profiles() / "Alpha/user.cfg").find("1600x1200") != std::string::npos);
    }
#endif

    void deletingTheOnlyProfileLeavesAnEmptyListAndLoadsNothing() {
        Game game({"Solo"}, "Solo");
        QVERIFY(game.Started(1));
        MessageBox::SetNextAnswer(MessageBox::Answer::Yes);
        game.form->Action(QStringLiteral("Action_DeleteProfile"))->trigger();

        QVERIFY(!fs::exists(game.Profiles() / "Solo"));
        QCOMPARE(game.ProfileList()->count(), 0);
        // An index of -1 is the combo box's state for no selection. The pages are not cleared, and
        // the setting keeps the deleted name since there is no other profile to put in its place.
        QCOMPARE(game.ProfileList()->currentIndex(), -1);
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[0])); // still what was loaded last
        QCOMPARE(game.CurrentProfileSetting(), std::string("Solo"));

        // With nothing selected, rename, delete and save have nothing to work on.
        MessageBox::TakeShownMessages();
        // The selector is empty while the pages still show Solo's options, so a save that went by
        // the pages would bring the deleted folder back. The snapshot of the whole folder would
        // show that.
        const auto before = Snapshot(game.dir.Path());
        game.PressOnProfileList(Qt::Key_F2);
        game.PressOnProfileList(Qt::Key_Delete);
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(InputBox::TakeShown().size(), 0);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        QVERIFY(Snapshot(game.dir.Path()) == before);
    }

#ifndef _WIN32
    // Linux only: on Windows every folder name is UTF-16 text, never bytes of a code page.
    void aNameThatIsNotUtf8ShowsItsWindows1251ReadingWhereverItIsConfirmed() {
        // \xC4 opens a two-byte sequence in UTF-8 and \xF0 cannot continue it, so these bytes are
        // not valid UTF-8 and need another reading before they can be shown. The string is also
        // used as the folder's name, byte for byte.
        const std::string folder = "\xC4\xF0\xE0\xEA\xEE\xED"; // Дракон, made by a Windows tool
        Game game({"Alpha", folder}, "Alpha");
        QVERIFY(game.Started(2));
        QCOMPARE(game.ListedProfiles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Дракон")}));
        game.ProfileList()->setCurrentIndex(1);
        QCOMPARE(game.Shown(), QString::fromLatin1(kResolutions[1]));
        MessageBox::TakeShownMessages();

        MessageBox::SetNextAnswer(MessageBox::Answer::No);
        game.PressOnProfileList(Qt::Key_Delete);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Удалить профиль Дракон?")});
        InputBox::SetNextCancel();
        game.PressOnProfileList(Qt::Key_F2);
        const QList<InputBox::Shown> shown = InputBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].initialText, QStringLiteral("Дракон"));
        // The readable form is for display. The folder keeps its original bytes, and a path built
        // from them still finds the file.
        QVERIFY(fs::exists(game.Profiles() / folder / "user.cfg"));
    }
#endif

    void aSettingsFileThatCannotBeWrittenStillLeavesTheListAsTheFoldersAre_data() {
        QTest::addColumn<bool>("rename");
        QTest::newRow("create") << false;
        QTest::newRow("rename") << true;
    }
    void aSettingsFileThatCannotBeWrittenStillLeavesTheListAsTheFoldersAre() {
        QFETCH(bool, rename);
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        MessageBox::TakeShownMessages();
        // No write bit counts as read-only for the superuser too.
        fs::permissions(game.Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        // The folder is created or renamed before the setting is written, so when the write fails
        // the disk has already changed. The list must follow the folders and not stop at the old
        // state because of the error.
        InputBox::SetNextText(QStringLiteral("Gamma"));
        game.PressOnProfileList(rename ? Qt::Key_F2 : Qt::Key_N, rename ? Qt::NoModifier : Qt::ControlModifier);

        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Unable to write to ")), qPrintable(shown[0]));
        // Gamma takes Alpha's place after a rename and joins both profiles after a create.
        QCOMPARE(game.ListedProfiles(),
                 rename ? (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")})
                        : (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Gamma"));
        // A renamed profile brings its own 800x600 along, while a created one starts from the
        // template's 1024x768. Either way Gamma's files are the ones loaded.
        QCOMPARE(game.Shown(), rename ? QString::fromLatin1(kResolutions[0]) : QStringLiteral("1024x768"));

        // Save writes into the profile the list shows.
        game.Widget<QComboBox>("gfx_resolution")->setCurrentText(QString::fromLatin1(kResolutions[3]));
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The fourth resolution belongs to neither Alpha nor Beta, so finding it in Gamma's file
        // and not in Beta's tells which profile the save went to.
        QVERIFY(test::ReadBytes(game.Profiles() / "Gamma/user.cfg").find(kResolutions[3]) != std::string::npos);
        QCOMPARE(test::ReadBytes(game.Profiles() / "Beta/user.cfg").find(kResolutions[3]), std::string::npos);
    }

    void anErrorListingManyValuesScrollsWithItsButtonOnTheScreen() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        // The size and scrolling of the real box are tested here, so the test mode has to be off.
        // init() turns it on again for the next test.
        MessageBox::SetTestMode(false);
        QStringList lines;
        for (int line = 1; line <= 400; ++line)
            lines << QStringLiteral("Invalid value \"x\" of gfx_resolution in user.cfg, line %1").arg(line);

        // The callback records its findings here and the checks follow once the box is closed. A
        // failing check inside the callback would return from the callback alone and leave the box
        // open, with the test waiting for ever.
        QRect screen;
        QRect box;
        QRect button;
        bool scrolls = false;
        const auto ran = WhileModal([&](QWidget* window) {
            screen = window->screen()->availableGeometry();
            box = window->frameGeometry();
            auto* ok = window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            const auto* area = window->findChild<QScrollArea*>();
            // A scroll bar whose maximum is above 0 has content taller than its view, so the four
            // hundred lines can be reached by scrolling.
            scrolls = area != nullptr && area->verticalScrollBar()->maximum() > 0;
            QTest::keyClick(FocusIn(window), Qt::Key_Return);
        });
        // Throws from inside the guarded call, the way an action would fail; RunGuarded turns the
        // exception into the box that the callback above inspects. It returns after Return has
        // closed the box.
        RunGuarded(game.form.get(), [&] { throw MorvaneError(lines.join(QLatin1Char('\n')).toStdString()); });
        QVERIFY(*ran);
        QVERIFY(scrolls);
        QVERIFY2(box.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box.height()).arg(screen.height())));
        // The height alone would not do: a box of the right size may still lie partly off the
        // screen and leave the user no button to press.
        QVERIFY(screen.contains(button));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // --- The platform's own boxes, answered from the keyboard ------------------------------------

    void theRealBoxesAnswerAsTheirKeysSay() {
        Game game({"Alpha", "Beta"}, "Alpha");
        QVERIFY(game.Started(2));
        InputBox::SetTestMode(false);
        MessageBox::SetTestMode(false);
        // Builds the callback for a box that is typed into and then confirmed or cancelled. The
        // focus is looked up again for the last key, since typing may have moved it.
        auto type = [](const QString& text, Qt::Key confirm) {
            return [text, confirm](QWidget* box) {
                QTest::keyClicks(FocusIn(box), text);
                QTest::keyClick(FocusIn(box), confirm);
            };
        };

        // Escape cancels the input box.
        game.FocusProfileList();
        // The focus has to be set before WhileModal, not after it: waiting for the active window
        // runs the event loop, where the zero timer would fire with no box open yet. For the same
        // reason Press is used here and not PressOnProfileList.
        auto ran = WhileModal(type(QStringLiteral("Never"), Qt::Key_Escape));
        game.Press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(*ran);
        QVERIFY(!fs::exists(game.Profiles() / "Never"));

        game.FocusProfileList();
        ran = WhileModal(type(QStringLiteral("Typed"), Qt::Key_Return));
        game.Press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(*ran);
        QVERIFY(fs::exists(game.Profiles() / "Typed/user.cfg"));
        QCOMPARE(game.ProfileList()->currentText(), QStringLiteral("Typed"));

        // Escape and Return answer No to the delete question, No being the default; only Yes deletes.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            game.FocusProfileList();
            ran = WhileModal([key](QWidget* box) { QTest::keyClick(FocusIn(box), key); });
            game.Press(Qt::Key_Delete);
            QVERIFY(*ran);
            QVERIFY(fs::exists(game.Profiles() / "Typed"));
        }
        game.FocusProfileList();
        // The box is found as a QMessageBox and its Yes button clicked with the mouse, which
        // confirms without depending on the default button or on a letter key of some language.
        ran = WhileModal([](QWidget* box) {
            QTest::mouseClick(qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes), Qt::LeftButton);
        });
        game.Press(Qt::Key_Delete);
        QVERIFY(*ran);
        QVERIFY(!fs::exists(game.Profiles() / "Typed"));
    }

    void everyTextComesFromTheLanguageFile() {
        Game game({"Alpha"}, "Alpha");
        QVERIFY(game.Started(1));
        const fs::path language = game.dir / "app/language/test.ini";
        // Holds just the texts the test wants to see changed. The section for renaming is left out
        // on purpose, so that box shows what happens to a text the file does not have.
        test::WriteBytes(language, "[NewProfile]\r\nCaption=New profile\r\nText=Name:\r\n"
                                   "[DeleteProfile]\r\nText=Delete the profile\r\n"
                                   "[InvalidProfileName]\r\nText=Not a profile name\r\n");
        // Set while the window is already running: the texts are looked up when a box opens, so
        // the next action uses the new file without a restart.
        game.form->State().LanguageFile = language;

        InputBox::SetNextText(QStringLiteral("a/b"));
        game.form->Action(QStringLiteral("Action_CreateProfile"))->trigger();
        game.form->Action(QStringLiteral("Action_RenameProfile"))->trigger();
        game.form->Action(QStringLiteral("Action_DeleteProfile"))->trigger();

        const QList<InputBox::Shown> shown = InputBox::TakeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].caption, QStringLiteral("New profile"));
        QCOMPARE(shown[0].prompt, QStringLiteral("Name:"));
        // A text the file lacks reads "-".
        QCOMPARE(shown[1].caption, QStringLiteral("-"));
        QCOMPARE(shown[1].prompt, QStringLiteral("-"));
        // The first message refuses "a/b" from the create box. The second is put together by the
        // program: the file supplies "Delete the profile", and the name and the question mark are
        // added to it.
        QCOMPARE(MessageBox::TakeShownMessages(),
                 (QStringList{QStringLiteral("Not a profile name"), QStringLiteral("Delete the profile Alpha?")}));
        QVERIFY(fs::exists(game.Profiles() / "Alpha"));
    }

    // --- Text view and clean-up -----------------------------------------------------------------

    void theViewShowsTheDocumentsExactlyAsTheyWouldBeSaved() {
        Game game({"Alpha"}, "Alpha");
        test::WriteBytes(game.Profiles() / "Alpha/user.cfg", test::ReadBytes(kCorpus / "user.cfg"));
        QVERIFY(game.Started(1));
        MessageBox::TakeShownMessages();
        game.Widget<QTabWidget>("PageControl1")->setCurrentWidget(game.Widget<QWidget>("StandartSheet"));
        // Makes an edit that is not saved yet. The view therefore cannot pass by showing the files
        // as they are on disk; it has to show the documents as edited, with autosave at 0.
        QTest::mouseClick(game.Widget<QCheckBox>("autosave"), Qt::LeftButton);
        const auto onDisk = Snapshot(game.Profiles());

        QString title;
        QString text;
        bool readOnly = false;
        bool fixedPitch = false;
        bool grows = false;
        const auto ran = WhileModal([&](QWidget* window) {
            auto* memo = window->findChild<QPlainTextEdit*>(QLatin1String(view_form::kMemo));
            title = window->windowTitle();
            text = memo->toPlainText();
            readOnly = memo->isReadOnly();
            // What the player sees: every letter one width (some monospaced fonts do not say
            // they are fixed-pitch).
            const QFontMetrics metrics(memo->font());
            fixedPitch = metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
            // The window grows by 200 by 100, and the text field has to gain all of it. Layouts
            // are applied in the event loop, so the new size is awaited and not read at once.
            const QSize size = memo->size();
            window->resize(window->width() + 200, window->height() + 100);
            grows = QTest::qWaitFor([&] { return memo->size() == size + QSize(200, 100); });
            QTest::keyClick(FocusIn(window), Qt::Key_Escape);
        });
        game.form->Action(QStringLiteral("Action_View"))->trigger();
        QVERIFY(*ran);
        QCOMPARE(title, QStringLiteral("Просмотр"));
        QVERIFY(readOnly);
        QVERIFY(fixedPitch);
        QVERIFY(grows);
        QVERIFY(Snapshot(game.Profiles()) == onDisk); // viewing writes nothing

        // The view was read before this save and is compared with the files after it, so both must
        // come from the same text.
        game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
        // The expected view is a heading and the lines of user.cfg, an empty line, then a heading
        // and the lines of autoexec.cfg. input.cfg has no part in it.
        std::vector<std::string> saved{"//=============== user.cfg ===============//"};
        for (const std::string& line : SplitLines(test::ReadBytes(game.Profiles() / "Alpha/user.cfg")))
            saved.push_back(line);
        saved.emplace_back();
        saved.emplace_back("//============== autoexec.cfg ==============//");
        for (const std::string& line : SplitLines(test::ReadBytes(game.Profiles() / "Alpha/autoexec.cfg")))
            saved.push_back(line);
        QCOMPARE(SplitLines(text.toStdString()), saved);
        // The line breaks on both sides make this a match for a whole line, not for part of a
        // longer one or a commented one.
        QVERIFY(text.contains(QStringLiteral("\nsetvar autosave = 0\n")));
    }

    void theCleanUpRemovesCommentsAndEmptyLinesAndWritesNoFile() {
        Game game({"Alpha"}, "Alpha");
        // Adds one line for each case of the rule: blanks and a tab alone, a comment from the
        // first character on, and a value with "//" inside an address followed by a real comment.
        test::WriteBytes(game.Profiles() / "Alpha/user.cfg",
                         test::ReadBytes(kCorpus / "user.cfg") +
                             "\r\n  \t\r\n// a note\r\nsetvar url = http://host/x // the mirror\r\n");
        QVERIFY(game.Started(1));
        MessageBox::TakeShownMessages();
        // The console switch puts its key binding into input.cfg.
        game.Widget<QTabWidget>("PageControl1")->setCurrentWidget(game.Widget<QWidget>("GameSheet_1"));
        QTest::mouseClick(game.Widget<QCheckBox>("dev_console_password"), Qt::LeftButton);

        auto save = [&] {
            game.form->Action(QStringLiteral("Action_SaveProfile"))->trigger();
            std::map<std::string, std::vector<std::string>> files;
            for (const char* file : {"user.cfg", "autoexec.cfg", "input.cfg"})
                files[file] = SplitLines(test::ReadBytes(game.Profiles() / "Alpha" / file));
            return files;
        };
        // Saves the console edit first, so whatever differs between this save and the next one is
        // the work of the clean-up alone.
        const auto uncleaned = save();
        const auto onDisk = Snapshot(game.Profiles());
        game.form->Action(QStringLiteral("Action_Clear"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // The clean-up changes the documents held by the window. The files follow with the next
        // save, so the user can still discard it.
        QVERIFY(Snapshot(game.Profiles()) == onDisk);
        const auto cleaned = save();

        // What the rule lets go: a comment from "//" standing first or after a blank or tab, then a
        // line left with nothing but blanks and control characters.
        auto clean = [](const std::vector<std::string>& lines) {
            std::vector<std::string> kept;
            for (std::string line : lines) {
                for (std::size_t at = 0; at + 1 < line.size(); ++at)
                    if (line.compare(at, 2, "//") == 0 && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) {
                        line.resize(at);
                        break;
                    }
                // The cast matters for bytes of 0x80 and above, such as Cyrillic text: where char
                // is signed they are negative, and a line of nothing else would count as empty and
                // be dropped.
                if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 32; }))
                    kept.push_back(line);
            }
            return kept;
        };
        QCOMPARE(cleaned.at("user.cfg"), clean(uncleaned.at("user.cfg")));
        QCOMPARE(cleaned.at("autoexec.cfg"), clean(uncleaned.at("autoexec.cfg")));
        // Guards against a clean-up that does nothing on a file with nothing to remove: the two
        // comparisons above would then hold without proving anything.
        QVERIFY(cleaned.at("user.cfg").size() < uncleaned.at("user.cfg").size());
        const auto& user = cleaned.at("user.cfg");
        QVERIFY(std::find(user.begin(), user.end(), "setvar url = http://host/x ") != user.end());
        // input.cfg keeps its comments, its blank lines and the console binding.
        QCOMPARE(cleaned.at("input.cfg"), uncleaned.at("input.cfg"));
        const auto& input = cleaned.at("input.cfg");
        // The binding was put there by the console check box, so it is the line of input.cfg most
        // at risk from a clean-up that also went through that document.
        QVERIFY(std::find(input.begin(), input.end(), "bind show_console\t\t'`'") != input.end());
        QVERIFY(std::find(input.begin(), input.end(), "// Mouse") != input.end());
    }
};

// Supplies main() with an application object and runs the slots of ProfilesTest. The generated
// file has to be included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(ProfilesTest)
#include "test_profiles.moc"
