/*
 * Checks what the main window does on its first show: it looks for installed editions, stores
 * their folders in the ini, lists the profiles of one edition and loads one of them. Machine
 * builds a player's disk, with or without a game, and Context hands it to a TMainForm; the tests
 * then read the window, the ini and the game's files. When no game is found the settings dialog
 * opens modally, so its steps are given to WhenSettingsShown before the window is shown.
 * FolderDialog answers browses with a preset folder, and TakeShownMessages hands over the
 * messages.
 */
#include "FakeHome.h"
#include "core/settings/IniFile.h"
#include "support/TempDir.h"
#include "support/UiTestSupport.h"
#include "ui/app/FolderDialog.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/settings/TSettingsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace morvane;
using test::Child;
using test::IsModalOnScreen;
namespace fs = std::filesystem;

namespace {

const char* kDocuments = "home/.wine/drive_c/users/player/Documents/My Games/Heroes of Might and Magic V";

// A player's machine: the game installed in plain Wine (~/.wine, 64-bit), the documents folder
// named in user.reg, and profiles of both editions.
struct Machine {
    test::FakeHome home;
    fs::path appDir;
    fs::path iniPath;

    // False leaves the program folder with its texts and one template but no prefix, install or
    // profile, for tests that lay out their own.
    explicit Machine(bool withGame = true) {
        appDir = home.Folder("app");
        iniPath = appDir / "morvane.ini";
        test::InstallRussianTexts(appDir, iniPath);
        home.Write("app/template/global.cfg", "global\r\n");
        if (!withGame)
            return;
        // The paths go into registry text, where a backslash is written twice: the literal becomes
        // C:\\Games\\Heroes V in the file and means drive_c/Games/Heroes V.
        home.Prefix("home/.wine", test::GameKey("C:\\\\Games\\\\Heroes V"),
                    test::ShellFolders("C:\\\\users\\\\player\\\\Documents"), true, "player");
        home.Write("home/.wine/drive_c/Games/Heroes V/bin/H5_Game.exe", "MZ");
        home.Write("home/.wine/drive_c/Games/Heroes V/profiles/autoexec.cfg", "game autoexec\r\n");
        for (const char* name : {"Bob", "alice"})
            Profile(name, "");
        // Neither may appear in the profile list: a folder whose name starts with a dot, and a
        // plain file.
        home.Folder(std::string(kDocuments) + "/Profiles/.hidden");
        home.Write(std::string(kDocuments) + "/Profiles/notes.txt", "not a profile");
        // The add-on's folder exists but is empty, which is enough for its edition button to be
        // enabled while the folder of its executable is missing.
        home.Folder(std::string(kDocuments) + "/Hammers of Fate/Profiles");
    }

    // `edition` is appended to the documents folder as it stands, so its first characters matter:
    // "/Hammers of Fate" names a folder inside it, " - Tribes of the East" a folder beside it.
    // With "_a2" and the latter, Orc's settings go to "Heroes of Might and Magic V - Tribes of the
    // East/Profiles/Orc/user_a2.cfg".
    void Profile(const std::string& name, const std::string& suffix, const std::string& edition = "") {
        const std::string folder = std::string(kDocuments) + edition + "/Profiles/" + name + "/";
        home.Write(folder + "user" + suffix + ".cfg", "setvar autosave = 1\r\n");
        home.Write(folder + "autoexec" + suffix + ".cfg", "setvar game_writelog = 0\r\nmainmenu\r\n");
        home.Write(folder + "input" + suffix + ".cfg", "bind a 'A'\r\n");
    }

    // An install outside any Wine prefix, to be picked in the settings dialog (`executable` is the
    // game's path in it), and one profile of the edition with `suffix` in the folder `profiles`.
    void LooseInstall(const std::string& install, const std::string& executable, const std::string& suffix,
                      const std::string& profiles, const std::string& name) {
        home.Write(install + "/" + executable, "MZ");
        home.Write(install + "/profiles/autoexec" + suffix + ".cfg", "game\r\n");
        const std::string profile = profiles + "/" + name + "/";
        // autosave is 0 here and 1 in Profile, so a test can tell which files were loaded.
        home.Write(profile + "user" + suffix + ".cfg", "setvar autosave = 0\r\n");
        home.Write(profile + "autoexec" + suffix + ".cfg", "mainmenu\r\n");
        home.Write(profile + "input" + suffix + ".cfg", "\r\n");
    }

