/*
 * Presses each preset button of the main window and compares the outcome with tables of what the
 * controls must show and the files must hold. A control name ties a table row to its catalogue row
 * and its widget. The table-driven test scrambles the options, records the pages, clicks, reads
 * the pages again, and only then saves and searches the files. The other tests cover the question
 * Performance asks, the source of its text, reopening without saving, and a profile with
 * unreadable values. Shown messages collect in MessageBox, so a test that compares them takes the
 * old ones before the click it measures.
 */
#include "core/catalogue/Catalogue.h"
#include "core/settings/IniFile.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"
#include "support/UiTestSupport.h"
#include "ui/app/MessageBox.h"
#include "ui/app/TMainForm.h"
#include "ui/catalogue/OptionPages.h"
#include "ui/widgets/ColourSwatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = test::CorpusFolder();
const fs::path kTemplates = test::TemplateFolder();

// One row of a preset as the player sees it and as the files receive it. `shown` is what the
// control shows: "on"/"off", a slider's position, "item N" of a list, "text T" of a field or an
// editable list, "rgb R G B" of a swatch. `lines` are lines the saved files must hold afterwards,
// each led by its file ("user", "autoexec", "input") and separated by "|".
struct Row {
    // Must match the catalogue's control name exactly, because the page comparison looks rows up
    // by that name.
    const char* control;
    // For a slider this is the position and not the value written: gfx_anisotropic_filter at 3 is
    // saved as 8, and combat_time_factor at 4 as 3. It must not be empty, since Scramble reads an
    // empty string as "not listed".
    const char* shown;
    // Empty when the row has no line of its own to check; the page is still checked. Several lines
    // may belong to one control, as with ATBAction, where 500 on the page becomes 0.5 in three
    // variables.
    const char* lines;
};

