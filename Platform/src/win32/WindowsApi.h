#pragma once

// The one place the Win32 backend includes <windows.h>, with the same trimming everywhere:
// no min/max macros, no rarely used parts of the API.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
