#pragma once

#include "TrackerScript.h"

#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/ITrackerPhysicalTarget.h"

#include <chrono>
#include <string>
#include <vector>

namespace holvek::simulated
{

using common::Matrix4;
using tracker::ITrackerCapability;
using tracker::ITrackerPhysicalTarget;
using tracker::MoveEventArgs;
using tracker::MoveEventHandler;

// The stylus buttons: three, held as the latest capture left them.
class SimulatedButtons final : public ITrackerCapability
{
public:
    static constexpr unsigned int COUNT = 3;

    unsigned int getNumButtons() override { return COUNT; }
    bool isButtonPressed(unsigned int index) override { return index < COUNT && (m_bits >> index & 1u) != 0; }

    void set(unsigned int bits) { m_bits = bits; }

private:
    unsigned int m_bits = 0;
};

// A simulated target: the pose of the latest capture, move events to its handlers.
class SimulatedTarget final : public ITrackerPhysicalTarget
{
public:
    SimulatedTarget(int id, bool hasButtons) : m_id(id), m_hasButtons(hasButtons) {}

    int getId() const { return m_id; }

    // What a capture hands the target: a pose (or none, when the capture did not see it) and buttons.
    void capture(double time, const Matrix4* pose, unsigned int buttons);

    ITrackerCapability* getCapability(ITrackerCapability::Type type) override;
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    void setInitialPose(const Matrix4& pose) override { m_pose = pose; }
    bool getPose(Matrix4& pose) override;
    bool isVisible() override { return m_visible; }
    bool addMoveHandler(const MoveEventHandler& handler) override;
    bool removeMoveHandler(const MoveEventHandler& handler) override;
    bool setMoveEventTimeThreshold(float seconds) override { return setThreshold(seconds, m_timeThreshold); }
    bool getMoveEventTimeThreshold(float& seconds) override { return get(m_timeThreshold, seconds); }
    bool setMoveEventDistanceThreshold(float metres) override { return setThreshold(metres, m_distanceThreshold); }
    bool getMoveEventDistanceThreshold(float& metres) override { return get(m_distanceThreshold, metres); }
    bool setMoveEventRotationThreshold(float radians) override { return setThreshold(radians, m_rotationThreshold); }
    bool getMoveEventRotationThreshold(float& radians) override { return get(m_rotationThreshold, radians); }

private:
    // Negative and non-finite thresholds are refused.
    static bool setThreshold(float value, float& threshold);
    static bool get(float threshold, float& out)
    {
        out = threshold;
        return true;
    }
    void fireMoveEvent(double time);

    int m_id;
    bool m_hasButtons;
    bool m_enabled = true;
    bool m_visible = false;
    bool m_hasNewPose = false;
    Matrix4 m_pose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SimulatedButtons m_buttons;
    std::vector<MoveEventHandler> m_handlers;
    // A move event fires when at least the time threshold has passed since the last one and the
    // target has moved or turned by more than its threshold since then (the first pose always fires).
    float m_timeThreshold = 0.0f;
    float m_distanceThreshold = 0.0f;
    float m_rotationThreshold = 0.0f;
    bool m_hasEvent = false;
    double m_eventTime = 0.0;
    Matrix4 m_eventPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The simulated device: a head (id 0) and a stylus with three buttons (id 1). With a script the
// captures play its frames one by one (capture n gets frame n; after the last frame the time stays
// and nothing new arrives); without one the built-in motion runs on the monotonic clock.
class SimulatedDevice final : public tracker::ITrackerPhysicalDevice
{
public:
    static constexpr int HEAD_ID = 0;
    static constexpr int STYLUS_ID = 1;

    // The script that HOLVEK_SIMULATED_TRACKER_SCRIPT names, or the built-in motion without one.
    SimulatedDevice();
    // scriptPath empty: the built-in motion.
    explicit SimulatedDevice(const std::string& scriptPath);

    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    void captureTargets() override;
    ITrackerPhysicalTarget* getTarget(int id) override;
    double getCaptureTime() override { return m_captureTime; }

private:
    void captureScript();
    void captureMotion();

    bool m_enabled = false;
    bool m_scripted;
    std::vector<ScriptFrame> m_frames;
    std::size_t m_nextFrame = 0;
    std::chrono::steady_clock::time_point m_start;
    double m_captureTime = 0.0;
    SimulatedTarget m_head{HEAD_ID, false};
    SimulatedTarget m_stylus{STYLUS_ID, true};
};

// The pose of a position and a unit quaternion (w, x, y, z): rotation in the upper-left block,
// position in the last column.
Matrix4 poseOf(const float position[3], const float orientation[4]);

} // namespace holvek::simulated