// The presets as the player was promised them: the values and, written through the game's
// encodings, the lines they become.
// clang-format off
const Row kDefaults[] = {
    {"adventure_quick_combat", "off", "user: setvar adventure_quick_combat = 0"},
    {"movement_reminder", "on", "user: setvar movement_reminder = 1"},
    {"invert_camera", "on", "user: setvar invert_camera = 1"},
    {"tutorial_show", "on", "user: setvar tutorial_show = 1"},
    {"autosave", "on", "user: setvar autosave = 1"},
    {"prefer_special_hero_trail", "off", "user: setvar prefer_special_hero_trail = 0"},
    {"game_scrollsensitivity", "1", "user: setvar game_scrollsensitivity = 1"},
    {"Tooltips_HoverTimeout", "2", "user: setvar Options.Tooltips.HoverTimeout = 1"},
    {"adventure_speed_human", "0", "user: setvar adventure_speed_human = 1"},
    {"adventure_speed_ai", "2", "user: setvar adventure_speed_ai = 2"},
    {"combat_show_grid", "off", "user: setvar combat_show_grid = 0"},
    {"combat_show_movement_shade", "on", "user: setvar combat_show_movement_shade = 1"},
    {"combat_show_target_shade", "on", "user: setvar combat_show_target_shade = 1"},
    {"camera_cinematic", "on", "user: setvar camera_cinematic = 1"},
    {"combat_dynamic_mode", "item 0", "user: setvar combat_dynamic_mode = 0"},
    {"combat_time_factor", "0", "user: setvar combat_time_factor = 1"},
    {"sound_musicvolume", "8", "user: setvar sound_musicvolume = 0.8"},
    {"sound_sfxvolume", "8", "user: setvar sound_sfxvolume = 0.8"},
    {"ui_use_hwcursor", "off", "user: setvar ui_use_hwcursor = 0"},
    {"h5_simple_render", "off", "user: setvar h5_simple_render = 0"},
    {"gfx_resolution", "item 3", "user: setvar gfx_resolution = 1024x768"},
    // With the extended switch off, the five quality variables follow this item.
    {"gfx_quality", "item 4", "user: setvar gfx_quality = 4|user: setvar gfx_depth_tex_resolution = 1024|"
                              "user: setvar gfx_dynamic_lights = 1|user: setvar gfx_noshadows = 0|"
                              "user: setvar gfx_texture_mip = 0"},
    {"gfx_gamma", "4", "user: setvar gfx_gamma = 1"},
    {"gfx_fsaa", "2", "user: setvar gfx_fsaa = 4"},
    {"gfx_anisotropic_filter", "3", "user: setvar gfx_anisotropic_filter = 8"},
    {"gfx_nopixelshaders", "off", "user: setvar gfx_nopixelshaders = 0"},
    {"disable_3dtown", "off", "autoexec: setvar disable_3dtown = 0"},
    {"gfx_tnl_mode", "off", "autoexec: setvar gfx_tnl_mode = 0"},
    {"gfx_water_reflection", "on", "user: setvar gfx_water_reflection = 1"},
    {"gfx_effect_alpha_treshold", "off", "user: setvar gfx_effect_alpha_treshold = 0"},
    {"hero_trace", "on", "user: setvar hero_trace = 1|autoexec: hero_trace 1"},
    {"gfx_fullscreen", "on", "user: setvar gfx_fullscreen = 1"},
    {"CheckBox2", "off", ""},
    {"gfx_lm_calc", "on", "user: setvar gfx_lm_calc = 1"},
    {"gfx_lm_quality", "on", "user: setvar gfx_lm_quality = 1"},
    {"combat_transparent_walls", "on", "user: setvar combat_transparent_walls = 1"},
    {"gfx_static_nooverwrite", "on", "user: setvar gfx_static_nooverwrite = 1"},
    {"gfx_particles", "on", "user: setvar gfx_particles = 1"},
    {"gfx_vsync", "on", "user: setvar gfx_vsync = 1"},
    {"gfx_fix_ban_np2", "off", "user: setvar gfx_fix_ban_np2 = 0"},
    {"gfx_fix_nv_np2_hack", "off", "user: setvar gfx_fix_nv_np2_hack = 0"},
    {"save_before_combat", "off", "user: setvar save_before_combat = 0"},
    {"alt_highlight_adventure_objects", "off", "user: setvar alt_highlight_adventure_objects = 0"},
    {"Tooltips_RightClickEnabled", "on", "user: setvar Options.Tooltips.RightClickEnabled = 1"},
    {"quick_combat_show_progress", "off", "user: setvar quick_combat_show_progress = 0"},
    {"quick_combat_step_limit", "text 100", "user: setvar quick_combat_step_limit = 100"},
    {"dev_console_password", "off", "autoexec: setvar dev_console_password = 0"},
    {"game_writelog", "off", "autoexec: setvar game_writelog = 0"},
    {"builded_selection", "on", "autoexec: setvar builded_selection = 1"},
    {"change_tb_fade_0", "rgb 255 255 255", "autoexec: change_tb_fade 0 255 255 255"},
    {"change_tb_fade_1", "rgb 255 64 64", "autoexec: change_tb_fade 1 255 64 64"},
    {"change_tb_fade_2", "rgb 96 255 96", "autoexec: change_tb_fade 2 96 255 96"},
    {"change_tb_fade_3", "rgb 255 255 255", "autoexec: change_tb_fade 3 255 255 255"},
    {"change_tb_fade_4", "rgb 0 200 255", "autoexec: change_tb_fade 4 0 200 255"},
    {"icon_fade", "text 50", "autoexec: icon_fade 0.5"},
    {"icon_alpha", "text 50", "autoexec: icon_alpha 0.5"},
    {"combat_new_autoplacing", "on", "user: setvar combat_new_autoplacing = 1"},
    {"ATBAction", "text 500", "autoexec: setvar ATBAction_AddRemove_Time = 0.5|"
                              "autoexec: setvar ATBAction_FadeOut_Time = 0.5|autoexec: setvar ATBAction_Move_Time = 0.5"},
    {"ATBBar_Icon_Width", "text 59", "autoexec: setvar ATBBar_Icon_Width = 59"},
    {"combat_starting_delay_time", "text 1000", "autoexec: setvar combat_starting_delay_time = 1000"},
    {"mainmenu", "off", "autoexec: mainmenu"},
    {"minimize_on_deactivate", "on", "autoexec: minimize_on_deactivate 1"},
    {"ui_flying_signs_speed", "text 1", "autoexec: setvar ui_flying_signs_speed = 1"},
    {"ui_sign_duration", "text 8000", "autoexec: setvar ui_sign_duration = 8000"},
    {"show_adventure_cell", "off", "autoexec: setvar show_adventure_cell = 0"},
    {"sound_ambient_enable", "on", "user: setvar sound_ambient_enable = 1"},
    {"net_ubi_cdkey_port", "text 42500", "autoexec: setvar net_ubi_cdkey_port = 42500"},
    {"net_game_port", "text 8888", "autoexec: setvar net_game_port = 8888"},
    {"net_lan_match_maker_port", "text 8889", "autoexec: setvar net_lan_match_maker_port = 8889"},
    {"ui_open_atb_bar", "on", "user: setvar ui_open_atb_bar = 1"},
    {"ui_open_res_bar", "on", "user: setvar ui_open_res_bar = 1"},
    {"ui_open_minimap", "on", "user: setvar ui_open_minimap = 1"},
    {"ui_open_hero_town_list", "on", "user: setvar ui_open_hero_town_list = 1"},
    {"custom_game_show_mp_maps", "off", "user: setvar custom_game_show_mp_maps = 0"},
    {"view_state", "off", "user: setvar view_state = 0"},
    {"credits_move_speed", "text 40", "autoexec: setvar credits_move_speed = 40"},
};

