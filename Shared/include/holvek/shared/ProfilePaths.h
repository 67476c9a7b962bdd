#pragma once

// What the two path resolvers (HVCommon's PathResolver, HVInternal's PathUtil) share: the variable
// that names each well-known folder, the joining of a sub-path, and the file of the library the
// code is linked into, looked up once under a lock (each library compiles this in, so each one finds
// its own module).

#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Module.h"
#include "holvek/platform/Mutex.h"

#include <string>

namespace holvek::shared
{

// By the specifier value both resolvers use: 0 the user profile, 1 the all-users profile, 2 the
// common profile (also "AllUsersProfile"), 3 the kit's home folder. Null for any other value.
inline const char* profileVariable(int specifier)
{
    switch (specifier)
    {
    case 0:
        return "UserProfile";
    case 1:
    case 2:
        return "AllUsersProfile";
    case 3:
        return "HOLVEK_HOME";
    default:
        return nullptr;
    }
}

// folder, one separator and subPath verbatim (nothing normalised). May throw std::bad_alloc.
inline std::string joinSubPath(std::string folder, const std::string& subPath)
{
    folder += platform::pathSeparator();
    folder += subPath;
    return folder;
}

// The full path of the module this code is linked into; the same buffer on every call, filled on
// the first call that finds it empty (empty when the loader cannot tell). Any thread may call it.
inline const char* ownModulePath()
{
    // Windows paths are at most 260 characters; a POSIX path may be longer, and is kept whole.
    constexpr unsigned int CAPACITY = 4096;
    // The mutex is created on the first call (a local static's initialisation is itself
    // thread-safe) and closed at process exit.
    struct ModulePath
    {
        ModulePath() : mutex(platform::createMutex()) {}
        ~ModulePath() { platform::destroyMutex(mutex); }
        ModulePath(const ModulePath&) = delete;
        ModulePath& operator=(const ModulePath&) = delete;

        platform::MutexHandle mutex;
        char buffer[CAPACITY] = {};
    };
    static ModulePath modulePath;
    platform::lockMutex(modulePath.mutex);
    if (modulePath.buffer[0] == '\0')
        platform::getOwnModuleFileName(modulePath.buffer, CAPACITY);
    platform::unlockMutex(modulePath.mutex);
    return modulePath.buffer;
}

} // namespace holvek::shared
