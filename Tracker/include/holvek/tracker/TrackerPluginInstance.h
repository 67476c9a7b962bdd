#pragma once

#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

/// The one device of a tracker plug-in library and its two exports. Every kit device that names
/// the library shares it (the library is loaded once per process): "createInstance" makes it on the
/// first call and counts every call, "destroyInstance" counts down, and the last one deletes it. So
/// destroying one of two kit devices on the same plug-in leaves the other's device alive.
///
/// A plug-in writes, in one source file and outside any namespace,
///
///     HV_TRACKER_PLUGIN_INSTANCE(mytracker::MyDevice)
///
/// for a default-constructible device class, declared final (it is deleted through its own type:
/// the interface has no virtual destructor); its constructor may throw (the export then answers
/// null). Header-only: a plug-in links nothing of the kit for it.
///
/// Thread safety: single-thread, no lock: the kit calls both exports from its own operations on the
/// application's thread.
template <typename Device> class TrackerPluginInstance
{
public:
    constexpr TrackerPluginInstance() = default;
    TrackerPluginInstance(const TrackerPluginInstance&) = delete;
    TrackerPluginInstance& operator=(const TrackerPluginInstance&) = delete;

    /// "createInstance": the device, made on the first call; null when it cannot be made.
    ITrackerPhysicalDevice* acquire() noexcept
    {
        if (!m_device)
        {
            try
            {
                m_device = new Device();
            }
            catch (...)
            {
                return nullptr;
            }
        }
        ++m_users;
        return m_device;
    }

    /// "destroyInstance": one user less; the last one deletes the device. A call without a user
    /// does nothing.
    void release() noexcept
    {
        if (m_users == 0)
            return;
        if (--m_users == 0)
        {
            delete m_device;
            m_device = nullptr;
        }
    }

    /// How many "createInstance" calls have not been given back yet.
    int getNumUsers() const { return m_users; }

private:
    // Nothing is deleted when the library unloads with users left: the kit always gives its
    // instances back first, and a device outliving its process is harmless.
    Device* m_device = nullptr;
    int m_users = 0;
};

} // namespace holvek::tracker

// Defines the plug-in's instance and its exports "createInstance" and "destroyInstance".
#define HV_TRACKER_PLUGIN_INSTANCE(DeviceType)                                                                         \
    namespace                                                                                                          \
    {                                                                                                                  \
    holvek::tracker::TrackerPluginInstance<DeviceType> s_trackerPluginInstance;                                        \
    }                                                                                                                  \
    extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance()                      \
    {                                                                                                                  \
        return s_trackerPluginInstance.acquire();                                                                      \
    }                                                                                                                  \
    extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance()                                                         \
    {                                                                                                                  \
        s_trackerPluginInstance.release();                                                                             \
    }
