/*
 * Builds imitation DRM connector trees and checks the display table that a DisplayInfo makes from
 * them. The helpers describe connectors with their modes and EDID blocks, the test machine holds
 * the tree and the log, and constructing a DisplayInfo takes the snapshot, so connectors have to
 * be added before that. The first tests share a layout of three monitors; later ones use machines
 * without displays, damaged trees and sizes at the limits. Tests are skipped where there is no DRM
 * support.
 */
#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/EdidBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using holvek::common::DisplayInfo;
using holvek::test::DisplayTestMachine;
using holvek::test::DrmTree;
using holvek::test::EdidDescription;
using holvek::test::makeEdid;

namespace
{

// Makes a block whose product name sits in a descriptor tagged 0xFC, the EDID tag for a monitor
// name. Without a timing argument the block has no preferred timing, and the refresh rate is then
// expected to be 0.
std::vector<unsigned char> edidOf(const char* manufacturer, std::uint16_t product, const char* name,
                                  EdidDescription::Timing timing = {})
{
    EdidDescription d;
    d.manufacturer = manufacturer;
    d.product = product;
    d.timing = timing;
    d.descriptors[2] = {0xFC, name, true};
    return makeEdid(d);
}

// The given mode comes first in the list and is the one the tests expect as the display's size;
// the two smaller ones must not be picked. Leaving out the block gives a monitor without identity.
DrmTree::Connector connector(const std::string& name, const std::string& mode, std::vector<unsigned char> edid = {})
{
    return DrmTree::monitor(name, {mode, "1024x768", "800x600"}, std::move(edid));
}

// Both status and enabled are set, because a port can be enabled with no monitor attached, and
// that case is expected to behave differently.
DrmTree::Connector disconnected(const std::string& name)
{
    DrmTree::Connector c;
    c.name = name;
    c.status = "disconnected";
    c.enabled = "disabled";
    return c;
}

// Three monitors side by side, plus an empty port between them in name order.
class ThreeMonitors : public testing::Test
{
protected:
    void SetUp() override
    {
        HOLVEK_SKIP_WITHOUT_DRM();
        m_machine.drm().add(connector("card0-DP-1", "1920x1080",
                                      edidOf("HVK", 0xA1B2, "Stereo", holvek::test::fullHdTiming(527, 296))));
        m_machine.drm().add(disconnected("card0-DP-2"));
        // Natural order puts DP-10 after DP-3 although it sorts before it as text.
        m_machine.drm().add(connector("card0-DP-10", "2560x1440"));
        m_machine.drm().add(connector("card0-DP-3", "1280x1024", edidOf("ABC", 0x1234, "Office")));
        // The snapshot comes last: connectors added after this line would not be in the table.
        m_displays = std::make_unique<DisplayInfo>();
    }

