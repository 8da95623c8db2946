#pragma once

#include "core/platform/WinePrefixes.h"
#include "core/programs/LaunchPlan.h"

namespace morvane {

// The launch context of this process: its PATH, and where to look for prefixes and libraries.
LaunchContext CurrentLaunchContext(const Environment& environment);

// Carries out a plan decided by the core: the program runs detached, with its arguments as a list
// and never through a shell. Throws MorvaneError with the system's reason when it cannot start.
void ExecuteLaunchPlan(const LaunchPlan& plan);

} // namespace morvane
