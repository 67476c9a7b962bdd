// HVTP_TestButtons: a tracker plug-in whose one target (id 1) points straight at the centre of the
// display of the stylus mouse tests (0.3 m in front of the tracker's origin, along -z) and has
// more buttons than the mouse observes. The buttons held are the bits of the environment variable
// HOLVEK_TEST_BUTTONS, read at every capture; HOLVEK_TEST_BUTTON_COUNT gives their number (5 when
// unset). Built like an outside plug-in, against the public headers only.
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerPhysicalTargetBase.h"
#include "holvek/tracker/TrackerPluginInstance.h"

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace
{

using holvek::common::Matrix4;
using holvek::tracker::ITrackerCapability;
using holvek::tracker::ITrackerPhysicalTarget;

// The value of a variable as a number, or fallback when it is unset. Windows: the process
// environment, which every C runtime of the process shares.
unsigned int variable(const char* name, unsigned int fallback)
{
#if defined(_WIN32)
    char buffer[64];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return fallback;
    const char* value = buffer;
#else
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
#endif
    return static_cast<unsigned int>(std::strtoul(value, nullptr, 0));
}

class Buttons final : public ITrackerCapability
{
public:
    unsigned int getNumButtons() override { return m_count; }
    bool isButtonPressed(unsigned int index) override { return index < m_count && (m_bits >> index & 1u) != 0; }

    void read()
    {
        m_count = variable("HOLVEK_TEST_BUTTON_COUNT", 5);
        m_bits = variable("HOLVEK_TEST_BUTTONS", 0);
    }

private:
    unsigned int m_count = 5;
    unsigned int m_bits = 0;
};

class Target final : public holvek::tracker::TrackerPhysicalTargetBase
{
public:
    ITrackerCapability* getCapability(ITrackerCapability::Type type) override
    {
        return type == ITrackerCapability::CAPABILITY_TYPE_BUTTON ? &m_buttons : nullptr;
    }
    bool isEnabled() override { return true; }
    bool getPose(Matrix4& pose) override
    {
        pose = Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.3f, 0, 0, 0, 1);
        return true;
    }
    bool isVisible() override { return true; }

    Buttons& buttons() { return m_buttons; }

private:
    Buttons m_buttons;
};

class Device final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() override { return m_enabled; }
    void captureTargets() override
    {
        m_time += 1.0 / 64.0;
        m_stylus.buttons().read();
    }
    ITrackerPhysicalTarget* getTarget(int id) override { return id == 1 ? &m_stylus : nullptr; }
    double getCaptureTime() override { return m_time; }

private:
    bool m_enabled = false;
    double m_time = 0.0;
    Target m_stylus;
};

} // namespace

HV_TRACKER_PLUGIN_INSTANCE(Device)