    // Declared before the snapshot, so the machine is destroyed after it.
    DisplayTestMachine m_machine;
    std::unique_ptr<DisplayInfo> m_displays;
};

TEST_F(ThreeMonitors, LaysTheConnectedConnectorsOutLeftToRight)
{
    const DisplayInfo& info = *m_displays;
    ASSERT_EQ(info.getNumDisplays(), 3);
    // The adapter index counts the empty port too: DP-1 is 0, DP-2 is 1, DP-3 is 2 and DP-10 is 3.
    // Empty ports take no room, so each x is the sum of the widths before it: 0, then 1920, then
    // 1920 + 1280 = 3200.
    struct Expected
    {
        const char* adapter;
        int adapterIndex;
        int x;
        int width;
        int height;
    } expected[] = {
        {"card0-DP-1", 0, 0, 1920, 1080}, {"card0-DP-3", 2, 1920, 1280, 1024}, {"card0-DP-10", 3, 3200, 2560, 1440}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(expected[i].adapter);
        const DisplayInfo::Display* d = info.getDisplay(i);
        ASSERT_NE(d, nullptr);
        // Display ids start at 1 while table indexes start at 0.
        EXPECT_EQ(d->displayId, i + 1);
        EXPECT_STREQ(d->adapterDeviceName, expected[i].adapter);
        EXPECT_EQ(d->adapterIndex, expected[i].adapterIndex);
        EXPECT_EQ(d->monitorIndex, 0);
        EXPECT_STREQ(d->monitorInfoDeviceName, expected[i].adapter);
        EXPECT_EQ(d->x, expected[i].x);
        EXPECT_EQ(d->y, 0);
        EXPECT_EQ(d->width, expected[i].width);
        EXPECT_EQ(d->height, expected[i].height);
    }
}

TEST_F(ThreeMonitors, GivesEachRecordTheEdidOfItsOwnMonitor)
{
    const DisplayInfo::Display* first = m_displays->getDisplay(0);
    const DisplayInfo::Display* second = m_displays->getDisplay(1);
    const DisplayInfo::Display* third = m_displays->getDisplay(2);
    ASSERT_TRUE(first && second && third);
    // The middle part joins the manufacturer code and the product number in hexadecimal, and the
    // last part is the connector. A monitor without a block gets Default_Monitor in the middle, as
    // the third one shows.
    EXPECT_STREQ(first->monitorDeviceId, "MONITOR\\HVKA1B2\\card0-DP-1");
    EXPECT_STREQ(first->manufacturerCode, "HVK");
    EXPECT_STREQ(first->modelNumber, "A1B2");
    EXPECT_STREQ(first->productName, "Stereo");
    // The first monitor device's block does not belong to this record: the search goes on.
    EXPECT_STREQ(second->manufacturerCode, "ABC");
    EXPECT_STREQ(second->modelNumber, "1234");
    EXPECT_STREQ(second->productName, "Office");
    // Without a block of its own a monitor shows no identity, not the last block examined.
    EXPECT_STREQ(third->monitorDeviceId, "MONITOR\\Default_Monitor\\card0-DP-10");
    EXPECT_STREQ(third->manufacturerCode, "");
    EXPECT_FALSE(third->hasProductName);
}

TEST_F(ThreeMonitors, TakesTheRefreshRateFromThePreferredTiming)
{
    // 148.5 MHz over 2200 x 1125 pixels is exactly 60 Hz; the other monitors publish no timing.
    EXPECT_EQ(m_displays->getDisplay(0)->refreshRate, 60);
    EXPECT_EQ(m_displays->getDisplay(1)->refreshRate, 0);
}

// Snapshots taken at once on two threads (a tracker and a window, say) share no walk state.
TEST_F(ThreeMonitors, SnapshotsOnOtherThreadsSeeTheSameDisplays)
{
    std::unique_ptr<DisplayInfo> first;
    std::unique_ptr<DisplayInfo> second;
    std::thread one([&] { first = std::make_unique<DisplayInfo>(); });
    std::thread two([&] { second = std::make_unique<DisplayInfo>(); });
    one.join();
    two.join();
    for (const DisplayInfo* other : {first.get(), second.get()})
    {
        // Checked first so that the index in the loop is valid in both tables.
        ASSERT_EQ(other->getNumDisplays(), m_displays->getNumDisplays());
        // The comparison covers whole records, including padding and the bytes behind the end of
        // each text. It holds only if the enumeration fills those bytes the same way every time.
        for (int i = 0; i < other->getNumDisplays(); ++i)
            EXPECT_EQ(std::memcmp(other->getDisplay(i), m_displays->getDisplay(i), sizeof(DisplayInfo::Display)), 0)
                << "display " << i;
    }
}

struct PointCase
{
    const char* name;
    int x;
    int y;
    int index;
};

class ThreeMonitorsPoint : public ThreeMonitors, public testing::WithParamInterface<PointCase>
{
};

TEST_P(ThreeMonitorsPoint, FindsTheDisplayUnderThePoint)
{
    const PointCase& c = GetParam();
    EXPECT_EQ(m_displays->getDisplayIndex(c.x, c.y), c.index);
    // Both lookups must agree on a miss as well: the index is then -1, for which getDisplay
    // returns null.
    EXPECT_EQ(m_displays->getDisplay(c.x, c.y), m_displays->getDisplay(c.index));
}

// Rectangles include their left and top edges but not the right and bottom ones, so x = 1920
// belongs to the second display. That display is 1024 high, so (2000, 1024) hits nothing although
// its neighbours reach further down. The third ends at 3200 + 2560 = 5760, which makes 5759 its
// last column.
INSTANTIATE_TEST_SUITE_P(
    Points, ThreeMonitorsPoint,
    testing::Values(PointCase{"Origin", 0, 0, 0}, PointCase{"LastPixelOfTheFirst", 1919, 1079, 0},
                    PointCase{"RightEdgeBelongsToTheNext", 1920, 0, 1}, PointCase{"BottomEdgeIsOutside", 0, 1080, -1},
                    PointCase{"BelowTheShorterDisplay", 2000, 1024, -1},
                    PointCase{"LastPixelOfTheThird", 5759, 1439, 2}, PointCase{"RightOfEverything", 5760, 0, -1},
                    PointCase{"LeftOfEverything", -1, 0, -1}, PointCase{"AboveEverything", 100, -1, -1}),
    holvek::test::CaseName());

TEST_F(ThreeMonitors, AnswersNullOutsideTheTable)
{
    EXPECT_EQ(m_displays->getDisplay(-1), nullptr);
    EXPECT_EQ(m_displays->getDisplay(m_displays->getNumDisplays()), nullptr);
    EXPECT_NE(m_displays->getDisplay(m_displays->getNumDisplays() - 1), nullptr);
}

// --- Machines without a usable display ------------------------------------------------------------

struct EmptyMachineCase
{
    const char* name;
    std::vector<DrmTree::Connector> connectors;
    // An empty text demands an empty log, whereas any other text only has to occur somewhere in
    // it.
    const char* logged; // the entry expected in the log, or "" for none
};

class MachineWithoutDisplays : public testing::TestWithParam<EmptyMachineCase>
{
};

TEST_P(MachineWithoutDisplays, GivesAnEmptyTable)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    DisplayTestMachine machine;
    for (const DrmTree::Connector& c : GetParam().connectors)
        machine.drm().add(c);
    DisplayInfo info;
    EXPECT_EQ(info.getNumDisplays(), 0);
    EXPECT_EQ(info.getDisplay(0), nullptr);
    EXPECT_EQ(info.getDisplayIndex(0, 0), -1);
    std::string log = machine.log();
    if (*GetParam().logged)
        EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
    else
        EXPECT_EQ(log, "");
}

