#pragma once

#include "core/app/AppState.h"
#include "core/app/StartupFolders.h"
#include "core/catalogue/CatalogueState.h"
#include "core/catalogue/Presets.h"
#include "core/i18n/Languages.h"
#include "core/platform/Environment.h"
#include "core/programs/LaunchPlan.h"
#include "core/programs/StartWatch.h"
#include "core/settings/MorvaneSettings.h"

#include <QHash>
#include <QMainWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;

namespace morvane {

// Object names of the main window's own widgets: what tests and the language file know them by.
namespace main_form {
inline constexpr char kProfilesLabel[] = "Label_Profiles";
inline constexpr char kProfilesComboBox[] = "ProfilesComboBox";
inline constexpr char kEditionLabel[] = "Label_Edition";
inline constexpr char kPageControl[] = "PageControl1";
inline constexpr char kMainToolBar[] = "ActionToolBar1";
inline constexpr char kEditionToolBar[] = "ActionToolBar2";
inline constexpr char kStatusBar[] = "StatusBar1";
inline constexpr char kDefaultsButton[] = "SpeedButton_Defaults";
inline constexpr char kPerformanceButton[] = "SpeedButton_Performance";
inline constexpr char kConvenienceButton[] = "SpeedButton_Convenience";
} // namespace main_form

// Where this run of Morvane lives: computed by the executable, set by tests.
struct StartupContext {
    std::filesystem::path appDir;  // holds language/ and template/
    std::filesystem::path iniPath; // the settings file
    Environment environment;       // where to look for Wine prefixes and Steam libraries
};

class GameLocator;
struct ProfileActionResult;
struct ChangedFiles;
class OptionPages;
class TAboutForm;
class TItemProgramForm;
class TProgrammsForm;
class TSettingsForm;
class TViewForm;

// The main window: menus, tool bars, the profile selector, the edition buttons, the seven option
// pages and the preset buttons. It owns the run-time state for the whole run.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(const StartupContext& context, QWidget* parent = nullptr);
    ~TMainForm() override;

    AppState& State() { return m_state; }
    const AppState& State() const { return m_state; }
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    // The edition whose profiles are listed: the checked one of the edition buttons.
    const Edition& SelectedEdition() const;

    // Runs once when the program ends: stores the selected profile and the edition.
    void FormDestroy();

    // Lists the profiles of a folder, selects the last used one (or the one named by `select`) and
    // loads it.
    void FindProfiles(const std::string& folder, const std::string* select = nullptr);
    // Loads the selected profile into the documents and the option controls.
    void ProfilesComboBoxChange();
    // The selected profile's folder name, byte for byte; empty when none is selected.
    std::string SelectedProfile() const;
    // The display names of the language files found at start-up, for the settings dialog.
    QStringList LanguageNames() const;
    // The dialogs are made when first needed, so a start builds only the main window.
    TSettingsForm* SettingsForm();
    TAboutForm* AboutForm();
    TProgrammsForm* ProgrammsForm();
    // Shows the stored external programs on the ten slots of the Programs menu.
    void GetProgrammsToMenu();
    CatalogueState& Options() { return m_options; }
    OptionPages& Pages() { return *m_optionPages; }
    std::string ConsolePassword() const;

    // Whether a save now would change a profile file: the window's title then ends with " *".
    bool IsModified() const;

    // Ending and restarting the program; tests replace them.
    void RequestQuit();
    void RequestRestart();
    void SetQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    void SetRestartHandler(std::function<void()> handler) { m_restartHandler = std::move(handler); }
    // How long a started game is watched for a start Wine refuses; tests shorten it.
    void SetStartWatchTime(std::chrono::milliseconds time) { m_startWatchTime = time; }

signals:
    // The watch over a started game is over: it failed (the window is back and the error shown),
    // ended well, or runs on.
    void GameWatchEnded();
    // The start-up work queued by the first show is done: the profile is listed and loaded (or
    // the settings dialog has closed).
    void StartupFinished();

protected:
    void showEvent(QShowEvent* event) override;
    // With unsaved edits, asks first whether to save them; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const StartupContext& context);
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateCentralArea();
    // The window keeps one size, the design's or more where the texts need it.
    void FixWindowSize();
    // Makes the window larger, never smaller, where a page built later needs more room.
    void FitPages();
    void CentreOnScreen();
    void Guard(const std::function<void()>& handler);

    // Finds the language files, picks the stored one (or the Russian fallback) and puts its
    // texts on the window.
    void LoadLanguage();
    void FormShow();
    void SetRuntimeFolders(const EditionFolders& folders);
    // Lists the profiles of `edition` (its handler, after its button became the checked one).
    void ShowEdition(const Edition& edition);
    QAction* SelectAction(const Edition& edition) const;
    // Shows the settings dialog and applies how it ended: the folders it leaves, the edition
    // pair, the profile list; or ends or restarts Morvane.
    void RunSettingsDialog();
    void SelectLoadedProfileAgain();
    std::string LoadedProfileKey(const std::string& profile) const;
    std::string ProfileNameAt(int index) const;
    GameLocator& Locator();

