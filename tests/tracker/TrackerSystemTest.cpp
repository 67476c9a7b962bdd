/*
 * Drives TrackerSystem from settings text to captured poses: which devices, targets and default
 * roles it creates, when a plug-in is loaded and started, and what is logged when the settings
 * cannot be used. A test puts its files and environment in place, calls createSystem, and then
 * reads the effects from the getters, the log and the test plug-in's journal. The order matters,
 * because the settings are read while the system is constructed, whereas plug-ins wait until a
 * device is enabled or a default target is asked for. Two case tables cover settings that point at
 * nothing and plug-ins named by relative paths.
 */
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

// Holds the one reference a test has to its system and gives it back in TearDown, also when an
// assertion ended the test early.
class TrackerSystemTest : public TrackerFixture
{
protected:
    // A system built from the settings written so far.
    TrackerSystem* createSystem()
    {
        // Call this once per test: a second call would overwrite the pointer, and the first system
        // would not be released.
        m_system = new TrackerSystem();
        return m_system;
    }
    void TearDown() override
    {
        // Null when the test created no system or released it itself. The release comes before the
        // base TearDown, which closes the log, so that the system and its devices go while the log
        // is still open.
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
    // Runs from the invalid type to one past the last role, so both ends outside the roles are
    // asked for as well.
    for (int type = TrackerTarget::TARGET_TYPE_INVALID; type <= TrackerTarget::TARGET_TYPE_SECONDARY + 1; ++type)
        EXPECT_EQ(system->getDefaultTrackerTarget(static_cast<TrackerTarget::Type>(type)), nullptr) << type;
    system->captureTargets();
    // A profile without any settings file is an ordinary state and logs nothing, unlike a file
    // that exists but cannot be read.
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
    // Each entry ends with a newline, so one newline means one entry.
    EXPECT_EQ(occurrences(entry, "\n"), 1) << entry;
    // A result of 0 from rfind with position 0 means "starts with". The row is 2 because
    // writeSettings puts the XML declaration on row 1 and everything else on the next; the column
    // is left open, as it would shift with any change to the settings text.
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
    // An ordinary file where the profile's parent folder should be: no folder can be created below
    // it, so the per-user copy fails on any platform and whatever rights the test runs with.
    ASSERT_TRUE(holvek::test::writeFile(file("blocker"), "x"));
    holvek::test::ScopedEnvironment environment;
    environment.set("UserProfile", file("blocker/user"));
    // The expected path is asked of Settings itself, after the profile variable has been changed,
    // so that it lies below the blocker as well.
    const internal::Settings paths(false);
    TrackerSystem* system = createSystem();
    // The device can come only from the machine-wide file, since the user's copy could not be
    // written.
    EXPECT_EQ(system->getNumTrackerDevices(), 1u);
    EXPECT_EQ(log(), "[WARN] Settings file \"" + std::string(paths.getFilePath(internal::Settings::SOURCE_USER)) +
                         "\" was not created (the per-user copy could not be written): the machine-wide settings are "
                         "read and used, but changes to them cannot be saved.\n");
}

TEST_F(TrackerSystemTest, ANamedSettingsFileThatIsMissingIsNamedInOneWarning)
{
    // A profile file that would load: the process named another file, so that one alone counts.
    writeSettings("<Devices>" + deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")) + "</Devices>");
    const std::string missing = file("station.xml");
    // This setting belongs to the process, not to the system. It is taken back right after the
    // construction and before the first check, so that a failing check cannot leave it behind for
    // later tests.
    internal::Settings::setProcessFile(missing.c_str());
    TrackerSystem* system = createSystem();
    internal::Settings::setProcessFile(nullptr);
    EXPECT_EQ(system->getNumTrackerDevices(), 0u);
    EXPECT_EQ(log(),
              "[WARN] Settings file \"" + missing + "\" cannot be read (not found): no tracker device is created.\n");
}

TEST_F(TrackerSystemTest, ABrokenUserFileThatTheMachineFileReplacesIsNamedWithTheFileReadInstead)
{
    // The device list is left open here, while the machine-wide file below holds the same device
    // in a well-formed list. One created device therefore shows that the second file was read.
    writeSettings("<Devices>" + deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")));
    const std::string machine = file("all/Holvek/Settings.xml");
    std::filesystem::create_directories(file("all/Holvek"));
    ASSERT_TRUE(
        holvek::test::writeFile(machine, "<?xml version=\"1.0\" ?>\n<Settings><Hardware><Tracker><Devices>" +
                                             deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")) +
                                             "</Devices></Tracker></Hardware></Settings>\n"));
    TrackerSystem* system = createSystem();
    EXPECT_EQ(system->getNumTrackerDevices(), 1u);
    const std::string entry = log();
    EXPECT_EQ(entry.rfind("[WARN] Settings file \"" + settingsPath() + "\" cannot be read (", 0), 0u) << entry;
    // The start and the end of the entry are checked apart, because the parser's reason stands
    // between them. The newline count then makes sure that both belong to the same entry.
    EXPECT_NE(entry.find("): the devices of \"" + machine + "\" are created.\n"), std::string::npos) << entry;
    EXPECT_EQ(occurrences(entry, "\n"), 1) << entry;
}

// Reads every value back through the getters and checks that the construction alone leaves the
// plug-ins untouched. Pen is the default for PRIMARY while its own type is SECONDARY: the type
// checked below is that of the Target element, not the role the Default section gives it.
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
    // The lookup by name must give the same object as the lookup by index, not an equal one.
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
    // getTarget and getTrackerDeviceByIndex hand out plain pointers without adding a reference, so
    // the counts are still 1 after the lookups above.
    EXPECT_EQ(glasses->getReferenceCount(), 1);
    // Nothing is loaded before a default target is asked for.
    EXPECT_FALSE(simulated->isEnabled());
    EXPECT_EQ(journal(), "");
    // The one warning: the role that is none, with the file, element, attribute and value.
    const std::string entry = log();
    // The comparison covers the entire log, so it also shows that the two defaults and the three
    // valid types were accepted without a warning.
    EXPECT_EQ(entry,
              "[WARN] Settings file \"" + settingsPath() +
                  "\", element Settings/Hardware/Tracker/Devices/Device[@name=\"Journal\"]/Target[@name=\"Odd\"]: "
                  "attribute type=\"head\" is not a target type (\"HEAD\", \"PRIMARY\" or \"SECONDARY\", in "
                  "capitals), so the target has no role.\n");
}

TEST_F(TrackerSystemTest, AskingForADefaultTargetLoadsAndStartsItsDevice)
{
    writeSettings(defaultsXml("", "Pen@Journal") + "<Devices>" +
                  deviceXml("Journal", "HVTP_TestJournal", targetXml("Pen", 0, "PRIMARY") + targetXml("Tip", 1, "")) +
                  "</Devices>");
    TrackerSystem* system = createSystem();
    // The Default section has no element for this role. Asking for it gives null and loads
    // nothing, as the journal below begins with the load that the PRIMARY request causes.
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);
    TrackerTarget* pen = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    ASSERT_NE(pen, nullptr);
    EXPECT_STREQ(pen->getName(), "Pen");
    // Loaded, every target given its plug-in target in list order, then started.
    EXPECT_EQ(journal(), "createInstance\ngetTarget 0\ngetTarget 1\nsetEnabled 1\n");

    clearJournal();
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY), pen);
    // A repeated request does not create the instance or fetch the targets again, but it does pass
    // the enabling on to the plug-in once more.
    EXPECT_EQ(journal(), "setEnabled 1\n");
    // The log itself is not empty at this point: problems() leaves out the info entry about the
    // loaded library, which is checked in full below.
    EXPECT_EQ(problems(), "");
    TrackerDevice* device = system->getTrackerDevice("Journal");
    EXPECT_EQ(device->getPluginState(), TrackerDevice::PLUGIN_STATE_LOADED);
    EXPECT_STREQ(device->getPluginFailureReason(), "");
    EXPECT_STREQ(device->getSettingsFilePath(), settingsPath().c_str());
    // One info entry names the file the loader opened, in full.
    EXPECT_EQ(log(), "[INFO] Tracker device \"Journal\" of settings file \"" + settingsPath() +
                         "\": plugin \"HVTP_TestJournal\" loaded from \"" + device->getPluginFilePath() + "\".\n");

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
    // Asking for PRIMARY above has already loaded and started the device, and those entries must
    // not count for the loop.
    clearJournal();
    for (int role : {3, 4, -1, -2})
        EXPECT_EQ(system->getDefaultTrackerTarget(static_cast<TrackerTarget::Type>(role)), nullptr) << role;
    // A role that is turned away must not reach a device either. Had a default target been found,
    // the journal would show "setEnabled 1", as it does for a repeated request.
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
    // One entry in all: the capture of a system without devices adds nothing to the lookup's
    // warning.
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
    // Drops the reference that TearDown would otherwise give back; the pointer must become null
    // with it, or TearDown would release the system a second time.
    m_system->removeReference();
    m_system = nullptr;
    // The instance is destroyed straight away, without a "setEnabled 0" before it.
    EXPECT_EQ(journal(), "destroyInstance\n");
    // The target outlives its device through the reference added above. Its pointer to the device
    // has to be cleared by then, or it would point at a destroyed object.
    EXPECT_EQ(pen->getTrackerDevice(), nullptr);
    // The device has given up its own reference, so the one left is the test's, and the next line
    // destroys the target with it.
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
    // Enabling loads the plug-in and disabling leaves it loaded. The device is thus in the state
    // between the two others: its plug-in is asked whether it runs and, as it does not, is not
    // sampled.
    device->setEnabled(true);
    device->setEnabled(false);
    clearJournal();
    system->captureTargets();
    // Compare the running device, where "captureTargets" and "getCaptureTime" follow this entry.
    EXPECT_EQ(journal(), "isEnabled\n");
}

