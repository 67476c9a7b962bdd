/*
 * Turns a polled tracker target into a stream of events. The constructor finds the target and
 * either leaves a reason in m_problem with m_target null, or fetches the buttons and starts the
 * loss timer. next then captures repeatedly, comparing the buttons with the state remembered from
 * the last new pose, until it has an event to return. Button state and timer persist between
 * calls.
 */
#include "TrackedTarget.h"

#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <chrono>
#include <thread>

namespace holvek::calibrate
{

namespace
{

// Between captures: faster than any tracker the kit drives delivers poses, slow enough to leave
// the processor alone.
constexpr std::chrono::milliseconds CAPTURE_PAUSE(2);

const char* roleName(int type)
{
    return type == tracker::TrackerTarget::TARGET_TYPE_HEAD      ? "HEAD"
           : type == tracker::TrackerTarget::TARGET_TYPE_PRIMARY ? "PRIMARY"
                                                                 : "SECONDARY";
}

} // namespace

TrackedTarget::TrackedTarget(int type, double lostAfterSeconds) : m_lostAfterSeconds(lostAfterSeconds)
{
    m_system = new tracker::TrackerSystem();
    m_target = m_system->getDefaultTrackerTarget(static_cast<tracker::TrackerTarget::Type>(type));
    if (!m_target)
    {
        m_problem = std::string("the settings name no ") + roleName(type) +
                    " target (Settings/Hardware/Tracker/Default, or the device or target it names is missing)";
        return;
    }
    tracker::TrackerDevice* device = m_target->getTrackerDevice();
    if (!m_target->isEnabled())
    {
        const std::string what = std::string("the ") + roleName(type) + " target \"" + m_target->getName() +
                                 "\" of device \"" + (device ? device->getName() : "") + "\" does not work: ";
        if (device && device->getPluginState() == tracker::TrackerDevice::PLUGIN_STATE_FAILED)
            m_problem = what + "its plug-in \"" + device->getPluginName() + "\" did not load from \"" +
                        device->getPluginPath() + "\" (" + device->getPluginFailureReason() + ")";
        else
            m_problem = what + "its plug-in \"" + (device ? device->getPluginName() : "") +
                        "\" did not start or has no target with id " + std::to_string(m_target->getId()) +
                        " (holvek-info tells more)";
        // Makes next report the loss at once instead of polling a target that does not work.
        // m_system is kept, since the destructor still has to release it.
        m_target = nullptr;
        return;
    }
    m_buttons = m_target->getCapability(tracker::ITrackerCapability::CAPABILITY_TYPE_BUTTON);
    // Started here so that a target that never delivers a pose is also reported lost.
    m_sinceLastPose.start();
}

TrackedTarget::~TrackedTarget()
{
    if (m_system)
        m_system->removeReference();
}

TrackedTarget::Event TrackedTarget::next(bool wantEveryPose, common::Matrix4& pose)
{
    if (!m_target)
        return EVENT_LOST;
    for (;;)
    {
        std::this_thread::sleep_for(CAPTURE_PAUSE);
        if (m_beforeEachCapture)
            m_beforeEachCapture();
        m_system->captureTargets();
        const bool fresh = m_target->getPose(pose);
        if (fresh)
            m_sinceLastPose.restart();
        // Buttons are read with each new pose only: between poses they keep their last state, so a
        // capture that brought nothing never turns a held button into a second press.
        bool press = false;
        bool release = false;
        bool skip = false;
        if (fresh)
        {
            // A button the device lacks counts as up, as do both when m_buttons is null.
            bool pressed[2] = {false, false};
            for (unsigned int i = 0; i < 2 && m_buttons; ++i)
                pressed[i] = i < m_buttons->getNumButtons() && m_buttons->isButtonPressed(i);
            // Only changes count: up, down, down, up over four poses gives a press at the second,
            // nothing at the third and a release at the fourth.
            press = pressed[0] && !m_wasPressed[0];
            release = !pressed[0] && m_wasPressed[0];
            skip = pressed[1] && !m_wasPressed[1];
            // Stored before any return below, so that the next call does not report the same
            // change again.
            m_wasPressed[0] = pressed[0];
            m_wasPressed[1] = pressed[1];
        }
        // One capture yields one event, and button changes come before the plain pose; pose is
        // filled in either case.
        if (press)
            return EVENT_PRESS;
        if (release)
            return EVENT_RELEASE;
        if (skip)
            return EVENT_SKIP;
        if (fresh && wantEveryPose)
            return EVENT_POSE;
        // The timer also runs between calls, so time a caller spends elsewhere counts towards the
        // limit unless this capture brought a pose.
        if (m_sinceLastPose.getElapsedSeconds() > m_lostAfterSeconds)
            return EVENT_LOST;
    }
}

} // namespace holvek::calibrate
