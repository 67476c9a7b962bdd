#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/PluginManager.h"
#include "holvek/common/ReferenceObject.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerExport.h"

#include <string>
#include <vector>

namespace holvek::tracker
{

class TrackerTarget;

// One tracker device of the settings, backed by a tracker plug-in that is loaded on the first
// setEnabled(true) and unloaded only when the device is destroyed. Each capture samples the
// plug-in, takes its time stamp and, every 0.01 s of plug-in time, buffers a pose into each
// target whose pose buffering is on.
//
// Create with new; the creator holds the first reference. The device holds one reference to each
// of its targets and detaches them (no device, no plug-in target) when it lets them go.
class HV_TRACKER_API TrackerDevice : public common::ReferenceObject
{
public:
    // Null names leave them empty. Loads nothing.
    TrackerDevice(const char* name, const char* pluginName);
    // Releases the targets, then destroys the plug-in's instance and unloads its library.
    ~TrackerDevice() override;

    const char* getName() const;
    // The library the device loads: a name (the loader's search, ".dll" or ".so" appended when it
    // has no extension) or a path.
    const char* getPluginName() const;

    // D, applied last to the pose of every target: tracker space to display space.
    void setBaseTransform(const common::Matrix4& transform);
    const common::Matrix4& getBaseTransform() const { return m_baseTransform; }

    // Enabling loads the plug-in first when it is not loaded (a failed load is not retried), then
    // both directions go to the plug-in. Disabling never unloads.
    void setEnabled(bool enabled);
    // The plug-in's answer; false without a plug-in.
    bool isEnabled();

    // Samples the plug-in once and buffers poses when the interval is over; nothing without a
    // plug-in. TrackerSystem::captureTargets calls it for every enabled device.
    void captureTargets();

    unsigned int getNumTargets() const;
    // Null when index is out of range.
    TrackerTarget* getTargetByIndex(unsigned int index);
    // The first target of that exact name; null with a warning in the log when there is none.
    TrackerTarget* getTarget(const char* name);
    // Takes a reference and attaches the target (with its plug-in target once the plug-in is
    // loaded). Nothing for null or when a target with the same id is on the device already.
    void addTarget(TrackerTarget* target);
    // Detaches the target and releases the device's reference; nothing when it is not here.
    void removeTarget(TrackerTarget* target);
    void removeTargetByName(const char* name);
    void removeAllTargets();

    TrackerDevice(const TrackerDevice&) = delete;
    TrackerDevice& operator=(const TrackerDevice&) = delete;

private:
    void loadITrackerPhysicalDevice();
    TrackerTarget* getTargetById(int id);
    bool isTargetAssigned(TrackerTarget* target);

    std::string m_name;
    std::string m_pluginName;
    common::PluginManager<ITrackerPhysicalDevice> m_pluginManager;
    ITrackerPhysicalDevice* m_physicalDevice; // owned by the plug-in
    std::vector<TrackerTarget*> m_targets;    // one reference each
    common::Matrix4 m_baseTransform;
    // Capture timing, in plug-in seconds.
    double m_captureTime;
    double m_previousCaptureTime;
    double m_captureDelta;
    double m_timeSinceBuffer;
    double m_poseBufferInterval; // a pose is buffered once more than this has passed
};

} // namespace holvek::tracker