TEST_F(TrackerSystemTest, TheFirstOfTwoDevicesWithOneNameIsFound)
{
    // The twins differ in their plug-in, which is how the last check tells which one was found.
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
    // Two entries for four failed lookups: a null name gives null without a warning, for devices
    // and targets alike.
    EXPECT_EQ(log(), "[WARN] Could not find a TrackerDevice by the name: simulated.\n"
                     "[WARN] Could not find a TrackerTarget by the name: Hand.\n");
}

#if defined(_WIN32)
// The platforms whose Plugin element can be used on the system built for, as the failure reason
// spells them. On Linux the Win32 entry counts too, which is why the elements deviceXml writes
// load on both systems. These are macros so that they can join the neighbouring literals in the
// case table.
#define WANTED_PLATFORMS "platform=\"Win32\""
// The end of the loader's own message for a file that is not there. What comes before it may vary,
// since endsWith compares the end of the reason alone.
#define LOADER_MISSING_FILE "(error 126)"
#else
#define WANTED_PLATFORMS "platform=\"Linux\" or platform=\"Win32\""
#define LOADER_MISSING_FILE "cannot open shared object file: No such file or directory"
#endif

// Settings that point at what is not there. In every case the good device beside still works.
struct BadSettingsCase
{
    // Stick to letters, digits and underscores, the characters gtest accepts in the name of a
    // parameterised test.
    const char* name;
    const char* defaults; // the Default section
    const char* device;   // a Device element "Bad" beside the good one
    const char* log;      // the warning that loading the system writes (with a reason: after ", element ", told first)
    // Null for the rows whose fault lies in the Default section; those add no second device, and
    // the test stops early for them.
    const char* reason;   // why the bad device's plug-in did not load: the end of the reason text
    // Also true for the rows that give no usable library name, where the same general entry is
    // expected first. It is false where the library opens but its exports or its instance cannot
    // be used.
    bool loaderFailed;    // the loader was asked and refused (the entry of old comes first)
};

