#pragma once

#include "core/catalogue/Catalogue.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The state of every catalogue control, without a window: what GetAllParams fills and SetAllParams
// writes. The window mirrors it through one binder per control kind. Each control starts in the
// initial state its row declares.
//
// Accessors take the control's name and throw std::invalid_argument for a name that is no
// catalogue control or a control of another kind: that is a programming error, not user input.
class CatalogueState {
public:
    CatalogueState();

    // Check box.
    bool Checked(std::string_view control) const;
    void SetChecked(std::string_view control, bool checked);

    // Slider: a position outside 0..maximum is held at the nearer end.
    int Position(std::string_view control) const;
    void SetPosition(std::string_view control, std::int64_t position);

    // Choice list: -1 when no item is selected; an index outside the items selects none.
    int SelectedIndex(std::string_view control) const;
    void SetSelectedIndex(std::string_view control, std::int64_t index);

    // Choice list whose items are the texts it stores (ReadRule::ItemText): the text it stores,
    // that of its item or, for a list of screen sizes, the size it holds with no item selected;
    // empty when it has neither.
    std::string ChoiceText(std::string_view control) const;
    // Selects the item equal to `text` ignoring letter case. A list of screen sizes holds any other
    // size as its own value, as the text was given; any other text selects none.
    void SetChoiceText(std::string_view control, std::string_view text);

    // Editable list, text field and number field.
    const std::string& Text(std::string_view control) const;
    // For a number field the value follows when the text shows an integer within its range, so
    // the value is always the last one the field showed legibly.
    void SetText(std::string_view control, std::string text);

    // Number field: setting the value holds it within the range and shows it as plain digits.
    int Value(std::string_view control) const;
    void SetValue(std::string_view control, std::int64_t value);

    // Colour swatch.
    Rgb Colour(std::string_view control) const;
    void SetColour(std::string_view control, Rgb colour);

    // A control is unread after GetAllParams could not take its stored value (the value failed to
    // convert, or it names no entry of the control's table or list). SetAllParams leaves such a
    // control's lines exactly as they are until the user or a preset changes it.
    bool IsUnread(std::string_view control) const;
    std::vector<std::string_view> UnreadControls() const;
    // The window calls this on every user edit, and presets on every control they set.
    void MarkChanged(std::string_view control);
    void MarkUnread(std::string_view control);
    void MarkAllRead();

    // What the profile's files hold. GetAllParams ends by taking the controls as stored, and so does
    // a save. A control is changed when it no longer shows what was stored (or nothing of it could
    // be taken then and it has a value now); SetAllParams writes only changed controls, so every
    // other line stays exactly as the game or the player left it. Setting a control back makes it
    // unchanged again. Before any profile was read, every control counts as changed.
    void MarkAllStored();
    // Every control that has a value counts as changed, as before any profile was read: the next
    // SetAllParams writes them all.
    void MarkAllChanged();
    bool IsChanged(std::string_view control) const;
    bool AnyChanged() const;

    // Whether the control shows the same value here as in `other` (both unread counts as same).
    bool ShowsSameAs(const CatalogueState& other, std::string_view control) const;
    // Takes the control's value from `other`, as a user's edit: what is stored here stays.
    void TakeControl(const CatalogueState& other, std::string_view control);

    bool operator==(const CatalogueState&) const = default;

private:
    struct Control {
        bool checked = false;
        int number = 0;   // position, selected index or field value
        std::string text; // a choice list's: the size it holds beside its items
        Rgb colour;
        bool unread = false;

        bool operator==(const Control&) const = default;
    };

    Control& At(std::string_view control, std::initializer_list<ControlKind> kinds);
    const Control& At(std::string_view control, std::initializer_list<ControlKind> kinds) const;

    static bool SameValue(ControlKind kind, const Control& a, const Control& b);
    bool Differs(std::size_t index) const;

    std::vector<Control> m_controls; // parallel to CatalogueRows()
    std::vector<Control> m_stored;   // the controls as last read from or saved to the files
};

} // namespace morvane
