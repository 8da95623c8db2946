// The option catalogue: every option control of the seven pages, declared once.
//
// Adding an option:
// 1. Its row in MakeRows, on its page and in its group, in the place it stands on the page: the
//    control's name (also its language section), kind, range and initial state; the game
//    variable, the document and line form it is read from and written to, and the read and write
//    rules (ValueEncodings holds the conversions). `besideNext` puts it beside the next row.
// 2. A step in kReadOrder and one in kWriteOrder: they differ (a written line lands where the
//    game looks for it), so each names its place explicitly. A rule that spans rows is a named
//    step (WriteAction), not a special case inside a row.
// 3. Its line in the preset table (Presets.cpp): Defaults, Performance and Convenience, or Keep.
// 4. Its Caption and Hint in language/english.ini and russian.ini, in the section named after the
//    control (or `languageSection`); the keys are found from the rows (LanguageKeys.cpp).
// Guarded by: CatalogueDataTest (rows, orders, names), AllParamsTest (reading and writing each
// rule, byte-exact round trips of the game's own files), ResolutionsTest, PresetsTest,
// LanguageKeysTest and the language check run by ctest (every key in both files), and
// ui.test_options (every control on its page, number inputs as a user types).

#include "core/catalogue/Catalogue.h"

#include "core/catalogue/Resolutions.h"

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane {
namespace {

// Short names for the two documents keep the rows below readable. User appears in one row only,
// combat_new_autoplacing, which has to name its write document because it differs from the one it
// is read from.
constexpr auto User = CfgDocument::UserCfg;
// Rows that live in autoexec.cfg name it twice, for reading and for writing. The two fields are
// independent: setting just one of them would read a variable from one file and store it in the
// other.
constexpr auto Autoexec = CfgDocument::AutoexecCfg;

// Lookup sliders: the text stored for each position. The game itself writes these spellings.
constexpr std::string_view kHoverTimeouts[] = {"0", "0.5", "1", "1.5", "2", "1e+006"};
// Shared by the sliders for the player's and the computer's heroes, so an edit here changes both.
// Five entries go with a slider maximum of 4: ValueText uses the position as an index into the
// table without a bounds check, so the maximum has to stay one below the number of entries.
// Position 3 stores "3", but position 4 stores "6".
constexpr std::string_view kAdventureSpeeds[] = {"1", "1.5", "2", "3", "6"};
// Indexed by the combat_time_factor slider, whose maximum of 4 matches the five entries. Position
// 2 is written as "1.5", and reading "1.5" puts the slider back at position 2.
constexpr std::string_view kCombatTimeFactors[] = {"1", "1.2", "1.5", "2", "3"};
// The gfx_gamma row starts at position 4, which is "1" here. An entry inserted before it would
// shift that starting position to another gamma, so initialNumber and maximum have to be adjusted
// together with this table.
constexpr std::string_view kGammas[] = {"0.5", "0.7", "0.8", "0.9", "1", "1.1", "1.2", "1.5", "2"};
// The position is not the value: position 1 stores "2" and position 2 stores "4". That is why the
// row uses the Lookup rule and not Integer, which would store the position itself.
constexpr std::string_view kFsaaLevels[] = {"0", "2", "4"};
// Position 3 stores "8". A stored text that names no entry, such as "16", marks the control
// unread, and WriteRow then leaves the line as it is instead of replacing it with the nearest
// entry.
constexpr std::string_view kAnisotropicLevels[] = {"0", "2", "4", "8"};

// The resolution (Resolutions.cpp) and texture size texts are the stored values; the other lists
// store their index and these are only their design texts, replaced by the language file.
constexpr std::string_view kCombatModes[] = {"Обычный", "Динамичный"};
// The item's index is the quality level and also the index into kQualityPresets, so both tables
// need the same length and order. Choosing the third item, index 2, writes the preset at index 2.
constexpr std::string_view kQualityItems[] = {"Очень низкое", "Низкое", "Обычное", "Высокое", "Очень высокое"};
// The selected index is what gets stored: picking the third mode writes "2". Reordering the items
// would therefore change the meaning of values already in a player's file.
constexpr std::string_view kCameraModes[] = {"Обычная", "Горизонтальная", "Классическая"};
// These texts are stored as they stand, and the same spellings fill the first column of
// kQualityPresets. ExtendedQualityInUse compares text for text, so a different spelling here would
// stop a saved profile from matching its preset.
constexpr std::string_view kDepthTextureSizes[] = {"512", "1024"};
// Suggestions for the two icon lists, which also accept typed text. The rows scale by 100, so a
// stored "0.5" is shown as 50, and a typed 45, which is not among the items, can still be saved.
constexpr std::string_view kIconPercents[] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};

// One field edits all three initiative-bar timings; only the last is read back.
constexpr std::string_view kAtbVariables[] = {"ATBAction_AddRemove_Time", "ATBAction_FadeOut_Time",
                                              "ATBAction_Move_Time"};

// Design hint shared by three number fields of GroupBox8: quick_combat_step_limit,
// ui_flying_signs_speed and ui_sign_duration. Editing it changes all three.
constexpr std::string_view kStepLimitHint = "Чем меньше значение, тем быстее обновляется ";

using Rows = std::vector<CatalogueRow>;

// Rows are declared group by group; this stamps the page and group on each of them.
void AddGroup(Rows& rows, std::string_view page, std::string_view group,
              std::initializer_list<CatalogueRow> groupRows) {
    // Taken by value because the elements of an initializer_list are const: the page and group can
    // be stamped on the copy only.
    for (CatalogueRow row : groupRows) {
        // page and group are views, so no characters are copied. The callers pass string literals,
        // which live as long as the program; a temporary string here would leave every row of the
        // group with a dangling name.
        row.page = page;
        row.group = group;
        // Appending keeps the declaration order, within a group and across groups. That order
        // gives each row its index in CatalogueRows and decides which row a besideNext refers to.
        rows.push_back(row);
    }
}

// The tables below are laid out by hand, one row or step per entry.
// clang-format off
Rows MakeRows() {
    // The rows use designated initialisers, which C++ accepts only in the order in which
    // CatalogueRow declares its members; a field written out of order does not compile. Fields
    // left out keep the struct's own defaults, so a plain switch needs little more than its name,
    // variable and texts.
    Rows rows;

    // The control name and the game variable are separate fields even where they look alike:
    // Tooltips_HoverTimeout edits Options.Tooltips.HoverTimeout. The steps and the state use the
    // control name, the documents use the variable. game_scrollsensitivity stores its slider
    // position directly, while the three sliders after it store the table text at that position.
    AddGroup(rows, "StandartSheet", "GroupBox1", {
        {.control = "adventure_quick_combat", .variable = "adventure_quick_combat",
         .caption = " Быстрая схватка", .hint = "Бои будут проигрываться автоматически, сразу выдавая исход боя"},
        {.control = "movement_reminder", .variable = "movement_reminder",
         .caption = " Напоминание о ходах", .hint = "Показывает напоминание, если при нажатии кнопки «Конец хода» герой все еще может двигаться"},
        {.control = "invert_camera", .variable = "invert_camera",
         .caption = " Инвертирование камеры", .hint = "Инвертировать управление камерой"},
        {.control = "tutorial_show", .variable = "tutorial_show",
         .caption = " Показывать учебник", .hint = "Показывать все обучающие ролики (пригодится, если вы играете в первый раз)"},
        {.control = "autosave", .variable = "autosave",
         .caption = " Автосохранение", .hint = "Позволяет автоматически сохранять игру по ключевым событиям"},
        {.control = "prefer_special_hero_trail", .variable = "prefer_special_hero_trail",
         .caption = " Особый след героя", .hint = "Этот особый след доступен в коллекционной версии игры «Heroes of Might and Magic V»"},
        {.control = "game_scrollsensitivity", .kind = ControlKind::Slider, .maximum = 2,
         .variable = "game_scrollsensitivity", .read = ReadRule::Integer, .write = WriteRule::Integer,
         .caption = "Просмотр карты", .hint = "Скорость перемещения карты", .label = "Label1"},
        {.control = "Tooltips_HoverTimeout", .kind = ControlKind::Slider, .maximum = 5,
         .variable = "Options.Tooltips.HoverTimeout", .read = ReadRule::Lookup, .write = WriteRule::Lookup,
         .table = kHoverTimeouts,
         .caption = "Появление подсказки", .hint = "Позволяет вам изменять время появления подсказки", .label = "Label2"},
        {.control = "adventure_speed_human", .kind = ControlKind::Slider, .maximum = 4,
         .variable = "adventure_speed_human", .read = ReadRule::Lookup, .write = WriteRule::Lookup,
         .table = kAdventureSpeeds,
         .caption = "Скорость перемещения игрока", .hint = "Скорость перемещения игрока", .label = "Label3"},
        {.control = "adventure_speed_ai", .kind = ControlKind::Slider, .maximum = 4,
         .variable = "adventure_speed_ai", .read = ReadRule::Lookup, .write = WriteRule::Lookup,
         .table = kAdventureSpeeds,
         .caption = "Скорость перемещения ИИ", .hint = "Скорость перемещения противника", .label = "Label4"},
    });

    // combat_dynamic_mode stores the index of the chosen item, so the second style is written as
    // "1". combat_time_factor goes through its table instead: position 1 is written as "1.2".
    AddGroup(rows, "StandartSheet", "GroupBox2", {
        {.control = "combat_show_grid", .variable = "combat_show_grid",
         .caption = " Сетка на поле боя", .hint = "Если эта опция включена, то на боевой арене будет отображаться сетка"},
        {.control = "combat_show_movement_shade", .variable = "combat_show_movement_shade",
         .caption = " Показывать область хода", .hint = "Если эта опция включена, то существо, имеющее право хода, будет подсвечиваться"},
        {.control = "combat_show_target_shade", .variable = "combat_show_target_shade",
         .caption = "Тень указателя", .hint = "Тень на курсоре (выключите, если у вас медленный компьютер)"},
        {.control = "camera_cinematic", .variable = "camera_cinematic",
         .caption = "Движущая камера", .hint = "Если эта опция включена, камера будет показывать бой с наиболее выигрышных позиций"},
        {.control = "combat_dynamic_mode", .kind = ControlKind::ChoiceList, .items = kCombatModes,
         .variable = "combat_dynamic_mode", .read = ReadRule::Integer, .write = WriteRule::Integer,
         .caption = "Стиль боя", .hint = "Выберите стиль боя. Динамичный стиль боя подразумевает ограничение времени, за которое можно сделать ход", .label = "Label5"},
        {.control = "combat_time_factor", .kind = ControlKind::Slider, .maximum = 4,
         .variable = "combat_time_factor", .read = ReadRule::Lookup, .write = WriteRule::Lookup,
         .table = kCombatTimeFactors,
         .caption = "Скорость перемещения существ", .hint = "Скорость существ", .label = "Label8"},
    });

    // Two lists here don't store a plain index. gfx_resolution stores the item's own text, and
    // screenSizes lets it hold a size that no item has. gfx_quality reads a level from 0 to 4 but
    // writes a whole preset of five variables; a stored "0.25" is no level, so the list is left
    // without a selection and marked unread, and the line stays untouched while that lasts.
    AddGroup(rows, "StandartSheet", "GroupBox3", {
        {.control = "ui_use_hwcursor", .variable = "ui_use_hwcursor",
         .caption = " Использ. аппар. указатель", .hint = "Использовать аппаратный или программный указатель"},
        {.control = "h5_simple_render", .variable = "h5_simple_render",
         .caption = " Улучшенное изображение", .hint = "Включите эту функцию, чтобы получить более детальное и красивое изображение"},
        {.control = "gfx_resolution", .kind = ControlKind::ChoiceList, .items = ListedResolutions(), .screenSizes = true,
         .initialNumber = 0, .variable = "gfx_resolution", .read = ReadRule::ItemText, .write = WriteRule::ItemText,
         .caption = "Разрешение экрана", .hint = "Выберите разрешение экрана, поддерживаемое вашей видеокартой и монитором", .label = "Label10"},
        {.control = "gfx_quality", .kind = ControlKind::ChoiceList, .items = kQualityItems, .initialNumber = 2,
         .variable = "gfx_quality", .read = ReadRule::QualityLevel, .write = WriteRule::QualityPreset,
         .caption = "Качество изображения", .hint = "Выберите качество изображения", .label = "Label13"},
        {.control = "gfx_gamma", .kind = ControlKind::Slider, .maximum = 8, .initialNumber = 4,
         .variable = "gfx_gamma", .read = ReadRule::Lookup, .write = WriteRule::Lookup, .table = kGammas,
         .caption = "Гамма", .hint = "Гамма", .label = "Label6"},
        {.control = "gfx_fsaa", .kind = ControlKind::Slider, .maximum = 2,
         .variable = "gfx_fsaa", .read = ReadRule::Lookup, .write = WriteRule::Lookup, .table = kFsaaLevels,
         .caption = "Сглаживание", .hint = "Сглаживание", .label = "Label7"},
        {.control = "gfx_anisotropic_filter", .kind = ControlKind::Slider, .maximum = 3,
         .variable = "gfx_anisotropic_filter", .read = ReadRule::Lookup, .write = WriteRule::Lookup,
         .table = kAnisotropicLevels,
         .caption = "Анизатропная фильтрация", .hint = "Величина анизотропной фильтрации", .label = "Label9"},
        {.control = "adv_camera_mode", .kind = ControlKind::ChoiceList, .items = kCameraModes,
         .variable = "adv_camera_mode", .read = ReadRule::Integer, .write = WriteRule::Integer,
         .caption = "adv_camera_mode", .label = "Label34"},
    });

    // The file holds a fraction and the slider shows it times the scale of 10: "0.7" reads as
    // position 7. A file value of "0.199999" is not rewritten as long as the slider is unchanged,
    // because the write step tests IsChanged first.
    AddGroup(rows, "StandartSheet", "GroupBox4", {
        {.control = "sound_musicvolume", .kind = ControlKind::Slider, .maximum = 10,
         .variable = "sound_musicvolume", .read = ReadRule::Scaled, .write = WriteRule::Scaled, .scale = 10,
         .caption = "Громкость музыки", .hint = "Громкость музыки", .label = "Label11"},
        {.control = "sound_sfxvolume", .kind = ControlKind::Slider, .maximum = 10,
         .variable = "sound_sfxvolume", .read = ReadRule::Scaled, .write = WriteRule::Scaled, .scale = 10,
         .caption = "Громкость эффектов", .hint = "Громкость эффектов", .label = "Label12"},
    });

    // Most switches here live in user.cfg; disable_3dtown and gfx_tnl_mode live in autoexec.cfg,
    // so changing either of them also puts the main menu trailer back in place. The page has a
    // second group, GroupBox6, with rules of its own.
    AddGroup(rows, "GraphicSheet", "GroupBox7", {
        {.control = "gfx_nopixelshaders", .variable = "gfx_nopixelshaders",
         .caption = " Выкл. пиксельные шейдеры", .hint = "Выключает пиксельные шейдеры"},
        {.control = "disable_3dtown", .variable = "disable_3dtown", .readDocument = Autoexec,
         .writeDocument = Autoexec,
         .caption = " Выкл. трехмерные города", .hint = "Выключает трехмерные города"},
        {.control = "gfx_tnl_mode", .variable = "gfx_tnl_mode", .readDocument = Autoexec,
         .writeDocument = Autoexec,
         .caption = " Режим TnL", .hint = "Включает режим TnL"},
        {.control = "gfx_water_reflection", .variable = "gfx_water_reflection",
         .caption = " Полное отражение в воде", .hint = "Полное отражение в воде. Выключите, если вам нужно увеличить производительность"},
        {.control = "gfx_effect_alpha_treshold", .variable = "gfx_effect_alpha_treshold",
         .caption = " Выкл. свечение и горение  объектов", .hint = "Выключение свечение и горение  объектов"},
        // Also written as an autoexec command line by its own write step; read from user.cfg only.
        {.control = "hero_trace", .variable = "hero_trace",
         .caption = " Cлед героя", .hint = "След оставляемый героем"},
        {.control = "gfx_fullscreen", .variable = "gfx_fullscreen",
         .caption = " Полноэкранный режим", .hint = "Играть в полноэкранном режиме (рекомендуется)"},
        {.control = "combat_transparent_walls", .variable = "combat_transparent_walls",
         .caption = " Прозрачность стен во время боя", .hint = "Во время боя стены будут прозрачными при просмотре через них"},
        {.control = "gfx_lm_calc", .variable = "gfx_lm_calc",
         .caption = " Расчет LightMaps", .hint = "Расчет LightMaps"},
        {.control = "gfx_lm_quality", .variable = "gfx_lm_quality",
         .caption = " Качество LightMaps", .hint = "Качество LightMaps"},
        {.control = "gfx_static_nooverwrite", .variable = "gfx_static_nooverwrite",
         .caption = "gfx_static_nooverwrite"},
        {.control = "gfx_particles", .variable = "gfx_particles", .caption = "gfx_particles"},
        {.control = "gfx_vsync", .variable = "gfx_vsync", .caption = "gfx_vsync"},
        {.control = "gfx_fix_ban_np2", .variable = "gfx_fix_ban_np2", .caption = "gfx_fix_ban_np2"},
        {.control = "gfx_fix_nv_np2_hack", .variable = "gfx_fix_nv_np2_hack", .caption = "gfx_fix_nv_np2_hack"},
    });

    // The extended quality group: CheckBox2 heads it and holds no variable of its own; the read
    // switches it by comparing the five stored texts with the quality presets.
    AddGroup(rows, "GraphicSheet", "GroupBox6", {
        {.control = "CheckBox2", .readDocument = CfgDocument::None, .read = ReadRule::None, .defaultText = "", .writeDocument = CfgDocument::None,
         .write = WriteRule::None,
         .caption = "Качество изображения", .hint = "Более точная настройка параметра Качество изображения, при этом будет игнорироваться стандартный параметр", .languageSection = "gfx_quality2"},
        {.control = "gfx_dynamic_lights", .variable = "gfx_dynamic_lights",
         .caption = " Динамический свет", .hint = "Динамический свет"},
        {.control = "gfx_noshadows", .variable = "gfx_noshadows",
         .caption = " Выкл. тени", .hint = "Выключает тени"},
        {.control = "gfx_depth_tex_resolution", .kind = ControlKind::ChoiceList, .items = kDepthTextureSizes,
         .initialNumber = 0,
         .variable = "gfx_depth_tex_resolution", .read = ReadRule::ItemText, .write = WriteRule::ItemText,
         .caption = "Размер текстур", .hint = "Чем больше значение, тем лучше качество", .label = "Label16"},
        {.control = "gfx_texture_mip", .kind = ControlKind::NumberField, .minimum = 0, .maximum = 10, .step = 1,
         .maxChars = 2, .initialNumber = 0, .upDown = "UpDown3", .exitLower = 0, .exitUpper = 10,
         .variable = "gfx_texture_mip", .read = ReadRule::Integer, .write = WriteRule::Integer,
         .caption = "MIP-уровень текстур", .hint = "Чем больше значение, тем хуже качество", .label = "Label17"},
        {.control = "gfx_quality_ex", .kind = ControlKind::Slider, .maximum = 4,
         .variable = "gfx_quality", .read = ReadRule::QualityLevel, .write = WriteRule::Integer,
         .caption = "Качество", .hint = "Общее качество изображения", .label = "Label18"},
    });

    // For the three number fields, defaultText repeats initialNumber, so an absent line reads as
    // the value the field starts with: without a ui_sign_duration line the field shows 8000. That
    // default is not written back by itself, since a save stores changed controls only. The field
    // for quick combat goes to user.cfg, the two ui_ fields to autoexec.cfg.
    AddGroup(rows, "GameSheet_1", "GroupBox8", {
        {.control = "save_before_combat", .variable = "save_before_combat",
         .caption = "save_before_combat", .hint = "Перед тем как начнется бой игра автоматически сохранится"},
        {.control = "alt_highlight_adventure_objects", .variable = "alt_highlight_adventure_objects",
         .caption = "alt_highlight_adventure_objects", .hint = "При нажатии ALT будут выводится названия всех активных объектов"},
        {.control = "Tooltips_RightClickEnabled", .variable = "Options.Tooltips.RightClickEnabled",
         .caption = "Tooltips_RightClickEnabled", .hint = "Показывать всплывающую подсказку по правой кнопке мыши"},
        {.control = "quick_combat_show_progress", .variable = "quick_combat_show_progress",
         .caption = "quick_combat_show_progress", .hint = "Отображать результат во время быстрой схватки"},
        {.control = "quick_combat_step_limit", .kind = ControlKind::NumberField, .minimum = 1, .maximum = 1000,
         .step = 1, .maxChars = 4, .initialNumber = 100, .upDown = "UpDown4", .exitLower = 1, .exitUpper = 1000,
         .variable = "quick_combat_step_limit", .read = ReadRule::Integer, .defaultText = "100",
         .write = WriteRule::Integer,
         .caption = "quick_combat_step_limit", .hint = kStepLimitHint, .label = "Label19"},
        {.control = "ui_flying_signs_speed", .kind = ControlKind::NumberField, .minimum = 1, .maximum = 100,
         .step = 1, .maxChars = 4, .initialNumber = 1, .upDown = "UpDown7", .exitLower = 1, .exitUpper = 100,
         .variable = "ui_flying_signs_speed", .readDocument = Autoexec, .read = ReadRule::Integer,
         .defaultText = "1", .writeDocument = Autoexec, .write = WriteRule::Integer,
         .caption = "ui_flying_signs_speed", .hint = kStepLimitHint, .label = "Label23"},
        {.control = "ui_sign_duration", .kind = ControlKind::NumberField, .minimum = 10, .maximum = 20000,
         .step = 1, .maxChars = 5, .initialNumber = 8000, .upDown = "UpDown8", .exitLower = 10, .exitUpper = 20000,
         .variable = "ui_sign_duration", .readDocument = Autoexec, .read = ReadRule::Integer,
         .defaultText = "8000", .writeDocument = Autoexec, .write = WriteRule::Integer,
         .caption = "ui_sign_duration", .hint = kStepLimitHint, .label = "Label35"},
    });

    // dev_console_password is a check box over a text value. It reads as checked when the stored
    // text equals the console password given to GetAllParams; when changed, it is saved as that
    // password if checked and as "0" if not. Any other stored text reads as unchecked and stays in
    // the file until the switch is changed.
    AddGroup(rows, "GameSheet_1", "GroupBox11", {
        // Also inserts the console key binding into input.cfg (its own write step).
        {.control = "dev_console_password", .variable = "dev_console_password", .readDocument = Autoexec,
         .read = ReadRule::Console, .writeDocument = Autoexec, .write = WriteRule::Console,
         .caption = "dev_console_password", .hint = "Дает возможность использовать консоль в игре"},
        {.control = "game_writelog", .variable = "game_writelog", .readDocument = Autoexec,
         .writeDocument = Autoexec,
         .caption = "game_writelog", .hint = "Записывать лог консоли"},
        {.control = "show_adventure_cell", .variable = "show_adventure_cell", .readDocument = Autoexec,
         .writeDocument = Autoexec, .caption = "show_adventure_cell"},
    });

    // The five colours share one command and differ by the number inside the variable text:
    // "change_tb_fade 1" is name and argument together, so each keeps its own line. They are
    // stored as three numbers, "255 64 64" for red 255, green 64, blue 64. The icon lists keep
    // their content as text; ScaledSource converts it on saving and throws when it is no integer,
    // which stops SetAllParams at that row.
    AddGroup(rows, "GameSheet_1", "GroupBox12", {
        {.control = "builded_selection", .variable = "builded_selection", .readDocument = Autoexec,
         .defaultText = "1", .writeDocument = Autoexec, .caption = "builded_selection"},
        {.control = "change_tb_fade_0", .kind = ControlKind::ColourSwatch, .initialColour = {255, 255, 255},
         .variable = "change_tb_fade 0", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Rgb, .defaultText = "255 255 255", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Rgb,
         .caption = "change_tb_fade_0", .label = "Label25"},
        {.control = "change_tb_fade_1", .kind = ControlKind::ColourSwatch, .initialColour = {255, 64, 64},
         .variable = "change_tb_fade 1", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Rgb, .defaultText = "255 64 64", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Rgb,
         .caption = "change_tb_fade_1", .label = "Label27"},
        {.control = "change_tb_fade_2", .kind = ControlKind::ColourSwatch, .initialColour = {96, 255, 96},
         .variable = "change_tb_fade 2", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Rgb, .defaultText = "96 255 96", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Rgb,
         .caption = "change_tb_fade_2", .label = "Label29"},
        {.control = "change_tb_fade_3", .kind = ControlKind::ColourSwatch, .initialColour = {255, 255, 255},
         .variable = "change_tb_fade 3", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Rgb, .defaultText = "255 255 255", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Rgb,
         .caption = "change_tb_fade_3", .label = "Label31"},
        // The swatch starts light blue while an absent line reads as green: both are as the game ships.
        {.control = "change_tb_fade_4", .kind = ControlKind::ColourSwatch, .initialColour = {0, 200, 255},
         .variable = "change_tb_fade 4", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Rgb, .defaultText = "0 200 0", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Rgb,
         .caption = "change_tb_fade_4", .label = "Label33"},
        {.control = "icon_alpha", .kind = ControlKind::EditableList, .maxChars = 3, .items = kIconPercents,
         .initialText = "50", .exitLower = 1, .exitUpper = 100,
         .variable = "icon_alpha", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Scaled, .defaultText = "0.5", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Scaled, .scale = 100,
         .caption = "icon_alpha", .label = "Label28"},
        {.control = "icon_fade", .kind = ControlKind::EditableList, .maxChars = 3, .items = kIconPercents,
         .initialText = "50", .exitLower = 1, .exitUpper = 100,
         .variable = "icon_fade", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::Scaled, .defaultText = "0.5", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .write = WriteRule::Scaled, .scale = 100,
         .caption = "icon_fade", .label = "Label26"},
    });

    // ATBAction is read from ATBAction_Move_Time but written to all three names in kAtbVariables:
    // 500 in the field becomes 0.5 on each of the three lines. If those lines differed before,
    // changing the field makes them equal. ATBBar_Icon_Width has to follow it directly, because
    // besideNext pairs a row with the one declared after it.
    AddGroup(rows, "GameSheet_2", "GroupBox5", {
        // Read from autoexec.cfg but written to user.cfg; the two are never reconciled.
        {.control = "combat_new_autoplacing", .variable = "combat_new_autoplacing", .readDocument = Autoexec,
         .defaultText = "1", .writeDocument = User, .caption = "combat_new_autoplacing"},
        {.control = "ATBAction", .kind = ControlKind::NumberField, .minimum = 10, .maximum = 10000, .step = 10,
         .maxChars = 5, .initialNumber = 500, .upDown = "UpDown1", .exitLower = 10, .exitUpper = 10000,
         .variable = "ATBAction_Move_Time", .readDocument = Autoexec, .read = ReadRule::Scaled,
         .defaultText = "0.5", .writeDocument = Autoexec, .write = WriteRule::Scaled, .scale = 1000,
         .writeVariables = kAtbVariables,
         .caption = "Время обновления линейки инициативы", .hint = "Чем меньше значение, тем быстее обновляется ATB шкала", .label = "Label14",
         .besideNext = true},
        {.control = "ATBBar_Icon_Width", .kind = ControlKind::NumberField, .minimum = 1, .maximum = 100, .step = 1,
         .maxChars = 3, .initialNumber = 59, .upDown = "UpDown2", .exitLower = 1, .exitUpper = 100,
         .variable = "ATBBar_Icon_Width", .readDocument = Autoexec, .read = ReadRule::Integer,
         .defaultText = "59", .writeDocument = Autoexec, .write = WriteRule::Integer,
         .caption = "Ширина иконок на ATB шкале", .hint = "Ширина иконок на ATB шкале", .label = "Label15"},
        // Stored as the field shows it, so a typed value the arrows cannot reach survives.
        {.control = "combat_starting_delay_time", .kind = ControlKind::NumberField, .minimum = 10,
         .maximum = 10000, .step = 10, .maxChars = 5, .initialNumber = 100, .upDown = "UpDown5", .exitLower = 10,
         .exitUpper = 10000,
         .variable = "combat_starting_delay_time", .readDocument = Autoexec, .read = ReadRule::Integer,
         .defaultText = "1000", .writeDocument = Autoexec, .write = WriteRule::Verbatim,
         .caption = "combat_starting_delay_time", .label = "Label30"},
    });

    // Both rows are Command lines, for which KindOf passes an empty kind instead of "setvar"; with
    // the other form the lookup would ask for a setvar line. For mainmenu, a text other than "1"
    // or nothing leaves the switch as it was, without a read failure.
    AddGroup(rows, "GameSheet_2", "GroupBox14", {
        // No write of its own: its state picks the trailer line every autoexec write puts last.
        {.control = "mainmenu", .variable = "mainmenu", .readDocument = Autoexec, .readForm = LineForm::Command,
         .read = ReadRule::MainMenu, .writeDocument = Autoexec, .writeForm = LineForm::Command,
         .write = WriteRule::None, .caption = "mainmenu"},
        {.control = "minimize_on_deactivate", .variable = "minimize_on_deactivate", .readDocument = Autoexec,
         .readForm = LineForm::Command, .defaultText = "1", .writeDocument = Autoexec,
         .writeForm = LineForm::Command, .caption = "minimize_on_deactivate"},
    });

    // The page holds this single row, which relies on the struct's defaults for its kind,
    // documents and rules. Its group still needs an entry in kGroups, since pages, groups and rows
    // are tied together by name alone.
    AddGroup(rows, "SoundSheet", "GroupBox9", {
        {.control = "sound_ambient_enable", .variable = "sound_ambient_enable",
         .caption = " Звуки окружения", .hint = "Включает звуки окружения"},
    });

    // The ports are plain text fields with the Verbatim rule: the stored text is shown and saved
    // character for character, with no conversion that could fail while reading. An absent line
    // shows the default, for example 8888 for net_game_port.
    AddGroup(rows, "NetSheet", "GroupBox10", {
        {.control = "net_ubi_cdkey_port", .kind = ControlKind::TextField, .maxChars = 5, .exitLower = 1,
         .exitUpper = 99999, .variable = "net_ubi_cdkey_port", .readDocument = Autoexec,
         .read = ReadRule::Verbatim, .defaultText = "42500", .writeDocument = Autoexec,
         .write = WriteRule::Verbatim, .caption = "Локальный порт CDKey", .label = "Label20"},
        {.control = "net_game_port", .kind = ControlKind::TextField, .maxChars = 5, .exitLower = 1,
         .exitUpper = 99999, .variable = "net_game_port", .readDocument = Autoexec,
         .read = ReadRule::Verbatim, .defaultText = "8888", .writeDocument = Autoexec,
         .write = WriteRule::Verbatim, .caption = "Игровой порт #1", .label = "Label21"},
        {.control = "net_lan_match_maker_port", .kind = ControlKind::TextField, .maxChars = 5, .exitLower = 1,
         .exitUpper = 99999, .variable = "net_lan_match_maker_port", .readDocument = Autoexec,
         .read = ReadRule::Verbatim, .defaultText = "8889", .writeDocument = Autoexec,
         .write = WriteRule::Verbatim, .caption = "Игровой порт #2", .label = "Label22"},
    });

    // The switches keep their values in user.cfg, whereas credits_move_speed keeps its own in
    // autoexec.cfg. Saving a changed speed therefore goes through SetAutoexecParam, which also
    // takes the state of the main menu switch.
    AddGroup(rows, "OtherSheet", "GroupBox13", {
        {.control = "ui_open_atb_bar", .variable = "ui_open_atb_bar", .caption = "Показать линейку инициативы"},
        {.control = "ui_open_res_bar", .variable = "ui_open_res_bar", .caption = "Вывести ресурсы"},
        {.control = "ui_open_minimap", .variable = "ui_open_minimap", .caption = "Вывести мини-карту"},
        {.control = "ui_open_hero_town_list", .variable = "ui_open_hero_town_list",
         .caption = "Вывести героев и города"},
        {.control = "view_state", .variable = "view_state", .caption = "Вывести дерево построек"},
        {.control = "custom_game_show_mp_maps", .variable = "custom_game_show_mp_maps",
         .caption = "Многопользовательские карты", .hint = "Добавить в список к одиночным, многопользовательские карты и сделать их доступными для выбора"},
        // Typed values from 1 to 10000 stand although the arrows step 10..1000; stored as typed.
        {.control = "credits_move_speed", .kind = ControlKind::NumberField, .minimum = 10, .maximum = 1000,
         .step = 10, .maxChars = 5, .initialNumber = 40, .upDown = "UpDown6", .exitLower = 1, .exitUpper = 10000,
         .variable = "credits_move_speed", .readDocument = Autoexec, .read = ReadRule::Integer,
         .defaultText = "40", .writeDocument = Autoexec, .write = WriteRule::Verbatim,
         .caption = "credits_move_speed", .hint = "Чем больше значение, тем быстее идут титры", .label = "Label32"},
    });

    return rows;
}
// clang-format on

const Rows& AllRows() {
    // Built on the first call, so ListedResolutions runs at that moment and not during static
    // initialisation, where the order between source files is not fixed. C++ makes this first call
    // safe across threads. The vector is const from then on, so pointers and spans into it stay
    // valid until the program ends.
    static const Rows rows = MakeRows();
    // Handing out a reference matters: the row pointers and spans given to callers refer to this
    // one vector, and a copy would leave them dangling.
    return rows;
}

// Every step of both walks looks its row up by control name, so the names are indexed once instead
// of searching the rows each time. The map holds positions, not pointers, which lets it serve both
// FindCatalogueRow and CatalogueRowIndex.
const std::map<std::string_view, std::size_t>& RowIndexByName() {
    // The lambda fills the map while the static is being initialised, so the index can be const
    // and no caller can see it half built.
    static const std::map<std::string_view, std::size_t> index = [] {
        std::map<std::string_view, std::size_t> byName;
        // Calling AllRows here completes the rows before the index. Statics are destroyed in
        // reverse order, so the index, whose keys are views of the row names, also goes first at
        // exit.
        const Rows& rows = AllRows();
        // emplace does not overwrite: if two rows had the same control name, the first would keep
        // the entry and the second could not be found by name. Control names must therefore be
        // unique, even where two controls edit one variable, as gfx_quality and gfx_quality_ex do.
        for (std::size_t i = 0; i < rows.size(); ++i)
            byName.emplace(rows[i].control, i);
        return byName;
    }();
    // Callers get the one shared map; later calls skip the building and cost just the check of the
    // static.
    return index;
}

// clang-format off
constexpr CataloguePage kPages[] = {
    {"StandartSheet", "Стандартные", "Standard", ""}, {"GraphicSheet", "Графика", "Graphics", ""},
    {"GameSheet_1", "Игра #1", "Game", " #1"},        {"GameSheet_2", "Игра #2", "Game", " #2"},
    {"SoundSheet", "Звук", "Sound", ""},              {"NetSheet", "Сеть", "Network", ""},
    {"OtherSheet", "Разное", "Other", ""},
};

// Each row finds its group here through the name stamped by AddGroup, so a name must be spelled
// the same in both places. The order is independent of the order of the rows: GroupBox4 stands
// before GroupBox3 here, though its rows are declared after it. GroupBox6 is the one group that
// names a heading control, and ExtendedQualityControls finds it by that.
constexpr CatalogueGroup kGroups[] = {
    {"GroupBox1", "StandartSheet", "Карта мира", "StandartTab", "Adventure_map", 0, ""},
    {"GroupBox2", "StandartSheet", "Бой", "StandartTab", "Combat", 1, ""},
    {"GroupBox4", "StandartSheet", "Настройки звука", "StandartTab", "Sound", 1, ""},
    {"GroupBox3", "StandartSheet", "Настройки видео", "StandartTab", "Video", 2, ""},
    {"GroupBox7", "GraphicSheet", "", "", "", 0, ""},
    {"GroupBox6", "GraphicSheet", "", "", "", 1, kExtendedQualitySwitch},
    {"GroupBox8", "GameSheet_1", "Карта мира", "GameTab", "Adventure_map", 0, ""},
    {"GroupBox11", "GameSheet_1", "Отладка", "GameTab", "Debug", 1, ""},
    {"GroupBox12", "GameSheet_1", "Город", "GameTab", "Town", 1, ""},
    {"GroupBox5", "GameSheet_2", "Бой", "GameTab", "Combat", 0, ""},
    {"GroupBox14", "GameSheet_2", "Интерфейс", "GameTab", "Interface", 0, ""},
    {"GroupBox9", "SoundSheet", "", "", "", 0, ""},
    {"GroupBox10", "NetSheet", "", "", "", 0, ""},
    {"GroupBox13", "OtherSheet", "Интерфейс", "OtherTab", "Interface", 0, ""},
};

// Labels that belong to no single row. change_tb_fade_0 already has Label25 of its own, so the
// caption for the colours as a whole is declared here and refers to that row by name.
constexpr CatalogueLabel kLabels[] = {
    {"Label24", "GameSheet_1", "GroupBox12", "Цвета иконок построек:", "TownIcons", "change_tb_fade_0"},
};

// Read order. A failed row no longer stops the walk, so the order now decides only the order of
// the failure messages; it is kept as the game's tool always had it.
constexpr ReadStep kReadOrder[] = {
    {ReadAction::Row, "mainmenu"},
    {ReadAction::Row, "gfx_nopixelshaders"},
    {ReadAction::Row, "gfx_water_reflection"},
    {ReadAction::Row, "gfx_fullscreen"},
    {ReadAction::Row, "hero_trace"},
    {ReadAction::Row, "gfx_lm_calc"},
    {ReadAction::Row, "gfx_lm_quality"},
    {ReadAction::Row, "combat_transparent_walls"},
    {ReadAction::Row, "disable_3dtown"},
    {ReadAction::Row, "gfx_tnl_mode"},
    {ReadAction::Row, "gfx_effect_alpha_treshold"},
    {ReadAction::Row, "gfx_static_nooverwrite"},
    {ReadAction::Row, "gfx_particles"},
    {ReadAction::Row, "gfx_vsync"},
    {ReadAction::Row, "gfx_fix_ban_np2"},
    {ReadAction::Row, "gfx_fix_nv_np2_hack"},
    {ReadAction::Row, "save_before_combat"},
    {ReadAction::Row, "alt_highlight_adventure_objects"},
    {ReadAction::Row, "Tooltips_RightClickEnabled"},
    {ReadAction::Row, "quick_combat_show_progress"},
    {ReadAction::Row, "dev_console_password"},
    {ReadAction::Row, "game_writelog"},
    {ReadAction::Row, "show_adventure_cell"},
    {ReadAction::Row, "ATBAction"},
    {ReadAction::Row, "ATBBar_Icon_Width"},
    {ReadAction::Row, "quick_combat_step_limit"},
    {ReadAction::Row, "combat_new_autoplacing"},
    {ReadAction::Row, "builded_selection"},
    {ReadAction::Row, "combat_starting_delay_time"},
    {ReadAction::Row, "ui_flying_signs_speed"},
    {ReadAction::Row, "ui_sign_duration"},
    {ReadAction::Row, "minimize_on_deactivate"},
    {ReadAction::Row, "change_tb_fade_0"},
    {ReadAction::Row, "change_tb_fade_1"},
    {ReadAction::Row, "change_tb_fade_2"},
    {ReadAction::Row, "change_tb_fade_3"},
    {ReadAction::Row, "change_tb_fade_4"},
    {ReadAction::Row, "icon_fade"},
    {ReadAction::Row, "icon_alpha"},
    {ReadAction::Row, "sound_ambient_enable"},
    {ReadAction::Row, "net_ubi_cdkey_port"},
    {ReadAction::Row, "net_game_port"},
    {ReadAction::Row, "net_lan_match_maker_port"},
    {ReadAction::Row, "ui_open_atb_bar"},
    {ReadAction::Row, "ui_open_hero_town_list"},
    {ReadAction::Row, "ui_open_minimap"},
    {ReadAction::Row, "ui_open_res_bar"},
    {ReadAction::Row, "view_state"},
    {ReadAction::Row, "custom_game_show_mp_maps"},
    {ReadAction::Row, "credits_move_speed"},
    {ReadAction::Row, "adventure_quick_combat"},
    {ReadAction::Row, "movement_reminder"},
    {ReadAction::Row, "invert_camera"},
    {ReadAction::Row, "tutorial_show"},
    {ReadAction::Row, "autosave"},
    {ReadAction::Row, "prefer_special_hero_trail"},
    {ReadAction::Row, "game_scrollsensitivity"},
    {ReadAction::Row, "Tooltips_HoverTimeout"},
    {ReadAction::Row, "adventure_speed_human"},
    {ReadAction::Row, "adventure_speed_ai"},
    {ReadAction::Row, "combat_show_grid"},
    {ReadAction::Row, "combat_show_movement_shade"},
    {ReadAction::Row, "combat_show_target_shade"},
    {ReadAction::Row, "camera_cinematic"},
    {ReadAction::Row, "combat_dynamic_mode"},
    {ReadAction::Row, "combat_time_factor"},
    {ReadAction::Row, "sound_musicvolume"},
    {ReadAction::Row, "sound_sfxvolume"},
    {ReadAction::Row, "ui_use_hwcursor"},
    {ReadAction::Row, "h5_simple_render"},
    {ReadAction::Row, "gfx_resolution"},
    {ReadAction::Row, "gfx_quality"},
    {ReadAction::Row, "gfx_gamma"},
    {ReadAction::Row, "gfx_fsaa"},
    {ReadAction::Row, "gfx_anisotropic_filter"},
    {ReadAction::Row, "gfx_dynamic_lights"},
    {ReadAction::Row, "gfx_noshadows"},
    {ReadAction::Row, "gfx_depth_tex_resolution"},
    {ReadAction::Row, "gfx_texture_mip"},
    {ReadAction::Row, "gfx_quality_ex"},
    {ReadAction::ExtendedQualityDecision, kExtendedQualitySwitch},
    {ReadAction::Row, "adv_camera_mode"},
};

// Write order. A variable without a line gets it appended, so this order is where new lines land:
// at the end of user.cfg, and just before the trailer of autoexec.cfg.
constexpr WriteStep kWriteOrder[] = {
    {WriteAction::Row, "gfx_nopixelshaders"},
    {WriteAction::Row, "gfx_water_reflection"},
    {WriteAction::Row, "gfx_fullscreen"},
    {WriteAction::Row, "hero_trace"},
    {WriteAction::Row, "gfx_lm_calc"},
    {WriteAction::Row, "gfx_lm_quality"},
    {WriteAction::Row, "combat_transparent_walls"},
    {WriteAction::Row, "disable_3dtown"},
    {WriteAction::Row, "gfx_tnl_mode"},
    {WriteAction::Row, "gfx_effect_alpha_treshold"},
    {WriteAction::HeroTraceCommandLine, "hero_trace"},
    {WriteAction::Row, "gfx_static_nooverwrite"},
    {WriteAction::Row, "gfx_particles"},
    {WriteAction::Row, "gfx_vsync"},
    {WriteAction::Row, "gfx_fix_ban_np2"},
    {WriteAction::Row, "gfx_fix_nv_np2_hack"},
    {WriteAction::Row, "save_before_combat"},
    {WriteAction::Row, "alt_highlight_adventure_objects"},
    {WriteAction::Row, "quick_combat_show_progress"},
    {WriteAction::Row, "quick_combat_step_limit"},
    {WriteAction::Row, "Tooltips_RightClickEnabled"},
    {WriteAction::Row, "dev_console_password"},
    {WriteAction::ConsoleBinding, "dev_console_password"},
    {WriteAction::Row, "game_writelog"},
    {WriteAction::Row, "show_adventure_cell"},
    {WriteAction::Row, "ATBAction"},
    {WriteAction::Row, "ATBBar_Icon_Width"},
    {WriteAction::Row, "ui_flying_signs_speed"},
    {WriteAction::Row, "ui_sign_duration"},
    {WriteAction::Row, "minimize_on_deactivate"},
    {WriteAction::Row, "change_tb_fade_0"},
    {WriteAction::Row, "change_tb_fade_1"},
    {WriteAction::Row, "change_tb_fade_2"},
    {WriteAction::Row, "change_tb_fade_3"},
    {WriteAction::Row, "change_tb_fade_4"},
    {WriteAction::Row, "icon_fade"},
    {WriteAction::Row, "icon_alpha"},
    {WriteAction::Row, "combat_new_autoplacing"},
    {WriteAction::Row, "builded_selection"},
    {WriteAction::Row, "combat_starting_delay_time"},
    {WriteAction::Row, "sound_ambient_enable"},
    {WriteAction::Row, "net_ubi_cdkey_port"},
    {WriteAction::Row, "net_game_port"},
    {WriteAction::Row, "net_lan_match_maker_port"},
    {WriteAction::Row, "ui_open_atb_bar"},
    {WriteAction::Row, "ui_open_hero_town_list"},
    {WriteAction::Row, "ui_open_minimap"},
    {WriteAction::Row, "ui_open_res_bar"},
    {WriteAction::Row, "view_state"},
    {WriteAction::Row, "custom_game_show_mp_maps"},
    {WriteAction::Row, "credits_move_speed"},
    {WriteAction::Row, "adventure_quick_combat"},
    {WriteAction::Row, "movement_reminder"},
    {WriteAction::Row, "invert_camera"},
    {WriteAction::Row, "tutorial_show"},
    {WriteAction::Row, "autosave"},
    {WriteAction::Row, "prefer_special_hero_trail"},
    {WriteAction::Row, "game_scrollsensitivity"},
    {WriteAction::Row, "Tooltips_HoverTimeout"},
    {WriteAction::Row, "adventure_speed_human"},
    {WriteAction::Row, "adventure_speed_ai"},
    {WriteAction::Row, "combat_show_grid"},
    {WriteAction::Row, "combat_show_movement_shade"},
    {WriteAction::Row, "combat_show_target_shade"},
    {WriteAction::Row, "camera_cinematic"},
    {WriteAction::Row, "combat_dynamic_mode"},
    {WriteAction::Row, "combat_time_factor"},
    {WriteAction::Row, "sound_musicvolume"},
    {WriteAction::Row, "sound_sfxvolume"},
    {WriteAction::Row, "ui_use_hwcursor"},
    {WriteAction::Row, "h5_simple_render"},
    {WriteAction::Row, "gfx_resolution"},
    {WriteAction::Row, "gfx_quality"},
    {WriteAction::Row, "gfx_gamma"},
    {WriteAction::Row, "gfx_fsaa"},
    {WriteAction::Row, "gfx_anisotropic_filter"},
    {WriteAction::Row, "adv_camera_mode"},
    {WriteAction::ExtendedQualityRow, "gfx_dynamic_lights"},
    {WriteAction::ExtendedQualityRow, "gfx_noshadows"},
    {WriteAction::ExtendedQualityRow, "gfx_depth_tex_resolution"},
    {WriteAction::ExtendedQualityRow, "gfx_texture_mip"},
    {WriteAction::ExtendedQualityRow, "gfx_quality_ex"},
};

// Pairs each variable with the control of the extended group that edits it. The two names differ
// for gfx_quality alone: the list has that name itself, so the slider in the group is
// gfx_quality_ex. The order must match the values inside each preset, since column i is read and
// written with value i: the fourth text of a preset belongs to gfx_quality.
constexpr QualityPresetColumn kPresetColumns[kQualityPresetColumns] = {
    {"gfx_depth_tex_resolution", "gfx_depth_tex_resolution"},
    {"gfx_dynamic_lights", "gfx_dynamic_lights"},
    {"gfx_noshadows", "gfx_noshadows"},
    {"gfx_quality", "gfx_quality_ex"},
    {"gfx_texture_mip", "gfx_texture_mip"},
};

// The fourth value of each preset equals the preset's own index, and that is what makes the list
// read back correctly: item 3 writes gfx_quality as "3", and reading "3" selects item 3. The texts
// must match the file exactly for ExtendedQualityInUse. In a user.cfg without these variables all
// five read as "0", which fits no preset (the first column is 512 or 1024), so the extended switch
// comes on.
constexpr std::array<std::string_view, kQualityPresetColumns> kQualityPresets[] = {
    {"512", "0", "1", "0", "2"},  // very low
    {"1024", "1", "0", "1", "0"}, // low
    {"1024", "1", "0", "2", "0"}, // normal
    {"1024", "1", "0", "3", "0"}, // high
    {"1024", "1", "0", "4", "0"}, // very high
};

// clang-format on

} // namespace

