#include "core/catalogue/AllParams.h"

#include "core/Error.h"
#include "core/NumberText.h"

#include <algorithm>
#include <optional>

namespace morvane {
namespace {

constexpr std::string_view kMainMenuControl = "mainmenu";
constexpr std::string_view kQualityListControl = "gfx_quality";
constexpr std::string_view kConsoleBindingName = "show_console";
// The binding goes below the first lines of input.cfg, where the game keeps its own header.
constexpr std::size_t kConsoleBindingIndex = 3;

std::string_view KindOf(LineForm form) {
    return form == LineForm::Variable ? "setvar" : "";
}

std::string Failure(const char* pattern, std::string_view text) {
    return FormatMessage(pattern, {std::string(text)});
}

// Reads one row into its control; returns the failure message when the text does not convert.
std::optional<std::string> ReadRow(const CatalogueRow& row, CatalogueState& state, const ConfigDocument& userCfg,
                                   const ConfigDocument& autoexecCfg, std::string_view consolePassword) {
    if (row.read == ReadRule::None)
        return std::nullopt;
    const ConfigDocument& document = row.readDocument == CfgDocument::UserCfg ? userCfg : autoexecCfg;
    const std::string text = GetParam(document, row.variable, KindOf(row.readForm), row.defaultText);
    const std::string_view control = row.control;

    switch (row.read) {
    case ReadRule::None:
        break;
    case ReadRule::Flag: {
        const auto flag = ReadFlag(text);
        if (!flag)
            return Failure(kNotBooleanMessage, text);
        state.SetChecked(control, *flag);
        break;
    }
    case ReadRule::Integer: {
        // A whole number of any size is a value; the control holds it at its own range.
        const auto number = TryParseIntegerSaturating(text);
        if (!number)
            return Failure(kNotIntegerMessage, text);
        if (row.kind == ControlKind::Slider)
            state.SetPosition(control, *number);
        else if (row.kind == ControlKind::ChoiceList)
            state.SetSelectedIndex(control, *number);
        else
            state.SetValue(control, *number);
        break;
    }
    case ReadRule::QualityLevel: {
        const auto level = TryParseInteger(text);
        const bool isLevel = level && *level >= 0 && *level < static_cast<std::int64_t>(QualityPresets().size());
        if (!isLevel) {
            // The game itself stores fractions such as 0.25 here: a value, not a fault.
            if (!ReadDecimal(text) && !TryParseIntegerSaturating(text))
                return Failure(kNotIntegerMessage, text);
            if (row.kind == ControlKind::ChoiceList)
                state.SetSelectedIndex(control, -1);
            state.MarkUnread(control);
            break;
        }
        if (row.kind == ControlKind::Slider)
            state.SetPosition(control, *level);
        else
            state.SetSelectedIndex(control, *level);
        break;
    }
    case ReadRule::Lookup: {
        const auto position = LookupIndex(row.table, text);
        if (!position) {
            state.MarkUnread(control);
            break;
        }
        state.SetPosition(control, static_cast<std::int64_t>(*position));
        break;
    }
    case ReadRule::Scaled: {
        const std::int64_t number = ReadScaled(text, row.scale);
        if (row.kind == ControlKind::Slider)
            state.SetPosition(control, number);
        else if (row.kind == ControlKind::NumberField)
            state.SetValue(control, number);
        else
            state.SetText(control, std::to_string(number));
        break;
    }
    case ReadRule::ItemText:
        // A size no item holds is still a value of a list of screen sizes: the list holds it.
        state.SetChoiceText(control, text);
        if (state.ChoiceText(control).empty())
            state.MarkUnread(control);
        break;
    case ReadRule::Verbatim:
        state.SetText(control, text);
        break;
    case ReadRule::Rgb:
        try {
            state.SetColour(control, RgbFromPacked(ParseRgbText(text)));
        } catch (const MorvaneError& error) {
            return std::string(error.what());
        }
        break;
    case ReadRule::MainMenu:
        // "mainmenu 1" turns it on, a bare "mainmenu" off; anything else says nothing about it.
        if (text == "1")
            state.SetChecked(control, true);
        else if (text.empty())
            state.SetChecked(control, false);
        break;
    case ReadRule::Console:
        state.SetChecked(control, text == consolePassword);
        break;
    }
    return std::nullopt;
}

class Writer {
public:
    Writer(const CatalogueState& state, ConfigDocument& userCfg, ConfigDocument& autoexecCfg, ConfigDocument& inputCfg,
           std::string_view consolePassword)
        : m_state(state), m_userCfg(userCfg), m_autoexecCfg(autoexecCfg), m_inputCfg(inputCfg),
          m_consolePassword(consolePassword), m_mainMenu(state.Checked(kMainMenuControl)) {}

