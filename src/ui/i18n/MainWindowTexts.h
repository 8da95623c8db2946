#pragma once

#include <filesystem>

class QMainWindow;
class QWidget;

namespace morvane {

class LanguageTexts;

// Puts the language file's texts on the main window in the order its keys are read: the frame
// (profile selector, menus, actions, preset buttons, pages), then the groups and option controls
// of the pages built so far, with the word items of their choice lists. A key the file lacks
// shows "-"; the built-in texts do not come back. Widgets are found by their object names.
void ApplyMainWindowTexts(QMainWindow& window, const LanguageTexts& texts);

// The same texts for the groups and option controls of one page, for a page built after the
// window got its texts.
void ApplyPageTexts(QWidget& sheet, const LanguageTexts& texts);

} // namespace morvane