// The position of a row in this span is the number CatalogueRowIndex returns, which is how the
// read and write walks get from a control name to its row.
std::span<const CatalogueRow> CatalogueRows() {
    // The span is made from the static vector and does not own the rows. Since that vector is not
    // changed after it is built, callers may keep the span.
    return AllRows();
}

// The lookup for callers that can live with an unknown name: it returns nullptr instead of
// throwing, so the result has to be tested before use. CatalogueRowIndex is the strict
// counterpart.
const CatalogueRow* FindCatalogueRow(std::string_view control) {
    const auto& index = RowIndexByName();
    const auto found = index.find(control);
    // The map gives a position, so the address is taken from the static rows and stays valid for
    // the rest of the run.
    return found == index.end() ? nullptr : &AllRows()[found->second];
}

// Used where the name must exist, above all for the steps of the two order tables. Writer::Run
// looks up the row before it tests whether anything changed, so a misspelled control in
// kWriteOrder throws on every save that reaches the step, not just when that option is edited.
std::size_t CatalogueRowIndex(std::string_view control) {
    const auto& index = RowIndexByName();
    const auto found = index.find(control);
    // An unknown name is an error in the tables or in the caller, not in a player's file. It
    // therefore throws std::invalid_argument and is not collected in the ReadReport like a text
    // that does not convert.
    if (found == index.end())
        throw std::invalid_argument("no catalogue control named " + std::string(control));
    // The number is a position in declaration order, so it holds for this build of the table only:
    // a row inserted earlier shifts those after it. Anything stored on disk should go by control
    // name.
    return found->second;
}

