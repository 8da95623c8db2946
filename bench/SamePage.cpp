// The closest yardstick for Morvane's start-up: a plain Qt Widgets program that builds the window
// Morvane opens with, as the user sees it, and nothing behind it. The same menus and entries (with
// their shortcuts, hints and hidden program slots), the same two tool bars with Morvane's own icons
// read as Morvane reads them (its resource file, the same icon engine and application style), the
// profile selector, the edition buttons and name, the seven tabs, the Standard page's groups,
// check boxes, sliders and lists in the same layouts, the preset buttons and the status bar, at
// Morvane's window size. The texts are Morvane's English ones, written here: it reads no file, has
// no profile, no settings and no handlers. It ends as Morvane does, at the end of its window's
// first paint (MORVANE_QUIT_AFTER_FIRST_PAINT). MINIMAL_WINDOW_SIZE (WIDTHxHEIGHT) gives the window
// the size Morvane's painted, which the benchmark checks.

#include "ui/app/FirstPaintQuit.h"
#include "ui/app/Icons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>

#include <initializer_list>
#include <map>

namespace {

// One row per action. The name is never shown: it is the key by which the menu, tool bar and
// edition tables refer to a command, so it has to be unique here and spelled alike in those
// tables.
struct Command {
    const char* name;
    int icon; // Morvane's icon index, -1 for none
    // Read as Latin-1 key sequence text. An empty string means the action gets no shortcut.
    const char* shortcut;
    const char* caption;
    // Serves twice, as the action's tool tip and as its status bar text.
    const char* hint;
};

// Morvane's commands with their English texts.
constexpr Command kCommands[] = {
    {"New", 0, "Ctrl+N", "New", "Create a new profile"},
    {"Rename", 1, "F2", "Rename", "Rename the current profile"},
    {"Delete", 2, "Del", "Delete", "Delete the current profile"},
    {"Reopen", 9, "F5", "Reopen", "Load the profile again, dropping unsaved changes"},
    {"Save", 3, "Ctrl+S", "Save", "Save the changes"},
    {"Exit", 4, "Ctrl+Q", "Exit", "Leave Morvane"},
    {"Settings", 7, "", "Settings...", "Game folders, language and Morvane's options"},
    {"View", 6, "", "View as Text", "Show the profile's files as text"},
    {"Clear", 12, "", "Clean Up", "Remove empty lines and comments"},
    {"Game", 8, "", "Start Heroes V", "Start Heroes of Might and Magic V"},
    {"HOF", 16, "", "Start Hammers of Fate", "Start Heroes of Might and Magic V: Hammers of Fate"},
    {"TOE", 20, "", "Start Tribes of the East", "Start Heroes of Might and Magic V: Tribes of the East"},
    {"Programs", 15, "", "Configure...", "Choose the programs of this menu"},
    {"ReadMe", 14, "", "Read Me", "Open the read-me"},
    {"WebSite", 11, "", "Web Site", "Open Morvane's web site"},
    {"VH", 13, "", "Community Site", "Open the Heroes community web site"},
    {"About", 5, "", "About...", "About Morvane"},
    {"Original", 18, "", "Heroes V", "Profiles of Heroes of Might and Magic V"},
    {"HoFProfiles", 17, "", "Heroes V: HoF", "Profiles of Hammers of Fate"},
    {"ToEProfiles", 19, "", "Heroes V: ToE", "Profiles of Tribes of the East"},
};

// The number of invisible actions put in place of a "Programs*" entry.
constexpr int kProgramSlots = 10;

// A menu is only a list of command names. main looks each one up in the map of actions, so a name
// that kCommands lacks would yield a null action there.
struct Menu {
    const char* title;
    std::initializer_list<const char*> items; // "-" a separator, "Programs*" the hidden program slots
};

// The ampersand marks the letter that opens a menu with Alt. "P&rograms" uses the R because
// "&Profile" already has the P.
const Menu kMenus[] = {
    {"&Profile", {"New", "Rename", "Delete", "Reopen", "-", "Save", "-", "Exit"}},
    {"&Tools", {"Settings", "-", "View", "Clear", "Game", "HOF", "TOE"}},
    {"P&rograms", {"Programs", "-", "Programs*"}},
    {"&Help", {"ReadMe", "WebSite", "VH", "-", "About"}},
};

// These names point at the same actions as the menu entries, so text, icon and state stay alike in
// both places. "-" is a separator, as in the menus.
constexpr std::initializer_list<const char*> kToolBar = {"New",  "Rename",   "Delete", "Reopen", "-",   "Save", "-",
                                                         "Settings", "Game", "HOF",    "TOE",    "-", "Exit"};
// These three commands appear in no menu. The list is used twice: to make the actions checkable in
// one exclusive group, and to fill the edition bar in the same order.
constexpr const char* kEditions[] = {"Original", "HoFProfiles", "ToEProfiles"};

// The Standard page's controls, group by group, as the user sees them with a profile loaded.
enum class Kind { Check, Slider, List };

// One row of a group box. Which fields count depends on the kind: a check box uses neither maximum
// nor items, a slider uses maximum, and a list uses items, with value as a zero-based index into
// them.
struct Control {
    Kind kind;
    const char* caption;
    const char* hint;
    int value;                          // checked (0 or 1), the slider's position or the list's entry
    // A list's row has to write a 0 here to reach the items that follow.
    int maximum = 0;                    // a slider's last position
    std::initializer_list<const char*> items = {}; // a list's entries
};

struct Group {
    const char* title;
    // Counted from 0. Groups with the same number are stacked in table order, as Combat and Sound
    // are in column 1.
    int column;
    std::initializer_list<Control> controls;
};

// The resolutions Morvane offers: the game's own sizes, then today's screens not among them.
#define RESOLUTIONS                                                                                                   \
    "640x480", "800x600", "848x480", "1024x768", "1152x864", "1280x720", "1280x768", "1280x960", "1280x1024",         \
        "1360x768", "1600x900", "1600x1024", "1600x1200", "1920x1080", "1920x1200", "1920x1440", "1280x800",          \
        "1366x768", "2560x1080", "2560x1440", "2560x1600", "3440x1440", "3840x2160"

// The values are positions, not the quantities shown: 3 in the resolution list picks "1024x768",
// the fourth entry, and 4 in the image quality list picks "Very High". Adding an entry before a
// chosen one shifts the choice.
const Group kStandardPage[] = {
    {"Adventure Map",
     0,
     {
         {Kind::Check, "Quick Combat", "Battles are fought automatically and give their result at once", 0},
         {Kind::Check, "Movement reminder", "Remind you when a hero can still move as you press End Turn", 1},
         {Kind::Check, "Invert camera", "Invert the camera controls", 1},
         {Kind::Check, "Show tutorial", "Show all tutorial clips (useful when you play for the first time)", 1},
         {Kind::Check, "Autosave", "Save the game automatically at key events", 1},
         {Kind::Check, "Special hero trail",
          "The special trail of the Collector's Edition of Heroes of Might and Magic V", 0},
         {Kind::Slider, "Map scrolling", "How fast the map scrolls", 1, 2},
         {Kind::Slider, "Tooltip delay", "How long the pointer rests before a tooltip appears", 2, 5},
         {Kind::Slider, "Player movement speed", "How fast your heroes move", 0, 4},
         {Kind::Slider, "AI movement speed", "How fast the computer's heroes move", 2, 4},
     }},
    {"Combat",
     1,
     {
         {Kind::Check, "Combat grid", "Show a grid on the battlefield", 0},
         {Kind::Check, "Show movement area", "Highlight the creature whose turn it is", 1},
         {Kind::Check, "Pointer shadow", "Shadow under the pointer (turn it off on a slow computer)", 1},
         {Kind::Check, "Cinematic camera", "The camera shows the battle from the best angles", 1},
         {Kind::List, "Combat style", "Choose the combat style: Dynamic limits the time you have for a turn", 0, 0,
          {"Standard", "Dynamic"}},
         {Kind::Slider, "Creature movement speed", "How fast creatures move in combat", 0, 4},
     }},
    {"Sound",
     1,
     {
         {Kind::Slider, "Music volume", "Music volume", 8, 10},
         {Kind::Slider, "Effects volume", "Sound effects volume", 8, 10},
     }},
    {"Video",
     2,
     {
         {Kind::Check, "Hardware pointer", "Use the hardware pointer instead of the software one", 0},
         {Kind::Check, "Enhanced image", "Turn this on for a more detailed, better-looking image", 0},
         {Kind::List, "Screen resolution", "Choose a resolution your video card and monitor support", 3, 0,
          {RESOLUTIONS}},
         {Kind::List, "Image quality", "Choose the image quality", 4, 0,
          {"Very Low", "Low", "Normal", "High", "Very High"}},
         {Kind::Slider, "Gamma", "Brightness of the image (gamma)", 4, 8},
         {Kind::Slider, "Anti-aliasing", "Smooth the jagged edges of the image", 2, 2},
         {Kind::Slider, "Anisotropic filtering", "Level of anisotropic texture filtering", 3, 3},
         {Kind::List, "Adventure Map camera", "How the camera moves on the Adventure Map", 0, 0,
          {"Normal", "Horizontal", "Classic"}},
     }},
};

// "Standard" has to stay first, because main builds the Standard page into the widget at index 0.
// The other tabs keep empty pages.
constexpr const char* kTabs[] = {"Standard", "Graphics", "Game #1", "Game #2", "Sound", "Network", "Other"};

// The tool tip appears beside the pointer and the status tip in the window's status bar, so both
// are set from one text.
void SetHint(QWidget& widget, const QString& hint) {
    widget.setToolTip(hint);
    widget.setStatusTip(hint);
}

// Makes the bare control as a child of the box, which then owns it. Only a check box shows its
// caption here; for sliders and lists BuildStandardPage adds a label. The caller also sets the
// hint and places the widget in the layout.
QWidget* MakeControl(QWidget& box, const Control& control) {
    switch (control.kind) {
    case Kind::Check: {
        auto* check = new QCheckBox(QString::fromUtf8(control.caption), &box);
        check->setChecked(control.value != 0);
        return check;
    }
    case Kind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, &box);
        // Both ends count, so a maximum of 2 gives three positions, and the value 1 of "Map
        // scrolling" is the middle one. QSlider keeps its value within this range.
        slider->setRange(0, control.maximum);
        // Qt's default page step of 10 would cross any of these sliders from end to end in one go,
        // as the largest maximum is 10.
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        // One tick for each position: a maximum of 4 shows five ticks.
        slider->setTickInterval(1);
        slider->setValue(control.value);
        return slider;
    }
    case Kind::List:
        // Lists are built after the switch, so that the function ends in a return whatever the
        // kind.
        break;
    }
    auto* list = new QComboBox(&box);
    list->setEditable(false);
    for (const char* item : control.items)
        list->addItem(QString::fromUtf8(item));
    // Has to follow the entries. On an empty box the index would be invalid, and the first entry
    // added would then become the current one.
    list->setCurrentIndex(control.value);
    return list;
}

