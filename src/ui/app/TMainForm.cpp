#include "ui/app/TMainForm.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/app/GameLocator.h"
#include "core/app/ProfileEdits.h"
#include "core/app/StartupFolders.h"
#include "core/catalogue/AllParams.h"
#include "core/catalogue/Catalogue.h"
#include "core/catalogue/ChangeMerge.h"
#include "core/catalogue/Presets.h"
#include "core/i18n/LanguageKeys.h"
#include "core/i18n/Languages.h"
#include "core/platform/FileSystem.h"
#include "core/platform/RunningPrograms.h"
#include "core/profile/ProfileFiles.h"
#include "core/profile/ProfileList.h"
#include "core/profile/ProfileManagement.h"
#include "core/profile/ProfileText.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "ui/app/ActionTable.h"
#include "ui/app/ErrorReporter.h"
#include "ui/app/Icons.h"
#include "ui/app/InputBox.h"
#include "ui/app/LanguageText.h"
#include "ui/app/MessageBox.h"
#include "ui/app/NameOrder.h"
#include "ui/app/QtText.h"
#include "ui/catalogue/OptionPages.h"
#include "ui/i18n/MainWindowTexts.h"
#include "ui/profile/TViewForm.h"
#include "ui/programs/Launcher.h"
#include "ui/programs/ProgramsMenu.h"
#include "ui/programs/TItemProgramForm.h"
#include "ui/programs/TProgrammsForm.h"
#include "ui/settings/TSettingsForm.h"
#include "ui/splash/TAboutForm.h"
#include "ui/widgets/DeferredPage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// The client size the window was designed for; larger only where the system font needs room.
constexpr int kDesignWidth = 635;
constexpr int kDesignHeight = 539;
// The page area: the design's width, and the height of the tallest page (Game #1) in the common
// desktop fonts. Pages get their controls when first opened; this room lets them open without
// the window growing. A page that needs more (larger fonts, longer texts) enlarges it.
constexpr QSize kPageAreaSize(617, 416);

} // namespace

TMainForm::TMainForm(const StartupContext& context, QWidget* parent) : QMainWindow(parent), m_context(context) {
    setObjectName(QStringLiteral("MainForm"));
    m_quitHandler = [] { QCoreApplication::exit(0); };
    m_restartHandler = [this] {
        // The same program with the same arguments; this instance ends only once the new one runs.
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)))
            throw MorvaneError(LanguageMessage(m_state.LanguageFile, language::kRestartRefused,
                                               {ToUtf8(QCoreApplication::applicationFilePath())}));
        RequestQuit();
    };
    FormCreate(context);
}

TMainForm::~TMainForm() = default;

TSettingsForm* TMainForm::SettingsForm() {
    if (m_settingsForm == nullptr) {
        m_settingsForm = new TSettingsForm(this, m_state.IniPath, m_state.LanguageFile);
    }
    return m_settingsForm;
}

TAboutForm* TMainForm::AboutForm() {
    if (m_aboutForm == nullptr) {
        m_aboutForm = new TAboutForm(this, m_state.LanguageFile);
        m_aboutForm->SetVersion(m_state.AppVersion);
        m_aboutForm->EnableClickToClose();
    }
    return m_aboutForm;
}

TProgrammsForm* TMainForm::ProgrammsForm() {
    if (m_programmsForm == nullptr) {
        m_itemProgramForm = new TItemProgramForm(this, m_state.LanguageFile);
        m_programmsForm = new TProgrammsForm(this, m_state.IniPath, m_state.LanguageFile, *m_itemProgramForm,
                                             [this] { GetProgrammsToMenu(); });
    }
    return m_programmsForm;
}

void TMainForm::FormCreate(const StartupContext& context) {
    m_state.UserCfg.Clear();
    m_state.AutoexecCfg.Clear();
    m_state.InputCfg.Clear();
    m_state.AppVersion = kAppVersion;
    m_state.AppDir = context.appDir;
    m_state.IniPath = context.iniPath;

    setWindowIcon(ApplicationIcon());
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateCentralArea();
    m_optionPages = new OptionPages(
        *m_pageControl, m_options, [this](const std::function<void()>& handler) { Guard(handler); },
        [this](QWidget& sheet) { ApplyPageTexts(sheet, m_texts); });
    LoadLanguage();
    ConnectPresetButtons();
    AddProfileDeleteKey();

    GetProgrammsToMenu();
    ShowWebSiteActions();
    m_caption = QStringLiteral("Morvane v") + ToQString(m_state.AppVersion);
    setWindowTitle(m_caption);
    connect(m_optionPages, &OptionPages::Edited, this, &TMainForm::QueueModifiedCheck);
    m_watcher = new QFileSystemWatcher(this);
    m_diskCheckTimer = new QTimer(this);
    m_diskCheckTimer->setSingleShot(true);
    // The game writes a file in several steps; one look once they have settled.
    m_diskCheckTimer->setInterval(300);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_diskCheckTimer, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_diskCheckTimer, qOverload<>(&QTimer::start));
    connect(m_diskCheckTimer, &QTimer::timeout, this, [this] { Guard([this] { LoadedFilesChangedOnDisk(); }); });
    // Logging out asks about unsaved edits as closing the window does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!IsModified() || !manager.allowsInteraction())
            return;
        bool keepRunning = true;
        Guard([&] { keepRunning = !ConfirmDiscard(); });
        manager.release();
        if (keepRunning)
            manager.cancel();
    });
    m_pageControl->setCurrentIndex(0);
    // The other pages are built when first opened.
    m_optionPages->BuildShownPage();
    FixWindowSize();
    connect(m_optionPages, &OptionPages::PageBuilt, this, &TMainForm::FitPages);
}