DrmTree::Connector forcedOn()
{
    // A port the kernel drives although nothing is plugged in: an attached adapter without monitor.
    DrmTree::Connector c = disconnected("card0-HDMI-A-1");
    // Only the enabled state differs from an empty port, and that alone is expected to bring the
    // warning about missing monitors.
    c.enabled = "enabled";
    return c;
}

// A monitor is attached, but its port is not reported as driven. Clearing the list also removes
// the two smaller modes that connector() adds, which would otherwise still give a size.
DrmTree::Connector connectedWithoutModes()
{
    DrmTree::Connector c = connector("card0-DP-1", "");
    c.modes.clear();
    c.enabled = "";
    return c;
}

// A driven port whose monitor lists no mode has no rectangle to record.
DrmTree::Connector drivenWithoutModes()
{
    DrmTree::Connector c = connectedWithoutModes();
    c.enabled = "enabled";
    return c;
}

// A machine with no connectors is an error and a driven port without monitor a warning. Empty
// ports and monitors without modes leave the log empty, so the table can be empty without any
// message.
INSTANTIATE_TEST_SUITE_P(
    Machines, MachineWithoutDisplays,
    testing::Values(EmptyMachineCase{"NoConnectors", {}, "[ERR ] No graphics adapters found.\n"},
                    EmptyMachineCase{"OnlyEmptyPorts", {disconnected("card0-DP-1"), disconnected("card0-VGA-1")}, ""},
                    EmptyMachineCase{"PortDrivenWithoutMonitor", {forcedOn()}, "[WARN] No monitors found.\n"},
                    EmptyMachineCase{"MonitorWithoutModes", {connectedWithoutModes()}, ""},
                    EmptyMachineCase{"DrivenMonitorWithoutModes", {drivenWithoutModes()}, ""}),
    holvek::test::CaseName());

TEST(DisplayEnumeration, ContinuesAfterAnAdapterWithoutMonitor)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    DisplayTestMachine machine;
    machine.drm().add(connector("card0-DP-1", "1920x1080"));
    // Comes between the two monitors in name order, so the enumeration has to get past it to reach
    // card1.
    machine.drm().add(forcedOn());
    machine.drm().add(connector("card1-DP-1", "1280x720"));
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    EXPECT_STREQ(info.getDisplay(1)->adapterDeviceName, "card1-DP-1");
    // The port without monitor takes no width: the second display starts right where the first one
    // ends.
    EXPECT_EQ(info.getDisplay(1)->x, 1920);
    EXPECT_NE(machine.log().find("[WARN] No monitors found.\n"), std::string::npos);
}

// --- Damaged connector trees -----------------------------------------------------------------------

