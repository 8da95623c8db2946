#pragma once

#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueState.h"

#include <QObject>

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace morvane {

// Binds one option control to the catalogue state. There is one binder type per control kind
// (check box, slider, choice list, editable list, text field, number field, colour swatch); each
// builds its widget, shows the state in it and puts the user's edits into the state, marking the
// control changed. Showing the state never counts as a user's change.
class OptionBinder {
public:
    OptionBinder(const CatalogueRow& row, CatalogueState& state) : m_row(row), m_state(state) {}
    virtual ~OptionBinder() = default;
    OptionBinder(const OptionBinder&) = delete;
    OptionBinder& operator=(const OptionBinder&) = delete;

    const CatalogueRow& Row() const { return m_row; }
    // The widget named after the control.
    virtual QWidget* Control() const = 0;
    // What the page lays out: the control itself, or the box holding it with its arrows.
    virtual QWidget* Placed() const { return Control(); }
    // Shows the control's state.
    virtual void Load() = 0;
    // The text a number input edits, whose leaving runs the exit correction; nullptr for others.
    virtual QLineEdit* NumberText() const { return nullptr; }

    // Called after every edit the user makes in this control.
    void SetEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }

protected:
    void Changed() const {
        m_state.MarkChanged(m_row.control);
        if (m_edited)
            m_edited();
    }
    // The context of the widget's connections: they end with the binder, whichever goes first.
    QObject* Context() { return &m_context; }

    const CatalogueRow& m_row;
    CatalogueState& m_state;

private:
    QObject m_context;
    std::function<void()> m_edited;
};

// The binder for the row's kind, its widget created as a child of `parent`.
std::unique_ptr<OptionBinder> MakeOptionBinder(QWidget& parent, const CatalogueRow& row, CatalogueState& state);

// The exit correction of a number input: its text held at the row's bounds. Throws MorvaneError
// for a pasted text that is no whole number, leaving the text as it is.
void CorrectNumberText(QLineEdit& edit, const CatalogueRow& row);

} // namespace morvane