void TMainForm::Guard(const std::function<void()>& handler) {
    RunGuarded(this, handler);
}

void TMainForm::CreateActions() {
    using Handler = void (TMainForm::*)();
    const QHash<QString, Handler> handlers{
        {QStringLiteral("Action_CreateProfile"), &TMainForm::Action_CreateProfileExecute},
        {QStringLiteral("Action_RenameProfile"), &TMainForm::Action_RenameProfileExecute},
        {QStringLiteral("Action_DeleteProfile"), &TMainForm::Action_DeleteProfileExecute},
        {QStringLiteral("Action_ReopenProfile"), &TMainForm::Action_ReopenProfileExecute},
        {QStringLiteral("Action_SaveProfile"), &TMainForm::Action_SaveProfileExecute},
        {QStringLiteral("Action_Exit"), &TMainForm::Action_ExitExecute},
        {QStringLiteral("Action_Settings"), &TMainForm::Action_SettingsExecute},
        {QStringLiteral("Action_View"), &TMainForm::Action_ViewExecute},
        {QStringLiteral("Action_Clear"), &TMainForm::Action_ClearExecute},
        {QStringLiteral("Action_RunGame"), &TMainForm::Action_RunGameExecute},
        {QStringLiteral("Action_RunAddon1"), &TMainForm::Action_RunAddon1Execute},
        {QStringLiteral("Action_RunAddon2"), &TMainForm::Action_RunAddon2Execute},
        {QStringLiteral("Action_ConfigureProgramms"), &TMainForm::Action_ConfigureProgrammsExecute},
        {QStringLiteral("Action_ReadMe"), &TMainForm::Action_ReadMeExecute},
        {QStringLiteral("Action_OpenHome"), &TMainForm::Action_OpenHomeExecute},
        {QStringLiteral("Action_OpenVH"), &TMainForm::Action_OpenVHExecute},
        {QStringLiteral("Action_About"), &TMainForm::Action_AboutExecute},
        {QStringLiteral("Action_Heroes"), &TMainForm::Action_HeroesExecute},
        {QStringLiteral("Action_Heroes_HoF"), &TMainForm::Action_Heroes_HoFExecute},
        {QStringLiteral("Action_Heroes_ToE"), &TMainForm::Action_Heroes_ToEExecute},
    };
    // Every handler belongs to a declared command, and every command but the program slots has one.
    if (handlers.size() + 1 != static_cast<qsizetype>(kActionTable.size()))
        qFatal("the main window's commands and their handlers differ");

    m_editionGroup = new QActionGroup(this);
    m_editionGroup->setExclusive(true);

    // Texts and hints follow from the language file (ApplyMainWindowTexts).
    for (const ActionSpec& spec : kActionTable) {
        const QString name = ToQString(spec.name);
        const bool programSlot = spec.name == kProgramSlotAction;
        const Handler handler = handlers.value(name);
        if (!programSlot && handler == nullptr)
            qFatal("the command %s has no handler", qPrintable(name));
        for (int slot = 0; slot < (programSlot ? kProgramSlots : 1); ++slot) {
            auto* action = new QAction(this);
            const QString objectName = programSlot ? name + QString::number(slot) : name;
            action->setObjectName(objectName);
            action->setProperty("category", ToQString(spec.category));
            action->setIcon(MorvaneIcon(spec.icon));
            if (!spec.shortcut.empty())
                action->setShortcut(QKeySequence(ToQString(spec.shortcut)));
            if (programSlot) {
                action->setVisible(false);
                connect(action, &QAction::triggered, this,
                        [this, slot] { Guard([this, slot] { Programm0Execute(slot); }); });
            } else {
                connect(action, &QAction::triggered, this,
                        [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
            }
            m_actions.insert(objectName, action);
        }
    }

    for (const Edition& edition : Editions()) {
        QAction* action = SelectAction(edition);
        action->setCheckable(true);
        m_editionGroup->addAction(action);
    }
    SelectAction(OriginalEdition())->setChecked(true);
}

void TMainForm::CreateMenus() {
    for (const MenuSpec& spec : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString());
        menu->setObjectName(QStringLiteral("Menu_") + ToQString(spec.languageKey));
        menu->setToolTipsVisible(true);
        for (std::string_view item : spec.items) {
            if (item.empty())
                break;
            if (item == "-")
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(ToQString(item)));
        }
    }
}

