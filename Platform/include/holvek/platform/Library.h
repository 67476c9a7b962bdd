#pragma once

#include "holvek/platform/Handles.h"

#include <string>

// Loading libraries by name at run time.
// Windows: LoadLibraryExA with the LOAD_LIBRARY_SEARCH_* flags (the folder of the application,
// then the system's folders and those added with AddDllDirectory; the current directory and PATH
// never), GetProcAddress, FreeLibrary, FormatMessageA of GetLastError for the reason.
// POSIX: dlopen / dlsym / dlclose, dlerror for the reason, dlinfo for the file that was opened.
// A name without a folder is looked up by dlopen's rules and then in the folder of the executable,
// as the Windows loader looks beside the application.

namespace holvek::platform
{

// The path handed to the loader for a library name: ".dll" (Windows) or ".so" (POSIX) appended
// when the file name has no extension; an absolute path otherwise unchanged; a relative path that
// holds a separator placed under baseFolder (made absolute when it is relative), or under the
// executable's folder when baseFolder is empty, so that the current directory never decides which
// file opens; a bare name unchanged (the loader's search). Empty for a null or empty name.
std::string libraryLoadPath(const char* name, const char* baseFolder);

// Loads a path as libraryLoadPath gives it. Null when the library cannot be loaded; error (when
// given) then holds the loader's own text.
LibraryHandle loadLibrary(const char* path, std::string* error = nullptr);

// The full path of the file the loader opened for the library; empty when it cannot tell.
std::string libraryFilePath(LibraryHandle library);

// The address of an exported symbol, or null.
void* findSymbol(LibraryHandle library, const char* name);

// Unloads; null is ignored.
void freeLibrary(LibraryHandle library);

} // namespace holvek::platform
