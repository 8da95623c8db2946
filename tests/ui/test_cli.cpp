/*
 * Checks that the command line and the main window agree on the same profile files. Each test has
 * one CliHome: RunCli changes or reads a profile through its settings file, and OpenWindow puts a
 * window over that same file. One test sets values before the window opens, the other while it
 * holds unsaved edits.
 */
#include "CliRun.h"
#include "support/UiTestSupport.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/widgets/ColourSwatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// The main window over the command line's test home, with the shipped templates and Russian texts.
std::unique_ptr<TMainForm> OpenWindow(const test::CliHome& home) {
    // The settings file's folder serves as the program folder, so templates and texts go beside it
    // before the window is made.
    const fs::path app = home.IniPath().parent_path();
    fs::copy(MORVANE_TEMPLATE_DIR, app / "template", fs::copy_options::recursive);
    test::InstallRussianTexts(app, home.IniPath());
    StartupContext context{app, home.IniPath(), {}};
    context.environment.home = home.Root() / "home";
    auto form = std::make_unique<TMainForm>(context);
    form->show();
    return form;
}

} // namespace

class CliTest : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::SetTestMode(true); }

    void valuesSetFromTheCommandLineAreWhatTheWindowShows() {
        test::CliHome home;
        // "Second" is the current profile, the one the window opens; it holds the shipped files.
        const test::CliResult set =
            test::RunCli({"--settings", home.IniPath().string(), "set", "Second", "gfx_resolution=1280x720",
                          "autosave=off", "gfx_quality=Low", "combat_dynamic_mode=Dynamic", "sound_musicvolume=0.3",
                          "quick_combat_step_limit=250", "change_tb_fade_1=1 2 3"});
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(QString::fromStdString(set.err), QString());

        const auto window = OpenWindow(home);
        TMainForm& form = *window;
        // The list is filled after the window shows, so the test polls until it is.
        QTRY_COMPARE(test::Child<QComboBox>(&form, "ProfilesComboBox")->currentText(), QStringLiteral("Second"));
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());

        // Child ends the run on a missing control, so the page has to be open before its controls
        // are looked up.
        test::OpenPage(form, "StandartSheet");
        QCOMPARE(test::Child<QComboBox>(&form, "gfx_resolution")->currentText(), QStringLiteral("1280x720"));
        QVERIFY(!test::Child<QCheckBox>(&form, "autosave")->isChecked());
        // Low and Dynamic are each the second choice of their list, hence index 1.
        QCOMPARE(test::Child<QComboBox>(&form, "gfx_quality")->currentIndex(), 1);
        QCOMPARE(test::Child<QComboBox>(&form, "combat_dynamic_mode")->currentIndex(), 1);
        // The slider counts in tenths: 0.3 in the file is position 3.
        QCOMPARE(test::Child<QSlider>(&form, "sound_musicvolume")->value(), 3);
        test::OpenPage(form, "GameSheet_1");
        QCOMPARE(test::Child<QLineEdit>(&form, "quick_combat_step_limit")->text(), QStringLiteral("250"));
        QCOMPARE(test::Child<ColourSwatch>(&form, "change_tb_fade_1")->Colour(), QColor(1, 2, 3));
    }

    // Another Morvane process saves the profile the window shows with unsaved edits: the window's
    // Save keeps both changes, and the window says the files changed before that.
    void aSaveByAnotherProcessIsKeptWhenTheWindowSaves() {
        test::CliHome home;
        const auto window = OpenWindow(home);
        TMainForm& form = *window;
        QTRY_COMPARE(test::Child<QComboBox>(&form, "ProfilesComboBox")->currentText(), QStringLiteral("Second"));
        // Messages from loading are thrown away, so the check after the save does not see them.
        MessageBox::TakeShownMessages();
        test::OpenPage(form, "StandartSheet");
        test::Child<QComboBox>(&form, "gfx_resolution")->setCurrentIndex(1); // 800x600
        QTRY_VERIFY(form.windowTitle().endsWith(QStringLiteral(" *")));

        // The other process changes two settings the window has not touched, so the edits do not
        // overlap.
        const test::CliResult set = test::RunCli(
            {"--settings", home.IniPath().string(), "set", "Second", "autosave=off", "sound_musicvolume=0.3"});
        QCOMPARE(set.exitCode, 0);
        QTRY_VERIFY(form.statusBar()->currentMessage().contains(QStringLiteral("при сохранении")));

        form.Action(QStringLiteral("Action_SaveProfile"))->trigger();
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        // Read back from disk: the resolution comes from the window, the other two from the other
        // process, and "off" comes back as 0.
        const test::CliResult get = test::RunCli({"--settings", home.IniPath().string(), "get", "Second",
                                                  "gfx_resolution", "autosave", "sound_musicvolume"});
        QCOMPARE(get.exitCode, 0);
        QCOMPARE(QString::fromStdString(get.out),
                 QStringLiteral("gfx_resolution = 800x600\nautosave = 0\nsound_musicvolume = 0.3\n"));
        QVERIFY(!form.windowTitle().endsWith(QStringLiteral(" *")));
        // The window also takes over the other process's value, rather than only keeping it in the
        // file.
        QVERIFY(!test::Child<QCheckBox>(&form, "autosave")->isChecked());
    }
};

QTEST_MAIN(CliTest)
#include "test_cli.moc"