void TMainForm::CreateToolBars() {
    m_mainToolBar = addToolBar(QLatin1String(main_form::kMainToolBar));
    m_mainToolBar->setObjectName(QLatin1String(main_form::kMainToolBar));
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setFloatable(false);
    m_mainToolBar->setIconSize(QSize(16, 16));
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (std::string_view item : kMainToolBar) {
        if (item == "-")
            m_mainToolBar->addSeparator();
        else
            m_mainToolBar->addAction(m_actions.value(ToQString(item)));
    }

    m_editionToolBar = new QToolBar(QLatin1String(main_form::kEditionToolBar), this);
    m_editionToolBar->setObjectName(QLatin1String(main_form::kEditionToolBar));
    m_editionToolBar->setMovable(false);
    m_editionToolBar->setIconSize(QSize(16, 16));
    m_editionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Edition& edition : Editions())
        m_editionToolBar->addAction(SelectAction(edition));
}

void TMainForm::CreateCentralArea() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    auto* profileRow = new QHBoxLayout;
    profileRow->setSpacing(6);
    auto* profileColumn = new QVBoxLayout;
    profileColumn->setSpacing(3);
    // Texts and hints here and below come from the language file (ApplyMainWindowTexts).
    m_labelProfiles = new QLabel(central);
    m_labelProfiles->setObjectName(QLatin1String(main_form::kProfilesLabel));
    m_profilesComboBox = new QComboBox(central);
    m_profilesComboBox->setObjectName(QLatin1String(main_form::kProfilesComboBox));
    m_profilesComboBox->setEditable(false);
    m_profilesComboBox->setMinimumWidth(209);
    connect(m_profilesComboBox, &QComboBox::currentIndexChanged, this,
            [this] { Guard([this] { ProfilesComboBoxChange(); }); });
    m_labelProfiles->setBuddy(m_profilesComboBox);
    profileColumn->addWidget(m_labelProfiles);
    profileColumn->addWidget(m_profilesComboBox);
    profileRow->addLayout(profileColumn);
    profileRow->addWidget(m_editionToolBar, 0, Qt::AlignBottom);
    // The edition in use by its name, for a player who does not know the shields on the buttons.
    m_editionLabel = new QLabel(central);
    m_editionLabel->setObjectName(QLatin1String(main_form::kEditionLabel));
    profileRow->addWidget(m_editionLabel, 0, Qt::AlignBottom);
    for (const Edition& edition : Editions())
        connect(SelectAction(edition), &QAction::toggled, m_editionLabel, [this, &edition](bool checked) {
            if (checked)
                m_editionLabel->setText(ToQString(edition.title));
        });
    m_editionLabel->setText(ToQString(SelectedEdition().title));
    profileRow->addStretch(1);
    layout->addLayout(profileRow);

    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QLatin1String(main_form::kPageControl));
    m_pageControl->setMinimumSize(kPageAreaSize);
    m_pageControl->setUsesScrollButtons(false);
    for (const CataloguePage& page : CataloguePages()) {
        auto* sheet = new DeferredPage(m_pageControl);
        sheet->setObjectName(ToQString(page.name));
        m_pageControl->addTab(sheet, ToQString(page.caption));
    }
    layout->addWidget(m_pageControl, 1);

    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    auto makePreset = [central](const char* name) {
        auto* button = new QPushButton(central);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus); // a preset click must not take the focus from a field being edited
        button->setMinimumWidth(161);
        return button;
    };
    m_defaultsButton = makePreset(main_form::kDefaultsButton);
    m_performanceButton = makePreset(main_form::kPerformanceButton);
    m_convenienceButton = makePreset(main_form::kConvenienceButton);
    presetRow->addWidget(m_defaultsButton);
    presetRow->addStretch(1);
    presetRow->addWidget(m_performanceButton);
    presetRow->addWidget(m_convenienceButton);
    layout->addLayout(presetRow);

    setCentralWidget(central);
    statusBar()->setObjectName(QLatin1String(main_form::kStatusBar));
    statusBar()->setSizeGripEnabled(false);
}

void TMainForm::FixWindowSize() {
    FitPages();
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

void TMainForm::FitPages() {
    // The tab widget's size is cached by the layouts above it; a page just built is not in it yet.
    m_pageControl->updateGeometry();
    if (QLayout* central = centralWidget()->layout())
        central->activate();
    const QSize needed = minimumSizeHint()
                             .expandedTo(sizeHint())
                             .expandedTo(QSize(kDesignWidth, kDesignHeight))
                             .expandedTo(minimumSize());
    if (needed != minimumSize() || needed != maximumSize())
        setFixedSize(needed);
}

void TMainForm::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The layouts the show itself queued are settled now, before the window is first painted: late,
    // they would change the page area's geometry and paint it a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    CentreOnScreen();
    // The first show finishes painting the window before the folders are looked up.
    QTimer::singleShot(0, this, [this] {
        Guard([this] { FormShow(); });
        // The loaded profile changes what the controls hold: their layouts too are settled before
        // the first paint shows them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        emit StartupFinished();
    });
}