// The first two rows have a faulty Default section and an empty device; the others have it the
// other way round. In a row with a reason, log holds just the tail of the warning, because the
// test puts the settings path, unknown until it runs, in front.
const BadSettingsCase BAD_SETTINGS_CASES[] = {
    {"default_on_a_missing_device", "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"Nowhere\"/></Default>",
     "", "[WARN] Could not find a TrackerDevice by the name: Nowhere.\n", nullptr, false},
    {"default_naming_a_missing_target",
     "<Default><Target type=\"HEAD\" name=\"Nobody\" device_name=\"Simulated\"/></Default>", "",
     "[WARN] Could not find a TrackerTarget by the name: Nobody.\n", nullptr, false},
    {"no_plugin_element", "", "<Device name=\"Bad\"><Target name=\"T\" id=\"0\" type=\"HEAD\"/></Device>", "",
     "it has no <Plugin> element with " WANTED_PLATFORMS, true},
    {"only_a_win64_plugin", "",
     "<Device name=\"Bad\"><Plugin platform=\"Win64\" debug_name=\"\" release_name=\"HVTP_Simulated\"/></Device>", "",
     "it has no <Plugin> element with " WANTED_PLATFORMS " (its platform=\"Win64\" entry is not used by this kit)",
     true},
    {"platform_in_lower_case", "",
     "<Device name=\"Bad\"><Plugin platform=\"win32\" release_name=\"HVTP_Simulated\"/></Device>",
     "Settings/Hardware/Tracker/Devices/Device[@name=\"Bad\"]/Plugin: attribute platform=\"win32\" is not a platform "
     "(\"Win32\", \"Win64\" or \"Linux\", as written here), so "
     "the entry is ignored.\n",
     "it has no <Plugin> element with " WANTED_PLATFORMS, true},
    {"misspelled_release_name", "",
     "<Device name=\"Bad\"><Plugin platform=\"Win32\" relase_name=\"HVTP_Simulated\"/></Device>", "",
     "the release_name attribute of its <Plugin platform=\"Win32\"> element is missing or empty", true},
    {"empty_release_name", "", "<Device name=\"Bad\"><Plugin platform=\"Win32\" release_name=\"\"/></Device>", "",
     "the release_name attribute of its <Plugin platform=\"Win32\"> element is missing or empty", true},
    {"missing_library", "", "<Device name=\"Bad\"><Plugin platform=\"Win32\" release_name=\"HVTP_Missing\"/></Device>",
     "", LOADER_MISSING_FILE, true},
    {"library_without_destroy_instance", "",
     "<Device name=\"Bad\"><Plugin platform=\"Win32\" release_name=\"HVTestPlugin_NoDestroy\"/></Device>", "",
     "does not export \"destroyInstance\" (a plug-in declares both extern \"C\")", false},
    {"library_without_extern_c", "",
     "<Device name=\"Bad\"><Plugin platform=\"Win32\" release_name=\"HVTestPlugin_CxxLinkage\"/></Device>", "",
     "does not export \"createInstance\" and \"destroyInstance\" (a plug-in declares both extern \"C\")", false},
    {"library_with_a_null_instance", "",
     "<Device name=\"Bad\"><Plugin platform=\"Win32\" release_name=\"HVTestPlugin_NullInstance\"/>"
     "<Target name=\"T\" id=\"0\" type=\"HEAD\"/></Device>",
     "", "its \"createInstance\" returned no instance", false},
};

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is compared first, since the subtraction would wrap for a text shorter than the
    // end and compare() would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fixture is not derived from TestWithParam, so the parameter interface is mixed in beside it.
