/*
 * Turns a library name into a load path, opens it, and on failure hands the loader's reason to a
 * caller that passed error.
 */
#include "holvek/platform/Library.h"

#include "LibraryOpen.h"

namespace holvek::platform
{

LibraryHandle loadLibrary(const char* name, std::string* error)
{
    const std::string path = libraryLoadPath(name, "");
    std::string reason = "no library name";
    LibraryHandle library = path.empty() ? nullptr : detail::openLibraryPath(path, reason);
    if (!library && error)
        *error = reason;
    return library;
}

} // namespace holvek::platform
