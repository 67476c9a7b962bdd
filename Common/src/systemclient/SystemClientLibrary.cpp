#include "SystemClientLibrary.h"

#include "holvek/platform/Library.h"
#include "holvek/shared/NoThrow.h"

namespace holvek::common
{

SystemClientLibrary::SystemClientLibrary(const char* libraryName) : m_library(platform::loadLibrary(libraryName))
{
    if (!m_library)
        return;
    m_create = reinterpret_cast<system::CreateSystemClientFunction>(
        platform::findSymbol(m_library, system::SYSTEM_CLIENT_CREATE_SYMBOL));
    m_destroy = reinterpret_cast<system::DestroySystemClientFunction>(
        platform::findSymbol(m_library, system::SYSTEM_CLIENT_DESTROY_SYMBOL));
    if (!isLoaded())
    {
        m_create = nullptr;
        m_destroy = nullptr;
    }
}

SystemClientLibrary::~SystemClientLibrary()
{
    platform::freeLibrary(m_library);
}

SystemClientLibrary& SystemClientLibrary::shared()
{
    // Never destroyed: the library must stay mapped while any client exists, up to process exit.
    static SystemClientLibrary* library = new SystemClientLibrary(system::SYSTEM_CLIENT_LIBRARY_NAME);
    return *library;
}

system::SystemClient* SystemClientLibrary::createClient(const char* clientName) const
{
    if (!m_create)
        return nullptr;
    // The outside library may throw: nothing of it crosses into the kit's callers.
    return shared::noThrow<system::SystemClient*>(nullptr, [&] { return m_create(clientName); });
}

void SystemClientLibrary::destroyClient(system::SystemClient*& client) const
{
    if (!client)
        return;
    if (!m_destroy)
    {
        client = nullptr;
        return;
    }
    shared::noThrow([&] { m_destroy(client); });
    client = nullptr;
}

} // namespace holvek::common
