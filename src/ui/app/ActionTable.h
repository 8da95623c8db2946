#pragma once

#include <array>
#include <string_view>

namespace morvane {

// The commands of the main window, declared once: what is the window's own (name, menu category,
// icon, shortcut). Their captions and hints come from the language keys only (ActionTexts in
// core/i18n/LanguageKeys.h); their handlers are found by name, and an action without one stops
// Morvane at start-up.
struct ActionSpec {
    std::string_view name;
    std::string_view category;
    int icon;                  // index into Morvane's icon set, -1 for none
    std::string_view shortcut; // a standard desktop shortcut, or empty
};

inline constexpr std::string_view kProgramSlotAction = "Programm"; // Programm0 ... Programm9, no handler of their own

inline constexpr std::array<ActionSpec, 21> kActionTable{{
    {"Action_CreateProfile", "Profile", 0, "Ctrl+N"},
    {"Action_RenameProfile", "Profile", 1, "F2"},
    {"Action_DeleteProfile", "Profile", 2, "Del"},
    {"Action_ReopenProfile", "Profile", 9, "F5"},
    {"Action_SaveProfile", "Profile", 3, "Ctrl+S"},
    {"Action_Exit", "Profile", 4, "Ctrl+Q"},
    {"Action_Settings", "Tools", 7, ""},
    {"Action_View", "Tools", 6, ""},
    {"Action_Clear", "Tools", 12, ""},
    {"Action_RunGame", "Tools", 8, ""},
    {"Action_RunAddon1", "Tools", 16, ""},
    {"Action_RunAddon2", "Tools", 20, ""},
    {"Action_ConfigureProgramms", "Programs", 15, ""},
    {"Action_ReadMe", "Help", 14, ""},
    {"Action_OpenHome", "Help", 11, ""},
    {"Action_OpenVH", "Help", 13, ""},
    {"Action_About", "Help", 5, ""},
    {"Action_Heroes", "", 18, ""},
    {"Action_Heroes_HoF", "", 17, ""},
    {"Action_Heroes_ToE", "", 19, ""},
    {kProgramSlotAction, "Programs", -1, ""},
}};

inline constexpr int kProgramSlots = 10;

// Menus left to right; "-" stands for a separator, an empty name ends the list. Their titles
// come from the language keys ([Menu] section).
struct MenuSpec {
    std::string_view languageKey; // key in the [Menu] section
    std::array<std::string_view, 13> items;
};

inline constexpr std::array<MenuSpec, 4> kMenus{{
    {"Profile",
     {"Action_CreateProfile", "Action_RenameProfile", "Action_DeleteProfile", "Action_ReopenProfile", "-",
      "Action_SaveProfile", "-", "Action_Exit"}},
    {"Tools",
     {"Action_Settings", "-", "Action_View", "Action_Clear", "Action_RunGame", "Action_RunAddon1", "Action_RunAddon2"}},
    {"Programms",
     {"Action_ConfigureProgramms", "-", "Programm0", "Programm1", "Programm2", "Programm3", "Programm4", "Programm5",
      "Programm6", "Programm7", "Programm8", "Programm9"}},
    {"Help", {"Action_ReadMe", "Action_OpenHome", "Action_OpenVH", "-", "Action_About"}},
}};

inline constexpr std::array<std::string_view, 13> kMainToolBar{"Action_CreateProfile",
                                                               "Action_RenameProfile",
                                                               "Action_DeleteProfile",
                                                               "Action_ReopenProfile",
                                                               "-",
                                                               "Action_SaveProfile",
                                                               "-",
                                                               "Action_Settings",
                                                               "Action_RunGame",
                                                               "Action_RunAddon1",
                                                               "Action_RunAddon2",
                                                               "-",
                                                               "Action_Exit"};

} // namespace morvane
