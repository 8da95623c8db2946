/*
 * Turns text typed for a named option into a control state, and the stored configuration back into
 * text. A named option is a catalogue row reached through its variable name; the list of them is
 * built on first use and then shared by every look-up. SetOptionText picks a reader by the row's
 * control kind, and a reader either yields a value for the state or throws with the wording
 * DescribeOption gives. Reading comes before the first change to the state, so refused text leaves
 * the state as it was. In the other direction OptionValueText takes the value from a document and
 * the entry name from the state.
 */
#include "core/catalogue/OptionText.h"

#include "core/Error.h"
#include "core/MessageKeys.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {
namespace {

// Compared with a row's control name, not with the option's name, which comes from the variable.
constexpr std::string_view kQualityListControl = "gfx_quality";

// Each entry points at its catalogue row instead of copying it, so the rows must stay in place for
// as long as the list is used.
std::vector<NamedOption> MakeNamedOptions() {
    std::vector<NamedOption> options;
    for (const CatalogueRow& row : CatalogueRows()) {
        if (row.variable.empty())
            continue;
        std::string name(row.variable);
        std::replace(name.begin(), name.end(), ' ', '_');
        // The comparison runs on the name after blanks became '_', so two variables that differ
        // only in that way also count as one, and the earlier row keeps the name.
        const bool taken = std::any_of(options.begin(), options.end(),
                                       [&name](const NamedOption& option) { return option.name == name; });
        if (!taken)
            options.push_back({std::move(name), &row});
    }
    return options;
}

// Folds both sides, so neither caller has to bring its text into one case first.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return FoldLetterCase(a) == FoldLetterCase(b);
}

std::string Join(std::span<const std::string_view> texts) {
    std::string joined;
    for (const std::string_view text : texts) {
        if (!joined.empty())
            joined += ", ";
        joined += text;
    }
    return joined;
}

// Being noreturn lets callers use a parsed value right after their check without another branch.
// The text is shortened so that a long input does not swamp the message.
[[noreturn]] void Refuse(const NamedOption& option, std::string_view text, const std::string& takes) {
    throw MorvaneError(option.name + ": '" + ShortenForMessage(text) + "' is not a value of this option; it takes " + takes);
}

// Plain decimal digits with an optional minus: the form every number option is written in.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character that is no digit, so "12x" is caught by comparing
    // `next` with the end, and a number too large for 64 bits by the error code. It takes no plus
    // sign and no leading blank either; "007" is accepted as 7.
    if (text.empty() || error != std::errc() || next != end)
        return std::nullopt;
    return number;
}

// A scaled value as the file holds it ("0.5" of a volume in tenths is 5); nothing when the text is
// no number or names a value between the control's steps.
std::optional<std::int64_t> ScaledNumber(std::string_view text, int scale) {
    const auto decimal = ReadDecimal(text);
    // Leading blanks are ruled out here, which keeps scaled options as strict as WholeNumber is
    // for the others.
    if (!decimal || text.empty() || text.front() == ' ' || text.front() == '\t')
        return std::nullopt;
    const std::int64_t number = ReadScaled(text, scale);
    // Writing the number back and comparing decimals detects a value between two steps. With a
    // scale of 10, "0.55" can only become a whole number of tenths, and no such number reads back
    // as 0.55, so it is refused. Comparing decimals instead of texts leaves room for different
    // spellings of one value.
    if (!(ReadDecimal(WriteScaled(number, scale)) == decimal))
        return std::nullopt;
    return number;
}

// Rows without the scaled write rule count as scale 1 whatever their scale field holds;
// NumberInRange then reads them as whole numbers.
int ScaleOf(const CatalogueRow& row) {
    return row.write == WriteRule::Scaled ? row.scale : 1;
}

// The range the window holds a number in: a slider's positions, a number field's own range, an
// editable list's correction on leaving it.
std::pair<std::int64_t, std::int64_t> NumberRange(const CatalogueRow& row) {
    // Text fields take the default branch too, so their bounds are the same exit limits an
    // editable list uses.
    switch (row.kind) {
    case ControlKind::Slider:
    case ControlKind::NumberField:
        return {row.minimum, row.maximum};
    default:
        return {row.exitLower, row.exitUpper};
    }
}

// The number a number option takes, inside the range the window holds it in.
std::int64_t NumberInRange(const NamedOption& option, std::string_view text) {
    const CatalogueRow& row = *option.row;
    const int scale = ScaleOf(row);
    const auto [lower, upper] = NumberRange(row);
    const auto number = scale == 1 ? WholeNumber(text) : ScaledNumber(text, scale);
    // Both bounds are inclusive and count in scaled units. With a scale of 10 and a range of 0 to
    // 10, "1" is read as 10 and accepted, while "1.1" is read as 11 and refused.
    if (!number || *number < lower || *number > upper)
        Refuse(option, text, DescribeOption(option).takes);
    return *number;
}

