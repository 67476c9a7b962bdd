#include "holvek/common/PathResolver.h"

#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Module.h"
#include "holvek/platform/Mutex.h"
#include "holvek/shared/NoThrow.h"

namespace holvek::common
{

namespace
{

const char* variableOf(PathResolver::PathSpecifier specifier)
{
    switch (specifier)
    {
    case PathResolver::USER_PROFILE:
        return "UserProfile";
    case PathResolver::ALL_USERS_PROFILE:
    case PathResolver::COMMON_PROFILE:
        return "AllUsersProfile";
    case PathResolver::HOME_DIRECTORY:
        return "HOLVEK_HOME";
    }
    return nullptr;
}

// Windows paths are at most 260 characters; a POSIX path may be longer, and is kept whole.
const unsigned int MODULE_PATH_CAPACITY = 4096;

// The module path and the lock that guards its filling. The mutex is created on the first call
// (the initialisation of a local static is itself thread-safe) and closed at process exit.
struct ModulePath
{
    ModulePath() : mutex(platform::createMutex()) {}
    ~ModulePath() { platform::destroyMutex(mutex); }
    ModulePath(const ModulePath&) = delete;
    ModulePath& operator=(const ModulePath&) = delete;

    platform::MutexHandle mutex;
    char buffer[MODULE_PATH_CAPACITY] = {};
};

} // namespace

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
                               folder += platform::pathSeparator();
                               folder += subPath;
                               path.swap(folder);
                               return true;
                           });
}

bool PathResolver::resolveForWin32(PathSpecifier specifier, std::string& path)
{
    const char* variable = variableOf(specifier);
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
    static ModulePath modulePath;
    platform::lockMutex(modulePath.mutex);
    // This copy of the platform layer is linked into HVCommon, so its own module is HVCommon.
    if (modulePath.buffer[0] == '\0')
        platform::getOwnModuleFileName(modulePath.buffer, MODULE_PATH_CAPACITY);
    platform::unlockMutex(modulePath.mutex);
    return modulePath.buffer;
}

} // namespace holvek::common
