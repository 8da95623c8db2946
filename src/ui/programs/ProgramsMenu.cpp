#include "ui/programs/ProgramsMenu.h"

#include "ui/app/QtText.h"

#include <QAction>

namespace morvane {

void ShowProgramSlots(const std::array<QAction*, kMaxPrograms>& actions,
                      const std::array<ProgramSlot, kMaxPrograms>& programSlots) {
    for (std::size_t k = 0; k < actions.size(); ++k) {
        QAction* action = actions[k];
        const ProgramSlot& slot = programSlots[k];
        if (!slot.visible) {
            action->setText(QLatin1String(kEmptyProgramSlotCaption));
            action->setToolTip({});
            action->setStatusTip({});
            action->setVisible(false);
            continue;
        }
        // A menu takes '&' for a mnemonic; a program called "Tom & Jerry" keeps its name.
        action->setText(ToQString(slot.caption).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The status bar tells what the item starts, and so why it is greyed out when the file is gone.
        action->setToolTip(ToQString(slot.path));
        action->setStatusTip(ToQString(slot.path));
        action->setEnabled(slot.enabled);
        action->setVisible(true);
    }
}

} // namespace morvane