// The pages come in the order of kPages. The array has static storage, so the returned span has no
// lifetime to watch.
std::span<const CataloguePage> CataloguePages() {
    return kPages;
}

// Groups of all pages come in one list; a caller that wants one page has to filter by the page
// name in each entry.
std::span<const CatalogueGroup> CatalogueGroups() {
    return kGroups;
}

// These are the free-standing labels only. The caption label of an option is named in the label
// field of its row and does not appear here.
std::span<const CatalogueLabel> CatalogueLabels() {
    return kLabels;
}

// GetAllParams follows this list and not the rows, so a row without a step here is never filled
// from the files. The extended quality step takes its answer from the texts of user.cfg and not
// from the controls, so it does not depend on the quality rows having been read before it.
std::span<const ReadStep> ReadOrder() {
    return kReadOrder;
}

// The order matters for the shared quality variables: the gfx_quality list must come before the
// ExtendedQualityRow steps. With the extended switch on, picking item 3 first writes gfx_quality
// as "3"; the slider gfx_quality_ex at position 1 then writes "1", and that is what stays in the
// file. Reversed, the preset would overwrite the slider's value.
std::span<const WriteStep> WriteOrder() {
    return kWriteOrder;
}

// The column count is part of the span's type, so a caller can size an array with
// kQualityPresetColumns, as ExtendedQualityInUse does, and the two cannot drift apart.
std::span<const QualityPresetColumn, kQualityPresetColumns> QualityPresetColumns() {
    return kPresetColumns;
}

