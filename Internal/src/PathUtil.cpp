#include "holvek/internal/PathUtil.h"

#include "NoThrow.h"
#include "Text.h"

#include "holvek/platform/Environment.h"
#include "holvek/shared/ProfilePaths.h"

#include <utility>

namespace holvek::internal
{

namespace
{

// Looked up once per process, on the first resolution from any thread (a local static's
// initialisation is itself thread-safe); kept until the process ends.
const std::string& systemProfilePath()
{
    static const std::string path = []
    {
        std::string found;
        platform::getSystemAccountProfilePath(found);
        return found;
    }();
    return path;
}

} // namespace

bool PathUtil::resolve(PathSpecifier specifier, std::string& path)
{
    return detail::noThrow(false, [&] { return resolveFolder(specifier, path); });
}

bool PathUtil::resolve(PathSpecifier specifier, std::string subPath, std::string& path)
{
    return detail::noThrow(false,
                           [&]
                           {
                               std::string folder;
                               if (!resolveFolder(specifier, folder))
                                   return false;
                               path = shared::joinSubPath(std::move(folder), subPath);
                               return true;
                           });
}

const char* PathUtil::getCurrentDllPath()
{
    // Compiled into HVInternal, so the module is HVInternal.
    return shared::ownModulePath();
}

bool PathUtil::resolveFolder(PathSpecifier specifier, std::string& path)
{
    const char* name = shared::profileVariable(specifier);
    if (!name)
        return false;
    std::string value;
    // An empty value would put the settings at the root of the file system: treated as unset.
    if (!platform::getProfileFolderVariable(name, value) || value.empty())
        return false;
    // A service runs with the system account's profile as its user profile; it shares the
    // all-users profile instead. That fallback must itself resolve, or the call fails.
    const std::string& systemProfile = systemProfilePath();
    if (specifier != ALL_USERS_PROFILE && !systemProfile.empty() &&
        detail::equalsIgnoringCase(value.c_str(), systemProfile.c_str()))
        return resolveFolder(ALL_USERS_PROFILE, path);
    path.swap(value);
    return true;
}

} // namespace holvek::internal
