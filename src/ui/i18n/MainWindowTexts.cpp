/*
 * Writes a language's texts onto widgets that already exist, matching table entries to object
 * names. Both entry points wrap the texts in a reader and index the named objects under their root
 * once, then run the passes; the page variant leaves out the frame and looks only below its sheet.
 * An entry whose object is not found is skipped, so the texts can be applied while some pages are
 * still empty.
 */
#include "ui/i18n/MainWindowTexts.h"

#include "core/catalogue/Catalogue.h"
#include "core/i18n/LanguageKeys.h"
#include "core/i18n/Languages.h"
#include "ui/app/QtText.h"
#include "ui/app/TMainForm.h"
#include "ui/catalogue/OptionPages.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMultiHash>
#include <QSignalBlocker>
#include <QTabWidget>

namespace morvane {

namespace {

// Holds the texts by reference, so it must not outlive them; here it lives for one call.
class TextReader {
public:
    explicit TextReader(const LanguageTexts& texts) : m_texts(texts) {}
    QString operator()(const LanguageKey& key) const { return ToQString(m_texts.Text(key)); }

private:
    const LanguageTexts& m_texts;
};

// The window's objects by name, gathered in one walk: a search per text would walk the whole
// window every time.
class NamedObjects {
public:
    // The index is a snapshot of raw pointers below the root, without the root itself. It must be
    // made after the widgets are built and dropped before any of them goes.
    explicit NamedObjects(QObject& root) {
        for (QObject* object : root.findChildren<QObject*>())
            if (!object->objectName().isEmpty())
                m_objects.insert(object->objectName(), object);
    }

    // The object of that name and type, as QObject::findChild gives it.
    template <typename T> T* FindNamed(const QString& name) const {
        // Entries with equal keys lie next to each other in the hash, so the walk ends at the
        // first other name. Testing the type lets an action and a widget share a name and both be
        // found.
        for (auto it = m_objects.constFind(name); it != m_objects.cend() && it.key() == name; ++it)
            if (auto* found = qobject_cast<T*>(it.value()))
                return found;
        return nullptr;
    }
    template <typename T> T* Find(std::string_view name) const { return FindNamed<T>(ToQString(name)); }

private:
    QMultiHash<QString, QObject*> m_objects;
};

// Accepts nullptr so that a lookup's result can be passed straight in.
void SetHint(QWidget* widget, const QString& hint) {
    if (widget == nullptr)
        return;
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void ApplyFrame(const NamedObjects& window, const TextReader& text) {
    if (auto* label = window.Find<QLabel>(main_form::kProfilesLabel))
        label->setText(text(language::kProfileCaption));
    SetHint(window.Find<QWidget>(main_form::kProfilesComboBox), text(language::kProfileHint));

    // Menus are named by their key: a key "Abc" is looked for as "Menu_Abc".
    for (const LanguageKey& menu : MenuTexts())
        if (auto* found = window.FindNamed<QMenu>(QStringLiteral("Menu_") + ToQString(menu.key)))
            found->setTitle(text(menu));

    for (const CaptionAndHint& texts : ActionTexts()) {
        auto* action = window.Find<QAction>(texts.name);
        if (action == nullptr)
            continue;
        const QString caption = text(texts.caption);
        const QString hint = text(texts.hint);
        // The caption keeps its ampersand here, as it marks the shortcut letter. The tool tip
        // below strips it from a copy: "&Save " becomes "Save".
        action->setText(caption);
        // A tool-bar button without a hint still says what it does.
        action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')).trimmed() : hint);
        action->setStatusTip(hint);
    }

    for (const CaptionAndHint& texts : PresetButtonTexts()) {
        auto* button = window.Find<QAbstractButton>(texts.name);
        if (button == nullptr)
            continue;
        button->setText(text(texts.caption));
        SetHint(button, text(texts.hint));
    }

    if (auto* pages = window.Find<QTabWidget>(main_form::kPageControl)) {
        for (const CataloguePage& page : CataloguePages()) {
            // The index is -1 both for a sheet that was not found and for one that is not a tab of
            // this widget.
            const int index = pages->indexOf(window.Find<QWidget>(page.name));
            if (index >= 0)
                pages->setTabText(index, text(PageCaptionKey(page)) + ToQString(page.languageSuffix));
        }
    }
}

void ApplyGroups(const NamedObjects& objects, const TextReader& text) {
    // A group without a caption key keeps the title it was built with.
    for (const CatalogueGroup& group : CatalogueGroups())
        if (const auto key = GroupCaptionKey(group))
            if (auto* box = objects.Find<QGroupBox>(group.name))
                box->setTitle(text(*key));
}

void ApplyListItems(const NamedObjects& window, const TextReader& text, std::string_view control) {
    for (const ListItemTexts& list : ChoiceListItemTexts()) {
        if (list.control != control)
            continue;
        auto* combo = window.Find<QComboBox>(control);
        if (combo == nullptr)
            return;
        // Clearing and refilling changes the current index; with the signals let through, the
        // binder could take that for a user's edit and mark the control changed.
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const LanguageKey& item : list.items)
            combo->addItem(text(item));
        // This is the list's preset entry, not the state's choice, so the state has to be loaded
        // after the texts, as OptionPages::BuildSheet does.
        combo->setCurrentIndex(list.selected);
    }
}

void ApplyOptionControls(const NamedObjects& window, const TextReader& text) {
    for (const CaptionAndHint& texts : OptionControlTexts()) {
        const CatalogueRow* row = FindCatalogueRow(texts.name);
        if (row == nullptr) {
            // A heading label of its own, such as the town-icon colours'.
            if (auto* label = window.Find<QLabel>(texts.name))
                label->setText(text(texts.caption));
            continue;
        }
        QWidget* control = window.Find<QWidget>(row->control);
        // Stays null for a check box, which has no separate label to carry the hint.
        QLabel* label = nullptr;
        if (row->kind == ControlKind::CheckBox) {
            if (auto* box = qobject_cast<QAbstractButton*>(control))
                box->setText(text(texts.caption));
        } else if ((label = window.FindNamed<QLabel>(OptionPages::LabelName(*row))) != nullptr) {
            label->setText(text(texts.caption));
        }
        // Without a hint text the tips stay as they were, for example those BuildRow took from the
        // catalogue.
        if (texts.HasHint()) {
            SetHint(control, text(texts.hint));
            // The label tells the same in the status bar when the pointer rests on it.
            if (label != nullptr)
                label->setStatusTip(text(texts.hint));
        }
        ApplyListItems(window, text, row->control);
    }
}

} // namespace

void ApplyMainWindowTexts(QMainWindow& window, const LanguageTexts& texts) {
    const TextReader text(texts);
    const NamedObjects objects(window);
    ApplyFrame(objects, text);
    ApplyGroups(objects, text);
    ApplyOptionControls(objects, text);
}

void ApplyPageTexts(QWidget& sheet, const LanguageTexts& texts) {
    const TextReader text(texts);
    const NamedObjects objects(sheet);
    ApplyGroups(objects, text);
    ApplyOptionControls(objects, text);
}

} // namespace morvane
