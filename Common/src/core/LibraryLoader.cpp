/*
 * Forwards loading, symbol lookup and freeing to the platform layer. Loading runs under noThrow
 * with a null handle as its fallback, so callers must check for null.
 */
#include "holvek/common/LibraryLoader.h"

#include "holvek/platform/Library.h"
#include "holvek/shared/NoThrow.h"

namespace holvek::common
{

platform::LibraryHandle LibraryLoader::loadLibrary(const char* path)
{
    return shared::noThrow<platform::LibraryHandle>(nullptr, [&] { return platform::loadLibrary(path); });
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
