#include "StandInHooks.h"

#include "holvek/platform/Environment.h"
#include "holvek/system/LeftRightAutoDetectionListener.h"
#include "holvek/system/SystemClient.h"
#include "holvek/system/SystemClientFactory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A stand-in for the display's system client: no service behind it, every answer comes from the
// environment variables listed in StandInHooks.h.

namespace holvek::system
{

namespace
{

std::string environment(const char* name)
{
    std::string value;
    platform::getEnvironmentVariable(name, value);
    return value;
}

class StandInClient;

// Every live client, so that a destroy of an unknown pointer is counted instead of freeing it twice.
struct Registry
{
    std::mutex mutex;
    std::set<StandInClient*> clients;
    int strayDestroys = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

class StandInClient final : public SystemClient
{
public:
    bool isHardwarePresent(bool& present) const override
    {
        present = environment("HOLVEK_SYSTEM_CLIENT_HARDWARE") == "1";
        return present;
    }

    bool isConnected() const override { return m_connected || environment("HOLVEK_SYSTEM_CLIENT_CONNECTED") == "1"; }

    bool connect(const char* /*serverAddress*/, unsigned int messageSize, char* message) override
    {
        std::string error;
        if (!platform::getEnvironmentVariable("HOLVEK_SYSTEM_CLIENT_CONNECT_ERROR", error))
        {
            m_connected = true;
            return true;
        }
        if (message && messageSize > 0)
        {
            std::size_t length = std::min<std::size_t>(error.size(), messageSize - 1);
            std::memcpy(message, error.data(), length);
            message[length] = '\0';
        }
        return false;
    }

    bool addLeftRightAutoDetectionListener(LeftRightAutoDetectionListener* listener) override
    {
        if (!listener)
            return false;
        std::lock_guard<std::mutex> lock(registry().mutex);
        m_listeners.push_back(listener);
        return true;
    }

    bool beginLeftRightDetection() override
    {
        if (environment("HOLVEK_SYSTEM_CLIENT_BEGIN") == "0")
            return false;
        m_passes = 0;
        m_detected = false;
        return true;
    }

    bool getLeftRightDetectionState(bool& detected, unsigned int& state, double& confidence) override
    {
        ++m_passes;
        int detectAfter = std::atoi(environment("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER").c_str());
        m_detected = m_detected || (detectAfter > 0 && m_passes >= static_cast<unsigned int>(detectAfter));
        detected = m_detected;
        state = m_passes;
        confidence = m_detected ? 1.0 : 0.0;
        return true;
    }

    bool endLeftRightDetection(bool& detected, unsigned int& state, double& confidence) override
    {
        detected = m_detected;
        state = m_passes;
        confidence = m_detected ? 1.0 : 0.0;
        return true;
    }

    // Listeners registered with this client (copied under the registry lock by the caller).
    const std::vector<LeftRightAutoDetectionListener*>& listeners() const { return m_listeners; }

private:
    bool m_connected = false;
    unsigned int m_passes = 0;
    bool m_detected = false;
    std::vector<LeftRightAutoDetectionListener*> m_listeners;
};

} // namespace

// The stand-in registers with no service, so the name goes unused.
SystemClient* SystemClientFactory::createSystemClientInternal(const char* /*name*/)
{
    std::string mode = environment("HOLVEK_SYSTEM_CLIENT_CREATE");
    if (mode == "fail")
        return nullptr;
    if (mode == "throw")
        throw std::runtime_error("system client stand-in: creation refused");
    auto* client = new StandInClient;
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().clients.insert(client);
    return client;
}

void SystemClientFactory::destroySystemClientInternal(SystemClient*& client)
{
    Registry& state = registry();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        auto found = state.clients.find(static_cast<StandInClient*>(client));
        if (found == state.clients.end())
        {
            ++state.strayDestroys;
            client = nullptr;
            return;
        }
        state.clients.erase(found);
    }
    delete static_cast<StandInClient*>(client);
    client = nullptr;
}

} // namespace holvek::system

extern "C"
{

    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInLiveClients()
    {
        auto& state = holvek::system::registry();
        std::lock_guard<std::mutex> lock(state.mutex);
        return static_cast<int>(state.clients.size());
    }

    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInStrayDestroys()
    {
        auto& state = holvek::system::registry();
        std::lock_guard<std::mutex> lock(state.mutex);
        return state.strayDestroys;
    }

    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInNotify()
    {
        std::vector<holvek::system::LeftRightAutoDetectionListener*> listeners;
        {
            auto& state = holvek::system::registry();
            std::lock_guard<std::mutex> lock(state.mutex);
            for (auto* client : state.clients)
                listeners.insert(listeners.end(), client->listeners().begin(), client->listeners().end());
        }
        // Called outside the lock: a listener may create or destroy clients.
        for (auto* listener : listeners)
            listener->onLeftRightAutoDetection();
        return static_cast<int>(listeners.size());
    }
}
