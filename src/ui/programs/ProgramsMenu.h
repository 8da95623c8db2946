#pragma once

#include "core/programs/ProgramList.h"

#include <array>

class QAction;

namespace morvane {

// The caption an empty slot of the Programs menu carries.
inline constexpr char kEmptyProgramSlotCaption[] = "Programm";

// Puts the stored programs on the ten slots of the Programs menu: slot k shows entry k, enabled
// when its file exists, or is hidden.
void ShowProgramSlots(const std::array<QAction*, kMaxPrograms>& actions,
                      const std::array<ProgramSlot, kMaxPrograms>& programSlots);

} // namespace morvane
