// The smallest useful tracker plug-in: one target (id 0) that stands at (1, 2, 3) from the first
// capture on, with time stamps 0.01 s apart.
#include <holvek/tracker/ITrackerPhysicalDevice.h>
#include <holvek/tracker/TrackerPhysicalTargetBase.h>
#include <holvek/tracker/TrackerPluginInstance.h>

namespace
{

using holvek::common::Matrix4;
using holvek::tracker::ITrackerPhysicalTarget;

// Gives a host one device that holds its single target by value. The host reaches the target
// through getTarget(), and captureTargets() sets the flag that getPose() and isVisible() depend
// on; before that, getPose() returns false and leaves its argument as it was.
class Target final : public holvek::tracker::TrackerPhysicalTargetBase
{
public:
    bool isEnabled() override { return true; }
    bool getPose(Matrix4& pose) override
    {
        if (!captured)
            return false;
        // The values run row by row, so the translation sits at the end of the first three rows.
        pose = Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1);
        return true;
    }
    bool isVisible() override { return captured; }

    bool captured = false;
};

class Device final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    void captureTargets() override
    {
        ++m_captures;
        m_target.captured = true;
    }
    ITrackerPhysicalTarget* getTarget(int id) override { return id == 0 ? &m_target : nullptr; }
    // Counted, not read from a clock: two captures give 0.02.
    double getCaptureTime() override { return 0.01 * m_captures; }

private:
    bool m_enabled = false;
    int m_captures = 0;
    Target m_target;
};

} // namespace

HV_TRACKER_PLUGIN_INSTANCE(Device)
