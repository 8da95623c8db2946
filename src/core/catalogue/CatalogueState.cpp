/*
 * Keeps two parallel lists of controls, the current values and those last taken as stored, both in
 * the order of CatalogueRows(). An accessor turns the control's name into an index, checks its
 * kind and then touches the current list. The change tests compare the two lists entry by entry,
 * using the fields that count for the control's kind. Setters leave the unread flag alone, so an
 * edit of an unread control counts as a change only after MarkChanged.
 */
#include "core/catalogue/CatalogueState.h"

#include "core/NumberText.h"
#include "core/catalogue/Resolutions.h"

#include <algorithm>
#include <stdexcept>

namespace morvane {
namespace {

// Compares in 64 bits before narrowing, so a value too large for int lands on the nearer end
// instead of wrapping. low must not exceed high.
int Clamp(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// The row of a choice list whose items are the texts it stores.
const CatalogueRow& ItemTextList(std::string_view control) {
    const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
    if (row.kind != ControlKind::ChoiceList || row.read != ReadRule::ItemText)
        throw std::invalid_argument("the control " + std::string(control) + " stores no item texts");
    return row;
}

} // namespace

CatalogueState::CatalogueState() {
    const auto rows = CatalogueRows();
    m_controls.reserve(rows.size());
    for (const CatalogueRow& row : rows) {
        Control control;
        control.checked = row.initialChecked;
        control.number = row.initialNumber;
        control.text = std::string(row.initialText);
        control.colour = row.initialColour;
        // A number field takes its text from its number, so the row's initialText has no effect
        // for this kind.
        if (row.kind == ControlKind::NumberField)
            control.text = std::to_string(row.initialNumber);
        m_controls.push_back(std::move(control));
    }
    // Also gives m_stored its full length, which Differs relies on when it indexes both lists.
    MarkAllChanged();
}

CatalogueState::Control& CatalogueState::At(std::string_view control, std::initializer_list<ControlKind> kinds) {
    // The const reference selects the const overload; without it this function would call itself
    // without end. Casting the const away again is valid because the object is not const here.
    const auto& self = *this;
    return const_cast<Control&>(self.At(control, kinds));
}

const CatalogueState::Control& CatalogueState::At(std::string_view control,
                                                  std::initializer_list<ControlKind> kinds) const {
    const std::size_t index = CatalogueRowIndex(control);
    // An empty list of kinds accepts a control of any kind, as the calls on the unread flag need.
    if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), CatalogueRows()[index].kind) == kinds.end())
        throw std::invalid_argument("the control " + std::string(control) + " has no such state");
    return m_controls[index];
}

bool CatalogueState::Checked(std::string_view control) const {
    return At(control, {ControlKind::CheckBox}).checked;
}

void CatalogueState::SetChecked(std::string_view control, bool checked) {
    At(control, {ControlKind::CheckBox}).checked = checked;
}

int CatalogueState::Position(std::string_view control) const {
    return At(control, {ControlKind::Slider}).number;
}

void CatalogueState::SetPosition(std::string_view control, std::int64_t position) {
    const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
    At(control, {ControlKind::Slider}).number = Clamp(position, 0, row.maximum);
}

int CatalogueState::SelectedIndex(std::string_view control) const {
    return At(control, {ControlKind::ChoiceList}).number;
}

void CatalogueState::SetSelectedIndex(std::string_view control, std::int64_t index) {
    const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
    const bool inList = index >= 0 && static_cast<std::uint64_t>(index) < row.items.size();
    Control& state = At(control, {ControlKind::ChoiceList});
    state.number = inList ? static_cast<int>(index) : -1;
    // A size held beside the items must go too: SameValue compares the text, so a leftover would
    // make the same selection look changed.
    state.text.clear();
}

std::string CatalogueState::ChoiceText(std::string_view control) const {
    const CatalogueRow& row = ItemTextList(control);
    const Control& state = At(control, {ControlKind::ChoiceList});
    if (state.number >= 0)
        return std::string(row.items[static_cast<std::size_t>(state.number)]);
    return state.text;
}

void CatalogueState::SetChoiceText(std::string_view control, std::string_view text) {
    const CatalogueRow& row = ItemTextList(control);
    Control& state = At(control, {ControlKind::ChoiceList});
    const auto index = ItemIndex(row.items, text);
    state.number = index ? static_cast<int>(*index) : -1;
    // Items come first, so a size found in the list is kept as its index with an empty text. A
    // text is held only together with number -1, and only when the list takes screen sizes and
    // ParseScreenSize accepts it.
    state.text = !index && row.screenSizes && ParseScreenSize(text) ? std::string(text) : std::string();
}

