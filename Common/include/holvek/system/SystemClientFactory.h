#pragma once

#include "holvek/system/SystemClientExport.h"

namespace holvek::system
{

class SystemClient;

/// The entry points of HVSystemClient_Win32.
///
/// Thread safety: the kit calls them from the thread that builds a DisplayInfo or runs
/// StereoLeftRightDetect::initialize and shutdown; each client is then used by that caller alone.
class HV_SYSTEM_CLIENT_API SystemClientFactory
{
public:
    /// A new client registered with the service under the given name, or null.
    static SystemClient* createSystemClientInternal(const char* name);

    /// Destroys a client made by createSystemClientInternal and sets the pointer to null.
    static void destroySystemClientInternal(SystemClient*& client);
};

/// How a caller that loads the library at run time reaches the two entry points: their types, and
/// the names under which the library exports them (the C++ names of the static members, as both
/// GCC targets of the kit spell them).
///@{
using CreateSystemClientFunction = SystemClient* (*)(const char* name);
using DestroySystemClientFunction = void (*)(SystemClient*& client);

inline constexpr const char* SYSTEM_CLIENT_LIBRARY_NAME = "HVSystemClient_Win32";
inline constexpr const char* SYSTEM_CLIENT_CREATE_SYMBOL =
    "_ZN6holvek6system19SystemClientFactory26createSystemClientInternalEPKc";
inline constexpr const char* SYSTEM_CLIENT_DESTROY_SYMBOL =
    "_ZN6holvek6system19SystemClientFactory27destroySystemClientInternalERPNS0_12SystemClientE";
///@}

} // namespace holvek::system
