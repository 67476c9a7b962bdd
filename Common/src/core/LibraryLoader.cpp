#include "holvek/common/LibraryLoader.h"

#include "holvek/platform/Library.h"

namespace holvek::common
{

platform::LibraryHandle LibraryLoader::loadLibrary(const char* path)
{
    try
    {
        return platform::loadLibrary(path);
    }
    catch (...)
    {
        return nullptr;
    }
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
