#pragma once

#include <span>
#include <string_view>

// The keys of Morvane's own texts in a language file: its windows' captions and its messages. They
// stand on the ground so that every layer can name the message it gives; the keys of the option
// controls are derived from the catalogue's rows above it (i18n/LanguageKeys.h).

namespace morvane {

// Every text Morvane reads from a language file, declared once: its section, its key, the
// built-in Russian text a window carries before a language file is applied, and what a read
// gives when the file lacks the key. The option controls' texts are not listed here by hand:
// they come from the catalogue rows, whose controls name their sections.
struct LanguageKey {
    std::string_view section;
    std::string_view key;
    std::string_view builtIn;
    std::string_view missing = "-";
};

// The Caption and Hint of one section, and the object that shows them: an action, a preset
// button, or an option control (for a control with a label, the label shows the caption).
struct CaptionAndHint {
    std::string_view name;
    LanguageKey caption;
    LanguageKey hint; // an empty key for the one heading that reads no hint

    bool HasHint() const { return !hint.key.empty(); }
};

namespace language {

// The language file describes itself.
inline constexpr LanguageKey kLanguageName{"Main", "Language", "", "unknown"};
inline constexpr LanguageKey kAuthor{"Main", "Author", ""};
inline constexpr LanguageKey kTranslation{"Main", "Translation", ""};
// The locale whose Qt translations (standard buttons, file dialogs) go with the file: "ru", "pt_BR".
// Nothing chosen, no file or no key: Qt's own English.
inline constexpr LanguageKey kLocale{"Main", "Locale", "ru"};

// Main window frame.
inline constexpr LanguageKey kProfileCaption{"Profile", "Caption", "Профиль"};        // Label_Profiles
inline constexpr LanguageKey kProfileHint{"Profile", "Hint", "Выбирите ваш профиль"}; // ProfilesComboBox
inline constexpr LanguageKey kMenuProfile{"Menu", "Profile", "Профиль"};
inline constexpr LanguageKey kMenuTools{"Menu", "Tools", "Сервис"};
inline constexpr LanguageKey kMenuProgramms{"Menu", "Programms", "Программы"};
inline constexpr LanguageKey kMenuHelp{"Menu", "Help", "Помощь"};

// The actions, each with the section it reads.
inline constexpr CaptionAndHint kOriginalProfiles{
    "Action_Heroes", {"OriginalProfiles", "Caption", "Heroes V"}, {"OriginalProfiles", "Hint", ""}};
inline constexpr CaptionAndHint kAddon1Profiles{
    "Action_Heroes_HoF", {"Addon1Profiles", "Caption", "Heroes V: HoF"}, {"Addon1Profiles", "Hint", ""}};
inline constexpr CaptionAndHint kAddon2Profiles{"Action_Heroes_ToE",
                                                {"Addon2Profiles", "Caption", "Heroes V: ToE"},
                                                {"Addon2Profiles", "Hint", "Профили игры «Повелители Орды»"}};
inline constexpr CaptionAndHint kNew{
    "Action_CreateProfile", {"New", "Caption", "Создать"}, {"New", "Hint", "Создать новый профиль"}};
inline constexpr CaptionAndHint kRename{"Action_RenameProfile",
                                        {"Rename", "Caption", "Переименовать"},
                                        {"Rename", "Hint", "Переименовать текущий профиль"}};
inline constexpr CaptionAndHint kDelete{
    "Action_DeleteProfile", {"Delete", "Caption", "Удалить"}, {"Delete", "Hint", "Удалить текущий профиль"}};
inline constexpr CaptionAndHint kSave{
    "Action_SaveProfile", {"Save", "Caption", "Сохранить"}, {"Save", "Hint", "Сохранить изменения"}};
inline constexpr CaptionAndHint kReopen{
    "Action_ReopenProfile", {"Reopen", "Caption", "Повторно открыть"}, {"Reopen", "Hint", "Открыть профиль повторно"}};
inline constexpr CaptionAndHint kExit{
    "Action_Exit", {"Exit", "Caption", "Выход"}, {"Exit", "Hint", "Выйти из программы"}};
// Its caption is also the settings dialog's title.
inline constexpr CaptionAndHint kSettings{
    "Action_Settings", {"Settings", "Caption", "Настройка..."}, {"Settings", "Hint", "Настройка..."}};
inline constexpr CaptionAndHint kViewReadMe{
    "Action_ReadMe", {"ViewReadMe", "Caption", "Прочитать ReadMe "}, {"ViewReadMe", "Hint", "Прочитать ReadMe "}};
inline constexpr CaptionAndHint kAbout{
    "Action_About", {"About", "Caption", "О программе..."}, {"About", "Hint", "Информация о программе..."}};
inline constexpr CaptionAndHint kWebSite{
    "Action_OpenHome", {"WebSite", "Caption", "Веб-сайт"}, {"WebSite", "Hint", "Открыть Веб-сайт"}};
inline constexpr CaptionAndHint kVH{"Action_OpenVH", {"VH", "Caption", "Сайт Vorholt"}, {"VH", "Hint", ""}};
inline constexpr CaptionAndHint kClear{
    "Action_Clear", {"Clear", "Caption", "Очистить"}, {"Clear", "Hint", "Удалить пустые строки м комментарии"}};
inline constexpr CaptionAndHint kGame{
    "Action_RunGame", {"Game", "Caption", "Игра"}, {"Game", "Hint", "Запустить игру"}};
inline constexpr CaptionAndHint kHOF{"Action_RunAddon1", {"HOF", "Caption", "Action_RunAddon1"}, {"HOF", "Hint", ""}};
inline constexpr CaptionAndHint kTOE{
    "Action_RunAddon2", {"TOE", "Caption", "Повелители Орды"}, {"TOE", "Hint", "Запустить игру «Повелители Орды»"}};
// Its caption is also the text view's title.
inline constexpr CaptionAndHint kView{
    "Action_View", {"View", "Caption", "Просмотр"}, {"View", "Hint", "Посмотреть профиль в виде текста"}};
inline constexpr CaptionAndHint kProgramms{
    "Action_ConfigureProgramms", {"Programms", "Caption", "Настроить..."}, {"Programms", "Hint", ""}};

// The preset buttons.
inline constexpr CaptionAndHint kDefaults{"SpeedButton_Defaults",
                                          {"Defaults", "Caption", "По умолчанию"},
                                          {"Defaults", "Hint", "Выставляет все параметры по умолчанию"}};
inline constexpr CaptionAndHint kPerformance{
    "SpeedButton_Performance",
    {"Performance", "Caption", "Производительность игры"},
    {"Performance", "Hint", "Настраивает игру на максимальную производительность"}};
inline constexpr CaptionAndHint kConvenience{"SpeedButton_Convenience",
                                             {"Convenience", "Caption", "Удобство"},
                                             {"Convenience", "Hint", "Настройка на удобство в игре"}};

// Settings dialog (its title is kSettings' caption).
inline constexpr LanguageKey kSettingsGamePath{"SettingsWindow", "GamePath", "Путь до игры:"};
inline constexpr LanguageKey kSettingsProfilesPath{"SettingsWindow", "ProfilesPath",
                                                   "Путь до профилей оригинальной игры:"};
inline constexpr LanguageKey kSettingsProfilesHOFPath{"SettingsWindow", "ProfilesHOFPath",
                                                      "Путь до профилей Владык Севера:"};
inline constexpr LanguageKey kSettingsGameTOEPath{"SettingsWindow", "GameTOEPath", "Путь до игры «Повелители Орды»:"};
inline constexpr LanguageKey kSettingsProfilesTOEPath{"SettingsWindow", "ProfilesTOEPath",
                                                      "Путь до профилей игры «Повелители Орды»:"};
inline constexpr LanguageKey kSettingsSplashScreen{"SettingsWindow", "SplashScreen",
                                                   "Открывать окно заставки при старте программы"};
inline constexpr LanguageKey kSettingsBackup{"SettingsWindow", "Backup", "Делать резервные копии файлов"};
inline constexpr LanguageKey kSettingsLanguage{"SettingsWindow", "Language", "Язык:"};
// Shared by the settings dialog and both program dialogs; the item dialog was designed with "Ok".
inline constexpr LanguageKey kButtonOk{"Buttons", "OK", "OK"};
inline constexpr LanguageKey kButtonCancel{"Buttons", "Cancel", "Отмена"};

// Program list dialog. Name, Path and Param head its columns and label the item dialog's fields,
// which were designed as "Название программы:", "Путь к программе:" and "Параметры запуска:".
inline constexpr LanguageKey kProgrammsCaption{"ProgrammsWindow", "Caption", "Программы"};
inline constexpr LanguageKey kProgrammsAdd{"ProgrammsWindow", "Add", "Добавить"};
inline constexpr LanguageKey kProgrammsEdit{"ProgrammsWindow", "Edit", "Изменить"};
inline constexpr LanguageKey kProgrammsDelete{"ProgrammsWindow", "Delete", "Удалить"};
inline constexpr LanguageKey kProgramName{"ProgrammsWindow", "Name", "Название"};
inline constexpr LanguageKey kProgramPath{"ProgrammsWindow", "Path", "Путь к программе"};
inline constexpr LanguageKey kProgramParam{"ProgrammsWindow", "Param", "Параметры запуска"};
// Program item dialog; AllFiles names the file dialog's filter that shows every file.
inline constexpr LanguageKey kItemProgrammCaption{"ItemProgramm", "Caption", "Настройка программы"};
inline constexpr LanguageKey kItemProgrammAllFiles{"ItemProgramm", "AllFiles", "Все файлы"};

// Messages, read each time they are shown.
inline constexpr LanguageKey kPerformanceMessage{
    "PerformanceMessage", "Text", "Разрешение и качество изображения будут снижены, звук выключен. Продолжить?"};
inline constexpr LanguageKey kGamePathMessage{"GamePathMessage", "Text",
                                              "Не найдена папка игры. Укажите папку, в которую установлена игра."};
inline constexpr LanguageKey kProfilesPathMessage{"ProfilesPathMessage", "Text",
                                                  "Не найдена папка профилей. Укажите существующую папку."};
// The settings dialog's close check names the row at fault (its caption, without the colon).
inline constexpr LanguageKey kFolderMissingMessage{
    "FolderMessages", "Missing", "%s: папки «%s» нет. Укажите существующую папку.",
    "%s: the folder \"%s\" does not exist. Choose a folder that exists."};
// %s: the row, the folder, the edition its files are of, the row's edition.
inline constexpr LanguageKey kFolderOfOtherEditionMessage{
    "FolderMessages", "OtherEdition", "%s: «%s» — папка игры %s, а не %s. Укажите папку %s.",
    "%s: \"%s\" is a folder of %s, not of %s. Choose the folder of %s."};
inline constexpr LanguageKey kNewProfileCaption{"NewProfile", "Caption", "Новый профиль"};
inline constexpr LanguageKey kNewProfileText{"NewProfile", "Text", "Введите имя нового профиля:"};
inline constexpr LanguageKey kRenameProfileCaption{"RenameProfile", "Caption", "Переименовать профиль"};
inline constexpr LanguageKey kRenameProfileText{"RenameProfile", "Text", "Введите новое имя профиля:"};
// The question is this text, a blank, the profile's name and "?".
inline constexpr LanguageKey kProfileExists{"RenameProfile", "Exists", "Профиль с именем «%s» уже есть.",
                                            "A profile named \"%s\" already exists."};
inline constexpr LanguageKey kDeleteProfileText{"DeleteProfile", "Text", "Удалить профиль"};
// Older language files lack it, so its stand-in is a sentence rather than "-".
inline constexpr LanguageKey kInvalidProfileName{
    "InvalidProfileName", "Text", "Недопустимое имя профиля: оно не может начинаться с точки и содержать / или \\",
    "Invalid profile name"};
// Names Windows cannot hold, which the game under Wine cannot open files in either.
inline constexpr LanguageKey kProfileNameEnd{
    "InvalidProfileName", "EndsWithDotOrBlank",
    "Недопустимое имя профиля: Windows не допускает точку или пробел в конце имени",
    "Invalid profile name: Windows does not allow a dot or a blank at the end of a name"};
inline constexpr LanguageKey kProfileNameCharacters{
    "InvalidProfileName", "Characters", "Недопустимое имя профиля: Windows не допускает в именах знаки : * ? \" < > |",
    "Invalid profile name: Windows does not allow any of : * ? \" < > | in a name"};
inline constexpr LanguageKey kProfileNameDevice{
    "InvalidProfileName", "DeviceName",
    "Недопустимое имя профиля: в Windows CON, PRN, AUX, NUL, COM1–COM9 и LPT1–LPT9 (с любым расширением) — "
    "имена устройств",
    "Invalid profile name: on Windows CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (with any extension) "
    "name devices"};
// Added to the system's reason when a profile was moved aside but could not be removed whole; %s is
// the hidden folder holding what is left.
inline constexpr LanguageKey kDeleteProfileRemains{"DeleteProfile", "Remains",
                                                   "То, что не удалось удалить, осталось в скрытой папке \"%s\".",
                                                   "What could not be removed is left in the hidden folder \"%s\"."};

// What a start of the game, a program, the read-me or a web page says when it cannot go on; also a
// restart into a new language. Older language files lack them, so each stands in with its English
// sentence. "%s" marks where the file, the program or the reason goes, in turn.
inline constexpr LanguageKey kStartNoWine{
    "StartErrors", "NoWine", "Не удалось запустить «%s»: Wine не установлен (команды «wine» нет в PATH).",
    "Cannot start \"%s\": Wine is not installed (there is no \"wine\" on the PATH)."};
inline constexpr LanguageKey kStartNoFile{"StartErrors", "NoFile", "Не удалось запустить «%s»: файла нет.",
                                          "Cannot start \"%s\": the file does not exist."};
inline constexpr LanguageKey kStartOpenQuote{"StartErrors", "OpenQuote",
                                             "Не удалось запустить «%s»: в параметрах запуска не закрыта кавычка: %s",
                                             "Cannot start \"%s\": its start parameters leave a quote open: %s"};
inline constexpr LanguageKey kStartNoOpener{
    "StartErrors", "NoOpener",
    "Не удалось открыть «%s»: нет команды «xdg-open», которая бы его открыла (пакет xdg-utils).",
    "Cannot open \"%s\": there is no \"xdg-open\" on the PATH to open it with (package xdg-utils)."};
inline constexpr LanguageKey kStartNoSteam{
    "StartErrors", "NoSteam", "Не удалось запустить «%s» через Steam (приложение %s): нет ни «steam», ни «xdg-open».",
    "Cannot start \"%s\" through Steam (app %s): neither \"steam\" nor \"xdg-open\" is on the PATH."};
inline constexpr LanguageKey kStartNoGameFolder{"StartErrors", "NoGameFolder",
                                                "Не удалось запустить игру: папки «%s» нет.",
                                                "Cannot start the game: its folder \"%s\" does not exist."};
inline constexpr LanguageKey kStartNoReadMe{"StartErrors", "NoReadMe", "Не удалось открыть справку: нет файла «%s».",
                                            "Cannot open the read-me: there is no \"%s\"."};
inline constexpr LanguageKey kStartNoHandler{"StartErrors", "NoHandler",
                                             "Не удалось открыть «%s»: ни одна программа его не открывает.",
                                             "Cannot open \"%s\": no program takes it."};
inline constexpr LanguageKey kStartRefused{"StartErrors", "Refused", "Не удалось запустить «%s»: %s",
                                           "Cannot start \"%s\": %s"};
inline constexpr LanguageKey kStartNoWine32{
    "StartErrors", "NoWine32",
    "Не удалось запустить «%s»: это 32-битная программа Windows, а установленный Wine запускает только 64-битные. "
    "Установите 32-битную часть Wine; в Debian от имени root: dpkg --add-architecture i386 && apt update && apt "
    "install wine32:i386",
    "Cannot start \"%s\": it is a 32-bit Windows program, and the Wine installed runs only 64-bit programs. "
    "Install Wine's 32-bit part; on Debian, as root: dpkg --add-architecture i386 && apt update && apt install "
    "wine32:i386"};
inline constexpr LanguageKey kStartNoProtonPrefix{
    "StartErrors", "NoProtonPrefix",
    "Не удалось запустить «%s»: он относится к приложению Steam %s, у которого ещё нет префикса Proton. Запустите "
    "игру один раз через Steam.",
    "Cannot start \"%s\": it belongs to Steam app %s, which has no Proton prefix yet. Start the game once "
    "through Steam."};
inline constexpr LanguageKey kStartNoProton{
    "StartErrors", "NoProton",
    "Не удалось запустить «%s»: он относится к приложению Steam %s, а Proton этого приложения не найден. Системный "
    "Wine испортил бы префикс Proton, поэтому он не используется. Установите Proton в Steam (Библиотека, "
    "Инструменты) и запустите игру один раз через Steam.",
    "Cannot start \"%s\": it belongs to Steam app %s, and the Proton that app runs with was not found. The "
    "system's Wine would change Proton's prefix, so it is not used. Install Proton in Steam (Library, Tools) and "
    "start the game once through Steam."};
// A launcher's game that runs with Proton: %s the game, the launcher, the Proton it names.
inline constexpr LanguageKey kStartNoLauncherProton{
    "StartErrors", "NoLauncherProton",
    "Не удалось запустить «%s»: %s запускает игру через Proton «%s», а его нет. Системный Wine испортил бы префикс "
    "Proton, поэтому он не используется. Запустите игру из %s или выберите там установленный Proton.",
    "Cannot start \"%s\": %s runs it with the Proton \"%s\", which was not found. The system's Wine would change "
    "Proton's prefix, so it is not used. Start the game from %s, or choose an installed Proton for it there."};
// A game in a Proton prefix that no launcher's record names a Proton for: %s the game, the prefix.
inline constexpr LanguageKey kStartProtonPrefixOnly{
    "StartErrors", "ProtonPrefixOnly",
    "Не удалось запустить «%s»: префикс «%s» создан Proton, а какой Proton его запускает, неизвестно. Системный Wine "
    "испортил бы этот префикс, поэтому он не используется. Запустите игру из её программы запуска.",
    "Cannot start \"%s\": the prefix \"%s\" is Proton's, and no launcher names the Proton it runs with. The "
    "system's Wine would change that prefix, so it is not used. Start the game from its launcher."};
// An edition whose install folder is not set: %s is the edition's name.
inline constexpr LanguageKey kStartNotInstalled{"StartErrors", "NotInstalled",
                                                "Игра %s не установлена, или её папка не указана в настройках.",
                                                "%s is not installed, or its folder is not set."};
inline constexpr LanguageKey kStartEndedAtOnce{
    "StartErrors", "EndedAtOnce",
    "«%s» сразу завершился. Сообщения при запуске:", "\"%s\" ended at once. What it said:"};
inline constexpr LanguageKey kStartEndedSilently{"StartErrors", "EndedSilently",
                                                 "«%s» сразу завершился с кодом %s и ничего не сообщил.",
                                                 "\"%s\" ended at once with status %s and said nothing."};
inline constexpr LanguageKey kRestartRefused{
    "StartErrors", "Restart", "Не удалось снова запустить «%s». Запустите Morvane сами, чтобы сменить язык.",
    "Cannot start \"%s\" again. Start Morvane yourself to use the new language."};
// A language file far larger than any (a stray file in the language folder) is not read.
inline constexpr LanguageKey kLanguageFileTooLarge{
    "LanguageFile", "TooLarge",
    "Файл языка «%s» занимает %s МБ: это не файл языка (они не больше %s МБ). Morvane показывает встроенные тексты.",
    "The language file \"%s\" takes %s MB: it is no language file (those take at most %s MB). Morvane shows its "
    "built-in texts."};

// A profile with unsaved edits, and files that change on disk while it is shown.
inline constexpr LanguageKey kSaveChanges{"UnsavedChanges", "Question", "Сохранить изменения профиля «%s»?",
                                          "Save the changes to the profile \"%s\"?"};
// The count stands after a colon, which reads right with any number in both languages.
inline constexpr LanguageKey kChangedOnDiskMerged{
    "ChangedOnDisk", "Merged", "Изменения внесены в новую версию файлов на диске (изменено параметров: %s).",
    "Your changes were saved into the newer files on disk (options changed: %s)."};
inline constexpr LanguageKey kSaveBusy{
    "ChangedOnDisk", "Busy",
    "Этот профиль сейчас сохраняет другая программа. Повторите сохранение через несколько секунд.",
    "Another save of this profile is under way. Try again in a few seconds."};
inline constexpr LanguageKey kChangedOnDiskConflict{
    "ChangedOnDisk", "Conflict",
    "После загрузки файлы профиля изменились на диске, и в них изменены те же параметры, что и у вас: %s. Оставить "
    "ваши значения?",
    "Since the profile was loaded its files changed on disk, and these options you changed were changed there too: %s. "
    "Keep your values?"};
inline constexpr LanguageKey kChangedOnDiskKeepMine{"ChangedOnDisk", "KeepMine", "Оставить мои", "Keep mine"};
inline constexpr LanguageKey kChangedOnDiskKeepFile{"ChangedOnDisk", "KeepFile", "Оставить из файла",
                                                    "Keep the file's"};
inline constexpr LanguageKey kChangedOnDiskReloaded{"ChangedOnDisk", "Reloaded",
                                                    "Файлы профиля изменились на диске и загружены заново.",
                                                    "The profile's files changed on disk and were loaded again."};
inline constexpr LanguageKey kChangedOnDiskPending{
    "ChangedOnDisk", "Pending",
    "Файлы профиля изменились на диске; при сохранении ваши изменения будут внесены в новую версию.",
    "The profile's files changed on disk; Save will apply your changes to the newer version."};
inline constexpr LanguageKey kGameRunningSave{
    "GameRunning", "Save",
    "Игра запущена. Она записывает свои настройки при выходе и отменит эти изменения. Всё равно сохранить?",
    "The game is running. It writes its options when it ends and would undo these changes. Save anyway?"};
inline constexpr LanguageKey kGameRunningStart{"GameRunning", "Start", "Игра уже запущена.",
                                               "The game is already running."};

// The choice lists whose items are words: the control, the language section its items are read
// from, and the items' keys in item order. Their built-in texts are the catalogue rows' items.
struct ItemSection {
    std::string_view control;
    std::string_view section;
    std::span<const std::string_view> keys;
};

inline constexpr std::string_view kCombatModeKeys[] = {"Standard", "Dynamic"};
inline constexpr std::string_view kQualityKeys[] = {"VeryLow", "Low", "Normal", "High", "VeryHigh"};
inline constexpr std::string_view kCameraModeKeys[] = {"Normal", "Horizontal", "Classic"};

inline constexpr ItemSection kItemSections[] = {
    {"combat_dynamic_mode", "combat_mode", kCombatModeKeys},
    {"gfx_quality", "quality", kQualityKeys},
    {"adv_camera_mode", "camera_mode", kCameraModeKeys},
};

} // namespace language

} // namespace morvane
