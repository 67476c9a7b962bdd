#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/PluginManager.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerExport.h"

#include <atomic>
#include <string>
#include <unordered_set>
#include <vector>

namespace holvek::tracker
{

class TrackerDevice;
class TrackerTarget;

namespace detail
{
/// Stops the device whose plug-in raised an exception in operation; logs the first failure.
void reportPluginFailure(TrackerDevice& device, const char* operation, const char* reason);
/// Whether the device's plug-in raised an exception (TrackerDevice::hasPluginRaised), without a call.
bool pluginHasRaised(const TrackerDevice& device);
} // namespace detail

/// One tracker device of the settings, backed by a tracker plug-in that is loaded on the first
/// setEnabled(true) and unloaded only when the device is destroyed. Each capture samples the
/// plug-in, takes its time stamp and, every 0.01 s of plug-in time, buffers a pose into each
/// target whose pose buffering is on.
///
/// Create with new; the creator holds the first reference. The device holds one reference to each
/// of its targets and detaches them (no device, no plug-in target) when it lets them go.
///
/// Thread safety: single-thread; the application serialises every call, and the plug-in is called
/// on the caller's thread. While the system's capture thread runs, that thread alone calls it.
class HV_TRACKER_API TrackerDevice : public common::ReferenceObject
{
public:
    /// Where the device's plug-in stands.
    enum PluginState : int
    {
        PLUGIN_STATE_NOT_REQUESTED = 0, ///< the device was never enabled, so nothing was loaded yet
        PLUGIN_STATE_LOADED = 1,        ///< the library loaded and made its instance
        PLUGIN_STATE_FAILED = 2         ///< it did not load; getPluginFailureReason says why (never retried)
    };

    /// Null names leave them empty. Loads nothing.
    TrackerDevice(const char* name, const char* pluginName);
    /// Releases the targets, then destroys the plug-in's instance and unloads its library.
    ~TrackerDevice() override;

    /// The name the settings give the device.
    const char* getName() const;
    /// The library the device loads: a name (the loader's search, ".dll" or ".so" appended when it
    /// has no extension) or a path. An absolute path is taken as it is; a relative one with a folder
    /// in it is taken from the folder of the settings file (setSettingsFilePath), or from the
    /// executable's folder when the device has none: never from the current directory.
    const char* getPluginName() const;

    /// The settings file that named the device: in the device's log entries, and the folder that
    /// relative plug-in paths start from. Empty unless set (the tracker system sets it).
    ///@{
    void setSettingsFilePath(const char* path);
    const char* getSettingsFilePath() const;
    ///@}

    /// Why the settings name no plug-in library (which element or attribute is missing or empty),
    /// told as the load failure when the plug-in name is empty. Empty unless set.
    void setMissingPluginReason(const char* reason);

    /// Loads the plug-in when it was never requested, without starting it; true when it is loaded.
    bool loadPlugin();
    /// Where the plug-in stands: never requested, loaded, or failed for good.
    PluginState getPluginState() const;
    /// Why the plug-in did not load, in the loader's words where it had some: "…: cannot open shared
    /// object file: No such file or directory", the missing export, what "createInstance" did, or the
    /// missing setting. Empty unless the state is PLUGIN_STATE_FAILED.
    const char* getPluginFailureReason() const;
    /// The path handed to the loader; empty before the first request.
    const char* getPluginPath() const;
    /// The file the loader opened, in full; empty unless the plug-in is loaded.
    const char* getPluginFilePath() const;

    /// D, applied last to the pose of every target: tracker space to display space.
    ///@{
    void setBaseTransform(const common::Matrix4& transform);
    const common::Matrix4& getBaseTransform() const { return m_baseTransform; }
    ///@}

    /// Enabling loads the plug-in first when it is not loaded (a failed load is not retried), then
    /// both directions go to the plug-in. Disabling never unloads.
    void setEnabled(bool enabled);
    /// The plug-in's answer; false without a plug-in, or once it failed.
    bool isEnabled();
    /// True once a call into the running plug-in raised an exception: the kit caught it, logged it (the first
    /// time) and treats the device as stopped for good. It is not enabled or captured again, and its
    /// targets answer as without a plug-in target; the plug-in stays loaded until the device goes.
    bool hasPluginRaised() const;

    /// Samples the plug-in once and buffers poses when the interval is over; nothing without a
    /// plug-in. TrackerSystem::captureTargets calls it for every enabled device. A time stamp that is
    /// not finite buffers nothing and counts for no time (logged once).
    void captureTargets();

    /// How many targets the device lists.
    unsigned int getNumTargets() const;
    /// Null when index is out of range.
    TrackerTarget* getTargetByIndex(unsigned int index);
    /// The first target of that exact name; null with a warning in the log when there is none.
    TrackerTarget* getTarget(const char* name);
    /// Takes a reference and attaches the target (with its plug-in target once the plug-in is
    /// loaded). Nothing for null or when a target with the same id is on the device already.
    void addTarget(TrackerTarget* target);
    /// Detaches the target and releases the device's reference; nothing when it is not here.
    void removeTarget(TrackerTarget* target);
    /// removeTarget for the first target of that exact name; a warning in the log when there is none.
    void removeTargetByName(const char* name);
    /// Detaches every target and releases the device's references to them.
    void removeAllTargets();

    TrackerDevice(const TrackerDevice&) = delete;
    TrackerDevice& operator=(const TrackerDevice&) = delete;

private:
    friend void detail::reportPluginFailure(TrackerDevice& device, const char* operation, const char* reason);
    friend bool detail::pluginHasRaised(const TrackerDevice& device);
    using PluginRecord = common::PluginManager<ITrackerPhysicalDevice>::PluginLibrary;

    void loadITrackerPhysicalDevice();
    // The plug-in's target of that id (guarded), or null.
    ITrackerPhysicalTarget* physicalTarget(int id);
    // The folder of the settings file; empty without one.
    std::string settingsFolder() const;
    TrackerTarget* getTargetById(int id);
    bool isTargetAssigned(TrackerTarget* target);

    std::string m_name;
    std::string m_pluginName;
    std::string m_settingsFilePath;
    std::string m_missingPluginReason;
    common::PluginManager<ITrackerPhysicalDevice> m_pluginManager;
    ITrackerPhysicalDevice* m_physicalDevice; // owned by the plug-in
    std::vector<TrackerTarget*> m_targets;    // one reference each
    std::unordered_set<int> m_targetIds;      // the ids of m_targets, so that adding one is not a search
    common::Matrix4 m_baseTransform;
    // Capture timing, in plug-in seconds.
    double m_captureTime;
    double m_previousCaptureTime;
    double m_captureDelta;
    double m_timeSinceBuffer;
    double m_poseBufferInterval; // a pose is buffered once more than this has passed
    std::atomic<bool> m_pluginFailed;
    bool m_reportedCaptureTime; // a capture time stamp that is not finite, logged once
};

} // namespace holvek::tracker
