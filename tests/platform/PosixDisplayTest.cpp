// The display walk of the POSIX backend over a DRM connector tree built by the test, and the
// connector-name rule that pairs X outputs with kernel connectors. Built for POSIX only.
#include "DisplaySnapshot.h"

#include "holvek/platform/Display.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/DrmTree.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace holvek::platform
{
namespace
{

// Builds an EDID block whose basic size in centimetres and preferred timing, with its own size in
// millimetres, are given separately, so a test can tell which one was used.
std::vector<unsigned char> edidWithSize(test::EdidDescription::Timing timing, std::uint8_t widthCm,
                                        std::uint8_t heightCm)
{
    test::EdidDescription d;
    d.timing = timing;
    d.widthCm = widthCm;
    d.heightCm = heightCm;
    return test::makeEdid(d);
}

// Four ports: a monitor with a preferred timing, one with only its basic size, an empty port and a
// monitor without EDID.
class DrmDisplayWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without DISPLAY no X server of the machine can take part, and the answers come from the
        // tree built below.
        m_environment.unset("DISPLAY");
        m_environment.set("HOLVEK_DRM_ROOT", m_drm.root());
        m_drm.add(
            test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, edidWithSize(test::fullHdTiming(527, 296), 53, 30)));
        // The empty timing leaves 38 by 30 centimetres as the only size this monitor states.
        m_drm.add(test::DrmTree::monitor("card0-DP-2", {"1280x1024"}, edidWithSize({}, 38, 30)));
        test::DrmTree::Connector empty;
        empty.name = "card0-DP-3";
        empty.status = "disconnected";
        empty.enabled = "disabled";
        m_drm.add(empty);
        // No EDID is passed here, but the port still counts as connected.
        m_drm.add(test::DrmTree::monitor("card0-HDMI-A-1", {"1024x768"}));
    }

    // Adapter 0 first: asking for it takes the snapshot the rest of the walk reads.
    std::vector<DisplayDevice> adapters()
    {
        std::vector<DisplayDevice> found;
        DisplayDevice adapter = {};
        // The first index that is refused ends the walk; with four connectors, that is index 4.
        for (unsigned int i = 0; enumDisplayDevice(nullptr, i, adapter); ++i)
            found.push_back(adapter);
        return found;
    }

    // The order of these members matters: m_drm's initialiser asks m_folder for a path, and
    // members are destroyed in reverse, so the tree object goes before the folder it lives in.
    test::TemporaryFolder m_folder;
    test::ScopedEnvironment m_environment;
    test::DrmTree m_drm{m_folder.file("drm")};
};

TEST_F(DrmDisplayWalk, ListsEveryConnectorAsAnAdapterAndConnectedOnesWithAMonitor)
{
    std::vector<DisplayDevice> found = adapters();
    // Must stop the test on a mismatch, because the loop below uses the position in found as an
    // index into expected.
    ASSERT_EQ(found.size(), 4u);
    const std::string root = m_drm.root();
    // Entries are matched by position. Only the first connected port is primary, the empty port
    // has no flags at all, and the port without EDID still has a monitor.
    struct Expected
    {
        const char* name;
        unsigned int flags;
        bool monitor;
    } expected[] = {
        {"card0-DP-1", DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_STATE_PRIMARY_DEVICE, true},
        {"card0-DP-2", DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP, true},
        {"card0-DP-3", 0, false},
        {"card0-HDMI-A-1", DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP, true}};
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(found[i].deviceName, expected[i].name);
        EXPECT_EQ(found[i].stateFlags, expected[i].flags);
        EXPECT_STREQ(found[i].deviceString, "DRM card0");
        EXPECT_EQ(found[i].deviceId, "DRM\\" + std::string(expected[i].name));
        EXPECT_EQ(found[i].deviceKey, root + "/" + expected[i].name);
        DisplayDevice monitor = {};
        // Passing an adapter's name asks for its monitors instead of for adapters. Index 0
        // succeeds only for a connected port.
        ASSERT_EQ(enumDisplayDevice(found[i].deviceName, 0, monitor), expected[i].monitor);
        DisplayDevice second = {};
        // A connector carries at most one monitor, so index 1 is refused for connected and empty
        // ports alike.
        EXPECT_FALSE(enumDisplayDevice(found[i].deviceName, 1, second));
        if (!expected[i].monitor)
            continue;
        EXPECT_EQ(monitor.deviceName, std::string(expected[i].name) + "\\Monitor0");
        EXPECT_EQ(monitor.stateFlags, DISPLAY_DEVICE_STATE_MONITOR_ACTIVE | DISPLAY_DEVICE_STATE_MONITOR_ATTACHED);
        EXPECT_EQ(monitor.deviceKey, root + "/" + expected[i].name + "/edid");
    }
}

