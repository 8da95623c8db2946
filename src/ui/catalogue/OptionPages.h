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
//
// A page that is a DeferredPage gets its controls just before it is first shown; the state is
// the options' only keeper, so a page built late shows the state as it stands then. Other pages
// are built at once.
class OptionPages : public QObject {
    Q_OBJECT

public:
    using Guard = std::function<void(const std::function<void()>&)>;
    using PageTexts = std::function<void(QWidget& sheet)>;

    // `guard` runs handlers that may fail (the exit correction of a number input); `pageTexts`
    // puts the language's texts on a page's new controls, before they show the state.
    OptionPages(QTabWidget& pages, CatalogueState& state, Guard guard, PageTexts pageTexts);
    ~OptionPages() override;

    // Builds the page the tabs show, if it is still empty: the page the window opens on.
    void BuildShownPage();
    // Shows the state in the widgets of every built page, as after reading a profile or applying
    // a preset.
    void LoadFromState();
    // Ends the edit of the number input that has the focus as leaving it would: the exit correction
    // runs and its result reaches the state. Save, View and the like call it first, so a number being
    // typed is taken whole. False when the input's text is no number (the error was shown).
    bool FinishEditing();
    // Enables the extended quality group while its switch is on, disables it while it is off.
    void ExtendedQualitySwitchClick();

    // The control of that name, nullptr while its page is not built.
    QWidget* Control(std::string_view name) const;
    // The object name of the label that names a row's control.
    static QString LabelName(const CatalogueRow& row);

signals:
    // The user changed an option control.
    void Edited();
    // A page has its controls, texts and state; the window may need more room for it.
    void PageBuilt(QWidget* sheet);

private:
    void BuildSheet(QWidget& sheet, std::string_view page);
    void BuildPage(QWidget& sheet, std::string_view page);
    QGroupBox* BuildGroup(QWidget& parent, const CatalogueGroup& group);
    void BuildRow(QWidget& groupBox, QBoxLayout& layout, const CatalogueRow& row);
    void FocusChanged(QWidget* old, QWidget* now);
    // The number input with an exit correction that `widget` edits, or nullptr.
    QLineEdit* NumberInputOf(QWidget* widget) const;
    bool CorrectNumberInput(QLineEdit& edit);

    QTabWidget& m_pages;
    CatalogueState& m_state;
    Guard m_guard;
    PageTexts m_pageTexts;
    std::vector<std::unique_ptr<OptionBinder>> m_binders;  // page by page, as built
    QHash<QString, QWidget*> m_controls;                   // by control name, arrows included
    QHash<QLineEdit*, const CatalogueRow*> m_numberInputs; // inputs with an exit correction
    QCheckBox* m_extendedQualitySwitch = nullptr;
};

} // namespace morvane
