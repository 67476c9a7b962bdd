/*
 * Checks how a display snapshot is put together under X11: the rectangle comes from the server's
 * RandR output or defined monitors, the identity from an EDID block. The tests first prepare the
 * virtual server and the DRM tree and point DISPLAY at the server, then construct DisplayInfo,
 * which takes its picture from that state. The block is found on the X output, on the kernel
 * connector, or nowhere, and the expected device ids show which it was.
 */
#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/VirtualXServer.h"

#include <gtest/gtest.h>

using holvek::common::DisplayInfo;
using holvek::test::DisplayTestMachine;
using holvek::test::EdidDescription;
using holvek::test::VirtualXServer;

namespace
{

// The product code is expected back in hexadecimal: 0xA1B2 gives the model number "A1B2" and,
// behind the manufacturer, the "HVKA1B2" of the device id.
std::vector<unsigned char> stereoEdid()
{
    EdidDescription d;
    d.manufacturer = "HVK";
    d.product = 0xA1B2;
    d.serial = 4711;
    d.descriptors[2] = {0xFC, "Stereo", true};
    return holvek::test::makeEdid(d);
}

// One Xvfb screen with its single RandR output ("screen"), and the machine's DRM tree empty unless
// a test fills it.
class X11Displays : public testing::Test
{
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        GTEST_SKIP() << "Windows has no X server; its displays come from the display driver";
#else
        m_server = std::make_unique<VirtualXServer>(1600, 900);
        if (!m_server->isRunning())
            GTEST_SKIP() << "no X server for the test: " << m_server->problem();
        // DisplayInfo takes no argument naming a server, so this variable has to be set before a
        // test constructs one.
        m_machine.environment().set("DISPLAY", m_server->display());
#endif
    }

    // Declared before the server, so the server is destroyed first, while the machine still
    // exists.
    DisplayTestMachine m_machine;
    std::unique_ptr<VirtualXServer> m_server;
};

TEST_F(X11Displays, RecordsTheOutputWithTheEdidItPublishes)
{
    ASSERT_TRUE(m_server->setOutputEdid(stereoEdid())) << m_server->problem();
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 1);
    // The count is asserted first because the pointer for index 0 is dereferenced without a check.
    const DisplayInfo::Display& d = *info.getDisplay(0);
    // Ids count from 1 although indexes count from 0.
    EXPECT_EQ(d.displayId, 1);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.width, 1600);
    EXPECT_EQ(d.height, 900);
    EXPECT_STREQ(d.adapterDeviceName, "screen");
    EXPECT_STREQ(d.monitorInfoDeviceName, "screen");
    EXPECT_STREQ(d.monitorDeviceId, "MONITOR\\HVKA1B2\\screen");
    EXPECT_STREQ(d.manufacturerCode, "HVK");
    EXPECT_STREQ(d.modelNumber, "A1B2");
    EXPECT_EQ(d.serialNumber, 4711u);
    EXPECT_STREQ(d.productName, "Stereo");
    // Xvfb's mode carries no timings: no rate rather than a division by zero.
    EXPECT_EQ(d.refreshRate, 0);
    // Right and bottom edges are exclusive: column 1599 is the last of 1600, and column 1600
    // belongs to no display.
    EXPECT_EQ(info.getDisplayIndex(1599, 899), 0);
    EXPECT_EQ(info.getDisplayIndex(1600, 0), -1);
}

TEST_F(X11Displays, WithoutAnEdidPropertyTakesTheBlockOfTheKernelConnector)
{
    // The connector "card0-screen" matches the X output "screen" without its card prefix.
    m_machine.drm().add({"card0-screen", "connected", "enabled", {"1600x900"}, stereoEdid()});
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 1);
    const DisplayInfo::Display& d = *info.getDisplay(0);
    // The rectangle still comes from X, the identity from the connector of the same name.
    EXPECT_EQ(d.width, 1600);
    EXPECT_STREQ(d.adapterDeviceName, "screen");
    EXPECT_STREQ(d.monitorDeviceId, "MONITOR\\HVKA1B2\\screen");
    EXPECT_STREQ(d.productName, "Stereo");
}

TEST_F(X11Displays, WithoutAnyEdidTheMonitorHasNoIdentity)
{
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 1);
    // Without a block a fixed text stands where manufacturer and product would be; the output name
    // still ends the id.
    EXPECT_STREQ(info.getDisplay(0)->monitorDeviceId, "MONITOR\\Default_Monitor\\screen");
    EXPECT_STREQ(info.getDisplay(0)->manufacturerCode, "");
    EXPECT_FALSE(info.getDisplay(0)->isHolvekDisplay);
}

// One wide screen split into two monitors (RandR 1.5), the left one taking the screen's output: the
// desktop's two monitors are the displays, in the server's order, the first with its output's EDID.
TEST(X11DefinedMonitors, AreTheDisplays)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no X server; its displays come from the display driver";
#else
    DisplayTestMachine machine;
    VirtualXServer server(3200, 1080);
    if (!server.isRunning())
        GTEST_SKIP() << "no X server for the test: " << server.problem();
    machine.environment().set("DISPLAY", server.display());
    ASSERT_TRUE(server.setOutputEdid(stereoEdid())) << server.problem();
    // The widths add up to the screen's 3200, but the right monitor is 1024 high on a screen of
    // 1080, so its size cannot have been taken from the screen.
    ASSERT_TRUE(server.defineMonitors({{"HV-LEFT", 0, 0, 1920, 1080, true}, {"HV-RIGHT", 1920, 0, 1280, 1024, false}}))
        << server.problem();
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    const DisplayInfo::Display& left = *info.getDisplay(0);
    const DisplayInfo::Display& right = *info.getDisplay(1);
    EXPECT_STREQ(left.adapterDeviceName, "HV-LEFT");
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.width, 1920);
    EXPECT_EQ(left.height, 1080);
    EXPECT_STREQ(left.manufacturerCode, "HVK");
    EXPECT_STREQ(right.adapterDeviceName, "HV-RIGHT");
    EXPECT_EQ(right.displayId, 2);
    EXPECT_EQ(right.x, 1920);
    EXPECT_EQ(right.y, 0);
    EXPECT_EQ(right.width, 1280);
    EXPECT_EQ(right.height, 1024);
    EXPECT_STREQ(right.manufacturerCode, "");
    // Column 1919 is the left monitor's last and 1920 the right one's first, so the shared border
    // gives no double match.
    EXPECT_EQ(info.getDisplayIndex(1919, 500), 0);
    EXPECT_EQ(info.getDisplayIndex(1920, 500), 1);
#endif
}

} // namespace