const std::string& CatalogueState::Text(std::string_view control) const {
    return At(control, {ControlKind::EditableList, ControlKind::TextField, ControlKind::NumberField}).text;
}

void CatalogueState::SetText(std::string_view control, std::string text) {
    Control& state = At(control, {ControlKind::EditableList, ControlKind::TextField, ControlKind::NumberField});
    const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
    if (row.kind == ControlKind::NumberField) {
        // Parsed before the text is moved away below. With a range of 0 to 100 and a value of 40,
        // typing 250 leaves the value at 40 while the text becomes 250.
        const auto shown = TryParseInteger(text);
        if (shown && *shown >= row.minimum && *shown <= row.maximum)
            state.number = static_cast<int>(*shown);
    }
    state.text = std::move(text);
}

int CatalogueState::Value(std::string_view control) const {
    return At(control, {ControlKind::NumberField}).number;
}

void CatalogueState::SetValue(std::string_view control, std::int64_t value) {
    const CatalogueRow& row = CatalogueRows()[CatalogueRowIndex(control)];
    Control& state = At(control, {ControlKind::NumberField});
    state.number = Clamp(value, row.minimum, row.maximum);
    state.text = std::to_string(state.number);
}

Rgb CatalogueState::Colour(std::string_view control) const {
    return At(control, {ControlKind::ColourSwatch}).colour;
}

void CatalogueState::SetColour(std::string_view control, Rgb colour) {
    At(control, {ControlKind::ColourSwatch}).colour = colour;
}

bool CatalogueState::IsUnread(std::string_view control) const {
    return At(control, {}).unread;
}

// The names come in catalogue order and view the rows' own text, so they do not depend on the
// lifetime of this state.
std::vector<std::string_view> CatalogueState::UnreadControls() const {
    std::vector<std::string_view> names;
    const auto rows = CatalogueRows();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].unread)
            names.push_back(rows[i].control);
    }
    return names;
}

void CatalogueState::MarkChanged(std::string_view control) {
    At(control, {}).unread = false;
}

void CatalogueState::MarkUnread(std::string_view control) {
    At(control, {}).unread = true;
}

void CatalogueState::MarkAllRead() {
    for (Control& control : m_controls)
        control.unread = false;
}

// The unread flags are copied too: a control that is unread now counts as changed once its flag is
// cleared, whatever it shows by then.
void CatalogueState::MarkAllStored() {
    m_stored = m_controls;
}

void CatalogueState::MarkAllChanged() {
    m_stored = m_controls;
    for (Control& control : m_stored)
        control.unread = true; // nothing of it is known to be stored
}

bool CatalogueState::SameValue(ControlKind kind, const Control& a, const Control& b) {
    switch (kind) {
    case ControlKind::CheckBox:
        return a.checked == b.checked;
    case ControlKind::Slider:
        return a.number == b.number;
    case ControlKind::ChoiceList:
        // Two different held sizes both have number -1, so only the text tells them apart.
        return a.number == b.number && a.text == b.text;
    case ControlKind::NumberField:
        // Some number fields store their text as typed, beyond the range their arrows keep.
        return a.number == b.number && a.text == b.text;
    case ControlKind::EditableList:
    case ControlKind::TextField:
        return a.text == b.text;
    case ControlKind::ColourSwatch:
        return a.colour == b.colour;
    }
    return true;
}

bool CatalogueState::Differs(std::size_t index) const {
    const Control& now = m_controls[index];
    const Control& stored = m_stored[index];
    // Tested before the stored flag, so an unread control stays unchanged even right after
    // MarkAllChanged.
    if (now.unread)
        return false;
    return stored.unread || !SameValue(CatalogueRows()[index].kind, now, stored);
}

bool CatalogueState::ShowsSameAs(const CatalogueState& other, std::string_view control) const {
    const std::size_t index = CatalogueRowIndex(control);
    const Control& mine = m_controls[index];
    const Control& theirs = other.m_controls[index];
    // The fields of an unread control stand for no stored value, so they are not compared; one
    // unread side alone already means different.
    if (mine.unread || theirs.unread)
        return mine.unread == theirs.unread;
    return SameValue(CatalogueRows()[index].kind, mine, theirs);
}

void CatalogueState::TakeControl(const CatalogueState& other, std::string_view control) {
    const std::size_t index = CatalogueRowIndex(control);
    // The unread flag comes along with the value. m_stored is not touched, so IsChanged then
    // measures the taken value against what this state has stored.
    m_controls[index] = other.m_controls[index];
}

bool CatalogueState::IsChanged(std::string_view control) const {
    return Differs(CatalogueRowIndex(control));
}

bool CatalogueState::AnyChanged() const {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (Differs(i))
            return true;
    return false;
}

} // namespace morvane
