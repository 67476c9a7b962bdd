// HVTP_TestFaulty: a tracker plug-in that misbehaves on request, for the kit's guard around every
// call into a plug-in. The environment variable HOLVEK_TEST_PLUGIN_FAULT, read at every call, names
// one operation and how it fails:
//
//   "<operation>"          it raises a std::runtime_error ("<operation> failed on purpose")
//   "<operation>=other"    it raises an int, which is no std::exception
//   "target.getPose=nan"   every target's pose has a NaN in its translation
//   "target.getPose=inf"   every target's pose has an infinity in its rotation
//   "getCaptureTime=nan"   the capture time stamp is NaN
//
// Operations: the device's setEnabled, isEnabled, captureTargets, getTarget, getCaptureTime; the
// targets' "target.<name>" (for both targets); the button capability's
// getNumButtons and isButtonPressed. Every call that reaches the plug-in is journalled as
// "faulty <operation>" (holvek/test/PluginJournal.h).
//
// Otherwise it behaves: targets 0 and 1, capture n (from 1) at 0.02 n s (so every capture buffers a
// pose), target id translated by (id, n, 0); target 1 has three buttons, none held; the thresholds
// are accepted and read back as 0.5. Built like an outside plug-in, against the public headers only.
#include <holvek/tracker/ITrackerPhysicalDevice.h>
#include <holvek/tracker/MoveEventArgs.h>
#include <holvek/tracker/TrackerPluginInstance.h>
#include <holvek/tracker/TrackerExport.h>

#include "holvek/test/PluginJournal.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{

using holvek::common::Matrix4;
using holvek::test::writeJournal;
using holvek::tracker::ITrackerCapability;
using holvek::tracker::ITrackerPhysicalTarget;
using holvek::tracker::MoveEventHandler;

std::string faultVariable()
{
#if defined(_WIN32)
    char buffer[256];
    const DWORD length = GetEnvironmentVariableA("HOLVEK_TEST_PLUGIN_FAULT", buffer, sizeof buffer);
    return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
#else
    const char* value = std::getenv("HOLVEK_TEST_PLUGIN_FAULT");
    return value ? value : "";
#endif
}

// Journals the call; raises when the variable says so. Returns the fault's mode ("nan", "inf") when
// the operation is to lie instead, else "".
std::string enter(const std::string& operation)
{
    writeJournal("faulty %s", operation.c_str());
    const std::string fault = faultVariable();
    const std::string::size_type equals = fault.find('=');
    const std::string named = fault.substr(0, equals);
    const std::string mode = equals == std::string::npos ? "" : fault.substr(equals + 1);
    if (named != operation)
        return "";
    if (mode.empty())
        throw std::runtime_error(operation + " failed on purpose");
    if (mode == "other")
        throw 7;
    return mode;
}

class Buttons final : public ITrackerCapability
{
public:
    unsigned int getNumButtons() override
    {
        enter("getNumButtons");
        return 3;
    }
    bool isButtonPressed(unsigned int) override
    {
        enter("isButtonPressed");
        return false;
    }
};

class FaultyTarget final : public ITrackerPhysicalTarget
{
public:
    FaultyTarget(int id, const int& captures) : m_id(id), m_captures(captures) {}

    ITrackerCapability* getCapability(ITrackerCapability::Type type) override
    {
        enter("target.getCapability");
        return m_id == 1 && type == ITrackerCapability::CAPABILITY_TYPE_BUTTON ? &m_buttons : nullptr;
    }
    void setEnabled(bool) override { enter("target.setEnabled"); }
    bool isEnabled() override { return answer("target.isEnabled"); }
    void setInitialPose(const Matrix4&) override { enter("target.setInitialPose"); }
    bool getPose(Matrix4& pose) override
    {
        const std::string lie = enter("target.getPose");
        if (m_captures == 0)
            return false;
        pose =
            Matrix4(1, 0, 0, static_cast<float>(m_id), 0, 1, 0, static_cast<float>(m_captures), 0, 0, 1, 0, 0, 0, 0, 1);
        if (lie == "nan")
            pose.m[1][3] = std::numeric_limits<float>::quiet_NaN();
        else if (lie == "inf")
            pose.m[0][0] = std::numeric_limits<float>::infinity();
        return true;
    }
    bool isVisible() override { return answer("target.isVisible"); }
    bool addMoveHandler(const MoveEventHandler&) override { return answer("target.addMoveHandler"); }
    bool removeMoveHandler(const MoveEventHandler&) override
    {
        return answer("target.removeMoveHandler");
    }
    bool setMoveEventTimeThreshold(float) override { return answer("target.setMoveEventTimeThreshold"); }
    bool getMoveEventTimeThreshold(float& value) override { return get("target.getMoveEventTimeThreshold", value); }
    bool setMoveEventDistanceThreshold(float) override { return answer("target.setMoveEventDistanceThreshold"); }
    bool getMoveEventDistanceThreshold(float& value) override
    {
        return get("target.getMoveEventDistanceThreshold", value);
    }
    bool setMoveEventRotationThreshold(float) override { return answer("target.setMoveEventRotationThreshold"); }
    bool getMoveEventRotationThreshold(float& value) override
    {
        return get("target.getMoveEventRotationThreshold", value);
    }

private:
    static bool answer(const char* operation)
    {
        enter(operation);
        return true;
    }
    static bool get(const char* operation, float& value)
    {
        enter(operation);
        value = 0.5f;
        return true;
    }

    int m_id;
    const int& m_captures;
    Buttons m_buttons;
};

class FaultyDevice final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override
    {
        enter("setEnabled");
        m_enabled = enabled;
    }
    bool isEnabled() override
    {
        enter("isEnabled");
        return m_enabled;
    }
    void captureTargets() override
    {
        enter("captureTargets");
        ++m_captures;
    }
    ITrackerPhysicalTarget* getTarget(int id) override
    {
        enter("getTarget");
        return id == 0 ? &m_first : id == 1 ? &m_second : nullptr;
    }
    double getCaptureTime() override
    {
        if (enter("getCaptureTime") == "nan")
            return std::numeric_limits<double>::quiet_NaN();
        return 0.02 * m_captures;
    }

private:
    bool m_enabled = false;
    int m_captures = 0;
    FaultyTarget m_first{0, m_captures};
    FaultyTarget m_second{1, m_captures};
};

} // namespace

// The two exports, with the shipped plug-ins' counted lifetime.
HV_TRACKER_PLUGIN_INSTANCE(FaultyDevice)