    // A step writes only when a control it depends on changed since the files were read: every
    // other line stays exactly as it stands (a volume the game stored as 0.199999 is not rewritten
    // as 0.2 because another option changed).
    void Run(const WriteStep& step) {
        const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(step.control)];
        switch (step.action) {
        case WriteAction::Row:
            if (row.write == WriteRule::QualityPreset ? QualityChoiceChanged() : m_state.IsChanged(row.control))
                WriteRow(row);
            break;
        case WriteAction::HeroTraceCommandLine:
            if (m_state.IsChanged(row.control))
                Store(CfgDocument::AutoexecCfg, LineForm::Command, row.variable,
                      BoolToParam(m_state.Checked(row.control)));
            break;
        case WriteAction::ConsoleBinding:
            if (m_state.IsChanged(row.control))
                WriteConsoleBinding(row);
            break;
        case WriteAction::ExtendedQualityRow:
            // The quality list's preset, written first, must not override what the group shows.
            if (m_state.Checked(kExtendedQualitySwitch) && (m_state.IsChanged(row.control) || QualityChoiceChanged()))
                WriteRow(row);
            break;
        }
    }

    // A changed main menu switch alone still moves the autoexec trailer.
    void Finish() {
        if (m_state.IsChanged(kMainMenuControl) && !m_autoexecWritten)
            SetMainMenuTrailer(m_autoexecCfg, m_mainMenu);
    }

private:
    bool QualityChoiceChanged() const {
        return m_state.IsChanged(kQualityListControl) || m_state.IsChanged(kExtendedQualitySwitch);
    }

    void WriteRow(const CatalogueRow& row) {
        if (row.write == WriteRule::None || m_state.IsUnread(row.control))
            return;
        if (row.write == WriteRule::QualityPreset) {
            WriteQualityPreset(row);
            return;
        }
        const std::optional<std::string> value = ValueText(row);
        if (!value)
            return;
        if (row.writeVariables.empty()) {
            Store(row.writeDocument, row.writeForm, row.variable, *value);
            return;
        }
        for (const std::string_view variable : row.writeVariables)
            Store(row.writeDocument, row.writeForm, variable, *value);
    }

    // The text a row stores, or nothing when the control has no value to give (a list without a
    // selection keeps its line as it is).
    std::optional<std::string> ValueText(const CatalogueRow& row) const {
        const std::string_view control = row.control;
        switch (row.write) {
        case WriteRule::Flag:
            return BoolToParam(m_state.Checked(control));
        case WriteRule::Integer:
            if (row.kind == ControlKind::Slider)
                return std::to_string(m_state.Position(control));
            if (row.kind == ControlKind::ChoiceList) {
                const int index = m_state.SelectedIndex(control);
                return index < 0 ? std::nullopt : std::optional(std::to_string(index));
            }
            return std::to_string(m_state.Value(control));
        case WriteRule::Lookup:
            return std::string(row.table[static_cast<std::size_t>(m_state.Position(control))]);
        case WriteRule::Scaled:
            return WriteScaled(ScaledSource(row), row.scale);
        case WriteRule::ItemText: {
            std::string text = m_state.ChoiceText(control);
            return text.empty() ? std::nullopt : std::optional(std::move(text));
        }
        case WriteRule::Verbatim:
            return m_state.Text(control);
        case WriteRule::Rgb:
            return WriteRgb(m_state.Colour(control));
        case WriteRule::Console:
            return m_state.Checked(control) ? std::string(m_consolePassword) : std::string("0");
        case WriteRule::None:
        case WriteRule::QualityPreset:
            break;
        }
        return std::nullopt;
    }

    std::int64_t ScaledSource(const CatalogueRow& row) const {
        if (row.kind == ControlKind::Slider)
            return m_state.Position(row.control);
        if (row.kind == ControlKind::NumberField)
            return m_state.Value(row.control);
        const std::string& text = m_state.Text(row.control);
        const auto number = TryParseInteger(text);
        if (!number)
            throw MorvaneError(Failure(kNotIntegerMessage, text));
        return *number;
    }

    // While the extended group is on it decides each of the five variables; a variable whose group
    // control has nothing to give (unread, or a list without a selection) is then left alone by the
    // preset as well, so its line stays exactly as it was.
    void WriteQualityPreset(const CatalogueRow& row) {
        const int item = m_state.SelectedIndex(row.control);
        if (item < 0)
            return;
        const bool extended = m_state.Checked(kExtendedQualitySwitch);
        const auto& preset = QualityPresets()[static_cast<std::size_t>(item)];
        const auto columns = QualityPresetColumns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The list's own variable follows the list's choice even while the slider beside it
            // has nothing to give: the user picked that level.
            if (extended && columns[i].variable != row.variable && !HasValue(columns[i].extendedControl))
                continue;
            SetParam(m_userCfg, columns[i].variable, preset[i]);
        }
    }

