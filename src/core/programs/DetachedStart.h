#pragma once

#include "core/programs/LaunchPlan.h"

namespace morvane {

// Carries out a Run plan without a window and without waiting: the program runs in a session of
// its own, with no terminal, its output going nowhere, so it outlives the command that started
// it. Never through a shell. Throws MorvaneError ("Cannot start ...: <reason>") when the program
// cannot be run; a desktop plan (Windows only) and any start on Windows are refused the same way.
void StartDetached(const LaunchPlan& plan);

} // namespace morvane
