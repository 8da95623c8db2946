#pragma once

#include "core/catalogue/ValueEncodings.h"
#include "core/settings/MorvaneSettings.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

// The option catalogue: one row per option control of the seven pages, declared once. The rows
// carry what the config files need (variable, document, encodings, default) and what the window
// needs (page, group, captions, hints, ranges), so neither side repeats an option.

enum class ControlKind { CheckBox, Slider, ChoiceList, EditableList, NumberField, TextField, ColourSwatch };

enum class CfgDocument { None, UserCfg, AutoexecCfg, InputCfg };

// "setvar NAME = VALUE" or the command form "NAME VALUE" (autoexec only).
enum class LineForm { Variable, Command };

enum class ReadRule {
    None, // set by another step (CheckBox2)
    Flag,
    Integer,
    // gfx_quality: a whole number 0 to 4 picks the level; the game's own fractions ("0.25") and
    // other numbers leave the control unread without a report; a text that is no number fails.
    QualityLevel,
    Lookup,
    Scaled, // editable lists receive the scaled number as their text
    ItemText,
    Verbatim,
    Rgb,
    MainMenu, // the autoexec trailer decides the box
    Console,  // on when the stored password equals the configured one
};

enum class WriteRule {
    None, // mainmenu (its state picks the trailer) and CheckBox2
    Flag,
    Integer,
    Lookup,
    Scaled, // editable lists: their text read as an integer first
    ItemText,
    Verbatim,
    Rgb,
    Console,       // the password or "0"
    QualityPreset, // the preset row of the selected item, five variables
};

struct CatalogueRow {
    // Control
    std::string_view control{};
    ControlKind kind = ControlKind::CheckBox;
    int minimum = 0; // slider: 0; number field: lower end of the value and of the arrows
    int maximum = 0; // slider: last position; number field: upper end
    int step = 1;    // number field: arrow step
    int maxChars = 0;
    std::span<const std::string_view> items{}; // choice and editable lists
    // A choice list of screen sizes (gfx_resolution): the window adds the player's screen to the
    // items, and a stored size no item holds is read as the list's own value, which the window
    // shows as an entry of its own.
    bool screenSizes = false;
    bool initialChecked = false;
    int initialNumber = 0; // slider position, list index or field value
    std::string_view initialText{};
    Rgb initialColour{};
    std::string_view upDown{}; // the arrow control of a number field
    // Correction applied when the user leaves the field; both 0 when the control has none.
    int exitLower = 0;
    int exitUpper = 0;

    // Storage
    std::string_view variable{};
    CfgDocument readDocument = CfgDocument::UserCfg;
    LineForm readForm = LineForm::Variable;
    ReadRule read = ReadRule::Flag;
    std::string_view defaultText = "0";
    CfgDocument writeDocument = CfgDocument::UserCfg;
    LineForm writeForm = LineForm::Variable;
    WriteRule write = WriteRule::Flag;
    int scale = 1;                                      // k of the scaled rule
    std::span<const std::string_view> table{};          // lookup texts by slider position
    std::span<const std::string_view> writeVariables{}; // when the write goes to other names

    // Window
    std::string_view page{};
    std::string_view group{};
    std::string_view caption{}; // design text of the check box or of the label above the control
    std::string_view hint{};    // design hint; empty when there is none
    std::string_view label{};   // the label carrying the caption; empty for check boxes
    std::string_view languageSection{};
    bool besideNext = false; // stands side by side with the next row, each under its own label

    bool HasExitCorrection() const { return exitLower != 0 || exitUpper != 0; }
    // The section of the language file holding this control's Caption and Hint.
    std::string_view LanguageSection() const { return languageSection.empty() ? control : languageSection; }
};

// Every row, page by page, group by group, top to bottom.
std::span<const CatalogueRow> CatalogueRows();
// The row of a control; nullptr for a name that is no catalogue control.
const CatalogueRow* FindCatalogueRow(std::string_view control);
// Position of the row in CatalogueRows(); throws std::invalid_argument for an unknown name.
std::size_t CatalogueRowIndex(std::string_view control);

// Frame data of the window that holds the rows.
struct CataloguePage {
    std::string_view name;
    std::string_view caption;
    std::string_view languageKey;    // key in [Tabs]
    std::string_view languageSuffix; // " #1" and " #2" after the shared [Tabs] Game text
};

struct CatalogueGroup {
    std::string_view name;
    std::string_view page;
    std::string_view caption; // empty for groups without a caption
    std::string_view languageSection;
    std::string_view languageKey;
    int column = 0;                  // left to right on the page; groups sharing one stack downwards
    std::string_view headingControl; // a check box standing in the top edge (CheckBox2)
};

// A label of a group that belongs to no row.
struct CatalogueLabel {
    std::string_view name;
    std::string_view page;
    std::string_view group;
    std::string_view caption;
    std::string_view languageSection;
    std::string_view beforeControl; // it stands just above this control
};

std::span<const CataloguePage> CataloguePages();
std::span<const CatalogueGroup> CatalogueGroups();
std::span<const CatalogueLabel> CatalogueLabels();

// The order of steps of GetAllParams and SetAllParams. A Row step reads or writes one row with its
// own rules; the named steps are the rules that span rows.
enum class ReadAction { Row, ExtendedQualityDecision };
enum class WriteAction {
    Row,
    HeroTraceCommandLine, // the second line of hero_trace, an autoexec command line
    ConsoleBinding,       // the input.cfg key binding of the developer console
    ExtendedQualityRow,   // a row of the extended quality group, written only while CheckBox2 is on
};

struct ReadStep {
    ReadAction action = ReadAction::Row;
    std::string_view control;
};

struct WriteStep {
    WriteAction action = WriteAction::Row;
    std::string_view control;
};

std::span<const ReadStep> ReadOrder();
std::span<const WriteStep> WriteOrder();

// The five variables each item of the gfx_quality list stands for, in the order they are written,
// and the control of the extended quality group that edits each of them.
struct QualityPresetColumn {
    std::string_view variable;
    std::string_view extendedControl;
};
inline constexpr std::size_t kQualityPresetColumns = 5;
std::span<const QualityPresetColumn, kQualityPresetColumns> QualityPresetColumns();
// Row i is the preset of item i of gfx_quality; texts in column order.
std::span<const std::array<std::string_view, kQualityPresetColumns>> QualityPresets();

// The check box that switches the extended quality group, and the controls, arrows and labels its
// click enables while it is on and disables while it is off.
inline constexpr std::string_view kExtendedQualitySwitch = "CheckBox2";
std::span<const std::string_view> ExtendedQualityControls();

inline constexpr std::string_view kDefaultConsolePassword = settings::kConsolePassword.defaultValue;
// "bind show_console", two tabs, then the grave accent in apostrophes.
inline constexpr std::string_view kConsoleBindingLine = "bind show_console\t\t'`'";

} // namespace morvane
