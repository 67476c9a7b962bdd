/*
 * Checks that the values stored through the setters of Settings and its five sections reach the
 * file, and that the file gives the same values back. changeEverything() and FULL_FILE hold one
 * set of values in two forms, so a change to one needs the same change in the other. The first
 * test goes from the setters to a new file; the second loads FULL_FILE, asks the getters and saves
 * again. Settings and the sections save separately, which saveEverything() does in a fixed order.
 */
#include "SettingsFiles.h"

#include "holvek/internal/CalibrationSettings.h"
#include "holvek/internal/ControlPanelSettings.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/internal/UserSettings.h"
#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace holvek::internal
{
namespace
{

using test::section;
using Tracker = TrackerSettings;

// Every setter of every section, with values unlike the defaults.
void changeEverything(Settings& settings)
{
    // These three belong to the root element, where they become the attributes version, log_dir
    // and calibration_file.
    settings.setVersion("3.2");
    settings.setLogFileDirectory("/var/log/holvek/");
    settings.setCalibrationFilePath("/var/lib/holvek/calibration");

    auto& calibration = section<CalibrationSettings>(settings, SettingsBase::TYPE_CALIBRATION);
    calibration.setAuto(true);
    calibration.setClientPinging(true);
    calibration.setRate(16);
    // Given in lower case but stored in the file as "HEURISTIC", so the spelling passed in is not
    // the one read back.
    calibration.setStylusAlgorithm("heuristic");
    // The order is exposure, illumination, threshold: 9, 3 and 180 here.
    calibration.setStylusSensorData({9, 3, 180});
    calibration.setGlassesSensorData({30, 12, 220});

    auto& panel = section<ControlPanelSettings>(settings, SettingsBase::TYPE_CONTROL_PANEL);
    panel.setSize({640, 480});
    panel.setLocationMode(ControlPanelSettings::LOCATION_MODE_POINT);
    panel.setLocation({-20, 35});

    auto& displays = section<DisplaySettings>(settings, SettingsBase::TYPE_DISPLAY);
    // Accepted although no display with id 2 has been added yet; the id is not checked against the
    // list.
    displays.setPrimaryId(2);
    DisplaySettings::DisplayData display;
    display.id = 2;
    // The angle brackets test the escaping: they must be written as entities and come back as
    // plain characters.
    std::strcpy(display.name, "Holvek <200>");
    display.angle[0] = -60.0f;
    display.offset[1] = -0.345f;
    display.offset[2] = -0.222f;
    display.width = 0.525f;
    display.height = 0.297f;
    displays.addDisplay(display);
    // The struct is reused, so "side" also takes over the first angle, the offset and the size,
    // which is why FULL_FILE repeats them. The first display keeps its own id and name because
    // addDisplay() stored a copy.
    display.id = 1;
    std::strcpy(display.name, "side");
    display.angle[1] = 12.5f;
    displays.addDisplay(display);

    auto& tracker = section<Tracker>(settings, SettingsBase::TYPE_TRACKER);
    tracker.setTrackerServerHidden(true);
    // Built from the inside out: the plugin and the targets go into the device, and the finished
    // device goes into the tracker.
    Tracker::TrackerDeviceInfo device;
    device.setName("camera");
    const float devicePosition[3] = {0.0f, 0.25f, -0.5f};
    // Nine values row by row, so index 4 is m11 and index 5 is m12. With 0.866025 and 0.5 as
    // cosine and sine this is a turn of 30 degrees about the x axis.
    const float deviceRotation[9] = {1, 0, 0, 0, 0.866025f, -0.5f, 0, 0.5f, 0.866025f};
    device.setPosition(devicePosition);
    device.setRotation(deviceRotation);
    Tracker::TrackerPluginInfo plugin;
    // Only the Win32 entry is filled. The file still gets a second Plugin element, with empty
    // attributes.
    plugin.setPlatform(Tracker::PLUGIN_PLATFORM_WIN32);
    plugin.setDebugName("HVTP_CameraD");
    plugin.setReleaseName("HVTP_Camera");
    device.setTrackerPluginInfo(plugin);
    Tracker::TrackerTargetInfo glasses;
    glasses.setName("glasses");
    glasses.setId(0);
    glasses.setType(Tracker::TARGET_TYPE_HEAD);
    const float glassesPosition[3] = {0.0f, 0.0f, 0.06f};
    glasses.setPosition(glassesPosition);
    device.addTrackerTargetInfo(glasses);
    // Type, position and rotation are left alone to show the defaults in the file: an empty type,
    // zeros and the identity matrix.
    Tracker::TrackerTargetInfo stylus;
    stylus.setName("stylus");
    stylus.setId(1);
    device.addTrackerTargetInfo(stylus);
    tracker.addDevice(device);
    // A default target refers to its device by name. Its element holds only type, name and
    // device_name, so the id and position set above do not appear there.
    glasses.setDeviceName("camera");
    tracker.setDefaultTargetInfo(Tracker::TARGET_TYPE_HEAD, glasses);

    auto& user = section<UserSettings>(settings, SettingsBase::TYPE_USER);
    // 0.0625 is one sixteenth, exact both as a float and in six decimals, so writing it as
    // 0.062500 loses nothing.
    user.setIpd(0.0625f);
    user.setHand(UserSettings::HAND_LEFT);
    user.setDefaultWorldScale(2.5f);
    user.setSeenTlc(true);
    user.setStylusLedEnabled(false);
    user.setStylusMotorEnabled(false);
    // Indexes 0, 1 and 2 become the attributes first, second and third. The values are a
    // permutation without a fixed point, so a mixed-up order would show.
    const int buttons[3] = {2, 0, 1};
    user.setButtonMap(buttons);
    user.setAudioOutputDevice("Speakers (USB)");
    user.setListeningConfiguration(UserSettings::LISTENING_HEADPHONES);
}

// The order in which the sections are first saved is their order in a new file.
void saveEverything(Settings& settings)
{
    // The root is saved before its sections. A failed ASSERT leaves only this function, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls.
    ASSERT_TRUE(settings.save());
    // Calibration comes first and so creates Hardware. The control panel is saved second and
    // creates Software behind it; displays and tracker then join the existing Hardware element,
    // ahead of Software in the file.
    for (auto type : {SettingsBase::TYPE_CALIBRATION, SettingsBase::TYPE_CONTROL_PANEL, SettingsBase::TYPE_DISPLAY,
                      SettingsBase::TYPE_TRACKER, SettingsBase::TYPE_USER})
    {
        SettingsBase* found = settings.getSettings(type);
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(found->save()) << type;
        EXPECT_FALSE(found->isDirty()) << type;
    }
    // Checked after the loop, so that saving the sections is also shown to leave the Settings
    // object itself not dirty.
    EXPECT_FALSE(settings.isDirty());
}

// Serves as expected output in one test and as input in the other, and is compared byte for byte.
// Indentation, the blank before a closing slash, six decimals and the last line end all count, so
// an editor must not reformat it.
const char* const FULL_FILE = R"xml(<?xml version="1.0" encoding="utf-8" ?>
<Settings version="3.2" log_dir="/var/log/holvek/" calibration_file="/var/lib/holvek/calibration">
    <Hardware>
        <Calibration auto_recalibrate="true" client_pinging="true">
            <Rate milli_seconds="16" />
            <Stylus algorithm="HEURISTIC" exposure="9" illumination="3" threshold="180" />
            <Glasses exposure="30" illumination="12" threshold="220" />
        </Calibration>
        <Displays primary_id="2">
            <Display id="2" name="Holvek &lt;200&gt;">
                <Angle x="-60.000000" y="0.000000" />
                <Offset x="0.000000" y="-0.345000" z="-0.222000" />
                <Size width="0.525000" height="0.297000" />
            </Display>
            <Display id="1" name="side">
                <Angle x="-60.000000" y="12.500000" />
                <Offset x="0.000000" y="-0.345000" z="-0.222000" />
                <Size width="0.525000" height="0.297000" />
            </Display>
        </Displays>
        <Tracker tracking_server_hidden="true">
            <Default>
                <Target type="HEAD" name="glasses" device_name="camera" />
            </Default>
            <Devices>
                <Device name="camera">
                    <Position x="0.000000" y="0.250000" z="-0.500000" />
                    <Rotation m00="1.000000" m01="0.000000" m02="0.000000" m10="0.000000" m11="0.866025" m12="-0.500000" m20="0.000000" m21="0.500000" m22="0.866025" />
                    <Plugin platform="Win32" debug_name="HVTP_CameraD" release_name="HVTP_Camera" />
                    <Plugin platform="" debug_name="" release_name="" />
                    <Target name="glasses" id="0" type="HEAD">
                        <Position x="0.000000" y="0.000000" z="0.060000" />
                        <Rotation m00="1.000000" m01="0.000000" m02="0.000000" m10="0.000000" m11="1.000000" m12="0.000000" m20="0.000000" m21="0.000000" m22="1.000000" />
                    </Target>
                    <Target name="stylus" id="1" type="">
                        <Position x="0.000000" y="0.000000" z="0.000000" />
                        <Rotation m00="1.000000" m01="0.000000" m02="0.000000" m10="0.000000" m11="1.000000" m12="0.000000" m20="0.000000" m21="0.000000" m22="1.000000" />
                    </Target>
                </Device>
            </Devices>
        </Tracker>
    </Hardware>
    <Software>
        <ControlPanel>
            <Size x="640" y="480" />
            <Location mode="point" x="-20" y="35" />
        </ControlPanel>
    </Software>
    <User ipd="0.062500" scale="2.500000" hand="left" saw_tlc="true" stylus_led_enabled="false" stylus_motor_enabled="false">
        <ButtonMap first="2" second="0" third="1" />
        <Audio output_device="Speakers (USB)" listening="headphones" />
    </User>
</Settings>
)xml";

TEST(SettingsRoundTrip, EverySetterReachesTheFileInItsEncodingAndOrder)
{
    holvek::test::TemporaryFolder folder;
    const std::string path = folder.file("Settings.xml");
    {
        // The inner scope destroys the Settings object before the file is read, so the comparison
        // sees only what the saves wrote.
        Settings settings(path.c_str());
        // A document made from nothing: the root first, then each section as it is first saved.
        ASSERT_TRUE(settings.save());
        changeEverything(settings);
        ASSERT_NO_FATAL_FAILURE(saveEverything(settings));
    }
    // readText() drops carriage returns, so the same text fits files written on Windows.
    EXPECT_EQ(test::readText(path), FULL_FILE);
}

TEST(SettingsRoundTrip, EveryValueSurvivesAReload)
{
    test::SettingsFile file(FULL_FILE);
    ASSERT_TRUE(file.loaded());
    Settings& settings = file.settings();
    EXPECT_STREQ(settings.getVersion(), "3.2");
    EXPECT_STREQ(settings.getLogFileDirectory(), "/var/log/holvek/");
    EXPECT_STREQ(settings.getCalibrationFilePath(), "/var/lib/holvek/calibration");

    auto& calibration = section<CalibrationSettings>(settings, SettingsBase::TYPE_CALIBRATION);
    EXPECT_TRUE(calibration.isAuto());
    EXPECT_TRUE(calibration.isClientPinging());
    EXPECT_EQ(calibration.getRate(), 16);
    EXPECT_STREQ(calibration.getStylusAlgorithm(), "HEURISTIC");
    // Reused for both sensors; the second call must overwrite the stylus values.
    CalibrationSettings::SensorData sensor;
    calibration.getStylusSensorData(sensor);
    EXPECT_EQ(sensor.exposure, 9);
    EXPECT_EQ(sensor.illumination, 3);
    EXPECT_EQ(sensor.threshold, 180);
    calibration.getGlassesSensorData(sensor);
    EXPECT_EQ(sensor.exposure, 30);
    EXPECT_EQ(sensor.threshold, 220);

    auto& panel = section<ControlPanelSettings>(settings, SettingsBase::TYPE_CONTROL_PANEL);
    EXPECT_EQ(panel.getSize(), ControlPanelSettings::IntegerPoint(640, 480));
    EXPECT_EQ(panel.getLocationMode(), ControlPanelSettings::LOCATION_MODE_POINT);
    EXPECT_EQ(panel.getLocation(), ControlPanelSettings::IntegerPoint(-20, 35));

    auto& displays = section<DisplaySettings>(settings, SettingsBase::TYPE_DISPLAY);
    EXPECT_EQ(displays.getPrimaryId(), 2);
    ASSERT_EQ(displays.getNumDisplays(), 2u);
    DisplaySettings::DisplayData display;
    // Displays keep the order in which they stand in the file and are not sorted by id, so index 0
    // is the one with id 2.
    ASSERT_TRUE(displays.getDisplayByIndex(0, display));
    EXPECT_EQ(display.id, 2);
    EXPECT_STREQ(display.name, "Holvek <200>");
    // Six decimals hold these values exactly enough to come back as the same floats.
    EXPECT_EQ(display.offset[1], -0.345f);
    EXPECT_EQ(display.width, 0.525f);
    ASSERT_TRUE(displays.getDisplayById(1, display));
    EXPECT_EQ(display.angle[1], 12.5f);

    auto& tracker = section<Tracker>(settings, SettingsBase::TYPE_TRACKER);
    EXPECT_TRUE(tracker.isTrackerServerHidden());
    Tracker::TrackerTargetInfo head;
    ASSERT_TRUE(tracker.getDefaultTrackerTargetInfo(Tracker::TARGET_TYPE_HEAD, head));
    EXPECT_STREQ(head.getName(), "glasses");
    EXPECT_STREQ(head.getDeviceName(), "camera");
    Tracker::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker.getDevice("camera", device));
    // Of the two names of the plugin this returns the release name; the debug name has to be asked
    // for through the plugin info.
    EXPECT_STREQ(device.getPluginName(), "HVTP_Camera");
    EXPECT_STREQ(device.getTrackerPluginInfo(Tracker::PLUGIN_PLATFORM_WIN32).getDebugName(), "HVTP_CameraD");
    // The second Plugin element has an empty platform, which reads back as INVALID, so the Win64
    // entry counts as not set.
    EXPECT_EQ(device.getTrackerPluginInfo(Tracker::PLUGIN_PLATFORM_WIN64).getPlatform(),
              Tracker::PLUGIN_PLATFORM_INVALID);
    float rotation[9];
    device.getRotation(rotation);
    // The value has just six decimals, so nothing was cut off in the file and an exact comparison
    // holds.
    EXPECT_EQ(rotation[4], 0.866025f);
    EXPECT_EQ(rotation[5], -0.5f);
    // Has to stop the test on failure, since indexes 0 and 1 are used below.
    ASSERT_EQ(device.getNumTrackerTargetInfos(), 2u);
    EXPECT_EQ(device.getTrackerTargetInfo(0).getType(), Tracker::TARGET_TYPE_HEAD);
    // A device target's device name is not part of the file.
    EXPECT_STREQ(device.getTrackerTargetInfo(0).getDeviceName(), "");
    EXPECT_EQ(device.getTrackerTargetInfo(1).getId(), 1);
    // An empty type attribute comes back as INVALID and does not make the load fail; the target is
    // kept with its id.
    EXPECT_EQ(device.getTrackerTargetInfo(1).getType(), Tracker::TARGET_TYPE_INVALID);

    auto& user = section<UserSettings>(settings, SettingsBase::TYPE_USER);
    EXPECT_EQ(user.getIpd(), 0.0625f);
    EXPECT_EQ(user.getHand(), UserSettings::HAND_LEFT);
    EXPECT_EQ(user.getDefaultWorldScale(), 2.5f);
    EXPECT_TRUE(user.hasSeenTlc());
    EXPECT_FALSE(user.isStylusLedEnabled());
    EXPECT_FALSE(user.isStylusMotorEnabled());
    int buttons[3];
    user.getButtonMap(buttons);
    EXPECT_EQ(buttons[0], 2);
    EXPECT_EQ(buttons[2], 1);
    EXPECT_STREQ(user.getAudioOutputDevice(), "Speakers (USB)");
    EXPECT_EQ(user.getListeningConfiguration(), UserSettings::LISTENING_HEADPHONES);

    // Saved again unchanged, the file is written back byte for byte.
    ASSERT_NO_FATAL_FAILURE(saveEverything(settings));
    // Reaches further than the getters: an attribute or element that a section fails to read or
    // write back would show up as a difference here.
    EXPECT_EQ(file.text(), FULL_FILE);
}

} // namespace
} // namespace holvek::internal
