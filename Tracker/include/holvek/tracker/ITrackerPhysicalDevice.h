#pragma once

#include "holvek/tracker/ITrackerPhysicalTarget.h"
#include "holvek/tracker/TrackerExport.h"

namespace holvek::tracker
{

/// A tracker device as a tracker plug-in implements it. A plug-in library exports exactly two
/// functions, both without arguments and both extern "C":
///
///     extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance();
///     extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance();
///
/// (TrackerPluginInstance.h writes both for a device class.) "createInstance" makes or shares the
/// library's device (null: no device); "destroyInstance" gives one instance back, and the last one
/// destroys the device with everything it handed out. The kit loads the library when the device
/// named in the settings is first enabled, and calls "destroyInstance" before it unloads the
/// library. No call may throw.
///
/// Binary contract: the layout of the virtual table below is the plug-in interface, one table entry
/// per slot under every compiler, in the order of the slot numbers. A plug-in in any language
/// implements it as a pointer to an array of six functions (on 32-bit Windows with the compiler's
/// member calling convention, thiscall: the object in ecx); slot 0 is never called. There is no
/// virtual destructor, which GCC would lay out as two entries and other compilers as one.
///
/// Thread safety: every call comes from the kit's own operations, on one thread at a time (the
/// application's, or the system's capture thread while that runs: TrackerSystem::startCaptureThread),
/// without a lock held; the plug-in needs no lock of its own for them.
class ITrackerPhysicalDevice
{
public:
    /// Slot 0: reserved, never called by the kit.
    virtual void reserved() {}
    /// Slot 1: starts or stops the tracker.
    virtual void setEnabled(bool enabled) = 0;
    /// Slot 2: whether it runs; the kit captures only running devices.
    virtual bool isEnabled() = 0;
    /// Slot 3: samples every target once; the first call of each capture.
    virtual void captureTargets() = 0;
    /// Slot 4: the target with the id the settings give it, or null. Valid until "destroyInstance".
    virtual ITrackerPhysicalTarget* getTarget(int id) = 0;
    /// Slot 5: the time stamp in seconds of the latest capture, read right after captureTargets.
    /// It never decreases.
    virtual double getCaptureTime() = 0;

protected:
    /// Not virtual, and out of the kit's reach: the kit never deletes the device, "destroyInstance"
    /// does, through the plug-in's own type.
    ~ITrackerPhysicalDevice() = default;
};

} // namespace holvek::tracker
