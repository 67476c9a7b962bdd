#include "holvek/internal/PathUtil.h"

#include "NoThrow.h"
#include "Text.h"

#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Module.h"

namespace holvek::internal
{

namespace
{

// Looked up once per process, on the first resolution; kept until the process ends.
bool s_systemProfileLookedUp = false;
std::string& systemProfilePath()
{
    static std::string path;
    return path;
}

// Long enough for any path the loader reports on either platform (PATH_MAX on Linux).
char s_currentDllPath[4096] = {};

const char* variableName(PathUtil::PathSpecifier specifier)
{
    switch (specifier)
    {
    case PathUtil::USER_PROFILE:
        return "UserProfile";
    case PathUtil::ALL_USERS_PROFILE:
    case PathUtil::COMMON_PROFILE:
        return "AllUsersProfile";
    case PathUtil::HOME_DIRECTORY:
        return "HOLVEK_HOME";
    }
    return nullptr;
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
                               folder += platform::pathSeparator();
                               folder += subPath;
                               path.swap(folder);
                               return true;
                           });
}

const char* PathUtil::getCurrentDllPath()
{
    if (!s_currentDllPath[0])
        platform::getOwnModuleFileName(s_currentDllPath, sizeof s_currentDllPath);
    return s_currentDllPath;
}

bool PathUtil::resolveFolder(PathSpecifier specifier, std::string& path)
{
    if (!s_systemProfileLookedUp)
    {
        s_systemProfileLookedUp = true;
        platform::getSystemAccountProfilePath(systemProfilePath());
    }
    const char* name = variableName(specifier);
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
