#pragma once

#include "holvek/common/CommonExport.h"

#include "holvek/platform/Handles.h"

#include <string>

namespace holvek::common
{

/// Loading shared libraries by name at run time, for code compiled outside HVCommon (the plug-in
/// manager is a template that each library using it compiles in). The operating system's loader
/// does the work:
/// Windows: LoadLibraryExA searching beside the application first, then the system's folders,
/// never the current directory or PATH (".dll" appended to a name without extension),
/// GetProcAddress, FreeLibrary.
/// Linux: dlopen (".so" appended to a name without extension; a name without a folder is also
/// looked up beside the executable, as the Windows loader does), dlsym, dlclose.
///
/// Thread safety: any thread; the system's loader serialises its own work.
class HV_COMMON_API LibraryLoader
{
public:
    /// The path handed to the loader for a library name: the extension appended when the file name
    /// has none; a relative path with a folder in it placed under baseFolder (the folder of the
    /// settings file that named it), or under the executable's folder when baseFolder is empty or
    /// null, never the current directory; absolute paths and bare names otherwise as they are.
    static std::string getLoadPath(const char* name, const char* baseFolder);

    /// Null when the library cannot be loaded (also for a null or empty path).
    static platform::LibraryHandle loadLibrary(const char* path);
    /// As above; on failure error holds why, in the loader's own words (dlerror, or the system's
    /// message for GetLastError with its code).
    static platform::LibraryHandle loadLibrary(const char* path, std::string& error);

    /// The full path of the file the loader opened; empty when it cannot tell.
    static std::string getLibraryFilePath(platform::LibraryHandle library);

    /// The address of the export of that exact name, or null.
    static void* findSymbol(platform::LibraryHandle library, const char* name);

    /// Unloads; null is ignored.
    static void freeLibrary(platform::LibraryHandle library);

    LibraryLoader() = delete;
};

} // namespace holvek::common
