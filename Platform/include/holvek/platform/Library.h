#pragma once

#include "holvek/platform/Handles.h"

// Loading libraries by name at run time.
// Windows: LoadLibraryA (its search order; ".dll" is appended to a name without extension),
// GetProcAddress, FreeLibrary.
// POSIX: dlopen / dlsym / dlclose. A name without extension gets ".so" appended; a name without a
// folder is looked up by dlopen's rules and then in the folder of the executable, as the Windows
// loader looks beside the application.

namespace holvek::platform
{

// Null when the library cannot be loaded.
LibraryHandle loadLibrary(const char* name);

// The address of an exported symbol, or null.
void* findSymbol(LibraryHandle library, const char* name);

// Unloads; null is ignored.
void freeLibrary(LibraryHandle library);

} // namespace holvek::platform