TEST_F(DrmDisplayWalk, DeviceContextsAnswerFromTheModeAndTheEdid)
{
    // Called for its effect alone: it takes the snapshot that the device contexts are made from.
    adapters();
    // DP-1 reports 527 mm, not the 530 its 53 cm would give, while DP-2 has only 38 cm and so
    // reports 380. Without EDID both sizes are 0. The width comes from the mode text, and the
    // refresh rate is 0 where no timing states one.
    struct Expected
    {
        const char* name;
        int widthMm;
        int heightMm;
        int width;
        int refresh;
    } expected[] = {// The preferred timing's image size in millimetres wins over the basic size in centimetres.
                    {"card0-DP-1", 527, 296, 1920, 60},
                    {"card0-DP-2", 380, 300, 1280, 0},
                    {"card0-HDMI-A-1", 0, 0, 1024, 0}};
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        DeviceContext context = createDisplayContext(e.name);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_HORIZONTAL_SIZE_MM), e.widthMm);
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_VERTICAL_SIZE_MM), e.heightMm);
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_HORIZONTAL_RESOLUTION), e.width);
        EXPECT_EQ(getDeviceCaps(context, DEVICE_CAPS_VERTICAL_REFRESH), e.refresh);
        // An index the function does not know yields 0, the same answer as an unknown size.
        EXPECT_EQ(getDeviceCaps(context, 12345), 0);
        deleteDisplayContext(context);
    }
    // An empty port and a connector that is not in the tree both give no context.
    EXPECT_EQ(createDisplayContext("card0-DP-3"), nullptr);
    EXPECT_EQ(createDisplayContext("card9-DP-1"), nullptr);
    EXPECT_EQ(getDeviceCaps(nullptr, DEVICE_CAPS_VERTICAL_REFRESH), 0);
}

TEST_F(DrmDisplayWalk, FindsMonitorsByPointOnTheDesktop)
{
    adapters();
    char name[MONITOR_INFO_DEVICE_NAME_LENGTH] = {};
    // DP-2 lies to the right of DP-1, whose columns are 0 to 1919, so x 1920 is its first column.
    // It is 1024 high, which makes 1023 its last row.
    ASSERT_TRUE(getMonitorInfoDeviceName(monitorFromPoint(1920, 1023), name));
    EXPECT_STREQ(name, "card0-DP-2");
    // One row lower is outside DP-2, though DP-1 beside it reaches down to row 1079.
    EXPECT_EQ(monitorFromPoint(1920, 1024), nullptr);
    EXPECT_EQ(monitorFromPoint(-1, 0), nullptr);
    EXPECT_FALSE(getMonitorInfoDeviceName(nullptr, name));
    // The failed call must leave the earlier name in the buffer.
    EXPECT_STREQ(name, "card0-DP-2");
}

