#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/Timer.h"

#include <functional>
#include <string>
#include <utility>

namespace holvek::tracker
{
class ITrackerCapability;
class TrackerSystem;
class TrackerTarget;
} // namespace holvek::tracker

namespace holvek::calibrate
{

// One default target of the settings (the stylus or the head) read frame by frame through the
// kit's tracker system, as an application reads it: capture, then the pose. It notices when the
// tracker has not seen the target for a while (lost) and turns the first two buttons into presses.
class TrackedTarget
{
public:
    enum Event
    {
        EVENT_POSE,    // a new pose, no press
        EVENT_PRESS,   // the first button went down (with a new pose)
        EVENT_RELEASE, // the first button went up again (with a new pose)
        EVENT_SKIP,    // the second button went down
        EVENT_LOST     // no pose for longer than the limit
    };

    // type: TrackerTarget::Type. Loads the target's device; check problem() afterwards.
    TrackedTarget(int type, double lostAfterSeconds);
    ~TrackedTarget();
    TrackedTarget(const TrackedTarget&) = delete;
    TrackedTarget& operator=(const TrackedTarget&) = delete;

    // Empty when the target is there and its plug-in loaded; else why not, for the user.
    const std::string& problem() const { return m_problem; }
    tracker::TrackerTarget* target() const { return m_target; }

    // Captures until something happens: a new pose (when wantEveryPose), a press or release, a skip
    // or the loss. Captures are paced (a short pause before each), so that a tracker that has a pose
    // at every capture (the simulated one) plays at a steady rate rather than as fast as possible.
    // pose receives the newest pose (D * filter(P) * B, tracker space, metres).
    Event next(bool wantEveryPose, common::Matrix4& pose);

    // Called before each capture that next makes (a window shown meanwhile handles its events there).
    void setBeforeEachCapture(std::function<void()> beforeEachCapture)
    {
        m_beforeEachCapture = std::move(beforeEachCapture);
    }

private:
    tracker::TrackerSystem* m_system = nullptr;
    tracker::TrackerTarget* m_target = nullptr;
    tracker::ITrackerCapability* m_buttons = nullptr;
    std::string m_problem;
    double m_lostAfterSeconds;
    bool m_wasPressed[2] = {false, false};
    common::Timer m_sinceLastPose;
    std::function<void()> m_beforeEachCapture;
};

} // namespace holvek::calibrate