    bool HasValue(std::string_view control) const {
        if (m_state.IsUnread(control))
            return false;
        const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
        return row.kind != ControlKind::ChoiceList || m_state.SelectedIndex(control) >= 0;
    }

    void WriteConsoleBinding(const CatalogueRow& row) {
        if (!m_state.Checked(row.control))
            return;
        // Only an absent binding (or one whose last line binds "0") gets the line; a second save
        // adds nothing.
        if (GetParam(m_inputCfg, kConsoleBindingName, "bind", "0") != "0")
            return;
        // Lines binding "0" are replaced: a line added beside them could still be followed by one,
        // and every save would add another. A line binding a key the player chose stays.
        bool replaced = false;
        for (std::size_t i = m_inputCfg.FindLine(kConsoleBindingName, "bind"); i < m_inputCfg.Count();
             i = m_inputCfg.FindLine(kConsoleBindingName, "bind", i + 1)) {
            if (LineParamValue(m_inputCfg.Line(i), kConsoleBindingName, "bind") == "0") {
                m_inputCfg.Replace(i, kConsoleBindingLine);
                replaced = true;
            }
        }
        if (!replaced)
            m_inputCfg.Insert(std::min(kConsoleBindingIndex, m_inputCfg.Count()), kConsoleBindingLine);
    }

    void Store(CfgDocument document, LineForm form, std::string_view variable, const std::string& value) {
        if (document == CfgDocument::UserCfg)
            SetParam(m_userCfg, variable, value);
        else if (document == CfgDocument::AutoexecCfg) {
            SetAutoexecParam(m_autoexecCfg, variable, value, KindOf(form), m_mainMenu);
            m_autoexecWritten = true;
        }
    }

    const CatalogueState& m_state;
    ConfigDocument& m_userCfg;
    ConfigDocument& m_autoexecCfg;
    ConfigDocument& m_inputCfg;
    std::string_view m_consolePassword;
    bool m_mainMenu;
    bool m_autoexecWritten = false;
};

} // namespace

std::string ReadReport::Message() const {
    std::string text;
    for (const ReadFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += failure.variable + ": " + failure.message;
    }
    return text;
}

bool ExtendedQualityInUse(const ConfigDocument& userCfg) {
    const auto columns = QualityPresetColumns();
    std::array<std::string, kQualityPresetColumns> stored;
    for (std::size_t i = 0; i < columns.size(); ++i)
        stored[i] = GetParam(userCfg, columns[i].variable, "setvar", "0");
    const auto presets = QualityPresets();
    return std::none_of(presets.begin(), presets.end(),
                        [&](const auto& preset) { return std::equal(preset.begin(), preset.end(), stored.begin()); });
}

ReadReport GetAllParams(CatalogueState& state, const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg,
                        std::string_view consolePassword) {
    ReadReport report;
    state.MarkAllRead();
    for (const ReadStep& step : ReadOrder()) {
        if (step.action == ReadAction::ExtendedQualityDecision) {
            state.SetChecked(step.control, ExtendedQualityInUse(userCfg));
            continue;
        }
        const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(step.control)];
        if (auto failure = ReadRow(row, state, userCfg, autoexecCfg, consolePassword)) {
            state.MarkUnread(row.control);
            // Two controls on one variable fail on the same text: the user hears of it once.
            const bool known = std::any_of(report.failures.begin(), report.failures.end(),
                                           [&](const ReadFailure& f) { return f.variable == row.variable; });
            if (!known)
                report.failures.push_back({std::string(row.control), std::string(row.variable), std::move(*failure)});
        }
    }
    state.MarkAllStored();
    return report;
}

void SetAllParams(const CatalogueState& state, ConfigDocument& userCfg, ConfigDocument& autoexecCfg,
                  ConfigDocument& inputCfg, std::string_view consolePassword) {
    Writer writer(state, userCfg, autoexecCfg, inputCfg, consolePassword);
    for (const WriteStep& step : WriteOrder())
        writer.Run(step);
    writer.Finish();
}

ProfileDocuments DocumentsToSave(const CatalogueState& state, const ConfigDocument& userCfg,
                                 const ConfigDocument& autoexecCfg, const ConfigDocument& inputCfg,
                                 std::string_view consolePassword) {
    ProfileDocuments documents{userCfg, autoexecCfg, inputCfg};
    SetAllParams(state, documents.UserCfg, documents.AutoexecCfg, documents.InputCfg, consolePassword);
    return documents;
}

} // namespace morvane