// The number of presets is left open in the type, and ReadRow uses size() as the upper bound of a
// valid level: with five presets, "4" is a level and "5" is not. A sixth preset would also need an
// item in kQualityItems and a higher maximum on the gfx_quality_ex slider.
std::span<const std::array<std::string_view, kQualityPresetColumns>> QualityPresets() {
    return kQualityPresets;
}

// Lists what the extended quality switch governs: first the group itself, then each of its
// controls followed by its arrows and its label. For the present rows that begins GroupBox6,
// gfx_dynamic_lights, gfx_noshadows, gfx_depth_tex_resolution, Label16, and goes on with
// gfx_texture_mip, UpDown3 and Label17.
std::span<const std::string_view> ExtendedQualityControls() {
    // Derived from the rows of the switch's group, so a control added there is switched too.
    static const std::vector<std::string_view> controls = [] {
        // The views point at names from the static tables, so the list can be kept for the whole
        // run without copying any text.
        std::vector<std::string_view> names;
        // CatalogueGroups returns its span by value; binding it to a const reference extends the
        // life of that temporary to the end of the lambda.
        const auto& groups = CatalogueGroups();
        // This loop has to finish before the rows are walked, because its first hit tells the next
        // loop which group to collect. One group in the table has this heading; if there were
        // more, all their names would be listed but rows would come from the first alone.
        for (const CatalogueGroup& group : groups) {
            if (group.headingControl == kExtendedQualitySwitch)
                names.push_back(group.name);
        }
        // Walking the rows in declaration order gives the controls in the order in which they
        // stand in the group.
        for (const CatalogueRow& row : AllRows()) {
            // front() is still the group's name while controls are being added, because push_back
            // only adds at the end. The empty test comes first since front() on an empty vector is
            // undefined; with no matching group, no row is taken and the result is empty.
            const bool inGroup = !names.empty() && row.group == names.front();
            // The switch sits in the group it heads but is left out of the list. If it were
            // included, code that disables these names when the switch goes off would disable the
            // switch too, and it could not be turned on again.
            if (!inGroup || row.control == kExtendedQualitySwitch)
                continue;
            // The control goes in before its companions, so its arrows and label directly follow
            // it in the list.
            names.push_back(row.control);
            if (!row.upDown.empty())
                names.push_back(row.upDown);
            // Check boxes in this group name no label, so they add one entry; a list or slider
            // adds two, and the number field gfx_texture_mip adds three with its arrows.
            if (!row.label.empty())
                names.push_back(row.label);
        }
        // The finished vector becomes the static and is not changed again, which keeps the span
        // returned below valid.
        return names;
    }();
    // Returned as a view of the static list, so repeated calls give the same names in the same
    // order without building anything.
    return controls;
}

} // namespace morvane