class BadSettings : public TrackerSystemTest, public testing::WithParamInterface<BadSettingsCase>
{
};

// Every row runs beside the same good device. The good device is checked in full first, then the
// log, and, where the row adds one, the bad device with its state, its reason and its targets.
TEST_P(BadSettings, AreLoggedWithDeviceFilePathAndReasonAndLeaveTheOtherDevicesWorking)
{
    const BadSettingsCase& c = GetParam();
    // One sample at 0.5 s for target 0 at (0, 0, 0.6), the position expected of the good device's
    // Head below.
    writeScript("0.5 0  0 0 0.6  1 0 0 0\n");
    writeSettings(std::string(c.defaults) + "<Devices>" +
                  deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD")) + c.device + "</Devices>");
    TrackerSystem* system = createSystem();
    // Enabling is what makes a device load its plug-in, so the bad device's failure is logged in
    // this loop.
    for (unsigned int i = 0; i < system->getNumTrackerDevices(); ++i)
        system->getTrackerDeviceByIndex(i)->setEnabled(true);
    // Null in every row: the Default section is either empty or names a device or target that does
    // not exist.
    EXPECT_EQ(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);

    TrackerDevice* good = system->getTrackerDevice("Simulated");
    EXPECT_TRUE(good->isEnabled());
    EXPECT_EQ(good->getPluginState(), TrackerDevice::PLUGIN_STATE_LOADED);
    system->captureTargets();
    Matrix4 pose;
    EXPECT_TRUE(good->getTarget("Head")->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.0f, 0.0f, 0.6f));
    if (!c.reason)
    {
        // Here log is the complete text expected, with no entry about a plug-in that failed.
        EXPECT_EQ(problems(), c.log);
        return;
    }
    // The bad device is written behind the good one and devices keep the order of the file, so its
    // index is 1. It has to be there although its plug-in cannot be used.
    ASSERT_EQ(system->getNumTrackerDevices(), 2u);
    TrackerDevice* bad = system->getTrackerDeviceByIndex(1);
    EXPECT_FALSE(bad->isEnabled());
    EXPECT_EQ(bad->getPluginState(), TrackerDevice::PLUGIN_STATE_FAILED);
    const std::string reason = bad->getPluginFailureReason();
    EXPECT_TRUE(endsWith(reason, c.reason)) << reason;
    // One entry names the device, its settings file, the path handed to the loader and the reason.
    const std::string entry = "[ERR ] Tracker device \"Bad\" of settings file \"" + settingsPath() + "\": plugin \"" +
                              bad->getPluginName() + "\" did not load from \"" + bad->getPluginPath() +
                              "\": " + reason + ".\n";
    // The name, like the path in the entry above, is taken from the device, so the same
    // expectation also fits rows that give no release name.
    const std::string before =
        c.loaderFailed ? std::string("[ERR ] Could not load plugin: \"") + bad->getPluginName() + "\".\n" : "";
    // Uses problems() because the good device's successful load adds an info entry that belongs to
    // no row.
    std::string logged = problems();
    // A settings value that is no platform is told first, as the file is read.
    if (*c.log)
    {
        // If there is no newline, npos + 1 gives 0: the warning is then empty and the comparison
        // fails, while the cut below stays within the text.
        const std::string::size_type end = logged.find('\n') + 1;
        const std::string warning = logged.substr(0, end);
        EXPECT_EQ(warning, "[WARN] Settings file \"" + settingsPath() + "\", element " + c.log);
        logged = logged.substr(end);
    }
    // Compared for equality, so a second attempt to load or an additional message would show up
    // here.
    EXPECT_EQ(logged, before + entry);
    // Capturing a device whose plug-in failed must be harmless and leave its targets without a
    // pose. In rows whose Device has no Target the loop does not run.
    bad->captureTargets();
    for (unsigned int i = 0; i < bad->getNumTargets(); ++i)
        EXPECT_FALSE(bad->getTargetByIndex(i)->getPose(pose));
}