    fs::path GameFolder() const { return home / "home/.wine/drive_c/Games/Heroes V"; }
    fs::path ProfilesFolder() const { return home / kDocuments / "Profiles"; }
    fs::path AddonProfilesFolder() const { return home / kDocuments / "Hammers of Fate/Profiles"; }

    StartupContext Context() const {
        StartupContext context{appDir, iniPath, {}};
        context.environment.home = home / "home";
        context.environment.user = "player";
        return context;
    }

    // A missing key gives "<absent>", so a comparison with an empty string passes only when the
    // key is there without a value.
    std::string Ini(const char* key) const { return IniReadString(iniPath, "Main", key, "<absent>"); }
};

// The order is kept, so comparing the result also checks how the list is sorted.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Runs `step` on the settings dialog as soon as it is shown modally.
void WhenSettingsShown(TMainForm& form, std::function<void(TSettingsForm*)> step) {
    // The timer belongs to the form and ticks inside the dialog's own event loop, which is why it
    // must be started before the call that opens the dialog.
    auto* timer = new QTimer(&form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, &form, [&form, timer, step] {
        TSettingsForm* dialog = form.SettingsForm();
        if (IsModalOnScreen(dialog)) {
            // Stopped before the step, since a step may run events and a further tick would start
            // it twice. deleteLater is used because the timer is still emitting its signal.
            timer->stop();
            timer->deleteLater();
            step(dialog);
        }
    });
    timer->start();
}

} // namespace

class FirstShowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        MessageBox::SetTestMode(true);
        // A folder set by an earlier test and not used up must not answer a browse in the next
        // one.
        FolderDialog::ClearNextFolder();
    }

    void findsTheGameInAWinePrefixAndLoadsTheFirstProfile() {
        Machine machine;
        TMainForm form(machine.Context());
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        // The order ignores case: by byte value "Bob" would come before "alice". The hidden folder
        // and notes.txt are left out.
        QTRY_COMPARE(Items(profiles), QStringList({"alice", "Bob"}));
        QCOMPARE(profiles->currentText(), QStringLiteral("alice"));
        QCOMPARE(machine.Ini("GamePath"), machine.GameFolder().string());
        QCOMPARE(machine.Ini("ProfilesPath"), machine.ProfilesFolder().string());
        QCOMPARE(machine.Ini("ProfilesHOFPath"), machine.AddonProfilesFolder().string());
        QCOMPARE(form.State().UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 1"});
        QVERIFY(form.Action(QStringLiteral("Action_Heroes"))->isChecked());
        QVERIFY(form.Action(QStringLiteral("Action_Heroes_HoF"))->isEnabled());
        QVERIFY(!form.Action(QStringLiteral("Action_RunAddon1"))->isEnabled()); // no bina1 folder
        // The game's Profiles folder (spelt "profiles" by the installer) received the copy and its backup.
        QCOMPARE(test::ReadBytes(machine.GameFolder() / "profiles/autoexec.cfg"),
                 std::string("setvar game_writelog = 0\r\nmainmenu\r\n"));
        QCOMPARE(test::ReadBytes(machine.GameFolder() / "profiles/autoexec.cfg.bak"), std::string("game autoexec\r\n"));
        // global.cfg was not in the profiles folder, so the shipped template is put there.
        QCOMPARE(test::ReadBytes(machine.ProfilesFolder() / "global.cfg"), std::string("global\r\n"));
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    void storedProfileAndAddonEditionAreRestored() {
        Machine machine;
        machine.Profile("Gandalf", "_a1", "/Hammers of Fate");
        machine.Profile("alice", "_a1", "/Hammers of Fate");
        // Game 1 is the Hammers of Fate edition, and the stored "ALICE" has to find the folder
        // "alice".
        IniWriteInteger(machine.iniPath, "Main", "Game", 1);
        IniWriteString(machine.iniPath, "Main", "CurrentProfile", "ALICE");
        // The add-on's start must be found whatever the case of its folder's name, here BinA1.
        fs::create_directories(machine.GameFolder() / "BinA1");
        TMainForm form(machine.Context());
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        QTRY_COMPARE(Items(profiles), QStringList({"alice", "Gandalf"}));
        QCOMPARE(profiles->currentText(), QStringLiteral("alice"));
        QCOMPARE(form.SelectedEdition().name, std::string_view("hof"));
        QVERIFY(form.Action(QStringLiteral("Action_RunAddon1"))->isEnabled());
        QCOMPARE(test::ReadBytes(machine.GameFolder() / "profiles/autoexec_a1.cfg"),
                 std::string("setvar game_writelog = 0\r\nmainmenu\r\n"));

        // Switching the edition lists the other folder; the same profile name is selected there.
        form.Action(QStringLiteral("Action_Heroes"))->trigger();
        // Gandalf exists only in the add-on's folder and Bob only in the original's, so the items
        // tell which folder was read.
        QCOMPARE(Items(profiles), QStringList({"alice", "Bob"}));
        QCOMPARE(profiles->currentText(), QStringLiteral("alice"));
        QCOMPARE(form.SelectedEdition().name, std::string_view("game"));
    }

    void storedAddonWithoutItsFolderStartsOnAnEditionThatIsThere() {
        Machine machine;
        // The stored choice, Game 1, now names an edition with no profiles folder, so the window
        // falls back to the original game instead of showing an empty list.
        fs::remove_all(machine.AddonProfilesFolder());
        IniWriteInteger(machine.iniPath, "Main", "Game", 1);
        TMainForm form(machine.Context());
        form.show();
        QTRY_VERIFY(!form.Action(QStringLiteral("Action_Heroes_HoF"))->isEnabled());
        QVERIFY(form.Action(QStringLiteral("Action_Heroes"))->isChecked());
        QCOMPARE(Items(Child<QComboBox>(&form, "ProfilesComboBox")), QStringList({"alice", "Bob"}));
        // The folder's key is written with no value, not left out.
        QCOMPARE(machine.Ini("ProfilesHOFPath"), std::string());
        // Tribes of the East is nowhere here: its button and its start are off.
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes_ToE"))->isEnabled());
        QVERIFY(!form.Action(QStringLiteral("Action_RunAddon2"))->isEnabled());
    }

    void aPlayerWithTribesOfTheEastOnlyStartsThereAndSavesIntoItsFiles() {
        Machine machine(false);
        // No shell folder entry is given, yet the profiles are expected under
        // users/player/Documents, the place the prefix's user has by default.
        const fs::path prefix = machine.home.Prefix(
            "home/.wine",
            "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\3.1] 1\n"
            "\"InstallPath\"=\"C:\\\\Games\\\\Tribes\"\n\n",
            "", true, "player");
        machine.home.Write("home/.wine/drive_c/Games/Tribes/bin/H5_Game.exe", "MZ");
        machine.home.Write("home/.wine/drive_c/Games/Tribes/profiles/autoexec_a2.cfg", "game autoexec\r\n");
        const fs::path profiles =
            prefix /
            "drive_c/users/player/Documents/My Games/Heroes of Might and Magic V - Tribes of the East/Profiles";
        test::WriteBytes(profiles / "Orc/user_a2.cfg", "setvar autosave = 1\r\nsetvar gfx_gamma = 1.2\r\n");
        test::WriteBytes(profiles / "Orc/autoexec_a2.cfg", "setvar game_writelog = 0\r\nmainmenu\r\n");
        test::WriteBytes(profiles / "Orc/input_a2.cfg", "bind a 'A'\r\n");
        machine.home.Write("app/template/global_a2.cfg", "global\r\n");

        TMainForm form(machine.Context());
        form.show();
        auto* list = Child<QComboBox>(&form, "ProfilesComboBox");
        // No folder is asked for: the player owns this edition only.
        QTRY_COMPARE(Items(list), QStringList({"Orc"}));
        // The dialog would appear if a missing original game counted as no game at all.
        QVERIFY(!IsModalOnScreen(form.SettingsForm()));
        QCOMPARE(form.SelectedEdition().name, std::string_view("toe"));
        QVERIFY(form.Action(QStringLiteral("Action_Heroes_ToE"))->isChecked());
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes"))->isEnabled());
        QVERIFY(form.Action(QStringLiteral("Action_RunAddon2"))->isEnabled());
        // The editions not installed cannot be started, from the menu or the tool bar.
        QVERIFY(!form.Action(QStringLiteral("Action_RunGame"))->isEnabled());
        QVERIFY(!form.Action(QStringLiteral("Action_RunAddon1"))->isEnabled());
        // The install is found through its registry entry, C:\Games\Tribes in the prefix being
        // drive_c/Games/Tribes on disk.
        QCOMPARE(machine.Ini("GameTOEPath"), (prefix / "drive_c/Games/Tribes").string());
        QCOMPARE(machine.Ini("ProfilesTOEPath"), profiles.string());
        // The game reads its own copy of the profile's autoexec file, and the global file.
        QCOMPARE(test::ReadBytes(prefix / "drive_c/Games/Tribes/profiles/autoexec_a2.cfg"),
                 std::string("setvar game_writelog = 0\r\nmainmenu\r\n"));
        QCOMPARE(test::ReadBytes(profiles / "global_a2.cfg"), std::string("global\r\n"));

        // The console switch writes this edition's own password.
        auto* pages = Child<QTabWidget>(&form, "PageControl1");
        // The page is made current before the lookup, since dev_console_password is only there
        // once its page has been opened.
        pages->setCurrentWidget(Child<QWidget>(&form, "GameSheet_1"));
        QTest::mouseClick(Child<QCheckBox>(&form, "dev_console_password"), Qt::LeftButton);
        // Ctrl+S saves. The console setting lands in autoexec_a2.cfg, while user_a2.cfg must come
        // back byte for byte as it was.
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(test::ReadBytes(profiles / "Orc/user_a2.cfg"),
                 std::string("setvar autosave = 1\r\nsetvar gfx_gamma = 1.2\r\n"));
        QVERIFY(test::ReadBytes(profiles / "Orc/autoexec_a2.cfg")
                    .find("setvar dev_console_password = schwinge-des-todes") != std::string::npos);
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    void aFreshHomeWithEveryEditionOpensOnTribesOfTheEastAndTheGamesOwnProfile() {
        Machine machine(false);
        // Two installs cover three editions: the original game and Hammers of Fate share one
        // folder, told apart by bin and bina1, and Tribes of the East has its own.
        machine.home.Prefix(
            "home/.wine",
            test::GameKey("C:\\\\Games\\\\Heroes V") +
                "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\3.1] 1\n"
                "\"InstallPath\"=\"C:\\\\Games\\\\Tribes\"\n\n",
            test::ShellFolders("C:\\\\users\\\\player\\\\Documents"), true, "player");
        for (const char* exe : {"Heroes V/bin/H5_Game.exe", "Heroes V/bina1/H5_Game.exe", "Tribes/bin/H5_Game.exe"})
            machine.home.Write(std::string("home/.wine/drive_c/Games/") + exe, "MZ");
        machine.home.Write("home/.wine/drive_c/Games/Heroes V/profiles/autoexec.cfg", "game autoexec\r\n");
        machine.home.Write("home/.wine/drive_c/Games/Tribes/profiles/autoexec_a2.cfg", "tribes autoexec\r\n");
        machine.Profile("alice", "");
        machine.Profile("Gandalf", "_a1", "/Hammers of Fate");
        const std::string tribes = " - Tribes of the East";
        for (const char* name : {"Alpha", "Orc"})
            machine.Profile(name, "_a2", tribes);
        // The game keeps its current profile in its global file.
        machine.home.Write(std::string(kDocuments) + tribes + "/Profiles/global_a2.cfg",
                           "// generated by the game\r\nsetvar profile_name = Orc\r\n");

        TMainForm form(machine.Context());
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        // No edition or profile is stored in the ini, so Tribes of the East is chosen among the
        // three; Orc is selected over the first name, Alpha, because global_a2.cfg names it.
        QTRY_COMPARE(Items(profiles), QStringList({"Alpha", "Orc"}));
        QCOMPARE(profiles->currentText(), QStringLiteral("Orc"));
        QCOMPARE(form.SelectedEdition().name, std::string_view("toe"));
        // The edition in use is named beside the selector, and follows the edition buttons.
        auto* edition = Child<QLabel>(&form, "Label_Edition");
        QCOMPARE(edition->text(), QStringLiteral("Tribes of the East"));
        for (const char* start : {"Action_RunGame", "Action_RunAddon1", "Action_RunAddon2"})
            QVERIFY2(form.Action(QLatin1String(start))->isEnabled(), start);
        form.Action(QStringLiteral("Action_Heroes_HoF"))->trigger();
        QCOMPARE(edition->text(), QStringLiteral("Hammers of Fate"));
        QCOMPARE(Items(profiles), QStringList({"Gandalf"}));
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }

    void theSettingsDialogRefusesAnotherEditionsFolderInATribesOfTheEastRow() {
        Machine machine;
        machine.LooseInstall("games/toe", "bin/H5_Game.exe", "_a2", "docs/ToE", "Orc");
        // Valid folders are stored first, so that the dialog opens with a good Tribes of the East
        // row to be spoilt and put back.
        IniWriteString(machine.iniPath, "Main", "GameTOEPath", (machine.home / "games/toe").string());
        IniWriteString(machine.iniPath, "Main", "ProfilesTOEPath", (machine.home / "docs/ToE").string());
        IniWriteInteger(machine.iniPath, "Main", "Game", 2);
        TMainForm form(machine.Context());
        form.show();
        QTRY_COMPARE(Items(Child<QComboBox>(&form, "ProfilesComboBox")), QStringList({"Orc"}));
        // Taken after the first show, which writes to the ini itself, so a later difference points
        // to the dialog.
        const std::string settings = test::ReadBytes(machine.iniPath);
        QStringList shown;
        WhenSettingsShown(form, [&](TSettingsForm* dialog) {
            // The title is the menu's caption without its ellipsis; a path field shows its whole path as its tip.
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Настройка"));
            QCOMPARE(Child<QLineEdit>(dialog, "Edit5")->toolTip(),
                     QString::fromStdString((machine.home / "docs/ToE").string()));
            // The original game's install, typed and browsed to, in Tribes of the East's row.
            Child<QLineEdit>(dialog, "Edit4")->setText(QString::fromStdString(machine.GameFolder().string()));
            // Button1 confirms. The typed folder is a real install but of the wrong edition, so
            // the dialog reports it and stays open.
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            // The browse button has its own check and gives the second of the three messages.
            FolderDialog::SetNextFolder(QString::fromStdString(machine.GameFolder().string()));
            Child<QToolButton>(dialog, "SpeedButton4")->click();
            // Its profiles in the row of Tribes of the East's profiles.
            Child<QLineEdit>(dialog, "Edit4")->setText(QString::fromStdString((machine.home / "games/toe").string()));
            // The install row has just been made right again, so the third message can only be
            // about the profiles row.
            Child<QLineEdit>(dialog, "Edit5")->setText(QString::fromStdString(machine.ProfilesFolder().string()));
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            shown = MessageBox::TakeShownMessages();
            // Button2 cancels, so nothing typed so far may be kept.
            Child<QPushButton>(dialog, "Button2")->click();
        });
        form.Action(QStringLiteral("Action_Settings"))->trigger();
        QTRY_VERIFY(!form.SettingsForm()->isVisible());
        QCOMPARE(shown.size(), 3);
        const QString game = QString::fromStdString(machine.GameFolder().string());
        // A message starts with the caption of its row; the caption's last character is dropped,
        // since the checks add ": " themselves.
        const QString tribesRow = Child<QLabel>(form.SettingsForm(), "Label5")->text().chopped(1);
        const QString profilesRow = Child<QLabel>(form.SettingsForm(), "Label6")->text().chopped(1);
        // Messages 0 and 1, typed and browsed, must both contain the refused folder and the name
        // Heroes of Might and Magic V.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(shown[i].startsWith(tribesRow + QStringLiteral(": ")), qPrintable(shown[i]));
            QVERIFY2(shown[i].contains(game) && shown[i].contains(QLatin1String("Heroes of Might and Magic V")),
                     qPrintable(shown[i]));
        }
        QVERIFY2(shown[2].startsWith(profilesRow + QStringLiteral(": ")), qPrintable(shown[2]));
        QVERIFY2(shown[2].contains(QString::fromStdString(machine.ProfilesFolder().string())), qPrintable(shown[2]));
        // Nothing of it was stored, and no file of Tribes of the East went into the original game's folders.
        QCOMPARE(test::ReadBytes(machine.iniPath), settings);
        // Had the folders been accepted, loading a profile would have copied these two files into
        // them.
        QVERIFY(!fs::exists(machine.GameFolder() / "profiles/autoexec_a2.cfg"));
        QVERIFY(!fs::exists(machine.ProfilesFolder() / "global_a2.cfg"));
        QCOMPARE(form.SelectedEdition().name, std::string_view("toe"));
    }

    void aProfileThatCannotBeLoadedIsReportedAndNotSelected() {
        Machine machine;
        // Bob loses one of his three files, which makes the whole profile fail to load.
        fs::remove(machine.ProfilesFolder() / "Bob/input.cfg");
        TMainForm form(machine.Context());
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        QTRY_COMPARE(profiles->currentText(), QStringLiteral("alice"));
        // Index 1 is Bob, as the list is alice, Bob.
        profiles->setCurrentIndex(1);
        const QStringList shown = MessageBox::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("Cannot open file \"")));
        QVERIFY(shown.first().contains(QStringLiteral("input.cfg")));
        // The documents still hold alice's files, and the selector says so.
        QCOMPARE(profiles->currentText(), QStringLiteral("alice"));
        // The closing steps are run by hand; the ini must then name the profile that was really
        // loaded.
        form.FormDestroy();
        QCOMPARE(machine.Ini("CurrentProfile"), std::string("alice"));
    }

    void aSettingsFileThatCannotBeWrittenIsReportedAndTheWindowStays() {
        Machine machine;
        const std::string settings = test::ReadBytes(machine.iniPath);
        // Without write permission on the folder no file in it can be created or replaced by
        // another, though it can still be read.
        fs::permissions(machine.appDir, fs::perms::owner_read | fs::perms::owner_exec);
        TMainForm form(machine.Context());
        form.show();
        QStringList shown;
        // TakeShownMessages empties the list and the condition is evaluated again on each poll, so
        // the messages are added to `shown` rather than assigned; a message taken in one round is
        // not lost in the next.
        QTRY_VERIFY(!(shown += MessageBox::TakeShownMessages()).isEmpty());
        QCOMPARE(shown,
                 QStringList{QStringLiteral("Unable to write to ") + QString::fromStdString(machine.iniPath.string())});
        QVERIFY(form.isVisible());
        QCOMPARE(test::ReadBytes(machine.iniPath), settings);
        // Write access is given back so that the files in the folder can be deleted afterwards.
        fs::permissions(machine.appDir, fs::perms::owner_all);
    }

    void withoutTheGameTheSettingsDialogOpensAndCancelEndsTheProgram() {
        Machine machine(false);
        TMainForm form(machine.Context());
        bool quit = false;
        // The handler takes the place of ending the program, which would end the test run too.
        form.SetQuitHandler([&] { quit = true; });
        bool sawDialog = false;
        WhenSettingsShown(form, [&](TSettingsForm* dialog) {
            sawDialog = true;
            // The window's close button only runs the close check, which refuses.
            dialog->close();
            QVERIFY(dialog->isVisible());
            Child<QPushButton>(dialog, "Button2")->click();
        });
        form.show();
        QTRY_VERIFY(quit);
        QVERIFY(sawDialog);
        QVERIFY(!form.SettingsForm()->isVisible());
        QCOMPARE(MessageBox::TakeShownMessages().size(), 1);
        // An empty value and not "<absent>": the key is there, but no folder was found or
        // accepted.
        QCOMPARE(machine.Ini("GamePath"), std::string());
        QCOMPARE(Child<QComboBox>(&form, "ProfilesComboBox")->count(), 0);
    }

    void browsingAndOkApplyTheFoldersAndListTheProfiles() {
        Machine machine(false);
        // The executable's path is spelt BIN/h5_game.EXE, so the check of a picked folder has to
        // ignore case.
        machine.LooseInstall("games/h5", "BIN/h5_game.EXE", "", "docs/Profiles", "Zed");
        machine.home.Folder("not-a-game");
        TMainForm form(machine.Context());
        bool quit = false;
        form.SetQuitHandler([&] { quit = true; });
        WhenSettingsShown(form, [&](TSettingsForm* dialog) {
            auto* edit1 = Child<QLineEdit>(dialog, "Edit1");
            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "not-a-game").string()));
            Child<QToolButton>(dialog, "SpeedButton1")->click();
            // A folder with no game in it gives one message and leaves the field as it was.
            QCOMPARE(edit1->text(), QString());
            QCOMPARE(MessageBox::TakeShownMessages().size(), 1);

            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "games/h5").string()));
            Child<QToolButton>(dialog, "SpeedButton1")->click();
            QCOMPARE(edit1->text(), QString::fromStdString((machine.home / "games/h5").string()));
            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "docs/Profiles").string()));
            Child<QToolButton>(dialog, "SpeedButton2")->click();
            // An add-on folder that does not exist: everything is stored, the dialog stays open.
            Child<QLineEdit>(dialog, "Edit3")->setText(QString::fromStdString((machine.home / "nowhere").string()));
            // Unticked here, the switch is stored as Backup=0 by the OK below, and the load that
            // follows writes no autoexec.cfg.bak.
            Child<QCheckBox>(dialog, "CheckBox_Backup")->setChecked(false);
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(MessageBox::TakeShownMessages().size(), 1);
            QCOMPARE(machine.Ini("ProfilesHOFPath"), (machine.home / "nowhere").string());
            QCOMPARE(machine.Ini("Backup"), std::string("0"));

            // A folder longer than the settings file keeps is refused whole: nothing is written.
            const std::string tooLong = (machine.home / std::string(2100, 'x')).string();
            // The name alone has 2100 characters, over the limit of 2047 before the rest of the
            // path is counted.
            Child<QLineEdit>(dialog, "Edit3")->setText(QString::fromStdString(tooLong));
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            const QStringList refused = MessageBox::TakeShownMessages();
            QCOMPARE(refused.size(), 1);
            QVERIFY2(refused[0].endsWith(QStringLiteral(": it is longer than 2047 characters.")),
                     qPrintable(refused[0]));
            // The refused OK leaves "nowhere" from the earlier one in place, so the length is
            // checked before writing.
            QCOMPARE(machine.Ini("ProfilesHOFPath"), (machine.home / "nowhere").string());

            // An empty add-on field is valid and means that the edition is not there, so this OK
            // closes the dialog.
            Child<QLineEdit>(dialog, "Edit3")->clear();
            Child<QPushButton>(dialog, "Button1")->click();
        });
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        QTRY_COMPARE(Items(profiles), QStringList({"Zed"}));
        QVERIFY(!quit);
        QVERIFY(!form.SettingsForm()->isVisible());
        QCOMPARE(machine.Ini("GamePath"), (machine.home / "games/h5").string());
        QCOMPARE(machine.Ini("ProfilesHOFPath"), std::string());
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes_HoF"))->isEnabled());
        QCOMPARE(form.State().UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 0"});
        QVERIFY(!fs::exists(machine.home / "games/h5/profiles/autoexec.cfg.bak")); // backups off
        QCOMPARE(test::ReadBytes(machine.home / "games/h5/profiles/autoexec.cfg"), std::string("mainmenu\r\n"));
    }

    void theFoldersOfTribesOfTheEastAloneCloseTheSettingsDialog() {
        Machine machine(false);
        machine.LooseInstall("games/toe", "bin/H5_Game.exe", "_a2", "docs/ToE", "Orc");
        machine.home.Folder("not-a-game");
        TMainForm form(machine.Context());
        bool quit = false;
        form.SetQuitHandler([&] { quit = true; });
        WhenSettingsShown(form, [&](TSettingsForm* dialog) {
            // The game's own rows stay empty; its install browse checks this folder the same way.
            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "not-a-game").string()));
            Child<QToolButton>(dialog, "SpeedButton4")->click();
            QCOMPARE(Child<QLineEdit>(dialog, "Edit4")->text(), QString());
            QCOMPARE(MessageBox::TakeShownMessages().size(), 1);
            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "games/toe").string()));
            Child<QToolButton>(dialog, "SpeedButton4")->click();
            // An install without its profiles opens no edition: the dialog stays.
            Child<QPushButton>(dialog, "Button1")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(MessageBox::TakeShownMessages().size(), 1);
            FolderDialog::SetNextFolder(QString::fromStdString((machine.home / "docs/ToE").string()));
            Child<QToolButton>(dialog, "SpeedButton5")->click();
            // Install and profiles of one edition are now both set, which is enough; GamePath is
            // stored empty.
            Child<QPushButton>(dialog, "Button1")->click();
        });
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        QTRY_COMPARE(Items(profiles), QStringList({"Orc"}));
        QVERIFY(!quit);
        QVERIFY(form.Action(QStringLiteral("Action_Heroes_ToE"))->isChecked());
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes"))->isEnabled());
        QCOMPARE(machine.Ini("GameTOEPath"), (machine.home / "games/toe").string());
        QCOMPARE(machine.Ini("ProfilesTOEPath"), (machine.home / "docs/ToE").string());
        QCOMPARE(machine.Ini("GamePath"), std::string());
        QCOMPARE(form.State().UserCfg.Lines(), std::vector<std::string>{"setvar autosave = 0"});
        // The profile's autoexec replaces the "game" text LooseInstall wrote into the install.
        QCOMPARE(test::ReadBytes(machine.home / "games/toe/profiles/autoexec_a2.cfg"), std::string("mainmenu\r\n"));
    }

    void emptyingTheAddonFolderWhileItIsActiveReturnsToTheOriginalGame() {
        Machine machine;
        machine.Profile("Gandalf", "_a1", "/Hammers of Fate");
        // The window starts on Hammers of Fate, which the dialog then takes away while its profile
        // is loaded.
        IniWriteInteger(machine.iniPath, "Main", "Game", 1);
        TMainForm form(machine.Context());
        form.show();
        auto* profiles = Child<QComboBox>(&form, "ProfilesComboBox");
        QTRY_COMPARE(Items(profiles), QStringList({"Gandalf"}));
        WhenSettingsShown(form, [&](TSettingsForm* dialog) {
            Child<QLineEdit>(dialog, "Edit3")->clear();
            Child<QPushButton>(dialog, "Button1")->click();
        });
        form.Action(QStringLiteral("Action_Settings"))->trigger();
        // The trigger returned only after the dialog closed, so no waiting is needed before these
        // checks.
        QVERIFY(!form.SettingsForm()->isVisible());
        QVERIFY(form.Action(QStringLiteral("Action_Heroes"))->isChecked());
        QVERIFY(!form.Action(QStringLiteral("Action_Heroes_HoF"))->isEnabled());
        QCOMPARE(Items(profiles), QStringList({"alice", "Bob"}));
        QVERIFY(MessageBox::TakeShownMessages().isEmpty());
    }
};

QTEST_MAIN(FirstShowTest)
#include "test_first_show.moc"