// Returns false for an unknown word and leaves `flag` untouched, so the caller has to check the
// result before using it.
bool ReadUserFlag(std::string_view text, bool& flag) {
    constexpr std::string_view kOn[] = {"1", "on", "true"};
    constexpr std::string_view kOff[] = {"0", "off", "false"};
    const auto is = [text](std::string_view word) { return SameIgnoringCase(text, word); };
    if (std::any_of(std::begin(kOn), std::end(kOn), is))
        flag = true;
    else if (std::any_of(std::begin(kOff), std::end(kOff), is))
        flag = false;
    else
        return false;
    return true;
}

// Splits the text at spaces and reads each piece as a channel: "255 64 0" gives red 255, green 64,
// blue 0. Runs of spaces and spaces at either end are skipped, but a tab stays inside its piece
// and makes it fail as a number.
Rgb ReadUserColour(const NamedOption& option, std::string_view text) {
    std::array<std::uint8_t, 3> parts{};
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // For the last piece find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const auto part = WholeNumber(text.substr(start, end - start));
        // The count is tested before the store below, so a fourth number is refused instead of
        // being written past the array.
        if (!part || *part < 0 || *part > 255 || count == parts.size())
            Refuse(option, text, DescribeOption(option).takes);
        parts[count++] = static_cast<std::uint8_t>(*part);
        at = end;
    }
    // Catches too few numbers, including empty or blank text, for which the loop stores nothing.
    if (count != parts.size())
        Refuse(option, text, DescribeOption(option).takes);
    return {parts[0], parts[1], parts[2]};
}

// The entry a look-up found for the text, or the refusal that lists what the option takes.
std::int64_t Found(const NamedOption& option, std::string_view text, std::optional<std::size_t> index) {
    if (!index)
        Refuse(option, text, DescribeOption(option).takes);
    return static_cast<std::int64_t>(*index);
}

// A list whose items are the stored texts is matched against those items alone. Other lists try
// the entry names first and fall back to an index, so a name that looked like a number would win
// over the index.
void SetChoice(CatalogueState& state, const NamedOption& option, std::string_view text) {
    const CatalogueRow& row = *option.row;
    if (row.read == ReadRule::ItemText) {
        state.SetSelectedIndex(row.control, Found(option, text, ItemIndex(row.items, text)));
        return;
    }
    const auto names = EntryNames(row);
    const auto named = std::find_if(names.begin(), names.end(),
                                    [text](std::string_view name) { return SameIgnoringCase(name, text); });
    std::int64_t index = named - names.begin();
    if (named == names.end()) {
        const auto number = WholeNumber(text);
        // The limit is the number of items, not of names, so an entry without a name can still be
        // chosen by index. It agrees with the range DescribeOption prints: with five items, 4 is
        // accepted and 5 refused.
        if (!number || *number < 0 || *number >= static_cast<std::int64_t>(row.items.size()))
            Refuse(option, text, DescribeOption(option).takes);
        index = *number;
    }
    state.SetSelectedIndex(row.control, index);
}

void SetSlider(CatalogueState& state, const NamedOption& option, std::string_view text) {
    const CatalogueRow& row = *option.row;
    // For a look-up slider the text must match a table entry, and that entry's index becomes the
    // slider position; the row's numeric range plays no part.
    if (row.read == ReadRule::Lookup) {
        state.SetPosition(row.control, Found(option, text, LookupIndex(row.table, text)));
        return;
    }
    state.SetPosition(row.control, NumberInRange(option, text));
}

} // namespace

std::span<const NamedOption> NamedOptions() {
    // Built once and not changed afterwards, so the span and the pointers FindNamedOption hands
    // out stay valid.
    static const std::vector<NamedOption> options = MakeNamedOptions();
    return options;
}

const NamedOption* FindNamedOption(std::string_view name) {
    const auto options = NamedOptions();
    const auto exact =
        std::find_if(options.begin(), options.end(), [name](const NamedOption& option) { return option.name == name; });
    if (exact != options.end())
        return &*exact;
    // A separate second pass, so that an exact spelling further down the list wins over an earlier
    // name differing only in case.
    const auto folded = std::find_if(options.begin(), options.end(),
                                     [name](const NamedOption& option) { return SameIgnoringCase(option.name, name); });
    return folded != options.end() ? &*folded : nullptr;
}

std::span<const std::string_view> EntryNames(const CatalogueRow& row) {
    for (const language::ItemSection& list : language::kItemSections)
        if (list.control == row.control)
            return list.keys;
    return {};
}