// The gfx_quality item has no lines here because CheckBox2 goes on, and the saved gfx_quality is
// then checked through the gfx_quality_ex row. Controls missing from this table, such as autosave,
// must come through the click unchanged.
const Row kPerformance[] = {
    {"Tooltips_HoverTimeout", "5", "user: setvar Options.Tooltips.HoverTimeout = 1e+006"},
    {"sound_musicvolume", "0", "user: setvar sound_musicvolume = 0"},
    {"sound_sfxvolume", "0", "user: setvar sound_sfxvolume = 0"},
    {"ui_use_hwcursor", "on", "user: setvar ui_use_hwcursor = 1"},
    {"h5_simple_render", "off", "user: setvar h5_simple_render = 0"},
    {"gfx_resolution", "item 1", "user: setvar gfx_resolution = 800x600"},
    {"gfx_quality", "item 0", ""},
    {"gfx_fsaa", "0", "user: setvar gfx_fsaa = 0"},
    {"gfx_anisotropic_filter", "0", "user: setvar gfx_anisotropic_filter = 0"},
    {"gfx_nopixelshaders", "on", "user: setvar gfx_nopixelshaders = 1"},
    {"disable_3dtown", "on", "autoexec: setvar disable_3dtown = 1"},
    {"gfx_tnl_mode", "on", "autoexec: setvar gfx_tnl_mode = 1"},
    {"gfx_water_reflection", "off", "user: setvar gfx_water_reflection = 0"},
    {"gfx_effect_alpha_treshold", "on", "user: setvar gfx_effect_alpha_treshold = 1"},
    {"hero_trace", "off", "user: setvar hero_trace = 0|autoexec: hero_trace 0"},
    {"gfx_fullscreen", "on", "user: setvar gfx_fullscreen = 1"},
    {"combat_transparent_walls", "off", "user: setvar combat_transparent_walls = 0"},
    {"gfx_lm_calc", "off", "user: setvar gfx_lm_calc = 0"},
    {"gfx_lm_quality", "off", "user: setvar gfx_lm_quality = 0"},
    {"gfx_static_nooverwrite", "on", "user: setvar gfx_static_nooverwrite = 1"},
    {"gfx_particles", "off", "user: setvar gfx_particles = 0"},
    {"gfx_fix_ban_np2", "on", "user: setvar gfx_fix_ban_np2 = 1"},
    {"gfx_fix_nv_np2_hack", "on", "user: setvar gfx_fix_nv_np2_hack = 1"},
    // The extended switch goes on, so the group's five controls decide the quality variables.
    {"CheckBox2", "on", ""},
    {"gfx_dynamic_lights", "off", "user: setvar gfx_dynamic_lights = 0"},
    {"gfx_noshadows", "on", "user: setvar gfx_noshadows = 1"},
    {"gfx_depth_tex_resolution", "item 0", "user: setvar gfx_depth_tex_resolution = 512"},
    {"gfx_texture_mip", "text 4", "user: setvar gfx_texture_mip = 4"},
    {"gfx_quality_ex", "0", "user: setvar gfx_quality = 0"},
    {"sound_ambient_enable", "off", "user: setvar sound_ambient_enable = 0"},
};

