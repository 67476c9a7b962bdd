// Display enumeration against the system's own display driver (under wine, its X11 driver, which
// reports the X server's screen as one monitor on one adapter). Built for Windows only; the DRM
// and X11 fixtures of the other tests stand in for the driver on Linux.
#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/platform/Display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using holvek::common::DisplayInfo;
using holvek::test::DisplayTestMachine;

namespace
{

class DriverDisplays : public testing::Test
{
protected:
    void SetUp() override
    {
        m_displays = std::make_unique<DisplayInfo>();
        if (m_displays->getNumDisplays() == 0)
            GTEST_SKIP() << "the display driver reports no monitor attached to the desktop";
    }

    DisplayTestMachine m_machine;
    std::unique_ptr<DisplayInfo> m_displays;
};

TEST_F(DriverDisplays, RecordsTheDriversAdaptersAndMonitors)
{
    for (int i = 0; i < m_displays->getNumDisplays(); ++i)
    {
        const DisplayInfo::Display& d = *m_displays->getDisplay(i);
        SCOPED_TRACE(d.adapterDeviceName);
        EXPECT_EQ(d.displayId, i + 1);
        EXPECT_EQ(std::strncmp(d.adapterDeviceName, "\\\\.\\DISPLAY", 11), 0);
        // A monitor's device name extends its adapter's; the monitor information names the adapter.
        EXPECT_EQ(std::strncmp(d.monitorDeviceName, d.adapterDeviceName, std::strlen(d.adapterDeviceName)), 0)
            << d.monitorDeviceName;
        EXPECT_STREQ(d.monitorInfoDeviceName, d.adapterDeviceName);
        EXPECT_EQ(std::strncmp(d.monitorDeviceId, "MONITOR\\", 8), 0) << d.monitorDeviceId;

        // The rectangle is the adapter's current mode, and the point at its corner finds it.
        holvek::platform::DisplayMode mode{};
        ASSERT_TRUE(
            holvek::platform::getDisplayMode(d.adapterDeviceName, holvek::platform::DISPLAY_SETTINGS_CURRENT, mode));
        EXPECT_EQ(d.x, mode.x);
        EXPECT_EQ(d.y, mode.y);
        EXPECT_EQ(d.width, mode.width);
        EXPECT_EQ(d.height, mode.height);
        EXPECT_EQ(m_displays->getDisplay(d.x, d.y), &d);
        EXPECT_NE(m_displays->getDisplay(d.x + d.width, d.y), &d) << "the right edge lies outside";
    }
    EXPECT_EQ(m_machine.log().find("No graphics adapters found."), std::string::npos) << m_machine.log();
}

} // namespace