QAction* TMainForm::SelectAction(const Edition& edition) const {
    return m_actions.value(ToQString(edition.selectAction));
}

const Edition& TMainForm::SelectedEdition() const {
    for (const Edition& edition : Editions())
        if (SelectAction(edition)->isChecked())
            return edition;
    return OriginalEdition();
}

void TMainForm::FormDestroy() {
    m_optionPages->FinishEditing();
    const std::string profile = SelectedProfile();
    StoreSession(m_state.IniPath, m_profilesComboBox->currentIndex() >= 0 ? &profile : nullptr, SelectedEdition());
}

std::string TMainForm::SelectedProfile() const {
    return m_profilesComboBox->currentIndex() >= 0 ? ProfileNameAt(m_profilesComboBox->currentIndex()) : std::string();
}

std::string TMainForm::ProfileNameAt(int index) const {
    // The folder's own bytes travel with the item: its shown text may have lost some (a name that
    // is not UTF-8 shows replacement characters).
    return m_profilesComboBox->itemData(index).toByteArray().toStdString();
}

QStringList TMainForm::LanguageNames() const {
    QStringList names;
    for (const std::string& name : LanguageDisplayNames(SortedLanguages(m_languages, SortedForDisplay)))
        names << ToQString(name);
    return names;
}

void TMainForm::LoadLanguage() {
    LanguageChoice choice = DecideLanguage(m_state.AppDir, m_state.IniPath, SortedForDisplay);
    m_languages = std::move(choice.languages);
    m_state.LanguageFile = choice.languageFile;
    // A settings file that refuses the fallback is reported; the texts still come from it.
    Guard([&] { StoreLanguageFallback(m_state.IniPath, choice); });
    // A stray huge file is never read whole: the window keeps its built-in texts.
    Guard([this] {
        const std::filesystem::path file = std::exchange(m_state.LanguageFile, {});
        RequireLanguageFileSize(file);
        m_state.LanguageFile = file;
    });
    m_texts = LanguageTexts(m_state.LanguageFile);
    InstallQtTranslations(this, m_state.AppDir, m_texts);
    ApplyMainWindowTexts(*this, m_texts);
}

void TMainForm::RequestQuit() {
    if (m_quitHandler)
        m_quitHandler();
}

void TMainForm::RequestRestart() {
    if (m_restartHandler)
        m_restartHandler();
}

GameLocator& TMainForm::Locator() {
    if (!m_locator)
        m_locator = std::make_unique<GameLocator>(m_context.environment);
    return *m_locator;
}

void TMainForm::FormShow() {
    const StartupDecision decision = [this] { return DecideStartupFolders(m_state.IniPath, Locator()); }();
    SetRuntimeFolders(decision.folders);
    if (decision.settingsDialogNeeded) {
        // The profile list stays empty until the dialog closes with usable folders.
        RunSettingsDialog();
        return;
    }
    const Edition& selected = *decision.selected;
    SelectAction(selected)->setChecked(true);
    for (const Edition& edition : Editions()) {
        const EditionReadiness& readiness = decision.editions[static_cast<std::size_t>(edition.index)];
        if (!readiness.available)
            SelectAction(edition)->setEnabled(false);
        m_actions.value(ToQString(edition.runAction))->setEnabled(readiness.startOffered);
    }
    m_state.GamePath = m_state.Folders.Game(selected);
    m_state.ProfilesPath = m_state.Folders.Profiles(selected);
    FindProfiles(m_state.ProfilesPath);
}

void TMainForm::SetRuntimeFolders(const EditionFolders& folders) {
    m_state.Folders = folders;
    m_state.GamePath = folders.Game(SelectedEdition());
    m_state.ProfilesPath = folders.Profiles(SelectedEdition());
}