INSTANTIATE_TEST_SUITE_P(TrackerSystem, BadSettings, testing::ValuesIn(BAD_SETTINGS_CASES), holvek::test::CaseName());

TEST_F(TrackerSystemTest, AFailedPluginIsNotRetriedAndLaterRequestsSayTheEarlierLoadFailed)
{
    writeSettings(defaultsXml("Head@Gone") + "<Devices>" +
                  deviceXml("Gone", "HVTP_Missing", targetXml("Head", 0, "HEAD")) + "</Devices>");
    TrackerSystem* system = createSystem();
    TrackerDevice* device = system->getTrackerDevice("Gone");
    // Until something asks for the plug-in, the state says so and the path is empty; the path is
    // filled in by the attempt to load.
    EXPECT_EQ(device->getPluginState(), TrackerDevice::PLUGIN_STATE_NOT_REQUESTED);
    EXPECT_STREQ(device->getPluginPath(), "");
    // A default target is found through the settings alone, so it is returned even though its
    // plug-in fails to load. This first request writes the two error entries.
    ASSERT_NE(system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), nullptr);
    system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    device->setEnabled(true);
    EXPECT_FALSE(device->loadPlugin());
    const std::string reason = device->getPluginFailureReason();
    // The later entry repeats the reason of the first failure, which the device therefore has to
    // keep.
    const std::string again =
        "[INFO] Plugin is already loaded: HVTP_Missing. Its earlier load failed, not retried: " + reason + ".\n";
    // Four requests were made. The first leaves the two error entries, and the three after it
    // leave two info entries between them, with no new error.
    EXPECT_EQ(log(), "[ERR ] Could not load plugin: \"HVTP_Missing\".\n"
                     "[ERR ] Tracker device \"Gone\" of settings file \"" +
                         settingsPath() + "\": plugin \"HVTP_Missing\" did not load from \"" + device->getPluginPath() +
                         "\": " + reason + ".\n" + again + again);
}

