#pragma once

#include "holvek/platform/Handles.h"
#include "holvek/system/SystemClientFactory.h"

namespace holvek::common
{

// The outside system-client library, loaded at run time. Every call into it is guarded: a missing
// library, a missing entry point or a call that raises gives no client and no message.
// Compiled into each kit library that talks to the system service (a static library of hidden
// symbols, like the platform layer).
class SystemClientLibrary
{
public:
    // Loads the library of that name now (the platform layer adds the file extension).
    explicit SystemClientLibrary(const char* libraryName);
    ~SystemClientLibrary();
    SystemClientLibrary(const SystemClientLibrary&) = delete;
    SystemClientLibrary& operator=(const SystemClientLibrary&) = delete;

    // The process-wide HVSystemClient_Win32, loaded on first use and kept loaded until the process
    // ends, because clients made through it may outlive any one kit object.
    static SystemClientLibrary& shared();

    // Whether the library and both entry points were found.
    bool isLoaded() const { return m_create && m_destroy; }

    // A client registered under the name, or null.
    system::SystemClient* createClient(const char* clientName) const;

    // Destroys a client made by createClient; the pointer is null afterwards, whether or not the
    // call succeeded. A null pointer is ignored.
    void destroyClient(system::SystemClient*& client) const;

private:
    platform::LibraryHandle m_library = nullptr;
    system::CreateSystemClientFunction m_create = nullptr;
    system::DestroySystemClientFunction m_destroy = nullptr;
};

} // namespace holvek::common
