#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/Mutex.h"
#include "holvek/tracker/ITrackerCapability.h"

#include <atomic>

namespace holvek::tracker
{

// What the readers of one target see while the system's capture thread runs: the answers of the
// latest capture, which the capture thread asks the plug-in for without a lock and then copies in
// under the snapshot's lock, and which any thread reads under the same lock. Made when the thread
// first starts and kept as long as the target, so a button capability handed out stays valid; the
// lock also guards the target's pose ring while the snapshot is active. Fixed size: a capture
// allocates nothing.
class TrackerTargetSnapshot
{
public:
    // The buttons a snapshot keeps; more are not reported.
    static constexpr unsigned int MAX_BUTTONS = 32;

    // One capture's answers, gathered by the capture thread before it takes the lock.
    struct Capture
    {
        common::Matrix4 pose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};      // as getPose composes it
        common::Matrix4 localPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // the raw pose
        bool isNew = false;
        bool isVisible = false;
        bool isEnabled = false;
        bool hasButtons = false;
        unsigned int numButtons = 0;
        unsigned int pressed = 0; // bit i: button i held
    };

    TrackerTargetSnapshot();
    TrackerTargetSnapshot(const TrackerTargetSnapshot&) = delete;
    TrackerTargetSnapshot& operator=(const TrackerTargetSnapshot&) = delete;

    bool isActive() const { return m_isActive.load(std::memory_order_acquire); }
    // Only while no capture thread runs.
    void setActive(bool active);

    common::Mutex& mutex() const { return m_mutex; }

    // The capture thread, holding mutex().
    void store(const Capture& capture);
    // The capture thread alone: the device asked for a pose to be buffered at that time stamp.
    void setBufferDue(double time);
    bool takeBufferDue(double& time);

    // Any thread; each takes the lock. The pose answers true when a capture since the previous
    // query of the same kind (getPose, or getLocalPose with local) delivered a new pose.
    bool readPose(common::Matrix4& pose, bool local);
    bool isVisible();
    bool isEnabled();
    // The kit's own button capability answering from the snapshot; null without buttons.
    ITrackerCapability* getButtons();

private:
    class Buttons final : public ITrackerCapability
    {
    public:
        explicit Buttons(TrackerTargetSnapshot& snapshot) : m_snapshot(snapshot) {}
        ~Buttons() = default;
        unsigned int getNumButtons() override;
        bool isButtonPressed(unsigned int index) override;

    private:
        TrackerTargetSnapshot& m_snapshot;
    };

    mutable common::Mutex m_mutex;
    std::atomic<bool> m_isActive;
    Capture m_latest;                       // guarded by m_mutex
    unsigned long long m_newPoses;          // guarded: captures that delivered a new pose
    unsigned long long m_newPosesRead;      // guarded: m_newPoses at the previous getPose
    unsigned long long m_newLocalPosesRead; // guarded: m_newPoses at the previous getLocalPose
    Buttons m_buttons;
    bool m_isBufferDue; // capture thread only
    double m_bufferTime;
};

} // namespace holvek::tracker