// Holds no gfx_ or sound_ rows, so the test also proves that this preset leaves picture and sound
// as they were. The dev_console_password row is the one place where a preset is checked in
// input.cfg, and its two tabs are part of the exact line searched for.
const Row kConvenience[] = {
    {"adventure_quick_combat", "on", "user: setvar adventure_quick_combat = 1"},
    {"movement_reminder", "on", "user: setvar movement_reminder = 1"},
    {"tutorial_show", "off", "user: setvar tutorial_show = 0"},
    {"autosave", "on", "user: setvar autosave = 1"},
    {"game_scrollsensitivity", "2", "user: setvar game_scrollsensitivity = 2"},
    {"Tooltips_HoverTimeout", "5", "user: setvar Options.Tooltips.HoverTimeout = 1e+006"},
    {"adventure_speed_human", "3", "user: setvar adventure_speed_human = 3"},
    {"adventure_speed_ai", "3", "user: setvar adventure_speed_ai = 3"},
    {"combat_show_grid", "on", "user: setvar combat_show_grid = 1"},
    {"combat_show_movement_shade", "on", "user: setvar combat_show_movement_shade = 1"},
    {"combat_show_target_shade", "on", "user: setvar combat_show_target_shade = 1"},
    {"camera_cinematic", "off", "user: setvar camera_cinematic = 0"},
    {"combat_time_factor", "4", "user: setvar combat_time_factor = 3"},
    {"alt_highlight_adventure_objects", "on", "user: setvar alt_highlight_adventure_objects = 1"},
    {"Tooltips_RightClickEnabled", "on", "user: setvar Options.Tooltips.RightClickEnabled = 1"},
    {"quick_combat_show_progress", "on", "user: setvar quick_combat_show_progress = 1"},
    {"quick_combat_step_limit", "text 10", "user: setvar quick_combat_step_limit = 10"},
    {"dev_console_password", "on", "autoexec: setvar dev_console_password = faust-der-eisriese|"
                                   "input: bind show_console\t\t'`'"},
    {"game_writelog", "on", "autoexec: setvar game_writelog = 1"},
    {"builded_selection", "off", "autoexec: setvar builded_selection = 0"},
    {"change_tb_fade_0", "rgb 255 255 255", "autoexec: change_tb_fade 0 255 255 255"},
    {"change_tb_fade_1", "rgb 255 0 0", "autoexec: change_tb_fade 1 255 0 0"},
    {"change_tb_fade_2", "rgb 0 255 0", "autoexec: change_tb_fade 2 0 255 0"},
    {"change_tb_fade_3", "rgb 255 255 0", "autoexec: change_tb_fade 3 255 255 0"},
    {"change_tb_fade_4", "rgb 0 128 255", "autoexec: change_tb_fade 4 0 128 255"},
    {"icon_fade", "text 70", "autoexec: icon_fade 0.7"},
    {"icon_alpha", "text 70", "autoexec: icon_alpha 0.7"},
    {"combat_new_autoplacing", "on", "user: setvar combat_new_autoplacing = 1"},
    {"ATBAction", "text 100", "autoexec: setvar ATBAction_Move_Time = 0.1"},
    {"ATBBar_Icon_Width", "text 59", "autoexec: setvar ATBBar_Icon_Width = 59"},
    {"combat_starting_delay_time", "text 10", "autoexec: setvar combat_starting_delay_time = 10"},
    {"credits_move_speed", "text 100", "autoexec: setvar credits_move_speed = 100"},
};
// clang-format on