void TMainForm::RunSettingsDialog() {
    const SettingsDialogOutcome outcome = SettingsForm()->Run(m_state.Folders, LanguageNames());
    // What the dialog stored takes effect now, and the profile is listed again: unsaved edits are
    // asked about first. Cancel keeps this window as it was; the next start reads the new settings.
    if (outcome.ending != SettingsDialogOutcome::Ending::QuitProgram && !ConfirmDiscard())
        return;
    switch (outcome.ending) {
    case SettingsDialogOutcome::Ending::QuitProgram:
        RequestQuit();
        return;
    case SettingsDialogOutcome::Ending::RestartProgram:
        RequestRestart();
        return;
    case SettingsDialogOutcome::Ending::Closed:
        break;
    }
    const EditionAfterSettings after = DecideEditionAfterSettings(outcome.folders, SelectedEdition());
    for (const Edition& edition : Editions()) {
        SelectAction(edition)->setEnabled(after.available[static_cast<std::size_t>(edition.index)]);
        m_actions.value(ToQString(edition.runAction))
            ->setEnabled(after.startOffered[static_cast<std::size_t>(edition.index)]);
    }
    // Only the check mark moves: the edition's own handler would list the profiles a second time.
    {
        const QSignalBlocker blocker(m_editionGroup);
        SelectAction(*after.selected)->setChecked(true);
    }
    SetRuntimeFolders(outcome.folders);
    m_state.ProfilesPath = after.profilesPath;
    FindProfiles(m_state.ProfilesPath);
}

void TMainForm::FindProfiles(const std::string& folder, const std::string* select) {
    {
        const QSignalBlocker blocker(m_profilesComboBox);
        m_profilesComboBox->clear();
        if (folder.empty())
            return;
        const std::vector<std::string> names = SortedForDisplay(ListProfiles(folder));
        // A name that is not UTF-8 shows as its Windows-1251 reading, as it is stored.
        for (const std::string& name : names)
            m_profilesComboBox->addItem(QString::fromUtf8(ProfileNameForSettings(name)),
                                        QByteArray::fromStdString(name));
        // Morvane's last profile, else the one the game itself uses now.
        m_profilesComboBox->setCurrentIndex(
            select != nullptr ? SelectProfile(names, *select)
                              : SelectProfileToOpen(names, ReadSetting(m_state.IniPath, settings::kCurrentProfile),
                                                    GameCurrentProfile(folder, SelectedEdition().FileName("global"))));
    }
    // A profile that cannot be loaded is reported; the list itself stays filled.
    if (m_profilesComboBox->currentIndex() >= 0)
        Guard([this] { ProfilesComboBoxChange(); });
}

void TMainForm::ProfilesComboBoxChange() {
    if (m_profilesComboBox->currentIndex() < 0)
        return;
    m_optionPages->FinishEditing();
    if (!ConfirmDiscard()) {
        SelectLoadedProfileAgain();
        return;
    }
    const std::string profile = SelectedProfile();
    const bool backup = ReadSetting(m_state.IniPath, settings::kBackup);
    try {
        LoadProfileFiles(m_state, profile, SelectedEdition(), backup);
    } catch (...) {
        // The documents still hold the profile loaded before; the selector must say so, or the
        // next Save would write that profile's options into this one.
        SelectLoadedProfileAgain();
        throw;
    }
    m_loadedProfile = LoadedProfileKey(profile);
    m_loadedName = profile;
    m_loadedEdition = &SelectedEdition();

    const ReadReport report = GetAllParams(m_options, m_state.UserCfg, m_state.AutoexecCfg, ConsolePassword());
    m_optionPages->LoadFromState();
    UpdateModified();
    WatchLoadedProfile();
    if (!report.Ok())
        throw MorvaneError(report.Message());
}

std::string TMainForm::ConsolePassword() const {
    return ReadSetting(m_state.IniPath, *m_loadedEdition->consolePassword);
}

std::string TMainForm::LoadedProfileKey(const std::string& profile) const {
    return m_state.ProfilesPath + '\n' + std::string(SelectedEdition().name) + '\n' + profile;
}

void TMainForm::SelectLoadedProfileAgain() {
    const QSignalBlocker blocker(m_profilesComboBox);
    int index = -1;
    for (int i = 0; i < m_profilesComboBox->count(); ++i)
        if (LoadedProfileKey(ProfileNameAt(i)) == m_loadedProfile)
            index = i;
    m_profilesComboBox->setCurrentIndex(index);
}

void TMainForm::Action_CreateProfileExecute() {
    if (m_state.ProfilesPath.empty())
        return; // no profiles folder in use: there is nowhere to put a profile
    if (!ConfirmDiscard())
        return;
    const std::optional<QString> name =
        InputBox::GetText(this, MessageText(m_state.LanguageFile, language::kNewProfileCaption),
                          MessageText(m_state.LanguageFile, language::kNewProfileText), QString());
    if (!name || name->isEmpty())
        return;
    const std::string typed = ToUtf8(*name);
    ShowProfilesAfter(CreateProfile(m_state, SelectedEdition(), typed), typed);
}

void TMainForm::ShowProfilesAfter(const ProfileActionResult& result, const std::string& select) {
    // The failure takes the one error path; then the folders are listed as they now are, and the
    // profile named is selected even when the settings file could not record it.
    if (!result.failure.empty())
        Guard([&result] { throw MorvaneError(result.failure); });
    FindProfiles(m_state.ProfilesPath, select.empty() ? nullptr : &select);
}

