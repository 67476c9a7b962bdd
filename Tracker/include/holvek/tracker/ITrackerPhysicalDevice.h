#pragma once

#include "holvek/tracker/ITrackerPhysicalTarget.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

// A tracker device as a tracker plug-in implements it. A plug-in library exports exactly two
// functions, both without arguments and both extern "C":
//
//   extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance();
//   extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance();
//
// "createInstance" makes the library's one device (null: no device); "destroyInstance" destroys it
// with everything it handed out. The kit loads the library when the device named in the settings
// is first enabled, and calls "destroyInstance" before it unloads the library. Every call comes
// from the kit's own operations, on one thread at a time (the application's, or the system's
// capture thread while that runs: TrackerSystem::startCaptureThread), without a lock held, and
// none may throw.
//
// The virtual operations are part of the plug-in binary interface: their order is fixed.
class ITrackerPhysicalDevice
{
protected:
    // Slot 0. The kit never deletes the device: "destroyInstance" does.
    virtual ~ITrackerPhysicalDevice() = default;

public:
    // Slot 1: starts or stops the tracker.
    virtual void setEnabled(bool enabled) = 0;
    // Slot 2: whether it runs; the kit captures only running devices.
    virtual bool isEnabled() = 0;
    // Slot 3: samples every target once; the first call of each capture.
    virtual void captureTargets() = 0;
    // Slot 4: the target with the id the settings give it, or null. Valid until "destroyInstance".
    virtual ITrackerPhysicalTarget* getTarget(int id) = 0;
    // Slot 5: the time stamp in seconds of the latest capture, read right after captureTargets.
    // It never decreases.
    virtual double getCaptureTime() = 0;
};

} // namespace holvek::tracker
