#include "TrackerFixture.h"

#include "holvek/common/PathResolver.h"
#include "holvek/internal/Settings.h"
#include "holvek/platform/FileSystem.h"

#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <filesystem>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;

class TrackerSystemTest : public TrackerFixture
{
protected:
    // A system built from the settings written so far.
    TrackerSystem* createSystem()
    {
        m_system = new TrackerSystem();
        return m_system;
    }
    void TearDown() override
    {
        if (m_system)
            m_system->removeReference();
        TrackerFixture::TearDown();
    }

    TrackerSystem* m_system = nullptr;
};

TEST_F(TrackerSystemTest, WithoutASettingsFileThereIsNothingToTrack)
{
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getNumTrackerDevices(), 0u);
    EXPECT_EQ(system->getTrackerDeviceByIndex(0), nullptr);
    for (int type = TrackerTarget::TARGET_TYPE_INVALID; type <= TrackerTarget::TARGET_TYPE_SECONDARY + 1; ++type)
        EXPECT_EQ(system->getDefaultTrackerTarget(static_cast<TrackerTarget::Type>(type)), nullptr) << type;
    system->captureTargets();
    EXPECT_EQ(log(), "");
}

TEST_F(TrackerSystemTest, ASettingsFileThatCannotBeReadIsNamedInOneWarning)
{
    // The tracker section's device list never closes.
    ASSERT_NO_FATAL_FAILURE(
        writeSettings("<Devices>" + deviceXml("Simulated", "HVTP_Simulated", targetXml("Glasses", 0, "HEAD"))));
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getNumTrackerDevices(), 0u);
    const std::string entry = log();
    EXPECT_EQ(occurrences(entry, "\n"), 1) << entry;
    EXPECT_EQ(entry.rfind("[WARN] Settings file \"" + file("user/Holvek/Settings.xml") +
                              "\" cannot be read (Error reading end tag. (row 2, column ",
                          0),
              0u)
        << entry;
    EXPECT_NE(entry.find("): no tracker device is created.\n"), std::string::npos) << entry;
}

// A read-only profile with only a machine-wide file: its devices are created, and the log says that
// the per-user copy could not be made.
TEST_F(TrackerSystemTest, AMachineWideFileThatCannotBeCopiedIsUsedWithAWarning)
{
    ASSERT_TRUE(platform::createDirectories(file("all/Holvek")));
    ASSERT_TRUE(holvek::test::writeFile(file("all/Holvek/Settings.xml"),
                                        "<Settings><Hardware><Tracker><Devices>" +
                                            deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "PRIMARY")) +
                                            "</Devices></Tracker></Hardware></Settings>"));
    ASSERT_TRUE(holvek::test::writeFile(file("blocker"), "x"));
    holvek::test::ScopedEnvironment environment;
    environment.set("UserProfile", file("blocker/user"));
    const internal::Settings paths(false);
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getNumTrackerDevices(), 1u);
    EXPECT_EQ(log(), "[WARN] Settings file \"" + std::string(paths.getFilePath(internal::Settings::SOURCE_USER)) +
                         "\" was not created (the per-user copy could not be written): the machine-wide settings are "
                         "read and used, but changes to them cannot be saved.\n");
}