TEST(DisplayEnumeration, SkipsWhatADamagedTreeCannotDescribe)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    DisplayTestMachine machine;
    DrmTree& drm = machine.drm();
    const std::string root = drm.root();
    // Entries that are not connectors.
    ASSERT_TRUE(holvek::test::writeFile(root + "/version", "drm 1.1.0\n"));
    ASSERT_TRUE(holvek::platform::createDirectories(root + "/card0"));
    ASSERT_TRUE(holvek::platform::createDirectories(root + "/renderD128"));
    // Resembles a connector name but has no card number.
    ASSERT_TRUE(holvek::platform::createDirectories(root + "/card-DP-1"));
    // A connector folder with no files at all.
    ASSERT_TRUE(holvek::platform::createDirectories(root + "/card0-DP-1"));
    // Modes that are not sizes.
    DrmTree::Connector garbage = connector("card0-DP-2", "wide");
    // Replaces the whole list, so that no well-formed mode is left beside the bad ones. The second
    // entry has a width but no height.
    garbage.modes = {"wide", "1920x"};
    drm.add(garbage);
    // This width does not fit in a 32-bit integer, so the mode must be rejected, not wrapped to
    // some other size.
    DrmTree::Connector huge = connector("card0-DP-3", "99999999999x1080");
    huge.modes = {"99999999999x1080"};
    drm.add(huge);
    // An "edid" that cannot be read as a file.
    DrmTree::Connector unreadable = connector("card0-DP-4", "1280x1024");
    drm.add(unreadable);
    // A folder takes the place of the file, so reading it fails whatever rights the test runs
    // with.
    ASSERT_TRUE(holvek::platform::removeFile(root + "/card0-DP-4/edid"));
    ASSERT_TRUE(holvek::platform::createDirectories(root + "/card0-DP-4/edid"));
    // A block cut inside its first descriptor.
    std::vector<unsigned char> cut = edidOf("HVK", 0xA1B2, "Stereo");
    // The first 80 bytes still hold the manufacturer and product near the start of the block, but
    // no longer the name. The record is therefore expected to show HVK without a product name.
    cut.resize(80);
    drm.add(connector("card0-DP-5", "800x600", cut));

    DisplayInfo info;
    // Only DP-4 and DP-5 have a usable mode. A bad EDID costs a monitor its identity, not its
    // place in the table.
    ASSERT_EQ(info.getNumDisplays(), 2);
    EXPECT_STREQ(info.getDisplay(0)->adapterDeviceName, "card0-DP-4");
    EXPECT_STREQ(info.getDisplay(0)->manufacturerCode, "");
    EXPECT_STREQ(info.getDisplay(1)->adapterDeviceName, "card0-DP-5");
    // DP-4 is 1280 wide and the skipped connectors add nothing, so DP-5 starts at 1280.
    EXPECT_EQ(info.getDisplay(1)->x, 1280);
    EXPECT_STREQ(info.getDisplay(1)->manufacturerCode, "HVK");
    EXPECT_FALSE(info.getDisplay(1)->hasProductName);
}

TEST(DisplayEnumeration, IgnoresAnEdidLargerThanTheValueBuffer)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    DisplayTestMachine machine;
    // 1024 bytes (base block and seven extensions) is the most the lookup reads; one more does not fit.
    std::vector<unsigned char> fits = edidOf("HVK", 0x0001, "Fits");
    fits.resize(1024, 0);
    std::vector<unsigned char> tooLarge = edidOf("HVK", 0x0002, "Too large");
    tooLarge.resize(1025, 0);
    machine.drm().add(connector("card0-DP-1", "1920x1080", fits));
    machine.drm().add(connector("card0-DP-2", "1920x1080", tooLarge));
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), 2);
    EXPECT_STREQ(info.getDisplay(0)->productName, "Fits");
    // The oversized block is dropped as a whole, not cut to 1024 bytes, since its first bytes
    // would still have given HVK. The monitor itself stays listed.
    EXPECT_STREQ(info.getDisplay(1)->manufacturerCode, "");
}

TEST(DisplayEnumeration, RecordsNoMoreThanTheTableHolds)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    DisplayTestMachine machine;
    // Two connectors more than fit, so the enumeration has to stop at the limit with monitors
    // still waiting.
    const int connectors = DisplayInfo::MAX_NUM_DISPLAYS + 2;
    for (int i = 1; i <= connectors; ++i)
        machine.drm().add(connector("card0-Virtual-" + std::to_string(i), "640x480"));
    DisplayInfo info;
    ASSERT_EQ(info.getNumDisplays(), DisplayInfo::MAX_NUM_DISPLAYS);
    const DisplayInfo::Display* last = info.getDisplay(DisplayInfo::MAX_NUM_DISPLAYS - 1);
    EXPECT_EQ(last->displayId, DisplayInfo::MAX_NUM_DISPLAYS);
    // Numbers run from 1 in natural order, so the last of the 128 records is Virtual-128; sorted
    // as text, another name would be here.
    EXPECT_STREQ(last->adapterDeviceName, "card0-Virtual-128");
    // The 129th monitor's rectangle is not in the table.
    EXPECT_EQ(info.getDisplayIndex(128 * 640, 0), -1);
}

} // namespace
