// HVTP_Bench: the tracker plug-in of the benchmarks. Two still targets (ids 0 and 1) and time
// stamps 1 ms apart, so the frame's cost is the kit's, not a simulation's.
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerPhysicalTargetBase.h"
#include "holvek/tracker/TrackerPluginInstance.h"

namespace
{

using holvek::common::Matrix4;
using holvek::tracker::ITrackerPhysicalTarget;

class Target final : public holvek::tracker::TrackerPhysicalTargetBase
{
public:
    // Row by row: a 30 degree turn about y (cosine 0.866, sine 0.5) at position (x, 0.05, 0.5).
    explicit Target(float x) : m_pose(0.8660254f, 0, 0.5f, x, 0, 1, 0, 0.05f, -0.5f, 0, 0.8660254f, 0.5f, 0, 0, 0, 1) {}

    bool isEnabled() override { return true; }
    bool getPose(Matrix4& pose) override
    {
        pose = m_pose;
        return true;
    }
    bool isVisible() override { return true; }

private:
    Matrix4 m_pose;
};

// Owns both targets as members, so the pointers from getTarget() are valid until the device is
// deleted. The enabled flag is stored and reported but does not gate capturing.
class Device final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    // Advances by a fixed step per call, whatever real time has passed, so each capture carries a
    // new time stamp.
    void captureTargets() override { m_time += 0.001; }
    ITrackerPhysicalTarget* getTarget(int id) override { return id == 0 ? &m_head : id == 1 ? &m_stylus : nullptr; }
    double getCaptureTime() override { return m_time; }

private:
    bool m_enabled = false;
    double m_time = 0.0;
    Target m_head{0.02f};
    Target m_stylus{-0.1f};
};

} // namespace

HV_TRACKER_PLUGIN_INSTANCE(Device)
