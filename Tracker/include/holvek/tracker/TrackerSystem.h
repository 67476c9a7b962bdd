#pragma once

#include "holvek/common/ReferenceObject.h"
#include "holvek/tracker/TrackerExport.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerTarget.h"

#include <vector>

namespace holvek::tracker
{

class TrackerCaptureThread;
class TrackerDevice;

/// The application's entry into tracking. Construction reads the tracker section of the settings
/// file and creates its devices with their targets, and remembers the default head, primary and
/// secondary targets. Call captureTargets once per frame, before reading poses.
///
/// Not a singleton: create with new; the creator holds the first reference. The system holds one
/// reference to each device; the default targets are plain pointers.
///
/// Thread safety: single-thread by default: the application calls the system, its devices, targets
/// and filters from one thread at a time, and every plug-in call runs on that thread. Opt-in,
/// startCaptureThread captures on a thread of the system's own; while it runs, the targets' pose,
/// visibility and button queries may be called from any thread (see TrackerTarget), captureTargets
/// does nothing, and everything else waits until stopCaptureThread.
class HV_TRACKER_API TrackerSystem : public common::ReferenceObject
{
public:
    /// Reads the settings file ("Settings.xml" in the user's profile, as the settings library finds
    /// it); without a tracker section the system has no devices.
    TrackerSystem();
    /// Releases every device, then the stylus mouse (which releases its target).
    ~TrackerSystem() override;

    /// How many devices the settings file listed (each created, enabled or not).
    unsigned int getNumTrackerDevices() const;
    /// Null when index is out of range.
    TrackerDevice* getTrackerDeviceByIndex(unsigned int index);
    /// The first device of that exact name; null with a warning in the log when there is none.
    TrackerDevice* getTrackerDevice(const char* name);
    /// The configured target of that role, or null. Asking for one enables its device, which loads
    /// and starts the device's plug-in the first time.
    TrackerTarget* getDefaultTrackerTarget(TrackerTarget::Type type) const;

    /// The system's one stylus mouse.
    TrackerMouseSimulator* getTrackerMouseSimulator();

    /// Captures every enabled device, in settings order, then updates the stylus mouse. Nothing
    /// while the capture thread runs.
    void captureTargets();

    /// Starts the capture thread: capturesPerSecond times a second (1 to 2000; trackers send at
    /// 250 to 1000 Hz) it does what captureTargets does, then copies each target's pose (filtered
    /// and composed), raw pose, visibility, enabled state and buttons into a snapshot that the
    /// target's queries read from any thread; the targets' pose rings are filled with the thread's
    /// time stamps, so getInterpolatedPose and getPredictedPose work on them. The stylus mouse is
    /// updated on the thread. No lock is held while a plug-in is called and nothing is allocated
    /// per capture. getPose answers true when a capture since the previous getPose of that target
    /// (from any thread) delivered a new pose. False, and nothing started, when it runs already,
    /// the rate is out of range, or the system cannot start a thread.
    bool startCaptureThread(double capturesPerSecond);
    /// Waits for the running capture to end; the targets then ask their plug-ins again. Nothing
    /// when no thread runs. The destructor stops it too.
    void stopCaptureThread();
    /// Whether the capture thread runs (started and not yet stopped).
    bool isCaptureThreadRunning() const;

    TrackerSystem(const TrackerSystem&) = delete;
    TrackerSystem& operator=(const TrackerSystem&) = delete;

private:
    friend class TrackerCaptureThread;

    static constexpr int NUM_DEFAULT_TARGETS = 3;

    void load();
    void updateMouseSimulator();

    std::vector<TrackerDevice*> m_devices;                // one reference each
    TrackerTarget* m_defaultTargets[NUM_DEFAULT_TARGETS]; // by TrackerTarget::Type; no references
    TrackerCaptureThread* m_captureThread;                // owned; null until first started
    // Held by value and declared last, so that it is destroyed after the devices are released; its
    // update is the last action of captureTargets.
    TrackerMouseSimulator m_mouseSimulator;
};

} // namespace holvek::tracker