void TMainForm::Action_RenameProfileExecute() {
    if (m_profilesComboBox->currentIndex() < 0 || !ConfirmDiscard())
        return;
    const std::string oldName = SelectedProfile();
    const QString shown = m_profilesComboBox->currentText();
    const std::optional<QString> typed =
        InputBox::GetText(this, MessageText(m_state.LanguageFile, language::kRenameProfileCaption),
                          MessageText(m_state.LanguageFile, language::kRenameProfileText), shown);
    if (!typed || typed->isEmpty())
        return;
    // A folder name that is not UTF-8 shows altered; left as shown, it still means that folder.
    const std::string newName = *typed == shown ? oldName : ToUtf8(*typed);
    ShowProfilesAfter(RenameProfile(m_state, oldName, newName), newName);
}

void TMainForm::Action_DeleteProfileExecute() {
    if (m_profilesComboBox->currentIndex() < 0)
        return;
    const std::string name = SelectedProfile();
    const QString question = MessageText(m_state.LanguageFile, language::kDeleteProfileText) + QLatin1Char(' ') +
                             m_profilesComboBox->currentText() + QLatin1Char('?');
    if (MessageBox::Ask(this, QString::fromUtf8(kApplicationTitle), question) != MessageBox::Answer::Yes ||
        !ConfirmDiscard())
        return;
    const ProfileActionResult result = DeleteProfile(m_state, name);
    if (result.failure.empty() && m_loadedProfile == LoadedProfileKey(name)) {
        // The documents belong to no profile any more: nothing is saved or watched for them.
        m_loadedProfile.clear();
        m_loadedName.clear();
        WatchLoadedProfile();
        UpdateModified();
    }
    ShowProfilesAfter(result, {});
}

void TMainForm::Action_ReopenProfileExecute() {
    ProfilesComboBoxChange();
}
void TMainForm::Action_SaveProfileExecute() {
    SaveProfile();
}

bool TMainForm::SaveProfile() {
    if (m_profilesComboBox->currentIndex() < 0 || m_loadedProfile.empty() || !m_optionPages->FinishEditing())
        return false;
    if (GameRunning(*m_loadedEdition) &&
        MessageBox::Warn(this, MessageText(m_state.LanguageFile, language::kGameRunningSave)) != MessageBox::Answer::Ok)
        return false;
    SaveRequest request;
    request.profileName = m_loadedName;
    request.edition = m_loadedEdition;
    request.consolePassword = ConsolePassword();
    request.backup = ReadSetting(m_state.IniPath, settings::kBackup);
    request.busyMessage = ToUtf8(MessageText(m_state.LanguageFile, language::kSaveBusy));
    const SaveOutcome outcome = SaveEdits(m_state, m_options, request, [this](const std::string& names) {
        return MessageBox::Choose(
                   this, ToQString(LanguageMessage(m_state.LanguageFile, language::kChangedOnDiskConflict, {names})),
                   MessageText(m_state.LanguageFile, language::kChangedOnDiskKeepMine),
                   MessageText(m_state.LanguageFile, language::kChangedOnDiskKeepFile)) == MessageBox::Answer::Yes;
    });
    if (outcome.kind == SaveOutcome::Kind::Merged) {
        // The controls show what the newer files hold besides the player's changes.
        m_optionPages->LoadFromState();
        statusBar()->showMessage(ToQString(
            LanguageMessage(m_state.LanguageFile, language::kChangedOnDiskMerged, {std::to_string(outcome.changed)})));
    }
    UpdateModified();
    WatchLoadedProfile();
    return true;
}

bool TMainForm::IsModified() const {
    return !m_loadedProfile.empty() && SaveWouldChangeFiles(m_options, m_state, ConsolePassword());
}

void TMainForm::QueueModifiedCheck() {
    if (m_modifiedCheckQueued)
        return;
    m_modifiedCheckQueued = true;
    QTimer::singleShot(0, this, [this] { Guard([this] { UpdateModified(); }); });
}

void TMainForm::UpdateModified() {
    m_modifiedCheckQueued = false;
    m_modified = IsModified();
    setWindowTitle(m_modified ? m_caption + QStringLiteral(" *") : m_caption);
}

