#pragma once

#include "holvek/common/CommonExport.h"

#include <string>

namespace holvek::common
{

/// The common library's own resolver of well-known folders, so that it needs no settings code:
/// folders come from environment variables, as the settings library's PathUtil finds them, but a
/// process under the system account gets its own profile folder (there is no registry fallback).
///
/// Thread safety: any thread: it only reads the environment, and the module path is filled once
/// under a lock.
class HV_COMMON_API PathResolver
{
public:
    /// The folders a path can start from, as the environment names them.
    enum PathSpecifier
    {
        USER_PROFILE = 0,      ///< "UserProfile"
        ALL_USERS_PROFILE = 1, ///< "AllUsersProfile"
        COMMON_PROFILE = 2,    ///< "AllUsersProfile"
        HOME_DIRECTORY = 3     ///< "HOLVEK_HOME"
    };

    PathResolver() {}
    ~PathResolver() {}

    /// Replaces path by the folder (as the variable holds it, on POSIX with the platform's folder
    /// where a profile variable is unset). False, path unchanged, when there is none (an empty
    /// variable counts as unset) or the specifier is not a PathSpecifier.
    bool resolve(PathSpecifier specifier, std::string& path);

    /// As above, with one path separator and subPath, verbatim, appended to the folder.
    bool resolve(PathSpecifier specifier, std::string subPath, std::string& path);

    /// The full path and file name of the common library's file; the same buffer on every call,
    /// filled under a lock on first use (empty when the loader cannot tell).
    static const char* getCommonDllPath();

private:
    bool resolveForWin32(PathSpecifier specifier, std::string& path);
    /// Resolves nothing.
    bool resolveDefault();
};

} // namespace holvek::common
