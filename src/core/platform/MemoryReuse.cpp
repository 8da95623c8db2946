#include "core/platform/MemoryReuse.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morvane {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to the C library's largest setting come from the heap, where a freed block is
    // reused, rather than from mappings of their own, which are unmapped on every free; up to
    // twice that of free memory stays at the heap's end.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
#endif
}

} // namespace morvane
