#pragma once

#include <array>
#include <string_view>

namespace morvane {

// The commands of the main window, declared once. Captions and hints are the built-in
// (Russian) texts that the language file replaces; the section names where it does.
struct ActionSpec {
    std::string_view name;
    std::string_view category;
    std::string_view caption;
    std::string_view hint;
    int icon; // index into Morvane's icon set, -1 for none
    std::string_view languageSection;
    std::string_view shortcut; // a standard desktop shortcut, or empty
};

inline constexpr std::array<ActionSpec, 19> kActionTable{{
    {"Action_CreateProfile", "Profile", "Создать", "Создать новый профиль", 0, "New", "Ctrl+N"},
    {"Action_RenameProfile", "Profile", "Переименовать", "Переименовать текущий профиль", 1, "Rename", "F2"},
    {"Action_DeleteProfile", "Profile", "Удалить", "Удалить текущий профиль", 2, "Delete", "Del"},
    {"Action_ReopenProfile", "Profile", "Повторно открыть", "Открыть профиль повторно", 9, "Reopen", "F5"},
    {"Action_SaveProfile", "Profile", "Сохранить", "Сохранить изменения", 3, "Save", "Ctrl+S"},
    {"Action_Exit", "Profile", "Выход", "Выйти из программы", 4, "Exit", "Ctrl+Q"},
    {"Action_Settings", "Tools", "Настройка...", "Настройка...", 7, "Settings", ""},
    {"Action_View", "Tools", "Просмотр", "Посмотреть профиль в виде текста", 6, "View", ""},
    {"Action_Clear", "Tools", "Очистить", "Удалить пустые строки м комментарии", 12, "Clear", ""},
    {"Action_RunGame", "Tools", "Игра", "Запустить игру", 8, "Game", ""},
    {"Action_RunAddon1", "Tools", "Action_RunAddon1", "", 16, "HOF", ""},
    {"Action_ConfigureProgramms", "Programs", "Настроить...", "", 15, "Programms", ""},
    {"Action_ReadMe", "Help", "Прочитать ReadMe ", "Прочитать ReadMe ", 14, "ViewReadMe", ""},
    {"Action_OpenHome", "Help", "Веб-сайт", "Открыть Веб-сайт", 11, "WebSite", ""},
    {"Action_OpenVH", "Help", "Сайт Vorholt", "", 13, "VH", ""},
    {"Action_About", "Help", "О программе...", "Информация о программе...", 5, "About", ""},
    {"Action_Heroes", "", "Heroes V", "", 18, "OriginalProfiles", ""},
    {"Action_Heroes_HoF", "", "Heroes V: HoF", "", 17, "Addon1Profiles", ""},
    {"Programm", "Programs", "Programm", "", -1, "", ""}, // template of Programm0 ... Programm9
}};

inline constexpr int kProgramSlots = 10;

// Menus left to right; "-" stands for a separator, an empty name ends the list.
struct MenuSpec {
    std::string_view caption;
    std::string_view languageKey; // key in the [Menu] section
    std::array<std::string_view, 13> items;
};

inline constexpr std::array<MenuSpec, 4> kMenus{{
    {"Профиль",
     "Profile",
     {"Action_CreateProfile", "Action_RenameProfile", "Action_DeleteProfile", "Action_ReopenProfile", "-",
      "Action_SaveProfile", "-", "Action_Exit"}},
    {"Сервис", "Tools", {"Action_Settings", "-", "Action_View", "Action_Clear", "Action_RunGame", "Action_RunAddon1"}},
    {"Программы",
     "Programms",
     {"Action_ConfigureProgramms", "-", "Programm0", "Programm1", "Programm2", "Programm3", "Programm4", "Programm5",
      "Programm6", "Programm7", "Programm8", "Programm9"}},
    {"Помощь", "Help", {"Action_ReadMe", "Action_OpenHome", "Action_OpenVH", "-", "Action_About"}},
}};

inline constexpr std::array<std::string_view, 12> kMainToolBar{"Action_CreateProfile",
                                                               "Action_RenameProfile",
                                                               "Action_DeleteProfile",
                                                               "Action_ReopenProfile",
                                                               "-",
                                                               "Action_SaveProfile",
                                                               "-",
                                                               "Action_Settings",
                                                               "Action_RunGame",
                                                               "Action_RunAddon1",
                                                               "-",
                                                               "Action_Exit"};

} // namespace morvane