bool TMainForm::ConfirmDiscard() {
    if (!m_optionPages->FinishEditing())
        return false;
    if (!IsModified())
        return true;
    const QString question = ToQString(
        LanguageMessage(m_state.LanguageFile, language::kSaveChanges, {ProfileNameForSettings(m_loadedName)}));
    switch (MessageBox::AskToSave(this, question)) {
    case MessageBox::Answer::Yes: {
        // A save that fails is reported here and answers like Cancel: whatever asked (quit, another
        // profile or edition, logout) does not go on, and the edits stay.
        bool saved = false;
        Guard([&] { saved = SaveProfile(); });
        return saved;
    }
    case MessageBox::Answer::Cancel:
        return false;
    default:
        // Discarded: what follows loads anew; until then nothing counts as modified.
        m_options.MarkAllStored();
        m_state.UserCfg.MarkUnedited();
        m_state.AutoexecCfg.MarkUnedited();
        m_state.InputCfg.MarkUnedited();
        UpdateModified();
        return true;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Only a question answered without fault lets the window close.
    bool close = false;
    Guard([&] { close = ConfirmDiscard(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void TMainForm::WatchLoadedProfile() {
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (m_loadedProfile.empty())
        return;
    // The game replaces its files by renaming new ones over them: the folder tells of that.
    const ProfileLocation location = LocateProfile(m_state, m_loadedName, *m_loadedEdition);
    QStringList paths{ToQString(PathToUtf8(location.profileFolder))};
    for (const std::string& file : {location.files.user, location.files.autoexec, location.files.input})
        paths << ToQString(PathToUtf8(location.ProfileFile(file)));
    m_watcher->addPaths(paths);
}

void TMainForm::LoadedFilesChangedOnDisk() {
    if (m_loadedProfile.empty())
        return;
    WatchLoadedProfile(); // a file replaced by another is watched anew
    if (!FilesChangedOnDisk(m_state, m_loadedName, *m_loadedEdition).Any())
        return; // Morvane's own save, or a file only touched
    if (IsModified()) {
        statusBar()->showMessage(MessageText(m_state.LanguageFile, language::kChangedOnDiskPending));
        return;
    }
    if (LoadedProfileKey(SelectedProfile()) != m_loadedProfile)
        return;
    ProfilesComboBoxChange();
    statusBar()->showMessage(MessageText(m_state.LanguageFile, language::kChangedOnDiskReloaded));
}

bool TMainForm::GameRunning(const Edition& edition) const {
    const std::string& gamePath = m_state.Folders.Game(edition);
    return !gamePath.empty() && IsProgramRunning(GameExecutable(gamePath, edition));
}

ProfileDocuments TMainForm::DocumentsToSave() const {
    return morvane::DocumentsToSave(m_options, m_state.UserCfg, m_state.AutoexecCfg, m_state.InputCfg,
                                    ConsolePassword());
}

void TMainForm::Action_ExitExecute() {
    close();
}
void TMainForm::Action_SettingsExecute() {
    RunSettingsDialog();
}
void TMainForm::Action_ViewExecute() {
    if (!m_optionPages->FinishEditing())
        return;
    const ProfileDocuments saved = DocumentsToSave();
    if (m_viewForm == nullptr) {
        m_viewForm = new TViewForm(this, m_state.LanguageFile);
    }
    m_viewForm->ShowText(ToQString(ProfileViewText(saved.UserCfg, saved.AutoexecCfg)));
}

void TMainForm::Action_ClearExecute() {
    // Only the documents change; the next save writes them with the options. input.cfg keeps its
    // comments.
    if (!m_optionPages->FinishEditing())
        return;
    RemoveCommentsAndEmptyLines(m_state.UserCfg);
    RemoveCommentsAndEmptyLines(m_state.AutoexecCfg);
    UpdateModified();
}

void TMainForm::Action_RunGameExecute() {
    StartGame(*EditionOfAction("Action_RunGame"));
}

void TMainForm::Action_RunAddon1Execute() {
    StartGame(*EditionOfAction("Action_RunAddon1"));
}

void TMainForm::Action_RunAddon2Execute() {
    StartGame(*EditionOfAction("Action_RunAddon2"));
}

LaunchContext TMainForm::CurrentLaunch() const {
    return CurrentLaunchContext(m_context.environment, m_state.LanguageFile);
}

void TMainForm::StartGame(const Edition& edition) {
    if (GameRunning(edition))
        throw MorvaneError(ToUtf8(MessageText(m_state.LanguageFile, language::kGameRunningStart)));
    const LaunchPlan plan = PlanGameStart(m_state.Folders.Game(edition), edition, CurrentLaunch());
    const Qt::WindowStates before = windowState() & ~Qt::WindowMinimized;
    showMinimized();
    StartWatch* watch = nullptr;
    try {
        watch = StartWatch::Start(plan, m_state.LanguageFile, m_startWatchTime);
    } catch (...) {
        setWindowState(before);
        throw;
    }
    connect(watch, &StartWatch::Failed, this,
            [this, before](const QString& message) { GameStartFailed(before, message); });
    connect(watch, &StartWatch::Ended, this, &TMainForm::GameWatchEnded);
}

void TMainForm::GameStartFailed(Qt::WindowStates before, const QString& message) {
    setWindowState(before);
    show();
    activateWindow();
    Guard([&message] { throw MorvaneError(ToUtf8(message)); });
}

void TMainForm::Action_ConfigureProgrammsExecute() {
    ProgrammsForm()->Run();
}

void TMainForm::GetProgrammsToMenu() {
    std::array<QAction*, kMaxPrograms> actions{};
    for (int k = 0; k < kMaxPrograms; ++k)
        actions[static_cast<std::size_t>(k)] = m_actions.value(QStringLiteral("Programm%1").arg(k));
    ShowProgramSlots(actions, ReadProgramSlots(m_state.IniPath));
}

void TMainForm::Programm0Execute(int index) {
    RunProgramm(index);
}

void TMainForm::RunProgramm(int index) {
    const ProgramEntry entry = ReadProgramEntry(m_state.IniPath, index);
    ExecuteLaunchPlan(PlanProgramStart(entry, CurrentLaunch()), m_state.LanguageFile);
}

void TMainForm::Action_ReadMeExecute() {
    ExecuteLaunchPlan(PlanReadMe(m_state.AppDir, m_state.LanguageFile, CurrentLaunch()), m_state.LanguageFile);
}

void TMainForm::Action_OpenHomeExecute() {
    OpenWebSite(settings::kHomePage);
}

void TMainForm::Action_OpenVHExecute() {
    OpenWebSite(settings::kCommunityPage);
}

void TMainForm::OpenWebSite(const TextSetting& address) {
    const std::string stored = ReadSetting(m_state.IniPath, address);
    if (stored.empty())
        return;
    ExecuteLaunchPlan(PlanOpen(stored, CurrentLaunch()), m_state.LanguageFile);
}

void TMainForm::ShowWebSiteActions() {
    m_actions.value(QStringLiteral("Action_OpenHome"))
        ->setEnabled(!ReadSetting(m_state.IniPath, settings::kHomePage).empty());
    m_actions.value(QStringLiteral("Action_OpenVH"))
        ->setEnabled(!ReadSetting(m_state.IniPath, settings::kCommunityPage).empty());
}

void TMainForm::Action_AboutExecute() {
    AboutForm()->exec();
}
void TMainForm::Action_HeroesExecute() {
    ShowEdition(*EditionOfAction("Action_Heroes"));
}

void TMainForm::Action_Heroes_HoFExecute() {
    ShowEdition(*EditionOfAction("Action_Heroes_HoF"));
}

void TMainForm::Action_Heroes_ToEExecute() {
    ShowEdition(*EditionOfAction("Action_Heroes_ToE"));
}

void TMainForm::ShowEdition(const Edition& edition) {
    if (!ConfirmEditionSwitch())
        return;
    // The folders as the settings file holds them now; the install's folder goes with them.
    const SettingsSnapshot stored(m_state.IniPath);
    m_state.ProfilesPath = stored.Read(*edition.profilesPath);
    m_state.Folders.Profiles(edition) = m_state.ProfilesPath;
    m_state.GamePath = m_state.Folders.Game(edition);
    FindProfiles(m_state.ProfilesPath);
}

bool TMainForm::ConfirmEditionSwitch() {
    if (ConfirmDiscard())
        return true;
    // Cancelled: the check mark goes back to the edition whose profile is shown.
    const QSignalBlocker blocker(m_editionGroup);
    SelectAction(*m_loadedEdition)->setChecked(true);
    return false;
}

void TMainForm::ConnectPresetButtons() {
    using Handler = void (TMainForm::*)();
    const std::pair<QPushButton*, Handler> buttons[] = {
        {m_defaultsButton, &TMainForm::SpeedButton_DefaultsClick},
        {m_performanceButton, &TMainForm::SpeedButton_PerformanceClick},
        {m_convenienceButton, &TMainForm::SpeedButton_ConvenienceClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
}

void TMainForm::AddProfileDeleteKey() {
    // Only the profile selector takes the key: on a check box, a slider or a list it must never
    // reach a question whose two keys remove a profile for good. The Profile menu shows the key;
    // there the action's own shortcut answers only while the menu has the focus.
    QAction* deleteAction = m_actions.value(QStringLiteral("Action_DeleteProfile"));
    deleteAction->setShortcutContext(Qt::WidgetShortcut);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_profilesComboBox, nullptr, nullptr, Qt::WidgetShortcut);
    deleteKey->setObjectName(QStringLiteral("DeleteProfileKey"));
    connect(deleteKey, &QShortcut::activated, deleteAction, &QAction::trigger);
}

void TMainForm::SpeedButton_DefaultsClick() {
    ApplyPresetToPages(Preset::Defaults);
}

void TMainForm::SpeedButton_PerformanceClick() {
    const QString warning = MessageText(m_state.LanguageFile, language::kPerformanceMessage);
    if (MessageBox::Warn(this, warning) != MessageBox::Answer::Ok)
        return;
    ApplyPresetToPages(Preset::Performance);
}

void TMainForm::SpeedButton_ConvenienceClick() {
    ApplyPresetToPages(Preset::Convenience);
}

void TMainForm::ApplyPresetToPages(Preset preset) {
    if (!m_optionPages->FinishEditing())
        return;
    ApplyPreset(m_options, preset);
    m_optionPages->LoadFromState();
    UpdateModified();
}

} // namespace morvane
