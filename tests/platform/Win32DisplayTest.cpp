// The display walk of the Win32 backend against the system's own display driver (under wine, its
// X11 driver, which reports the X server's screen as one monitor). Built for Windows only.
#include "holvek/platform/Display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace holvek::platform
{
namespace
{

struct Monitor
{
    DisplayDevice adapter;
    DisplayDevice monitor;
};

// Every attached monitor of every adapter attached to the desktop, in the system's order.
std::vector<Monitor> attachedMonitors()
{
    std::vector<Monitor> found;
    DisplayDevice adapter{};
    // Indices run until the call refuses one. A null name walks the adapters; the inner loop
    // passes an adapter's name instead and so walks that adapter's monitors.
    for (unsigned int a = 0; enumDisplayDevice(nullptr, a, adapter); ++a)
    {
        if (!(adapter.stateFlags & DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP))
            continue;
        DisplayDevice monitor{};
        for (unsigned int m = 0; enumDisplayDevice(adapter.deviceName, m, monitor); ++m)
            if (monitor.stateFlags & DISPLAY_DEVICE_STATE_MONITOR_ATTACHED)
                found.push_back({adapter, monitor});
    }
    return found;
}

class Win32Displays : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test bodies from running, so each of them can count on at least
        // one attached monitor.
        m_monitors = attachedMonitors();
        if (m_monitors.empty())
            GTEST_SKIP() << "the display driver reports no monitor (no desktop, or wine without an X server)";
    }

    std::vector<Monitor> m_monitors;
};

TEST_F(Win32Displays, EachMonitorIsFoundAtItsModePositionWithAContextOfItsMode)
{
    for (const Monitor& entry : m_monitors)
    {
        SCOPED_TRACE(entry.adapter.deviceName);
        // The monitor's device name extends its adapter's ("\\.\DISPLAY1\Monitor0").
        EXPECT_EQ(
            std::strncmp(entry.monitor.deviceName, entry.adapter.deviceName, std::strlen(entry.adapter.deviceName)), 0)
            << entry.monitor.deviceName;
        DisplayMode mode{};
        ASSERT_TRUE(getDisplayMode(entry.adapter.deviceName, DISPLAY_SETTINGS_CURRENT, mode));
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);

        // The mode's position is the top left pixel of the screen, which belongs to that screen
        // and not to its neighbour: beside a first screen 1920 wide, a second one starts at x =
        // 1920, while 1919 is still the first. The handle found there must lead back to the same
        // adapter.
        MonitorHandle monitor = monitorFromPoint(mode.x, mode.y);
        ASSERT_NE(monitor, nullptr);
        char infoName[MONITOR_INFO_DEVICE_NAME_LENGTH] = {};
        ASSERT_TRUE(getMonitorInfoDeviceName(monitor, infoName));
        EXPECT_STREQ(infoName, entry.adapter.deviceName);

        DeviceContext context = createDisplayContext(infoName);
        ASSERT_NE(context, nullptr);
        // These are EXPECTs so that a mismatch still reaches deleteDisplayContext below.
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_HORIZONTAL_RESOLUTION), mode.width);
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_VERTICAL_RESOLUTION), mode.height);
        EXPECT_EQ(getDeviceCaps(context, -1), 0) << "an unknown capability";
        deleteDisplayContext(context);
    }
}

TEST_F(Win32Displays, NoMonitorLiesFarOutsideTheDesktop)
{
    // The lookup must answer null for a point on no monitor, not fall back to the nearest one.
    EXPECT_EQ(monitorFromPoint(-100000, -100000), nullptr);
    char untouched[MONITOR_INFO_DEVICE_NAME_LENGTH] = "untouched";
    EXPECT_FALSE(getMonitorInfoDeviceName(nullptr, untouched));
    EXPECT_STREQ(untouched, "untouched");
}

TEST_F(Win32Displays, MonitorDeviceKeysEndTheirValueListAndEdidsHaveTheirHeader)
{
    MonitorDeviceList list = openMonitorDeviceList();
    ASSERT_NE(list, nullptr);
    unsigned int devices = 0;
    MonitorDeviceKey key = nullptr;
    for (unsigned int k = 0; enumMonitorDevice(list, k, key); ++k)
    {
        ++devices;
        // A device can be listed without a key; it counts as present, but there is nothing to read
        // or close.
        if (!key)
            continue;
        RegistryValueResult result = REGISTRY_VALUE_READ;
        // The bound stops a walk that never reports its end: after 1000 successful reads the
        // result is still REGISTRY_VALUE_READ, and the check after the loop fails.
        for (unsigned int v = 0; v < 1000; ++v)
        {
            char name[128];
            unsigned char data[1024];
            // Both lengths carry the buffer size in and the length used out, so they are set again
            // on every pass; left alone, a 4-character name would shrink the next call's room to
            // 4.
            unsigned int nameLength = sizeof name;
            unsigned int dataLength = sizeof data;
            result = enumRegistryValue(key, v, name, nameLength, data, dataLength);
            if (result != REGISTRY_VALUE_READ)
                break;
            EXPECT_EQ(std::strlen(name), nameLength);
            if (std::strcmp(name, "EDID") == 0)
            {
                const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
                ASSERT_GE(dataLength, 8u);
                EXPECT_EQ(std::memcmp(data, header, sizeof header), 0);
            }
        }
        EXPECT_EQ(result, REGISTRY_VALUE_NO_MORE_ITEMS) << "monitor device " << k;
        closeMonitorDeviceKey(key);
    }
    closeMonitorDeviceList(list);
    EXPECT_GE(devices, 1u) << "a monitor on the desktop is a present monitor device";
}

TEST_F(Win32Displays, AValueTooBigForItsBufferIsReportedAsSuchAndTheWalkGoesOn)
{
    MonitorDeviceList list = openMonitorDeviceList();
    ASSERT_NE(list, nullptr);
    bool probed = false;
    MonitorDeviceKey key = nullptr;
    // The flag is tested before the enumeration, so no further key is opened once one value has
    // been probed.
    for (unsigned int k = 0; !probed && enumMonitorDevice(list, k, key); ++k)
    {
        if (!key)
            continue;
        char name[128];
        unsigned char data[1024];
        unsigned int nameLength = sizeof name;
        unsigned int dataLength = sizeof data;
        // An unnamed value would not do: its empty name needs one byte, the terminator, and would
        // fit the buffer of one used below.
        if (enumRegistryValue(key, 0, name, nameLength, data, dataLength) == REGISTRY_VALUE_READ && nameLength > 0)
        {
            // A one-byte name buffer holds no name but its terminator.
            char tooSmall[1];
            unsigned int tinyLength = sizeof tooSmall;
            // The first read left the value's own size here; the full 1024 is restored so that
            // only the name is too big.
            dataLength = sizeof data;
            EXPECT_EQ(enumRegistryValue(key, 0, tooSmall, tinyLength, data, dataLength), REGISTRY_VALUE_MORE_DATA);
            probed = true;
        }
        closeMonitorDeviceKey(key);
    }
    closeMonitorDeviceList(list);
    if (!probed)
        GTEST_SKIP() << "no monitor device key holds a value to read";
}

} // namespace
} // namespace holvek::platform