// What a control shows, in the words of the tables above.
QString Shown(QWidget* control) {
    // The result must be spelled exactly as in the tables, since the tests compare plain strings.
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // Gives the raw position, with no conversion to the game's value.
    if (auto* slider = qobject_cast<QSlider*>(control))
        return QString::number(slider->value());
    // An editable list is read by its text, because typed text need not match an entry. A fixed
    // list is read by index, so the wording of its entries does not matter; with nothing selected
    // it gives "item -1".
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->isEditable() ? QStringLiteral("text ") + list->currentText()
                                  : QStringLiteral("item %1").arg(list->currentIndex());
    // The "text " prefix keeps a field showing 50 apart from a slider at position 50.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return QStringLiteral("text ") + field->text();
    // Channels are written in decimal in the order red, green, blue, the same order as in the
    // change_tb_fade lines.
    if (auto* swatch = qobject_cast<ColourSwatch*>(control)) {
        const QColor colour = swatch->Colour();
        return QStringLiteral("rgb %1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    }
    // Reached for a null pointer or another widget type. No table uses "?", so a listed control
    // that ends up here fails its comparison.
    return QStringLiteral("?");
}

// A game install with one profile holding the game's own user.cfg and input.cfg and the shipped
// autoexec.cfg; the window loads it.
class LoadedProfile : public test::GameWindow {
public:
    // The default argument is evaluated at each call, so every test starts from a fresh read of
    // the corpus file. A test can pass its own text to begin with a user.cfg that holds bad
    // values.
    explicit LoadedProfile(std::string user = test::ReadBytes(kCorpus / "user.cfg"))
        : GameWindow({test::ProfileWith("Player", std::move(user))}) {}

    // Keeps the event loop running until the first profile is selected, and returns false if that
    // does not happen within qWaitFor's timeout. Tests verify it first, because the later steps
    // need a loaded profile.
    bool Loaded() const {
        return QTest::qWaitFor([&] { return Widget<QComboBox>("ProfilesComboBox")->currentIndex() == 0; });
    }
    // The folder of the one profile created above, for tests that read its files directly and must
    // not trigger a save.
    fs::path Profile() const { return GameWindow::Profile("Player"); }

    // Every option control away from what the profile and any preset would give it, so a control
    // a preset sets cannot show its value by chance. Rows listed in `expected` start opposite to it.
    void Scramble(const std::map<QString, QString>& expected) const {
        // A reference to the form's own state, so the writes below change what the window works
        // with and not a copy.
        CatalogueState& state = form->Options();
        for (const CatalogueRow& row : CatalogueRows()) {
            // An empty string stands for a control the preset does not list; the switch below then
            // picks a value without regard to an expected one.
            const QString shown = expected.count(ToQ(row.control)) ? expected.at(ToQ(row.control)) : QString();
            switch (row.kind) {
            case ControlKind::CheckBox:
                // An unlisted box is flipped from its present state. A listed one becomes checked
                // only when the table expects "off", so the preset has to change it in either
                // case.
                state.SetChecked(row.control,
                                 shown.isEmpty() ? !state.Checked(row.control) : shown == QLatin1String("off"));
                break;
            case ControlKind::Slider:
                // One step past the expected position, wrapping to 0 at the end: if 5 is expected
                // and the maximum is 5, (5 + 1) % 6 gives 0. The result stays within the slider's
                // range and differs from the expected position whenever the maximum is above 0.
                state.SetPosition(row.control, shown.isEmpty() ? 1 : (shown.toInt() + 1) % (row.maximum + 1));
                break;
            case ControlKind::ChoiceList:
                // Clears the selection, which no table expects, so any listed item has to come
                // from the preset.
                state.SetSelectedIndex(row.control, -1);
                break;
            case ControlKind::EditableList:
            case ControlKind::TextField:
                // No table expects "text 7", so this text cannot be mistaken for a preset's value.
                state.SetText(row.control, "7");
                break;
            case ControlKind::NumberField:
                // Counted from the row's own minimum, because number fields have different lower
                // limits and a fixed number could fall below one of them.
                state.SetValue(row.control, row.minimum + 3);
                break;
            case ControlKind::ColourSwatch:
                // A colour that appears in no table.
                state.SetColour(row.control, {1, 2, 3});
                break;
            }
        }
        // The loop changed the state only. The pages have to be refilled from it, because
        // ShownByControl reads the widgets and would otherwise report the old values.
        form->Pages().LoadFromState();
    }

    // Reads the widgets and not the state, so a preset that changed the state without refreshing a
    // page would be noticed. It walks the whole catalogue, which lets callers check untouched
    // controls too, and it leaves the window on the page of the last row.
    std::map<QString, QString> ShownByControl() const {
        std::map<QString, QString> shown;
        for (const CatalogueRow& row : CatalogueRows()) {
            // Opened before the lookup so that the control is read from its page as the player
            // would see it.
            test::OpenPage(*form, row.page);
            // The temporary string lives until the end of the full expression, so the pointer
            // stays valid throughout the lookup.
            shown[ToQ(row.control)] = Shown(Widget(std::string(row.control).c_str()));
        }
        return shown;
    }

    // Saves the profile each time it is called, so it changes the disk and must come after any
    // check that the files are untouched.
    std::map<std::string, std::vector<std::string>> SavedFiles() const {
        Save();
        std::map<std::string, std::vector<std::string>> files;
        // These keys are the prefixes used in Row::lines. A prefix outside this list would make
        // the at() call in the table test throw.
        for (const char* file : {"user", "autoexec", "input"})
            files[file] = SavedLines("Player", std::string(file) + ".cfg");
        return files;
    }

    // Passes the length along, so the view need not end in a zero byte.
    static QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
};

// Turns a table into a lookup by control name. If a control were listed twice, the later row would
// win here, while the file check would still go through both.
std::map<QString, QString> Expected(const std::vector<Row>& rows) {
    std::map<QString, QString> expected;
    for (const Row& row : rows)
        expected[QString::fromLatin1(row.control)] = QString::fromLatin1(row.shown);
    return expected;
}

} // namespace

// Lets the test data table carry a vector of rows through QVariant. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Row>)

class PresetsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a test that switches test
    // mode off does not affect the next one, even when it stops early on a failure.
    void init() { MessageBox::SetTestMode(true); }

    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // per row added here.
    void aPresetSetsItsTableOnThePagesAndTheSavedFiles_data() {
        // The column names must equal the variable names given to QFETCH.
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::vector<Row>>("rows");
        QTest::newRow("Defaults") << QStringLiteral("SpeedButton_Defaults")
                                  << std::vector<Row>(std::begin(kDefaults), std::end(kDefaults));
        QTest::newRow("Performance") << QStringLiteral("SpeedButton_Performance")
                                     << std::vector<Row>(std::begin(kPerformance), std::end(kPerformance));
        QTest::newRow("Convenience") << QStringLiteral("SpeedButton_Convenience")
                                     << std::vector<Row>(std::begin(kConvenience), std::end(kConvenience));
    }
    void aPresetSetsItsTableOnThePagesAndTheSavedFiles() {
        QFETCH(QString, button);
        QFETCH(std::vector<Row>, rows);
        LoadedProfile profile;
        QVERIFY(profile.Loaded());
        // Loading the game's own files must raise no message. Taking the list here also means that
        // the count after the click covers the click alone.
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        const std::map<QString, QString> expected = Expected(rows);
        profile.Scramble(expected);
        // Recorded after scrambling, so an unlisted control is held to its scrambled value and a
        // preset that reached too far would show up.
        const std::map<QString, QString> before = profile.ShownByControl();

        QTest::mouseClick(profile.Widget<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);

        // Performance alone asks before it acts. No answer is set here, and the test relies on
        // test mode's default letting the preset go ahead.
        const bool performance = button == QStringLiteral("SpeedButton_Performance");
        const QStringList asked = MessageBox::TakeShownMessages();
        QCOMPARE(asked.size(), performance ? 1 : 0);
        const std::map<QString, QString> after = profile.ShownByControl();
        // Goes through every catalogue control, not just the table's: a listed one must show the
        // table's value, any other what it showed before the click.
        for (const auto& [control, shown] : after) {
            const auto wanted = expected.find(control);
            const QString should = wanted != expected.end() ? wanted->second : before.at(control);
            QVERIFY2(shown == should,
                     qPrintable(control + QStringLiteral(": ") + shown + QStringLiteral(", not ") + should));
        }
        // The extended quality group follows its switch.
        const bool extended = profile.Widget<QCheckBox>("CheckBox2")->isChecked();
        // Compared with the switch as it now stands, because Convenience does not list CheckBox2
        // and leaves it at its scrambled value.
        QCOMPARE(profile.Widget("GroupBox6")->isEnabled(), extended);
        QCOMPARE(profile.Widget("gfx_texture_mip")->isEnabled(), extended);

        const auto files = profile.SavedFiles();
        // Saving the preset's values must not bring up a message either.
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList());
        for (const Row& row : rows) {
            // Skipping empty parts lets a row with no lines pass through without a check.
            for (const QString& line : QString::fromLatin1(row.lines).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                // Splits at the first ": ". For "autoexec: icon_fade 0.5" the colon is at 8, so
                // the first 8 characters name the file and the text from position 10 on is the
                // line to find.
                const qsizetype colon = line.indexOf(QStringLiteral(": "));
                const std::vector<std::string>& file = files.at(line.left(colon).toStdString());
                const std::string text = line.mid(colon + 2).toStdString();
                // The whole line must match, but it may stand anywhere in the file.
                QVERIFY2(std::find(file.begin(), file.end(), text) != file.end(), qPrintable(line));
            }
        }
    }

    void performanceAsksFirstAndCancelOrClosingChangesNothing() {
        LoadedProfile profile;
        QVERIFY(profile.Loaded());
        MessageBox::TakeShownMessages();
        const auto before = profile.ShownByControl();
        // A copy, since Options() gives access to the live state and a reference would end up
        // compared with itself.
        const CatalogueState state = profile.form->Options();
        auto* performance = profile.Widget<QPushButton>("SpeedButton_Performance");

        // Has to be set before the click, because the box is answered while the click is being
        // handled.
        MessageBox::SetNextAnswer(MessageBox::Answer::Cancel);
        QTest::mouseClick(performance, Qt::LeftButton);
        QCOMPARE(
            MessageBox::TakeShownMessages(),
            QStringList{QStringLiteral("Разрешение и качество изображения будут снижены, звук выключен. Продолжить?")});
        // The pages and the state are compared separately, as one could change without the other.
        QVERIFY(profile.ShownByControl() == before);
        QVERIFY(profile.form->Options() == state);

        // The platform's box: closing it counts as Cancel, Escape too.
        MessageBox::SetTestMode(false);
        for (const bool byEscape : {false, true}) {
            // Shared with the timer's callback, which may run after this pass has ended if no box
            // opens; a reference to a local variable would then dangle.
            auto ran = std::make_shared<bool>(false);
            // Queued before the click because the modal box blocks inside mouseClick. The box's
            // own event loop then runs this callback, which closes it and lets the click return.
            QTimer::singleShot(0, [ran, byEscape] {
                QWidget* box = QApplication::activeModalWidget();
                // With no box open the flag stays false, and the check after the click fails.
                if (box == nullptr)
                    return;
                *ran = true;
                if (byEscape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
            QTest::mouseClick(performance, Qt::LeftButton);
            // Proves that a box really opened; without this the unchanged values below would also
            // pass if the button did nothing.
            QVERIFY(*ran);
            QVERIFY(profile.ShownByControl() == before);
            QVERIFY(profile.form->Options() == state);
        }
    }

    void theWarningTextComesFromTheLanguageFileAndReadsADashWithoutIt() {
        LoadedProfile profile;
        QVERIFY(profile.Loaded());
        MessageBox::TakeShownMessages();
        const fs::path language = profile.dir / "app/language/test.ini";
        // Points the running window at a file that does not exist until the next step writes it,
        // so the text has to be looked up when the button is clicked.
        profile.form->State().LanguageFile = language;

        test::WriteBytes(language, "[PerformanceMessage]\r\nText=Lower quality, no sound?\r\n");
        MessageBox::SetNextAnswer(MessageBox::Answer::Cancel);
        // The answer set above covers this one box. The second click below sets none and goes
        // ahead with the preset.
        QTest::mouseClick(profile.Widget<QPushButton>("SpeedButton_Performance"), Qt::LeftButton);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("Lower quality, no sound?")});

        // Replaces the file with one that lacks the PerformanceMessage section. The box must then
        // show "-", neither the earlier text nor the built-in Russian one.
        test::WriteBytes(language, "[Main]\r\nLanguage=Test\r\n");
        QTest::mouseClick(profile.Widget<QPushButton>("SpeedButton_Performance"), Qt::LeftButton);
        QCOMPARE(MessageBox::TakeShownMessages(), QStringList{QStringLiteral("-")});
        test::OpenPage(*profile.form, "GraphicSheet");
        QVERIFY(profile.Widget<QCheckBox>("CheckBox2")->isChecked()); // OK still applies it
    }

    void aPresetLeavesNoTraceUntilSaved() {
        LoadedProfile profile;
        QVERIFY(profile.Loaded());
        // Raw bytes, so even a change in line endings or order would be caught.
        const auto onDisk = test::ReadBytes(profile.Profile() / "user.cfg");
        const auto shown = profile.ShownByControl();
        QTest::mouseClick(profile.Widget<QPushButton>("SpeedButton_Defaults"), Qt::LeftButton);
        // Shows that the preset did reach the page; otherwise the comparisons that follow would
        // prove nothing.
        QCOMPARE(Shown(profile.Widget("gfx_resolution")), QStringLiteral("item 3"));
        QCOMPARE(test::ReadBytes(profile.Profile() / "user.cfg"), onDisk);
        // Reopening without a save must bring back every control as it was before the preset.
        profile.form->Action(QStringLiteral("Action_ReopenProfile"))->trigger();
        QVERIFY(profile.ShownByControl() == shown);
        QCOMPARE(test::ReadBytes(profile.Profile() / "user.cfg"), onDisk);
    }

    void aPresetWritesTheRowsItSetsWhereTheProfileCouldNotBeRead() {
        // One bad value is on a control Convenience sets, the other on one it does not list, so
        // the two outcomes can be told apart in the same file.
        LoadedProfile profile("setvar autosave = yes\r\nsetvar invert_camera = maybe\r\n");
        QVERIFY(profile.Loaded());
        QCOMPARE(MessageBox::TakeShownMessages().size(), 1); // the two unreadable values
        QTest::mouseClick(profile.Widget<QPushButton>("SpeedButton_Convenience"), Qt::LeftButton);
        // Copies the lines out, because the map is a temporary that is gone after this statement;
        // a reference into it would dangle.
        const auto user = profile.SavedFiles().at("user");
        // Checked by position: the replaced line must stay first, with the untouched one still
        // second.
        QCOMPARE(user.at(0), std::string("setvar autosave = 1"));
        QCOMPARE(user.at(1), std::string("setvar invert_camera = maybe")); // Convenience leaves it alone
    }
};

// Supplies a main() that creates the application object the widgets need. The .moc include has to
// follow the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code that
// way.
QTEST_MAIN(PresetsTest)
#include "test_presets.moc"