TEST_F(TrackerSystemTest, CreatesTheDevicesTargetsAndDefaultsOfTheSettingsWithoutLoadingAPlugin)
{
    writeSettings(
        defaultsXml("Glasses@Simulated", "Pen@Journal") + "<Devices>" +
        deviceXml("Simulated", "HVTP_Simulated",
                  targetXml("Glasses", 0, "HEAD", "x=\"0.01\" y=\"0.02\" z=\"0.03\"") +
                      targetXml("Stylus", 1, "PRIMARY"),
                  "x=\"1\" y=\"2\" z=\"3\"") +
        deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "SECONDARY") + targetXml("Odd", 1, "head")) +
        "</Devices>");
    TrackerSystem* system = createSystem();
    ASSERT_EQ(system->getNumTrackerDevices(), 2u);
    TrackerDevice* simulated = system->getTrackerDeviceByIndex(0);
    TrackerDevice* journalDevice = system->getTrackerDeviceByIndex(1);
    EXPECT_STREQ(simulated->getName(), "Simulated");
    EXPECT_STREQ(simulated->getPluginName(), "HVTP_Simulated");
    EXPECT_STREQ(journalDevice->getPluginName(), "HVTP_TestJournal");
    EXPECT_EQ(system->getTrackerDevice("Journal"), journalDevice);
    // The settings transform, row by row: identity rotation, position in the last column.
    EXPECT_EQ(simulated->getBaseTransform(), Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));

    ASSERT_EQ(simulated->getNumTargets(), 2u);
    TrackerTarget* glasses = simulated->getTarget("Glasses");
    ASSERT_NE(glasses, nullptr);
    EXPECT_EQ(glasses->getId(), 0);
    EXPECT_EQ(glasses->getType(), TrackerTarget::TARGET_TYPE_HEAD);
    EXPECT_EQ(glasses->getTrackerDevice(), simulated);
    EXPECT_EQ(glasses->getBaseTransform(), Matrix4(1, 0, 0, 0.01f, 0, 1, 0, 0.02f, 0, 0, 1, 0.03f, 0, 0, 0, 1));
    EXPECT_EQ(simulated->getTarget("Stylus")->getType(), TrackerTarget::TARGET_TYPE_PRIMARY);
    EXPECT_EQ(journalDevice->getTarget("Pen")->getType(), TrackerTarget::TARGET_TYPE_SECONDARY);
    // Role texts are exact: "head" is no role.
    EXPECT_EQ(journalDevice->getTarget("Odd")->getType(), TrackerTarget::TARGET_TYPE_INVALID);

    // One reference each: the system's list holds the devices, the devices their targets.
    EXPECT_EQ(simulated->getReferenceCount(), 1);
    EXPECT_EQ(glasses->getReferenceCount(), 1);
    // Nothing is loaded before a default target is asked for.
    EXPECT_FALSE(simulated->isEnabled());
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(TrackerSystemTest, AskingForADefaultTargetLoadsAndStartsItsDevice)
{
    writeSettings(defaultsXml("", "Pen@Journal") + "<Devices>" +
                  deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "PRIMARY") + targetXml("Tip", 1, "")) +
                  "</Devices>");
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);
    TrackerTarget* pen = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    ASSERT_NE(pen, nullptr);
    EXPECT_STREQ(pen->getName(), "Pen");
    // Loaded, every target given its plug-in target in list order, then started.
    EXPECT_EQ(journal(), "createInstance\ngetTarget 0\ngetTarget 1\nsetEnabled 1\n");

    clearJournal();
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY), pen);
    EXPECT_EQ(journal(), "setEnabled 1\n");
    EXPECT_EQ(log(), "");

    // Each capture asks whether the device runs, samples it, and reads the time stamp right after.
    clearJournal();
    system->captureTargets();
    EXPECT_EQ(journal(), "isEnabled\ncaptureTargets\ngetCaptureTime\n");
}

// Roles outside the three name nothing, also where the memory past the roles holds a target (the
// stylus mouse's, which the system keeps right behind them).
TEST_F(TrackerSystemTest, ARoleOutsideTheThreeGivesNoTargetWhileTheMouseHoldsOne)
{
    writeSettings(defaultsXml("", "Pen@Journal") + "<Devices>" +
                  deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "PRIMARY")) + "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerTarget* pen = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    ASSERT_NE(pen, nullptr);
    system->getTrackerMouseSimulator()->setTrackerTarget(pen);
    clearJournal();
    for (int role : {3, 4, -1, -2})
        EXPECT_EQ(system->getDefaultTrackerTarget(static_cast<TrackerTarget::Type>(role)), nullptr) << role;
    EXPECT_EQ(journal(), "");
}

// A tracker section with no device: nothing to track, and a default role naming a device that is
// not there names nothing (with the lookup's warning).
TEST_F(TrackerSystemTest, ATrackerSectionWithoutADeviceHasNothingToTrack)
{
    writeSettings(defaultsXml("Glasses@Missing") + "<Devices/>");
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getNumTrackerDevices(), 0u);
    EXPECT_EQ(system->getTrackerDeviceByIndex(0), nullptr);
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);
    system->captureTargets();
    EXPECT_EQ(log(), "[WARN] Could not find a TrackerDevice by the name: Missing.\n");
}

