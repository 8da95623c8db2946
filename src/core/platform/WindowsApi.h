#pragma once

// <windows.h> as the core includes it: without the min and max macros (they break std::min) and
// without the rarely used parts. Include it only under _WIN32.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
