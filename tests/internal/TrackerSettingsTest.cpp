/*
 * Checks how the tracker section reads its devices, plug-ins, targets and default roles from XML,
 * and how changes to them are held and saved. Most tests build a document with trackerXml, open it
 * through SettingsFile and fetch the section, which is already loaded by then. Device and target
 * records are copied out into the caller's variable, so a change reaches the section when the
 * record is handed back with addDevice, updateDevice or setDefaultTargetInfo, and reaches the file
 * with save(). After a reload the section is fetched again. Some tests use records or a section
 * without any file.
 */
#include "SettingsFiles.h"

#include "holvek/internal/TrackerSettings.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::internal
{
namespace
{

using test::SettingsFile;
using test::settingsXml;
using Tracker = TrackerSettings;

// A document with one Tracker element around the inner text. The attributes are placed directly
// after the tag name, so a text passed for them must begin with a space.
std::string trackerXml(const std::string& inner, const std::string& attributes = "")
{
    return settingsXml("<Hardware><Tracker" + attributes + ">" + inner + "</Tracker></Hardware>");
}

// The Hardware element is there but holds no Tracker: load() returns false and the section keeps
// its empty state.
TEST(TrackerSettings, MissingTrackerElementChangesNothing)
{
    SettingsFile file(settingsXml("<Hardware/>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    EXPECT_FALSE(tracker.load());
    EXPECT_EQ(tracker.getNumDevices(), 0u);
    Tracker::TrackerTargetInfo info;
    for (auto role : {Tracker::TARGET_TYPE_HEAD, Tracker::TARGET_TYPE_PRIMARY, Tracker::TARGET_TYPE_SECONDARY})
        EXPECT_FALSE(tracker.getDefaultTrackerTargetInfo(role, info));
    // One past the last role: refused like a role that was not set.
    EXPECT_FALSE(tracker.getDefaultTrackerTargetInfo(static_cast<Tracker::TrackerTargetType>(3), info));
    EXPECT_FALSE(tracker.isTrackerServerHidden());
}

// Platform names are compared with their case, and a later entry for the same platform replaces an
// earlier one.
TEST(TrackerSettings, PluginEntriesGoToTheSlotOfTheirExactPlatform)
{
    SettingsFile file(trackerXml("<Devices>"
                                 "<Device name=\"only64\"><Plugin platform=\"Win64\" release_name=\"r64\"/></Device>"
                                 "<Device name=\"lower\"><Plugin platform=\"win32\" release_name=\"lower\"/></Device>"
                                 "<Device name=\"twice\"><Plugin platform=\"Win32\" release_name=\"a\"/>"
                                 "<Plugin platform=\"Win32\" debug_name=\"bd\" release_name=\"b\"/></Device>"
                                 "</Devices>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    ASSERT_EQ(tracker.getNumDevices(), 3u);
    Tracker::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker.getDevice("only64", device));
    // A Win64 entry can be read through its own slot, but it does not supply the plug-in name on
    // either system.
    EXPECT_STREQ(device.getPluginName(), "");
    // A slot that no entry filled reports the invalid platform, which tells it apart from one that
    // was read.
    EXPECT_EQ(device.getTrackerPluginInfo(Tracker::PLUGIN_PLATFORM_WIN32).getPlatform(),
              Tracker::PLUGIN_PLATFORM_INVALID);
    EXPECT_STREQ(device.getTrackerPluginInfo(Tracker::PLUGIN_PLATFORM_WIN64).getReleaseName(), "r64");
    ASSERT_TRUE(tracker.getDevice("lower", device));
    // The platform is written win32 in lower case, so the entry matches no slot and its release
    // name is not used.
    EXPECT_STREQ(device.getPluginName(), "");
    ASSERT_TRUE(tracker.getDevice("twice", device));
    // Of the two Win32 entries the second stays: its release name b replaces a, and its debug name
    // is kept with it.
    EXPECT_STREQ(device.getPluginName(), "b");
    EXPECT_STREQ(device.getTrackerPluginInfo(Tracker::PLUGIN_PLATFORM_WIN32).getDebugName(), "bd");
}

// Which library a device's plug-in entries name on this system: on Linux a "Linux" entry with a
// release name is taken before the "Win32" one, which Windows always takes.
struct PlatformCase
{
    // Names the case in the test output.
    const char* name;
    // The Plugin elements placed inside the device, in the order the file lists them.
    const char* plugins;
    // The expected plug-in name; an empty text means that no entry applies to that system.
    const char* onLinux;
    const char* onWindows;
};

// The order of the entries does not decide: Win32 comes first in the second case, yet Linux takes
// the other one. In the last case the Linux entry carries the attribute relase_name, so it has no
// release name and the Win32 entry is used on both systems.
const PlatformCase PLATFORM_CASES[] = {
    {"win32_alone", "<Plugin platform=\"Win32\" release_name=\"win\"/>", "win", "win"},
    {"linux_before_win32",
     "<Plugin platform=\"Win32\" release_name=\"win\"/><Plugin platform=\"Linux\" release_name=\"lin\"/>", "lin",
     "win"},
    {"linux_alone", "<Plugin platform=\"Linux\" release_name=\"lin\"/>", "lin", ""},
    {"linux_without_release_name_leaves_win32",
     "<Plugin platform=\"Linux\" relase_name=\"lin\"/><Plugin platform=\"Win32\" release_name=\"win\"/>", "win", "win"},
};

class PluginPlatform : public testing::TestWithParam<PlatformCase>
{
};

// The choice of a library depends on the system, but saving must not: a Linux entry has to survive
// a save on Windows too.
TEST_P(PluginPlatform, NamesTheLibraryOfThisSystemAndWritesTheLinuxEntryBack)
{
    const PlatformCase& c = GetParam();
    SettingsFile file(trackerXml(std::string("<Devices><Device name=\"d\">") + c.plugins + "</Device></Devices>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    Tracker::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker.getDeviceByIndex(0, device));
#if defined(_WIN32)
    EXPECT_STREQ(device.getPluginName(), c.onWindows);
#else
    EXPECT_STREQ(device.getPluginName(), c.onLinux);
#endif
    // The quotes in the search text keep it to the platform value itself.
    const bool hasLinux = std::string(c.plugins).find("\"Linux\"") != std::string::npos;
    // The record goes back unchanged, so the saved device is written from the copy read above. A
    // Linux entry is expected in the file even in the case where it has no release name.
    tracker.updateDevice("d", device);
    ASSERT_TRUE(tracker.save());
    EXPECT_EQ(file.text().find("platform=\"Linux\"") != std::string::npos, hasLinux) << file.text();
}

INSTANTIATE_TEST_SUITE_P(TrackerSettings, PluginPlatform, testing::ValuesIn(PLATFORM_CASES), holvek::test::CaseName());

// Missing or unreadable attributes fall back one by one, without spoiling the readable ones beside
// them.
TEST(TrackerSettings, TargetsReadIdTypeAndPoseWithFileDefaults)
{
    SettingsFile file(trackerXml("<Devices><Device name=\"d\">"
                                 "<Rotation m00=\"0\" m01=\"-1\" m10=\"1\" m11=\"oops\"/>"
                                 "<Target name=\"glasses\" type=\"HEAD\" id=\"3\"><Position x=\"0.5\"/></Target>"
                                 "<Target name=\"pen\" type=\"HEAD \"/>"
                                 "<Target name=\"bad id\" id=\"x\" type=\"head\"/>"
                                 "</Device></Devices>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    Tracker::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker.getDeviceByIndex(0, device));
    float rotation[9];
    // The nine values are stored row by row, so m10 is at index 3 and m11 at index 4. The
    // unreadable m11 keeps the identity's 1, while m00, m01 and m10 take 0, -1 and 1 from the
    // file.
    device.getRotation(rotation);
    // Missing and unreadable elements keep the identity's values.
    const float expected[9] = {0, -1, 0, 1, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rotation[i], expected[i]) << i;

    ASSERT_EQ(device.getNumTrackerTargetInfos(), 3u);
    const Tracker::TrackerTargetInfo& glasses = device.getTrackerTargetInfo(0);
    EXPECT_EQ(glasses.getId(), 3);
    EXPECT_EQ(glasses.getType(), Tracker::TARGET_TYPE_HEAD);
    float position[3];
    glasses.getPosition(position);
    EXPECT_EQ(position[0], 0.5f);
    // Position has just an x, so y keeps its default of 0.
    EXPECT_EQ(position[1], 0.0f);
    glasses.getRotation(rotation);
    // This target has no Rotation element at all, which gives it the identity, with 1 in the
    // middle.
    EXPECT_EQ(rotation[4], 1.0f);
    // A target read from a file without an id gets 0, not the -1 of a record that was never
    // filled.
    EXPECT_EQ(device.getTrackerTargetInfo(1).getId(), 0);
    // The type is compared exactly: the trailing space in this one and the lower case in the next
    // make both invalid.
    EXPECT_EQ(device.getTrackerTargetInfo(1).getType(), Tracker::TARGET_TYPE_INVALID);
    EXPECT_EQ(device.getTrackerTargetInfo(2).getId(), 0);
    EXPECT_EQ(device.getTrackerTargetInfo(2).getType(), Tracker::TARGET_TYPE_INVALID);
    // Past the end: a default record, not memory beyond the list.
    EXPECT_STREQ(device.getTrackerTargetInfo(3).getName(), "");
}

// Of two targets for one role the later in the file is kept. Entries whose type is missing or in
// another case are passed over.
TEST(TrackerSettings, DefaultRolesLoadByTypeAndTheLastOneWins)
{
    SettingsFile file(trackerXml("<Default>"
                                 "<Target type=\"PRIMARY\" name=\"pen\" device_name=\"old\"/>"
                                 "<Target type=\"PRIMARY\" name=\"stylus\" device_name=\"cam\"/>"
                                 "<Target type=\"Primary\" name=\"ignored\" device_name=\"x\"/>"
                                 "<Target name=\"untyped\" device_name=\"x\"/>"
                                 "</Default>",
                                 " tracking_server_hidden=\"yes\""));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    EXPECT_TRUE(tracker.isTrackerServerHidden());
    Tracker::TrackerTargetInfo info;
    ASSERT_TRUE(tracker.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_PRIMARY, info));
    // The entry with type Primary comes after this one, so a comparison that ignored case would
    // have returned its name instead.
    EXPECT_STREQ(info.getName(), "stylus");
    EXPECT_STREQ(info.getDeviceName(), "cam");
    EXPECT_EQ(info.getType(), Tracker::TARGET_TYPE_PRIMARY);
    // The file names no head target, and the entry without a type is not given to any role.
    EXPECT_FALSE(tracker.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_HEAD, info));
}

// The section has read the file once when it is fetched, so this load is the second. It has to
// start from an empty list, or there would be four devices.
TEST(TrackerSettings, LoadingTwiceDoesNotDoubleTheDevices)
{
    SettingsFile file(trackerXml("<Devices><Device name=\"a\"/><Device name=\"b\"/></Devices>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    ASSERT_TRUE(tracker.load());
    EXPECT_EQ(tracker.getNumDevices(), 2u);
}

// A tracker section without a device element: no devices, and a load drops the devices added
// since (as it drops every unsaved change), also where there is no list to read.
struct NoDeviceCase
{
    // Names the case in the test output.
    const char* name;
    const char* devices; // what the section holds besides its Default element
};

// The last case has a child inside Devices, but it is a Target and must not be counted as a
// device.
const NoDeviceCase NO_DEVICE_CASES[] = {
    {"NoDevicesElement", ""},
    {"EmptyDevicesElement", "<Devices/>"},
    {"DevicesElementWithoutADevice", "<Devices><Target name=\"t\"/></Devices>"},
};

class TrackerSectionWithoutDevices : public testing::TestWithParam<NoDeviceCase>
{
};

// An existing Tracker element is enough for load() to return true, even when it lists no devices.
TEST_P(TrackerSectionWithoutDevices, HasNoneAndALoadDropsTheOnesAdded)
{
    SettingsFile file(trackerXml("<Default><Target type=\"HEAD\" name=\"h\" device_name=\"d\"/></Default>" +
                                 std::string(GetParam().devices)));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    EXPECT_EQ(tracker.getNumDevices(), 0u);
    Tracker::TrackerDeviceInfo device;
    device.setName("d");
    // The device is added in memory and not saved, so the load that follows has nothing on disk to
    // bring it back from.
    ASSERT_TRUE(tracker.addDevice(device));
    ASSERT_EQ(tracker.getNumDevices(), 1u);
    EXPECT_TRUE(tracker.load());
    EXPECT_EQ(tracker.getNumDevices(), 0u);
    // The list is empty again, so even index 0 is out of range.
    EXPECT_FALSE(tracker.getDeviceByIndex(0, device));
    // The default role still names its device: nothing checks it against the list.
    Tracker::TrackerTargetInfo head;
    ASSERT_TRUE(tracker.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_HEAD, head));
    EXPECT_STREQ(head.getDeviceName(), "d");
}

INSTANTIATE_TEST_SUITE_P(TrackerSettings, TrackerSectionWithoutDevices, testing::ValuesIn(NO_DEVICE_CASES),
                         holvek::test::CaseName());

// A section built with a null parent can be edited in memory. The two devices share a name and
// differ in position, which shows which of them a call found.
TEST(TrackerSettings, DevicesOfTheSameNameAreKeptAndTheFirstIsFound)
{
    Tracker tracker(nullptr);
    Tracker::TrackerDeviceInfo first;
    first.setName("cam");
    const float one[3] = {1, 0, 0};
    first.setPosition(one);
    // Its position is left at the default 0, against the 1 of the first.
    Tracker::TrackerDeviceInfo second;
    second.setName("cam");
    EXPECT_TRUE(tracker.addDevice(first));
    EXPECT_TRUE(tracker.addDevice(second));
    EXPECT_EQ(tracker.getNumDevices(), 2u);
    EXPECT_TRUE(tracker.isDirty());

    Tracker::TrackerDeviceInfo found;
    float position[3];
    ASSERT_TRUE(tracker.getDevice("cam", found));
    found.getPosition(position);
    // An x of 1 means that the first device was returned.
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_FALSE(tracker.getDevice("none", found));
    // A null name is answered like an unknown one.
    EXPECT_FALSE(tracker.getDevice(nullptr, found));

    // updateDevice replaces the first of that name.
    Tracker::TrackerDeviceInfo replacement;
    replacement.setName("cam");
    const float two[3] = {2, 0, 0};
    replacement.setPosition(two);
    EXPECT_TRUE(tracker.updateDevice("cam", replacement));
    // An unknown name is refused; the device is not added in its place.
    EXPECT_FALSE(tracker.updateDevice("none", replacement));
    ASSERT_TRUE(tracker.getDeviceByIndex(0, found));
    found.getPosition(position);
    EXPECT_EQ(position[0], 2.0f);

    // Removes one device, the first of that name, which by now is the replacement with x = 2.
    EXPECT_TRUE(tracker.removeDevice("cam"));
    ASSERT_EQ(tracker.getNumDevices(), 1u);
    ASSERT_TRUE(tracker.getDevice("cam", found));
    found.getPosition(position);
    // An x of 0 shows that the second device is the one left.
    EXPECT_EQ(position[0], 0.0f);
    EXPECT_FALSE(tracker.removeDevice("none"));
    // With one device left, index 1 equals the count and is already out of range.
    EXPECT_FALSE(tracker.removeDeviceByIndex(1));
    EXPECT_FALSE(tracker.getDeviceByIndex(1, found));
    // There is no document behind this section to write into.
    EXPECT_FALSE(tracker.save());
}

// The transform is a 4 by 4 matrix stored row by row. The position fills the last column, at
// indexes 3, 7 and 11, and the last row is 0, 0, 0, 1.
TEST(TrackerSettings, TransformPutsRotationAndPositionInPlace)
{
    Tracker::TrackerDeviceInfo device;
    const float position[3] = {1, 2, 3};
    device.setPosition(position);
    float transform[16];
    device.getTransform(transform);
    // The device's rotation was never set, so its part of the matrix is the identity.
    const float identityWithTranslation[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(transform[i], identityWithTranslation[i]) << i;

    // A quarter turn about z: the target's x axis points along the parent's y axis.
    Tracker::TrackerTargetInfo target;
    const float quarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    target.setRotation(quarterTurn);
    target.setPosition(position);
    target.getTransform(transform);
    // A point one unit along x. Its fourth value is 1 so that the translation is applied to it.
    float x[4] = {1, 0, 0, 1};
    float moved[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            moved[row] += transform[row * 4 + column] * x[column];
    // The turn takes (1, 0, 0) to (0, 1, 0), and adding the position (1, 2, 3) gives (1, 3, 3). A
    // matrix stored column by column would not give this result.
    EXPECT_EQ(moved[0], 1.0f);
    EXPECT_EQ(moved[1], 3.0f);
    EXPECT_EQ(moved[2], 3.0f);
    EXPECT_EQ(moved[3], 1.0f);
}

// The setters ignore null, and a platform outside the known ones neither fills a slot nor reads
// beyond them.
TEST(TrackerSettings, RecordsKeepOldNamesForNullAndIgnoreUnknownPlatforms)
{
    Tracker::TrackerPluginInfo plugin;
    plugin.setDebugName("d");
    plugin.setDebugName(nullptr);
    EXPECT_STREQ(plugin.getDebugName(), "d");
    // A platform value that has no slot.
    plugin.setPlatform(static_cast<Tracker::TrackerPluginPlatform>(3));
    plugin.setReleaseName("r");
    Tracker::TrackerDeviceInfo device;
    device.setTrackerPluginInfo(plugin);
    // The device ignored the plug-in, so its release name r shows up nowhere.
    EXPECT_STREQ(device.getPluginName(), "");
    EXPECT_STREQ(device.getTrackerPluginInfo(static_cast<Tracker::TrackerPluginPlatform>(7)).getReleaseName(), "");
    Tracker::TrackerTargetInfo target;
    target.setName("t");
    target.setName(nullptr);
    EXPECT_STREQ(target.getName(), "t");
    // A fresh record has the id -1, while a target read from a file without an id gets 0.
    EXPECT_EQ(target.getId(), -1);
    EXPECT_EQ(target.getType(), Tracker::TARGET_TYPE_INVALID);
}

// A role without a target name is kept in memory but left out of the file, so it is gone after a
// reload.
TEST(TrackerSettings, DefaultRoleWithoutNamesIsNotWrittenBack)
{
    SettingsFile file(settingsXml(""));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    Tracker::TrackerTargetInfo head;
    head.setType(Tracker::TARGET_TYPE_HEAD);
    head.setName("glasses");
    head.setDeviceName("cam");
    // The copy keeps the head's type and device name; the role it is stored under comes from the
    // argument of setDefaultTargetInfo.
    Tracker::TrackerTargetInfo primary = head;
    primary.setName("");
    tracker.setDefaultTargetInfo(Tracker::TARGET_TYPE_HEAD, head);
    tracker.setDefaultTargetInfo(Tracker::TARGET_TYPE_PRIMARY, primary);
    // Setting a default role does not mark the section dirty, so code that saves dirty sections
    // alone would pass over this change. The save below still writes it.
    EXPECT_FALSE(tracker.isDirty());
    Tracker::TrackerTargetInfo info;
    // The nameless role can still be read back before the reload.
    EXPECT_TRUE(tracker.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_PRIMARY, info));
    ASSERT_TRUE(tracker.save());

    file.reload();
    auto& reread = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    EXPECT_TRUE(reread.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_HEAD, info));
    // The device name cam alone was not enough to have the role written.
    EXPECT_FALSE(reread.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_PRIMARY, info));
}

// The section does not interpret the Filter element: its attributes are kept as text, in the order
// of the file, and can be read by index or by name.
TEST(TrackerSettings, ATargetsFilterElementIsReadAndWrittenBackAsItStands)
{
    SettingsFile file(trackerXml("<Devices><Device name=\"cam\">"
                                 "<Target name=\"head\" id=\"0\" type=\"HEAD\">"
                                 "<Filter type=\"OneEuro\" beta=\"0.4\" speed=\"raw_sample\"/></Target>"
                                 "<Target name=\"pen\" id=\"1\" type=\"PRIMARY\"/></Device></Devices>"));
    auto& tracker = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    Tracker::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker.getDevice("cam", device));
    const Tracker::TrackerTargetInfo& head = device.getTrackerTargetInfo(0);
    // The type attribute counts like the others, which makes three with beta and speed.
    ASSERT_EQ(head.getNumFilterAttributes(), 3u);
    EXPECT_STREQ(head.getFilterAttributeName(0), "type");
    EXPECT_STREQ(head.getFilterAttribute("type"), "OneEuro");
    EXPECT_STREQ(head.getFilterAttribute("beta"), "0.4");
    EXPECT_STREQ(head.getFilterAttributeName(2), "speed");
    EXPECT_EQ(head.getFilterAttributeName(3), nullptr) << "past the count";
    EXPECT_EQ(head.getFilterAttributeValue(3), nullptr);
    // A name that the element does not carry gives null, so a missing attribute can be told from
    // an empty one.
    EXPECT_EQ(head.getFilterAttribute("level"), nullptr);
    // A target without a Filter element has no filter attributes; none are filled in for it.
    EXPECT_EQ(device.getTrackerTargetInfo(1).getNumFilterAttributes(), 0u);

    // Saved and read again: the same attributes in the same order, and still none on the pen.
    tracker.addDevice(device);
    // The device was added once more under the same name, so the saved list holds two: the one
    // from the file at index 0 and the added copy at index 1.
    ASSERT_TRUE(tracker.save());
    file.reload();
    auto& reread = file.section<Tracker>(SettingsBase::TYPE_TRACKER);
    ASSERT_TRUE(reread.getDeviceByIndex(1, device));
    const Tracker::TrackerTargetInfo& again = device.getTrackerTargetInfo(0);
    ASSERT_EQ(again.getNumFilterAttributes(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(again.getFilterAttributeName(i), head.getFilterAttributeName(i));
        EXPECT_STREQ(again.getFilterAttributeValue(i), head.getFilterAttributeValue(i));
    }
    EXPECT_EQ(device.getTrackerTargetInfo(1).getNumFilterAttributes(), 0u);
}

} // namespace
} // namespace holvek::internal