TEST_F(DrmDisplayWalk, ReadsEdidValuesWithTheRegistrysBufferRules)
{
    adapters();
    // Access goes from the list to a device's key and then to the key's values; keys are closed
    // before the list.
    MonitorDeviceList list = openMonitorDeviceList();
    ASSERT_NE(list, nullptr);
    MonitorDeviceKey key = nullptr;
    ASSERT_TRUE(enumMonitorDevice(list, 0, key));
    ASSERT_NE(key, nullptr);

    char name[128];
    unsigned char data[1024];
    unsigned int nameLength = 4; // "EDID" needs a fifth character for its NUL
    unsigned int dataLength = sizeof data;
    EXPECT_EQ(enumRegistryValue(key, 0, name, nameLength, data, dataLength), REGISTRY_VALUE_MORE_DATA);
    // Both lengths are in-out arguments, so they are set again before a call that needs the full
    // room.
    nameLength = sizeof name;
    // One byte less than the 128 of the EDID block, while the name now fits, so only the data can
    // be the cause of the refusal.
    dataLength = 127;
    EXPECT_EQ(enumRegistryValue(key, 0, name, nameLength, data, dataLength), REGISTRY_VALUE_MORE_DATA);
    dataLength = sizeof data;
    ASSERT_EQ(enumRegistryValue(key, 0, name, nameLength, data, dataLength), REGISTRY_VALUE_READ);
    EXPECT_STREQ(name, "EDID");
    // On return the length leaves out the NUL, although room for it had to be offered on the way
    // in.
    EXPECT_EQ(nameLength, 4u);
    EXPECT_EQ(dataLength, 128u);
    // Rebuilds the block from the same arguments as SetUp, so the bytes must match exactly.
    EXPECT_EQ(std::memcmp(data, edidWithSize(test::fullHdTiming(527, 296), 53, 30).data(), 128), 0);
    nameLength = sizeof name;
    dataLength = sizeof data;
    EXPECT_EQ(enumRegistryValue(key, 1, name, nameLength, data, dataLength), REGISTRY_VALUE_NO_MORE_ITEMS);
    closeMonitorDeviceKey(key);

    // One device per connected monitor; the one without EDID has a key without values.
    ASSERT_TRUE(enumMonitorDevice(list, 2, key));
    // Index 2 is card0-HDMI-A-1: DP-1 and DP-2 take 0 and 1, and the empty DP-3 is not counted.
    nameLength = sizeof name;
    dataLength = sizeof data;
    EXPECT_EQ(enumRegistryValue(key, 0, name, nameLength, data, dataLength), REGISTRY_VALUE_NO_MORE_ITEMS);
    closeMonitorDeviceKey(key);
    EXPECT_FALSE(enumMonitorDevice(list, 3, key));
    closeMonitorDeviceList(list);
}

// --- Pairing X outputs with kernel connectors ------------------------------------------------------

struct NameCase
{
    const char* name;
    const char* xOutput;
    const char* connector;
    // Whether both names should reduce to the same comparable form.
    bool same;
};

class ConnectorNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(ConnectorNames, PairXOutputsWithKernelConnectors)
{
    const NameCase& c = GetParam();
    // Compares the two reduced names with each other and not with a fixed text, so the reduced
    // form may change as long as the same pairs still match.
    EXPECT_EQ(posix::comparableConnectorName(c.xOutput) == posix::comparableConnectorName(c.connector), c.same);
}

// A "card" prefix with a number is ignored whatever the number, and HDMI-1, HDMI1 and HDMI-A-1
// count as one port. Port numbers are compared whole, so DP-1 does not match DP-10, and the
// connector type must agree.
INSTANTIATE_TEST_SUITE_P(Names, ConnectorNames,
                         testing::Values(NameCase{"SameName", "DP-1", "card0-DP-1", true},
                                         NameCase{"OtherCard", "DP-1", "card1-DP-1", true},
                                         NameCase{"HdmiPortLetter", "HDMI-1", "card0-HDMI-A-1", true},
                                         NameCase{"HdmiWithoutDashes", "HDMI1", "card0-HDMI-A-1", true},
                                         NameCase{"EmbeddedPanel", "eDP-1", "card0-eDP-1", true},
                                         NameCase{"OtherNumber", "DP-1", "card0-DP-10", false},
                                         NameCase{"OtherType", "DVI-I-1", "card0-DP-1", false},
                                         NameCase{"CardWithoutNumberIsPartOfTheName", "DP-1", "card-DP-1", false}),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::platform
