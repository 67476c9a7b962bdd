#pragma once

#include "holvek/common/ReferenceObject.h"
#include "holvek/tracker/TrackerExport.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerTarget.h"

#include <vector>

namespace holvek::tracker
{

class TrackerDevice;

// The application's entry into tracking. Construction reads the tracker section of the settings
// file and creates its devices with their targets, and remembers the default head, primary and
// secondary targets. Call captureTargets once per frame, before reading poses.
//
// Not a singleton: create with new; the creator holds the first reference. The system holds one
// reference to each device; the default targets are plain pointers.
class HV_TRACKER_API TrackerSystem : public common::ReferenceObject
{
public:
    // Reads the settings file ("Settings.xml" in the user's profile, as the settings library finds
    // it); without a tracker section the system has no devices.
    TrackerSystem();
    // Releases every device, then the stylus mouse (which releases its target).
    ~TrackerSystem() override;

    unsigned int getNumTrackerDevices() const;
    // Null when index is out of range.
    TrackerDevice* getTrackerDeviceByIndex(unsigned int index);
    // The first device of that exact name; null with a warning in the log when there is none.
    TrackerDevice* getTrackerDevice(const char* name);
    // The configured target of that role, or null. Asking for one enables its device, which loads
    // and starts the device's plug-in the first time.
    TrackerTarget* getDefaultTrackerTarget(TrackerTarget::Type type) const;

    // The system's one stylus mouse.
    TrackerMouseSimulator* getTrackerMouseSimulator();

    // Captures every enabled device, in settings order, then updates the stylus mouse.
    void captureTargets();

    TrackerSystem(const TrackerSystem&) = delete;
    TrackerSystem& operator=(const TrackerSystem&) = delete;

private:
    static constexpr int NUM_DEFAULT_TARGETS = 3;

    void load();

    std::vector<TrackerDevice*> m_devices;                // one reference each
    TrackerTarget* m_defaultTargets[NUM_DEFAULT_TARGETS]; // by TrackerTarget::Type; no references
    // Held by value and declared last, so that it is destroyed after the devices are released; its
    // update is the last action of captureTargets.
    TrackerMouseSimulator m_mouseSimulator;
};

} // namespace holvek::tracker
