#pragma once

#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueState.h"
#include "ui/catalogue/OptionBinders.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace morvane {

// The option controls of the seven pages, built from the catalogue rows, each bound to the
// catalogue state by the binder of its kind. A user's change goes into the state at once and
// marks the control changed; loading the state into the widgets never counts as a change.
class OptionPages : public QObject {
    Q_OBJECT

public:
    // `guard` runs handlers that may fail (the exit correction of a number input).
    OptionPages(QTabWidget& pages, CatalogueState& state, std::function<void(const std::function<void()>&)> guard);
    ~OptionPages() override;

    // Shows the state in every widget, as after reading a profile or applying a preset.
    void LoadFromState();
    // Enables the extended quality group while its switch is on, disables it while it is off.
    void ExtendedQualitySwitchClick();

    QWidget* Control(std::string_view name) const;
    // The object name of the label that names a row's control.
    static QString LabelName(const CatalogueRow& row);

private:
    void BuildPage(QWidget& sheet, std::string_view page);
    QGroupBox* BuildGroup(QWidget& parent, const CatalogueGroup& group);
    void BuildRow(QWidget& groupBox, QBoxLayout& layout, const CatalogueRow& row);
    void FocusChanged(QWidget* old, QWidget* now);

    QTabWidget& m_pages;
    CatalogueState& m_state;
    std::function<void(const std::function<void()>&)> m_guard;
    std::vector<std::unique_ptr<OptionBinder>> m_binders;  // in catalogue order
    QHash<QString, QWidget*> m_controls;                   // by control name, arrows included
    QHash<QLineEdit*, const CatalogueRow*> m_numberInputs; // inputs with an exit correction
    QCheckBox* m_extendedQualitySwitch = nullptr;
};

} // namespace morvane