// The page as Morvane lays it out: columns of group boxes, each a column of rows, a labelled
// control under its label.
void BuildStandardPage(QWidget& page) {
    auto* columns = new QHBoxLayout(&page);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    QList<QVBoxLayout*> stacks;
    for (const Group& group : kStandardPage) {
        // Makes columns until the group's own exists. Adventure Map (0) makes the first and Combat
        // (1) the second, Sound (1) finds two and reuses the second, and Video (2) makes the
        // third. A skipped number would leave an empty column that still takes its share of the
        // width.
        while (stacks.size() <= group.column) {
            auto* stack = new QVBoxLayout;
            stack->setSpacing(6);
            // The equal stretch shares spare width evenly among the columns. The page's layout
            // owns the new column from here on; the stacks list only points to it.
            columns->addLayout(stack, 1);
            stacks.append(stack);
        }
        auto* box = new QGroupBox(QString::fromUtf8(group.title), &page);
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 6, 8, 8);
        rows->setSpacing(2);
        for (const Control& control : group.controls) {
            QWidget* widget = MakeControl(*box, control);
            const QString hint = QString::fromUtf8(control.hint);
            SetHint(*widget, hint);
            // A check box carries its own caption, so it takes one row and needs no label.
            if (control.kind == Kind::Check) {
                rows->addWidget(widget);
                continue;
            }
            auto* label = new QLabel(QString::fromUtf8(control.caption), box);
            label->setStatusTip(hint);
            label->setBuddy(widget);
            // Sets the label off from the control above it, so that it reads as belonging to the
            // one below.
            rows->addSpacing(3);
            rows->addWidget(label);
            rows->addWidget(widget);
        }
        // Takes up the spare height, so the rows stay together at the top when the box is taller
        // than they need.
        rows->addStretch(1);
        // With equal stretch, boxes in one column share its spare height, and a box alone in its
        // column fills it down to the bottom.
        stacks[group.column]->addWidget(box, 1);
    }
}