// The id decides, not the name or the role: both of those differ here, and still the target that
// comes first in the file is the one kept.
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
    // Dropping the second target must not disturb the reference the device holds to the first.
    EXPECT_EQ(device->getTargetByIndex(0)->getReferenceCount(), 1);
}

TEST_F(TrackerSystemTest, APluginNamedByItsFullPathLoads)
{
#if defined(_WIN32)
    // A full path is written with its extension, while the bare and relative names in the other
    // tests leave it off. Inside this test the variable hides the fixture's file() method.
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
    // The base positions of the device and the target are both zero, so the position of the script
    // comes out unchanged.
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.1f, 0.2f, 0.3f));
    // An absolute path is handed to the loader as it is.
    EXPECT_STREQ(system->getTrackerDevice("Simulated")->getPluginPath(), path.c_str());
    EXPECT_EQ(problems(), "");
}

#if defined(_WIN32)
// A literal, so that it can be joined to the paths in the case table and to the name of the built
// library.
#define PLUGIN_EXTENSION ".dll"
#else
#define PLUGIN_EXTENSION ".so"
#endif

// A plug-in named by a relative path with a folder in it: taken from the folder of the settings
// file, never from the current directory. The simulated tracker is copied where each case puts it,
// and the current directory is a folder of the test's own.
struct RelativePathCase
{
    const char* name;
    // Given without an extension; the one of the platform is added when the path is built.
    const char* plugin;   // the release name in the settings
    const char* placedIn; // where the library is copied, from the test folder
    // Null for a name without a folder, which is handed over as it is with the extension added.
    const char* loadPath; // the path handed to the loader, from the test folder
    // Also decides whether the target has a pose after a capture, not just the state of the
    // plug-in.
    bool loads;
};

