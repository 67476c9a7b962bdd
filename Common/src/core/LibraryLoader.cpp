/*
 * Puts the platform layer's library calls behind LibraryLoader. The calls that build a path or
 * open a library run inside shared::noThrow with an empty or null fallback, so callers test the
 * result; symbol lookup and freeing go straight through.
 */
#include "holvek/common/LibraryLoader.h"

#include "holvek/platform/Library.h"
#include "holvek/shared/NoThrow.h"

namespace holvek::common
{

std::string LibraryLoader::getLoadPath(const char* name, const char* baseFolder)
{
    return shared::noThrow<std::string>(std::string(), [&] { return platform::libraryLoadPath(name, baseFolder); });
}

platform::LibraryHandle LibraryLoader::loadLibrary(const char* path)
{
    return shared::noThrow<platform::LibraryHandle>(nullptr, [&] { return platform::loadLibrary(path); });
}

platform::LibraryHandle LibraryLoader::loadLibrary(const char* path, std::string& error)
{
    // Cleared first, so that text found after the call comes from this attempt alone.
    error.clear();
    platform::LibraryHandle library =
        shared::noThrow<platform::LibraryHandle>(nullptr, [&] { return platform::loadLibrary(path, &error); });
    // A null handle without text still has to give the caller a reason to show.
    if (!library && error.empty())
        error = "out of memory";
    return library;
}

std::string LibraryLoader::getLibraryFilePath(platform::LibraryHandle library)
{
    return shared::noThrow<std::string>(std::string(), [&] { return platform::libraryFilePath(library); });
}

void* LibraryLoader::findSymbol(platform::LibraryHandle library, const char* name)
{
    return platform::findSymbol(library, name);
}

void LibraryLoader::freeLibrary(platform::LibraryHandle library)
{
    platform::freeLibrary(library);
}

} // namespace holvek::common
