// The smallest useful tracker plug-in: one target (id 0) that stands at (1, 2, 3) from the first
// capture on, with time stamps 0.01 s apart.
#include <holvek/tracker/ITrackerPhysicalDevice.h>

namespace
{

using holvek::common::Matrix4;
using holvek::tracker::ITrackerCapability;
using holvek::tracker::ITrackerPhysicalTarget;
using holvek::tracker::TrackerTarget;

// Stands still at one pose and reports itself as always enabled. Calls for optional features such
// as move handlers and thresholds are refused with false, and every capability request gets null.
class Target final : public ITrackerPhysicalTarget
{
public:
    ITrackerCapability* getCapability(ITrackerCapability::Type) override { return nullptr; }
    void setEnabled(bool) override {}
    bool isEnabled() override { return true; }
    void setInitialPose(const Matrix4&) override {}
    bool getPose(Matrix4& pose) override
    {
        // Until the device's first capture the caller's matrix is left untouched and false tells
        // it there is no pose yet.
        if (!captured)
            return false;
        // The values are given row by row, so the fourth of each row is the translation: x 1, y 2,
        // z 3 with an identity rotation.
        pose = Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1);
        return true;
    }
    bool isVisible() override { return captured; }
    bool addMoveHandler(const TrackerTarget::MoveEventHandler&) override { return false; }
    bool removeMoveHandler(const TrackerTarget::MoveEventHandler&) override { return false; }
    bool setMoveEventTimeThreshold(float) override { return false; }
    bool getMoveEventTimeThreshold(float&) override { return false; }
    bool setMoveEventDistanceThreshold(float) override { return false; }
    bool getMoveEventDistanceThreshold(float&) override { return false; }
    bool setMoveEventRotationThreshold(float) override { return false; }
    bool getMoveEventRotationThreshold(float&) override { return false; }

    bool captured = false;
};

class Device final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    void captureTargets() override
    {
        // The count is also the clock: getCaptureTime multiplies it by 0.01, so two captures give
        // 0.02.
        ++m_captures;
        m_target.captured = true;
    }
    // The pointer leads into the device itself, so it is valid only until destroyInstance deletes
    // the device.
    ITrackerPhysicalTarget* getTarget(int id) override { return id == 0 ? &m_target : nullptr; }
    double getCaptureTime() override { return 0.01 * m_captures; }

private:
    bool m_enabled = false;
    int m_captures = 0;
    Target m_target;
};

Device* s_device = nullptr;

} // namespace

// Repeated calls return the same device until destroyInstance runs. C linkage keeps the exported
// name unmangled, so it can be looked up as plain text.
extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance()
{
    if (!s_device)
        s_device = new Device();
    return s_device;
}

extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance()
{
    delete s_device;
    // Clearing the pointer makes a second destroy harmless and lets the next createInstance build
    // a fresh device with no captures.
    s_device = nullptr;
}