// In the second row the ".." stays in the path as written: it is joined to the settings folder,
// not resolved. In the third the library lies at the same relative path below the current
// directory, so a lookup starting there would find it and fail the test; the path expected instead
// points into the settings folder, where nothing was placed.
const RelativePathCase RELATIVE_PATH_CASES[] = {
    {"beside_the_settings_file", "plugins/HVTP_Simulated", "user/Holvek/plugins",
     "user/Holvek/plugins/HVTP_Simulated" PLUGIN_EXTENSION, true},
    {"up_from_the_settings_file", "../shared/HVTP_Simulated", "user/shared",
     "user/Holvek/../shared/HVTP_Simulated" PLUGIN_EXTENSION, true},
    {"never_the_current_directory", "plugins/HVTP_Simulated", "current/plugins",
     "user/Holvek/plugins/HVTP_Simulated" PLUGIN_EXTENSION, false},
#if defined(_WIN32)
    // A bare name is searched for (beside the program, the system's folders), never in the current
    // directory. (On Linux the dynamic loader's search is the binaries' RUNPATH's business.)
    {"bare_name_not_from_the_current_directory", "HVTP_OnlyHere", "current", nullptr, false},
#endif
};

class RelativePluginPath : public TrackerSystemTest, public testing::WithParamInterface<RelativePathCase>
{
protected:
    void TearDown() override
    {
        // The current directory belongs to the whole process, and here it lies inside the
        // temporary folder. It has to be put back before that folder is removed with the fixture,
        // since Windows does not delete a directory in use as the current one. An empty path means
        // the test ended before changing it.
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous);
        TrackerSystemTest::TearDown();
    }
    // The directory to go back to, empty until the test is about to change it.
    std::filesystem::path m_previous;
};

// Copies the built library to where the row wants it, makes another folder the current one, and
// then loads through the default target. The steps have to come in this order, as the plug-in is
// looked for when the target is asked for.
TEST_P(RelativePluginPath, StartsAtTheSettingsFilesFolder)
{
    const RelativePathCase& c = GetParam();
    writeScript("0.5 0  0.1 0.2 0.3  1 0 0 0\n");
    writeSettings(defaultsXml("Head@Simulated") + "<Devices>" +
                  deviceXml("Simulated", c.plugin, targetXml("Head", 0, "HEAD")) + "</Devices>");
    const std::filesystem::path built = std::filesystem::path(common::PathResolver::getCommonDllPath()).parent_path() /
                                        "HVTP_Simulated" PLUGIN_EXTENSION;
    // The copy takes the last part of the configured name: "../shared/HVTP_Simulated" gives
    // HVTP_Simulated. For HVTP_OnlyHere the library is renamed by this, so a search for that name
    // cannot come upon the one built beside the kit's libraries.
    const std::string copyName = std::filesystem::path(c.plugin).filename().string() + PLUGIN_EXTENSION;
    std::filesystem::create_directories(file(c.placedIn));
    std::filesystem::copy_file(built, std::filesystem::path(file(c.placedIn)) / copyName);
    // Needed for the rows that place the library elsewhere; where the folder exists already, the
    // call changes nothing.
    std::filesystem::create_directories(file("current"));
    // Saved before the change, so that TearDown has the path even if changing the directory
    // throws.
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(file("current"));

    TrackerSystem* system = createSystem();
    TrackerTarget* head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    // Holds for the rows that do not load as well: the target exists, and what it lacks is a pose.
    ASSERT_NE(head, nullptr);
    TrackerDevice* device = system->getTrackerDevice("Simulated");
    // The path is compared in the failing rows too, which shows where the library was looked for
    // and not merely that it was not found.
    EXPECT_EQ(device->getPluginPath(), c.loadPath ? file(c.loadPath) : std::string(c.plugin) + PLUGIN_EXTENSION);
    EXPECT_EQ(device->getPluginState() == TrackerDevice::PLUGIN_STATE_LOADED, c.loads)
        << device->getPluginFailureReason();
    system->captureTargets();
    Matrix4 pose;
    EXPECT_EQ(head->getPose(pose), c.loads);
}

INSTANTIATE_TEST_SUITE_P(TrackerSystem, RelativePluginPath, testing::ValuesIn(RELATIVE_PATH_CASES),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::tracker::test
