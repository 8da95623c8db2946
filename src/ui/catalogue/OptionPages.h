#pragma once

#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueState.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;
class QWidget;

namespace morvane {

class ColourSwatch;
class NumberField;

// The option controls of the seven pages, built from the catalogue rows and bound to the
// catalogue state: one binder per control kind moves values between a widget and the state.
// A user's change goes into the state at once and marks the control changed; loading the state
// into the widgets never counts as a change.
class OptionPages : public QObject {
    Q_OBJECT

public:
    // `guard` runs handlers that may fail (the exit correction of a number input).
    OptionPages(QTabWidget& pages, CatalogueState& state, std::function<void(const std::function<void()>&)> guard);

    // Shows the state in every widget, as after reading a profile or applying a preset.
    void LoadFromState();
    // Enables the extended quality group while CheckBox2 is on, disables it while it is off.
    void CheckBox2Click();

    QWidget* Control(std::string_view name) const;

private:
    void BuildPage(QWidget& sheet, std::string_view page);
    QGroupBox* BuildGroup(QWidget& parent, const CatalogueGroup& group);
    void BuildRow(QWidget& groupBox, QBoxLayout& layout, const CatalogueRow& row);
    QWidget* CreateControl(QWidget& parent, const CatalogueRow& row);
    // The digit filter on the widget that holds the focus, the length limit and the exit
    // correction on the text it edits.
    void InstallNumberInput(QWidget& focusHolder, QLineEdit& edit, const CatalogueRow& row);
    void LoadControl(const CatalogueRow& row);
    void Changed(std::string_view control);
    void FocusChanged(QWidget* old, QWidget* now);

    QTabWidget& m_pages;
    CatalogueState& m_state;
    std::function<void(const std::function<void()>&)> m_guard;
    QHash<QString, QWidget*> m_controls;                   // by control name, as the rows name them
    QHash<QLineEdit*, const CatalogueRow*> m_numberInputs; // inputs with an exit correction
    QCheckBox* m_checkBox2 = nullptr;
};

} // namespace morvane