TEST_F(TrackerSystemTest, ReleasingTheSystemDestroysItsDevicesAndTheirPlugins)
{
    writeSettings(defaultsXml("Pen@Journal") + "<Devices>" +
                  deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerTarget* pen = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    ASSERT_NE(pen, nullptr);
    pen->addReference(); // a holder besides the device, as the stylus mouse is
    clearJournal();
    m_system->removeReference();
    m_system = nullptr;
    EXPECT_EQ(journal(), "destroyInstance\n");
    EXPECT_EQ(pen->getTrackerDevice(), nullptr);
    EXPECT_EQ(pen->getReferenceCount(), 1);
    pen->removeReference();
}

TEST_F(TrackerSystemTest, OnlyRunningDevicesAreCaptured)
{
    writeSettings("<Devices>" + deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "PRIMARY")) +
                  "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerDevice* device = system->getTrackerDevice("Journal");
    system->captureTargets(); // not loaded: not even asked
    EXPECT_EQ(journal(), "");
    device->setEnabled(true);
    device->setEnabled(false);
    clearJournal();
    system->captureTargets();
    EXPECT_EQ(journal(), "isEnabled\n");
}

TEST_F(TrackerSystemTest, TheFirstOfTwoDevicesWithOneNameIsFound)
{
    writeSettings("<Devices>" + deviceXml("Twin", "HVTP_TestJournal", targetXml("A", 0, "HEAD")) +
                  deviceXml("Twin", "HVTP_Simulated", targetXml("B", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    ASSERT_EQ(system->getNumTrackerDevices(), 2u);
    EXPECT_EQ(system->getTrackerDevice("Twin"), system->getTrackerDeviceByIndex(0));
    EXPECT_STREQ(system->getTrackerDevice("Twin")->getPluginName(), "HVTP_TestJournal");
}

TEST_F(TrackerSystemTest, LookupsByNameWarnAboutNamesThatAreNotThere)
{
    writeSettings("<Devices>" + deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getTrackerDevice(nullptr), nullptr);
    EXPECT_EQ(system->getTrackerDevice("simulated"), nullptr); // case-sensitive
    TrackerDevice* device = system->getTrackerDevice("Simulated");
    EXPECT_EQ(device->getTarget(nullptr), nullptr);
    EXPECT_EQ(device->getTarget("Hand"), nullptr);
    EXPECT_EQ(log(), "[WARN] Could not find a TrackerDevice by the name: simulated.\n"
                     "[WARN] Could not find a TrackerTarget by the name: Hand.\n");
}

// Settings that point at what is not there. In every case the good device beside still works.
struct BadSettingsCase
{
    const char* name;
    const char* defaults; // the Default section
    const char* device;   // a Device element beside the good one
    const char* log;      // what loading the system and then enabling every device writes
};

const BadSettingsCase BAD_SETTINGS_CASES[] = {
    {"default_on_a_missing_device", "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"Nowhere\"/></Default>",
     "", "[WARN] Could not find a TrackerDevice by the name: Nowhere.\n"},
    {"default_naming_a_missing_target",
     "<Default><Target type=\"HEAD\" name=\"Nobody\" device_name=\"Simulated\"/></Default>", "",
     "[WARN] Could not find a TrackerTarget by the name: Nobody.\n"},
    {"device_without_a_plugin_name", "", "<Device name=\"Bare\"><Target name=\"T\" id=\"0\" type=\"HEAD\"/></Device>",
     "[ERR ] Could not load plugin: \"\".\n"},
    {"device_with_only_a_win64_plugin", "",
     "<Device name=\"Wide\"><Plugin platform=\"Win64\" debug_name=\"\" release_name=\"HVTP_Simulated\"/></Device>",
     "[ERR ] Could not load plugin: \"\".\n"},
    {"missing_library", "", "<Device name=\"Gone\"><Plugin platform=\"Win32\" release_name=\"HVTP_Missing\"/></Device>",
     "[ERR ] Could not load plugin: \"HVTP_Missing\".\n"},
    {"library_without_destroy_instance", "",
     "<Device name=\"Half\"><Plugin platform=\"Win32\" release_name=\"HVTestPlugin_NoDestroy\"/></Device>", ""},
    {"library_with_a_null_instance", "",
     "<Device name=\"Empty\"><Plugin platform=\"Win32\" release_name=\"HVTestPlugin_NullInstance\"/>"
     "<Target name=\"T\" id=\"0\" type=\"HEAD\"/></Device>",
     ""},
};

class BadSettings : public TrackerSystemTest, public testing::WithParamInterface<BadSettingsCase>
{
};

TEST_P(BadSettings, AreLoggedAndLeaveTheOtherDevicesWorking)
{
    const BadSettingsCase& c = GetParam();
    writeScript("0.5 0  0 0 0.6  1 0 0 0\n");
    writeSettings(std::string(c.defaults) + "<Devices>" +
                  deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")) + c.device + "</Devices>");
    TrackerSystem* system = createSystem();
    for (unsigned int i = 0; i < system->getNumTrackerDevices(); ++i)
        system->getTrackerDeviceByIndex(i)->setEnabled(true);
    EXPECT_EQ(log(), c.log);
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);

    TrackerDevice* good = system->getTrackerDevice("Simulated");
    EXPECT_TRUE(good->isEnabled());
    system->captureTargets();
    Matrix4 pose;
    EXPECT_TRUE(good->getTarget("Head")->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.0f, 0.0f, 0.6f));
    if (system->getNumTrackerDevices() == 2)
    {
        TrackerDevice* bad = system->getTrackerDeviceByIndex(1);
        EXPECT_FALSE(bad->isEnabled());
        bad->captureTargets();
        for (unsigned int i = 0; i < bad->getNumTargets(); ++i)
            EXPECT_FALSE(bad->getTargetByIndex(i)->getPose(pose));
    }
}

INSTANTIATE_TEST_SUITE_P(TrackerSystem, BadSettings, testing::ValuesIn(BAD_SETTINGS_CASES), holvek::test::CaseName());

TEST_F(TrackerSystemTest, AFailedPluginIsNotRetriedWhenTheDeviceIsEnabledAgain)
{
    writeSettings(defaultsXml("Head@Gone") + "<Devices>" +
                  deviceXml("Gone", "HVTP_Missing", targetXml("Head", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    ASSERT_NE(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);
    system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    system->getTrackerDevice("Gone")->setEnabled(true);
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"HVTP_Missing\".\n"
                     "[INFO] Plugin is already loaded: HVTP_Missing.\n"
                     "[INFO] Plugin is already loaded: HVTP_Missing.\n");
}

TEST_F(TrackerSystemTest, ASecondTargetWithTheSameIdIsDropped)
{
    writeSettings(
        "<Devices>" +
        deviceXml("Journal", "HVTP_TestJournal", targetXml("First", 0, "HEAD") + targetXml("Second", 0, "PRIMARY")) +
        "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerDevice* device = system->getTrackerDevice("Journal");
    ASSERT_EQ(device->getNumTargets(), 1u);
    EXPECT_STREQ(device->getTargetByIndex(0)->getName(), "First");
    EXPECT_EQ(device->getTargetByIndex(0)->getReferenceCount(), 1);
}

TEST_F(TrackerSystemTest, APluginNamedByItsFullPathLoads)
{
#if defined(_WIN32)
    const char* const file = "HVTP_Simulated.dll";
#else
    const char* const file = "HVTP_Simulated.so";
#endif
    // The plug-ins are built beside the kit's libraries.
    const std::string path =
        (std::filesystem::path(common::PathResolver::getCommonDllPath()).parent_path() / file).string();
    writeScript("0.5 0  0.1 0.2 0.3  1 0 0 0\n");
    writeSettings(defaultsXml("Head@Simulated") + "<Devices>" +
                  deviceXml("Simulated", path, targetXml("Head", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerTarget* head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    ASSERT_NE(head, nullptr);
    system->captureTargets();
    Matrix4 pose;
    EXPECT_TRUE(head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(log(), "");
}

} // namespace
} // namespace holvek::tracker::test
