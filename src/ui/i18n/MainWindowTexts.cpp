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
#include <QSignalBlocker>
#include <QTabWidget>

namespace morvane {

namespace {

class TextReader {
public:
    explicit TextReader(const std::filesystem::path& file) : m_file(file) {}
    QString operator()(const LanguageKey& key) const { return ToQString(ReadLanguageText(m_file, key)); }

private:
    const std::filesystem::path& m_file;
};

template <typename T> T* Find(QMainWindow& window, std::string_view name) {
    return window.findChild<T*>(ToQString(name));
}

void SetHint(QWidget* widget, const QString& hint) {
    if (widget == nullptr)
        return;
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void ApplyFrame(QMainWindow& window, const TextReader& text) {
    if (auto* label = Find<QLabel>(window, main_form::kProfilesLabel))
        label->setText(text(language::kProfileCaption));
    SetHint(Find<QWidget>(window, main_form::kProfilesComboBox), text(language::kProfileHint));

    for (const LanguageKey& menu : MenuTexts())
        if (auto* found = window.findChild<QMenu*>(QStringLiteral("Menu_") + ToQString(menu.key)))
            found->setTitle(text(menu));

    for (const CaptionAndHint& texts : ActionTexts()) {
        auto* action = Find<QAction>(window, texts.name);
        if (action == nullptr)
            continue;
        const QString caption = text(texts.caption);
        const QString hint = text(texts.hint);
        action->setText(caption);
        // A tool-bar button without a hint still says what it does.
        action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')).trimmed() : hint);
        action->setStatusTip(hint);
    }

    for (const CaptionAndHint& texts : PresetButtonTexts()) {
        auto* button = Find<QAbstractButton>(window, texts.name);
        if (button == nullptr)
            continue;
        button->setText(text(texts.caption));
        SetHint(button, text(texts.hint));
    }

    if (auto* pages = Find<QTabWidget>(window, main_form::kPageControl)) {
        for (const CataloguePage& page : CataloguePages()) {
            const int index = pages->indexOf(Find<QWidget>(window, page.name));
            if (index >= 0)
                pages->setTabText(index, text(PageCaptionKey(page)) + ToQString(page.languageSuffix));
        }
    }
    for (const CatalogueGroup& group : CatalogueGroups())
        if (const auto key = GroupCaptionKey(group))
            if (auto* box = Find<QGroupBox>(window, group.name))
                box->setTitle(text(*key));
}

void ApplyListItems(QMainWindow& window, const TextReader& text, std::string_view control) {
    for (const ListItemTexts& list : ChoiceListItemTexts()) {
        if (list.control != control)
            continue;
        auto* combo = Find<QComboBox>(window, control);
        if (combo == nullptr)
            return;
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const LanguageKey& item : list.items)
            combo->addItem(text(item));
        combo->setCurrentIndex(list.selected);
    }
}

void ApplyOptionControls(QMainWindow& window, const TextReader& text) {
    for (const CaptionAndHint& texts : OptionControlTexts()) {
        const CatalogueRow* row = FindCatalogueRow(texts.name);
        if (row == nullptr) {
            // A heading label of its own, such as the town-icon colours'.
            if (auto* label = Find<QLabel>(window, texts.name))
                label->setText(text(texts.caption));
            continue;
        }
        QWidget* control = Find<QWidget>(window, row->control);
        if (row->kind == ControlKind::CheckBox) {
            if (auto* box = qobject_cast<QAbstractButton*>(control))
                box->setText(text(texts.caption));
        } else if (auto* label = window.findChild<QLabel*>(OptionPages::LabelName(*row))) {
            label->setText(text(texts.caption));
        }
        if (texts.HasHint())
            SetHint(control, text(texts.hint));
        ApplyListItems(window, text, row->control);
    }
}

} // namespace

void ApplyMainWindowTexts(QMainWindow& window, const std::filesystem::path& languageFile) {
    const TextReader text(languageFile);
    ApplyFrame(window, text);
    ApplyOptionControls(window, text);
}

} // namespace morvane
