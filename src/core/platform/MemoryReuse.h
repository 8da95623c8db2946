#pragma once

namespace morvane {

// A session may load and save a large profile again and again. Memory freed after one load is
// kept for the next instead of being handed back to the system at once and faulted in anew, which
// on virtual machines costs more than the work on the profile itself. Call it once, at the start
// of the process, before other threads run. Where the C library offers no such setting, it does
// nothing.
void KeepFreedMemoryForReuse();

} // namespace morvane
