#include "holvek/platform/Library.h"

#include "WindowsApi.h"

#include <string>

namespace holvek::platform
{

LibraryHandle loadLibrary(const char* name)
{
    if (!name || !*name)
        return nullptr;
    // The loader wants backslashes in a path; a file name cannot hold '/', so turning it into the
    // separator changes no name.
    std::string path(name);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return LoadLibraryA(path.c_str());
}

void* findSymbol(LibraryHandle library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void freeLibrary(LibraryHandle library)
{
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace holvek::platform