    // The documents as Save would write them: the loaded ones with every changed option written in.
    ProfileDocuments DocumentsToSave() const;
    // Saves the loaded profile. Files that changed on disk since they were read get the player's
    // changes applied to their newer version; the game running asks first. False when the player
    // cancelled.
    bool SaveProfile();
    // Before anything that drops unsaved edits: asks whether to save them. False when the player
    // cancelled or the save failed (the failure is reported here), and the caller then changes
    // nothing; after Discard nothing counts as modified.
    bool ConfirmDiscard();
    // Shows in the title whether the profile is modified; edits are checked once per event loop pass.
    void QueueModifiedCheck();
    void UpdateModified();
    // The loaded profile's folder and files are watched while it is shown.
    void WatchLoadedProfile();
    void LoadedFilesChangedOnDisk();
    // ConfirmDiscard before another edition is shown; on Cancel the edition shown stays checked.
    bool ConfirmEditionSwitch();
    // Whether the game of that edition runs now.
    bool GameRunning(const Edition& edition) const;
    // Reports a profile action's failure, then lists the profiles again, selecting `select`.
    void ShowProfilesAfter(const ProfileActionResult& result, const std::string& select);

    void Action_CreateProfileExecute();
    void Action_RenameProfileExecute();
    void Action_DeleteProfileExecute();
    void Action_ReopenProfileExecute();
    void Action_SaveProfileExecute();
    void Action_ExitExecute();
    void Action_SettingsExecute();
    void Action_ViewExecute();
    void Action_ClearExecute();
    void Action_RunGameExecute();
    void Action_RunAddon1Execute();
    void Action_RunAddon2Execute();
    void Action_ConfigureProgrammsExecute();
    void Programm0Execute(int index);
    void Action_ReadMeExecute();
    void Action_OpenHomeExecute();
    void Action_OpenVHExecute();
    void Action_AboutExecute();
    void Action_HeroesExecute();
    void Action_Heroes_HoFExecute();
    void Action_Heroes_ToEExecute();

    // Starts the stored external program `index`, read from the settings file at this moment.
    void RunProgramm(int index);
    // Minimises Morvane and starts the edition from its install folder; a start that fails leaves the window
    // as it was. The game is watched for its first moments: a start that ends with a failure or with
    // Wine's errors brings the window back and shows what the game said.
    void StartGame(const Edition& edition);
    void GameStartFailed(Qt::WindowStates before, const QString& message);
    // Where and in which language the starts of the moment look and refuse.
    LaunchContext CurrentLaunch() const;
    // The web sites of the Help menu; an empty address turns its action off.
    void OpenWebSite(const TextSetting& address);
    void ShowWebSiteActions();

    void ConnectPresetButtons();
    // The Delete key deletes the selected profile, after the question, wherever it edits no text.
    void AddProfileDeleteKey();
    void SpeedButton_DefaultsClick();
    void SpeedButton_PerformanceClick();
    void SpeedButton_ConvenienceClick();
    // Puts a preset into the option state and shows it on the pages; no document changes.
    void ApplyPresetToPages(Preset preset);

    AppState m_state;
    QHash<QString, QAction*> m_actions;
    QActionGroup* m_editionGroup = nullptr;
    QToolBar* m_mainToolBar = nullptr;
    QToolBar* m_editionToolBar = nullptr;
    QLabel* m_labelProfiles = nullptr;
    QComboBox* m_profilesComboBox = nullptr;
    QLabel* m_editionLabel = nullptr; // the name of the edition in use
    QTabWidget* m_pageControl = nullptr;
    QPushButton* m_defaultsButton = nullptr;
    QPushButton* m_performanceButton = nullptr;
    QPushButton* m_convenienceButton = nullptr;
    bool m_shown = false;
    StartupContext m_context;
    CatalogueState m_options;
    OptionPages* m_optionPages = nullptr;
    std::unique_ptr<GameLocator> m_locator;
    TSettingsForm* m_settingsForm = nullptr;
    TAboutForm* m_aboutForm = nullptr;
    TItemProgramForm* m_itemProgramForm = nullptr; // made with m_programmsForm
    TProgrammsForm* m_programmsForm = nullptr;
    TViewForm* m_viewForm = nullptr;
    std::function<void()> m_quitHandler;
    std::function<void()> m_restartHandler;
    std::chrono::milliseconds m_startWatchTime = kStartWatchTime;
    std::vector<LanguageEntry> m_languages;
    LanguageTexts m_texts;       // the language file in use, read once
    std::string m_loadedProfile; // folder, edition and name of the profile the documents hold
    std::string m_loadedName;    // the profile the documents hold, with its edition
    const Edition* m_loadedEdition = &OriginalEdition();
    QString m_caption;
    bool m_modified = false;
    bool m_modifiedCheckQueued = false;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_diskCheckTimer = nullptr;
};

} // namespace morvane