// Lists, check boxes and colours return from inside the switch with the range fields empty. The
// kinds that break out of it are numbers and share the range wording at the end.
OptionDescription DescribeOption(const NamedOption& option) {
    const CatalogueRow& row = *option.row;
    OptionDescription description;
    const auto list = [&description](std::span<const std::string_view> values) {
        description.values.assign(values.begin(), values.end());
        description.takes = "one of " + Join(values);
    };
    switch (row.kind) {
    case ControlKind::CheckBox:
        description.kind = "check box";
        description.values = {"0", "1"};
        description.takes = "0, 1, on, off, true or false";
        return description;
    case ControlKind::ColourSwatch:
        description.kind = "colour";
        description.takes = "three numbers from 0 to 255, \"R G B\"";
        return description;
    case ControlKind::ChoiceList:
        description.kind = "choice list";
        if (row.read == ReadRule::ItemText) {
            list(row.items);
        } else {
            list(EntryNames(row));
            // The index is offered after the names because SetChoice accepts either; five items
            // give "or its index from 0 to 4".
            description.takes += " or its index from 0 to " + std::to_string(row.items.size() - 1);
        }
        return description;
    case ControlKind::Slider:
        description.kind = "slider";
        if (row.read == ReadRule::Lookup) {
            list(row.table);
            return description;
        }
        break;
    case ControlKind::EditableList:
        description.kind = "editable list";
        break;
    case ControlKind::NumberField:
        description.kind = "number";
        break;
    case ControlKind::TextField:
        description.kind = "text";
        break;
    }
    const int scale = ScaleOf(row);
    const auto [lower, upper] = NumberRange(row);
    description.minimum = WriteScaled(lower, scale);
    description.maximum = WriteScaled(upper, scale);
    // One scaled unit is the smallest step, so a scale of 10 gives a step of a tenth.
    description.step = WriteScaled(1, scale);
    description.takes = "a number from " + description.minimum + " to " + description.maximum;
    if (scale != 1)
        description.takes += " in steps of " + description.step;
    return description;
}

void SetOptionText(CatalogueState& state, const NamedOption& option, std::string_view text) {
    const CatalogueRow& row = *option.row;
    const std::string_view control = row.control;
    switch (row.kind) {
    case ControlKind::CheckBox: {
        bool flag = false;
        if (!ReadUserFlag(text, flag))
            Refuse(option, text, DescribeOption(option).takes);
        state.SetChecked(control, flag);
        break;
    }
    case ControlKind::Slider:
        SetSlider(state, option, text);
        break;
    case ControlKind::ChoiceList:
        SetChoice(state, option, text);
        break;
    case ControlKind::EditableList:
    case ControlKind::NumberField:
    case ControlKind::TextField: {
        // A number field's value is what a save compares and writes, and it follows the text only
        // inside the field's own range: a typed value beyond it would never reach the file.
        const std::int64_t number = NumberInRange(option, text);
        // The text is rebuilt from the parsed number, so "007" for an unscaled option is stored as
        // "7".
        state.SetText(control, std::to_string(number));
        break;
    }
    case ControlKind::ColourSwatch:
        state.SetColour(control, ReadUserColour(option, text));
        break;
    }
    state.MarkChanged(control);

    // Reached once the option's own value has been accepted. A control that is neither the quality
    // list nor in the extended group leaves the switch as it is.
    const auto extended = ExtendedQualityControls();
    if (control == kQualityListControl) {
        state.SetChecked(kExtendedQualitySwitch, false);
        state.MarkChanged(kExtendedQualitySwitch);
    } else if (std::find(extended.begin(), extended.end(), control) != extended.end()) {
        state.SetChecked(kExtendedQualitySwitch, true);
        state.MarkChanged(kExtendedQualitySwitch);
    }
}

OptionValue OptionValueText(const NamedOption& option, const CatalogueState& state, const ConfigDocument& userCfg,
                            const ConfigDocument& autoexecCfg) {
    const CatalogueRow& row = *option.row;
    const ConfigDocument& document = row.readDocument == CfgDocument::UserCfg ? userCfg : autoexecCfg;
    OptionValue shown;
    // The prefix depends on how the row's line is written in the document: "setvar" for the
    // variable form, empty for the other.
    shown.value = GetParam(document, row.variable, row.readForm == LineForm::Variable ? "setvar" : "", row.defaultText);
    const auto names = EntryNames(row);
    // The entry comes from the state, not from the value just read, so the two agree only while
    // the state reflects the documents passed in. An unread control, or an index outside the
    // names, leaves the entry empty.
    if (row.kind == ControlKind::ChoiceList && !state.IsUnread(row.control)) {
        const int index = state.SelectedIndex(row.control);
        if (index >= 0 && static_cast<std::size_t>(index) < names.size())
            shown.entry = names[static_cast<std::size_t>(index)];
    }
    return shown;
}

} // namespace morvane
