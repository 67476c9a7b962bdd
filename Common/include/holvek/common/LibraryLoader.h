#pragma once

#include "holvek/common/CommonExport.h"

#include "holvek/platform/Handles.h"

namespace holvek::common
{

// Loading shared libraries by name at run time, for code compiled outside HVCommon (the plug-in
// manager is a template that each library using it compiles in). The operating system's loader
// does the work:
// Windows: LoadLibraryA (its search order; ".dll" appended to a name without extension),
// GetProcAddress, FreeLibrary.
// Linux: dlopen (".so" appended to a name without extension; a name without a folder is also
// looked up beside the executable, as the Windows loader does), dlsym, dlclose.
class HV_COMMON_API LibraryLoader
{
public:
    // Null when the library cannot be loaded (also for a null or empty path).
    static platform::LibraryHandle loadLibrary(const char* path);

    // The address of the export of that exact name, or null.
    static void* findSymbol(platform::LibraryHandle library, const char* name);

    // Unloads; null is ignored.
    static void freeLibrary(platform::LibraryHandle library);

    LibraryLoader() = delete;
};

} // namespace holvek::common
