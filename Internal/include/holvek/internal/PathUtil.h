#pragma once

#include "holvek/internal/InternalExport.h"

#include <string>

namespace holvek::internal
{

/// Well-known folders from the environment, and the file of this library itself.
/// Folders come from "UserProfile", "AllUsersProfile" and "HOLVEK_HOME"; where the platform has
/// its own folder for an unset profile variable (the XDG folders on POSIX) that one is used.
/// A process running under the system account, whose user profile is that account's profile,
/// gets the all-users profile instead (Windows only).
///
/// Thread safety: any thread. getCurrentDllPath's buffer is filled once, under a lock; the system
/// account's profile is looked up once, on the first resolve that needs it.
class HV_INTERNAL_API PathUtil
{
public:
    /// The folders a path can start from, and the variables that name them.
    enum PathSpecifier : int
    {
        USER_PROFILE = 0,      ///< "UserProfile", system-account fallback
        ALL_USERS_PROFILE = 1, ///< "AllUsersProfile", never a fallback
        COMMON_PROFILE = 2,    ///< "AllUsersProfile", system-account fallback
        HOME_DIRECTORY = 3     ///< "HOLVEK_HOME", system-account fallback
    };

    /// Nothing to copy: every member is static.
    PathUtil& operator=(const PathUtil&) { return *this; }

    /// The folder, as the variable holds it (no separator added or removed). False, path
    /// unchanged, for an unset or empty variable or an invalid specifier.
    static bool resolve(PathSpecifier specifier, std::string& path);
    /// As above, followed by one separator and subPath verbatim (nothing is normalised).
    static bool resolve(PathSpecifier specifier, std::string subPath, std::string& path);

    /// Full path of this library's module file; the same buffer on every call, filled on the
    /// first call that finds it empty. Empty when the loader cannot tell.
    static const char* getCurrentDllPath();

private:
    static bool resolveFolder(PathSpecifier specifier, std::string& path);
};

} // namespace holvek::internal
