#include "StandInHooks.h"

#include "holvek/platform/Environment.h"
#include "holvek/system/LeftRightAutoDetectionListener.h"
#include "holvek/system/SystemClient.h"
#include "holvek/system/SystemClientFactory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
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

// Appends one line to the journal file, when there is one.
void journal(const char* call)
{
    std::string path;
    if (!platform::getEnvironmentVariable("HOLVEK_SYSTEM_CLIENT_JOURNAL", path) || path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "a"))
    {
        std::fprintf(file, "client.%s\n", call);
        std::fclose(file);
    }
}

class StandInClient;

// A notification as a system client built by any compiler calls it: entry 1 of the listener's
// table (LeftRightAutoDetectionListener.h), on 32-bit Windows thiscall. Calling through the table
// rather than the C++ member keeps the kit's half of that binary contract under test.
#if defined(_WIN32) && defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
using Notification = void(__attribute__((thiscall)) *)(LeftRightAutoDetectionListener* self);
#pragma GCC diagnostic pop
#else
using Notification = void (*)(LeftRightAutoDetectionListener* self);
#endif
constexpr int ON_LEFT_RIGHT_AUTO_DETECTION_SLOT = 1;

void notifyThroughTable(LeftRightAutoDetectionListener* listener)
{
    const Notification* table = *reinterpret_cast<const Notification* const*>(listener);
    table[ON_LEFT_RIGHT_AUTO_DETECTION_SLOT](listener);
}

// Every live client, so that a destroy of an unknown pointer is counted instead of freeing it twice.
struct Registry
{
    std::mutex mutex;
    std::set<StandInClient*> clients;
    int strayDestroys = 0;
    char lastConnect[96] = "";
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

    bool connect(const char* serverAddress, unsigned int messageSize, char* message) override
    {
        bool zeroed = message != nullptr;
        for (unsigned int i = 0; message && i < messageSize; ++i)
            zeroed = zeroed && message[i] == '\0';
        {
            Registry& state = registry();
            std::lock_guard<std::mutex> lock(state.mutex);
            std::snprintf(state.lastConnect, sizeof state.lastConnect, "%s %u %s", serverAddress ? "address" : "null",
                          messageSize, zeroed ? "zeroed" : "not-zeroed");
        }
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

    ~StandInClient() { stopNotifier(); }

    bool addLeftRightAutoDetectionListener(LeftRightAutoDetectionListener* listener) override
    {
        journal("addLeftRightAutoDetectionListener");
        if (!listener)
            return false;
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        m_listeners.push_back(listener);
        return true;
    }

    bool beginLeftRightDetection() override
    {
        journal("beginLeftRightDetection");
        // A refused detection still starts from nothing: its end reports no phase.
        m_passes = 0;
        m_detected = false;
        return environment("HOLVEK_SYSTEM_CLIENT_BEGIN") != "0";
    }

    bool getLeftRightDetectionState(bool& detected, unsigned int& state, double& confidence) override
    {
        journal("getLeftRightDetectionState");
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
        journal("endLeftRightDetection");
        if (environment("HOLVEK_SYSTEM_CLIENT_END_DETECTED") == "1")
            m_detected = true;
        detected = m_detected;
        state = m_passes;
        confidence = m_detected ? 1.0 : 0.0;
        return true;
    }

    // A copy of the listeners registered with this client.
    std::vector<LeftRightAutoDetectionListener*> listeners() const
    {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        return m_listeners;
    }

    // Calls every listener once, on the calling thread; the number called.
    int notify() const
    {
        std::vector<LeftRightAutoDetectionListener*> called = listeners();
        for (auto* listener : called)
            notifyThroughTable(listener);
        return static_cast<int>(called.size());
    }

    // A thread of the client's own that notifies count times (count <= 0: until stopped). False when
    // one is already running.
    bool startNotifier(int count)
    {
        std::lock_guard<std::mutex> lock(m_notifierMutex);
        if (m_notifier.joinable())
            return false;
        m_finite = count > 0;
        m_stopping = false;
        m_notifier = std::thread(
            [this, count]
            {
                for (int done = 0; (count <= 0 || done < count) && !m_stopping.load(); ++done)
                {
                    notify();
                    std::this_thread::yield();
                }
            });
        return true;
    }

    // Joins a thread that notifies a given number of times.
    void waitForNotifier()
    {
        std::lock_guard<std::mutex> lock(m_notifierMutex);
        if (m_finite && m_notifier.joinable())
            m_notifier.join();
    }

    // Stops and joins the thread: after this no listener of the client is called.
    void stopNotifier()
    {
        std::lock_guard<std::mutex> lock(m_notifierMutex);
        m_stopping = true;
        if (m_notifier.joinable())
            m_notifier.join();
    }

private:
    bool m_connected = false;
    unsigned int m_passes = 0;
    bool m_detected = false;
    mutable std::mutex m_listenerMutex;
    std::vector<LeftRightAutoDetectionListener*> m_listeners;
    std::mutex m_notifierMutex;
    std::thread m_notifier;
    bool m_finite = false;
    std::atomic<bool> m_stopping{false};
};

// A copy of the live clients; the caller uses them on the thread that would destroy them.
std::vector<StandInClient*> liveClients()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return std::vector<StandInClient*>(registry().clients.begin(), registry().clients.end());
}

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

    // The listeners are called outside every lock of the stand-in: a listener may call back into it.
    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInNotify()
    {
        int called = 0;
        for (auto* client : holvek::system::liveClients())
            called += client->notify();
        return called;
    }

    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInStartNotifier(int count)
    {
        int started = 0;
        for (auto* client : holvek::system::liveClients())
            started += !client->listeners().empty() && client->startNotifier(count) ? 1 : 0;
        return started;
    }

    HV_SYSTEM_CLIENT_API void holvekSystemClientStandInWaitForNotifiers()
    {
        for (auto* client : holvek::system::liveClients())
            client->waitForNotifier();
    }

    HV_SYSTEM_CLIENT_API const char* holvekSystemClientStandInLastConnect()
    {
        auto& state = holvek::system::registry();
        std::lock_guard<std::mutex> lock(state.mutex);
        static char copy[sizeof state.lastConnect];
        std::memcpy(copy, state.lastConnect, sizeof copy);
        return copy;
    }

    HV_SYSTEM_CLIENT_API int holvekSystemClientStandInListeners()
    {
        int listeners = 0;
        for (auto* client : holvek::system::liveClients())
            listeners += static_cast<int>(client->listeners().size());
        return listeners;
    }
}
