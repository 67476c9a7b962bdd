#include "holvek/common/PathResolver.h"

#include "holvek/platform/Environment.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/shared/ProfilePaths.h"

#include <utility>

namespace holvek::common
{

bool PathResolver::resolve(PathSpecifier specifier, std::string& path)
{
    return resolveForWin32(specifier, path);
}

bool PathResolver::resolve(PathSpecifier specifier, std::string subPath, std::string& path)
{
    // resolveForWin32 throws nothing itself; the joining may run out of memory.
    std::string folder;
    if (!resolveForWin32(specifier, folder))
        return false;
    return shared::noThrow(false,
                           [&]
                           {
                               path = shared::joinSubPath(std::move(folder), subPath);
                               return true;
                           });
}

bool PathResolver::resolveForWin32(PathSpecifier specifier, std::string& path)
{
    const char* variable = shared::profileVariable(specifier);
    if (!variable)
        return resolveDefault();
    return shared::noThrow(false,
                           [&]
                           {
                               std::string folder;
                               // An empty value would name the root of the file system: it counts as unset.
                               if (!platform::getProfileFolderVariable(variable, folder) || folder.empty())
                                   return false;
                               path.swap(folder);
                               return true;
                           });
}

bool PathResolver::resolveDefault()
{
    return false;
}

const char* PathResolver::getCommonDllPath()
{
    // Compiled into HVCommon, so the module is HVCommon.
    return shared::ownModulePath();
}

} // namespace holvek::common