// Shared by both bars. The parent is only the first owner: a bar placed in another widget's layout
// later moves to that widget.
QToolBar* MakeIconBar(const QString& title, QWidget* parent) {
    auto* bar = new QToolBar(title, parent);
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    morvane::InstallApplicationStyle();

    // Declared after the application, so it is destroyed before it, as Qt requires of widgets. The
    // widgets and actions made with new below are freed through their parents, which lead back to
    // this window.
    QMainWindow window;
    window.setWindowIcon(morvane::ApplicationIcon());

    // Finds an action by its command name for everything built below, so it has to be filled
    // first. It does not own the actions; the window does. Indexing with an unknown name would
    // insert a null pointer rather than fail.
    std::map<QString, QAction*> actions;
    for (const Command& command : kCommands) {
        auto* action = new QAction(QString::fromUtf8(command.caption), &window);
        action->setIcon(morvane::MorvaneIcon(command.icon));
        if (*command.shortcut != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        // Set explicitly because Qt would otherwise make the tool tip from the caption.
        action->setToolTip(QString::fromUtf8(command.hint));
        action->setStatusTip(QString::fromUtf8(command.hint));
        actions[QString::fromLatin1(command.name)] = action;
    }
    auto* editions = new QActionGroup(&window);
    editions->setExclusive(true);
    for (const char* edition : kEditions) {
        QAction* action = actions[QString::fromLatin1(edition)];
        // An action can show a checked state only once it is checkable, so this comes before
        // "Original" is checked below.
        action->setCheckable(true);
        editions->addAction(action);
    }
    // Matches the game name written beside the edition buttons. The exclusive group keeps the
    // other two unchecked.
    actions[QStringLiteral("Original")]->setChecked(true);

    for (const Menu& spec : kMenus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(spec.title));
        // Qt menus do not show their actions' tool tips unless asked to.
        menu->setToolTipsVisible(true);
        for (const char* item : spec.items) {
            const QString name = QString::fromLatin1(item);
            if (name == QLatin1String("-")) {
                menu->addSeparator();
            } else if (name == QLatin1String("Programs*")) {
                // The slots are real actions without text, made and then hidden. With nothing
                // visible after it, the separator before them is not drawn either, since QMenu
                // collapses trailing separators.
                for (int slot = 0; slot < kProgramSlots; ++slot)
                    menu->addAction(QString())->setVisible(false);
            } else {
                menu->addAction(actions[name]);
            }
        }
    }

    QToolBar* toolBar = MakeIconBar(QStringLiteral("MainToolBar"), &window);
    toolBar->setFloatable(false);
    // The bar's own show-or-hide action is disabled, and the window's context menu, which would
    // offer it, is turned off below.
    toolBar->toggleViewAction()->setEnabled(false);
    window.addToolBar(toolBar);
    window.setContextMenuPolicy(Qt::NoContextMenu);
    for (const char* item : kToolBar) {
        if (QLatin1String(item) == QLatin1String("-"))
            toolBar->addSeparator();
        else
            toolBar->addAction(actions[QString::fromLatin1(item)]);
    }
    // Not handed to addToolBar: this bar sits in the profile row as an ordinary widget, and the
    // layout moves it into the central widget.
    QToolBar* editionBar = MakeIconBar(QStringLiteral("EditionToolBar"), &window);
    for (const char* edition : kEditions)
        editionBar->addAction(actions[QString::fromLatin1(edition)]);

    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    auto* profileRow = new QHBoxLayout;
    profileRow->setSpacing(6);
    auto* profileColumn = new QVBoxLayout;
    profileColumn->setSpacing(3);
    auto* profileLabel = new QLabel(QStringLiteral("Profile"), central);
    auto* profiles = new QComboBox(central);
    profiles->setEditable(false);
    profiles->setMinimumWidth(209);
    SetHint(*profiles, QStringLiteral("Choose your profile"));
    profiles->addItem(QStringLiteral("Player"));
    profileLabel->setBuddy(profiles);
    profileColumn->addWidget(profileLabel);
    profileColumn->addWidget(profiles);
    profileRow->addLayout(profileColumn);
    // Aligned to the bottom so that the buttons stand level with the selector and not with the
    // label above it.
    profileRow->addWidget(editionBar, 0, Qt::AlignBottom);
    profileRow->addWidget(new QLabel(QStringLiteral("Heroes of Might and Magic V"), central), 0, Qt::AlignBottom);
    profileRow->addStretch(1);
    layout->addLayout(profileRow);

    auto* pages = new QTabWidget(central);
    pages->setMinimumSize(617, 416);
    // Without scroll buttons the tab bar asks for enough width to show all its tabs, which also
    // counts towards the window's size hint.
    pages->setUsesScrollButtons(false);
    for (const char* tab : kTabs)
        pages->addTab(new QWidget(pages), QString::fromUtf8(tab));
    // Relies on the tabs having been added in the order of kTabs.
    BuildStandardPage(*pages->widget(0));
    pages->setCurrentIndex(0);
    // The only stretched item in this column, so spare height goes to the tabs, not to the profile
    // and preset rows.
    layout->addWidget(pages, 1);

    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    const auto preset = [central](const char* caption, const char* hint) {
        auto* button = new QPushButton(QString::fromUtf8(caption), central);
        // Keeps the buttons out of the Tab order, and a click on one leaves the focus where it
        // was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(161);
        SetHint(*button, QString::fromUtf8(hint));
        return button;
    };
    presetRow->addWidget(preset("Defaults", "Set every option to its default"));
    // Pushes "Defaults" to the left edge and the other two buttons to the right.
    presetRow->addStretch(1);
    presetRow->addWidget(preset("Best Performance", "Tune the game for the highest speed"));
    presetRow->addWidget(preset("Convenience", "Settings for convenient play"));
    layout->addLayout(presetRow);
    window.setCentralWidget(central);
    // The window gets a fixed size below, so a grip would have nothing to do.
    window.statusBar()->setSizeGripEnabled(false);
    window.setWindowTitle(QStringLiteral("Morvane v2.0"));

    // Morvane's size: its design size, or what its contents need; the benchmark gives the size
    // Morvane's window painted.
    const QStringList size = qEnvironmentVariable("MINIMAL_WINDOW_SIZE").split(QLatin1Char('x'));
    // Brings the central layout up to date now, before the size hints are read and before the
    // event loop runs.
    layout->activate();
    // "1280x720" splits into two parts and is taken as given. An unset variable gives a single
    // empty part, so the size is worked out instead, taking the larger width and height
    // separately: hints of 600x560 would give 635x560. A part that is not a number reads as 0.
    window.setFixedSize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt())
                                         : window.minimumSizeHint().expandedTo(window.sizeHint()).expandedTo({635, 539}));
    // Done before show(), because changing the flags hides a window that is already visible.
    window.setWindowFlags(window.windowFlags() & ~Qt::WindowMaximizeButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Needs the final size, so it follows setFixedSize. A copy of the frame is centred on the
        // screen area left free by panels, and the window then moves to its corner.
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    // Set up before show(), so that it is in place when the first paint comes. Without the
    // variable the program runs until its window is closed.
    if (qEnvironmentVariableIsSet("MORVANE_QUIT_AFTER_FIRST_PAINT"))
        (new morvane::FirstPaintQuit(window))->Ready();
    window.show();
    return QApplication::exec();
}
