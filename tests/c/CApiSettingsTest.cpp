// The settings file a process names through the C interface, what the kit makes of it, and each
// device's plug-in load state.

#include "SessionFixture.h"

#include "holvek/holvek.h"
#include "holvek/test/FileText.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::capi::test
{

namespace
{

class CApiSettings : public testing::Test
{
protected:
    void TearDown() override { hvSettingsSetFile(nullptr); }

    // A settings file outside the profiles, with one device whose plug-in is named but not there.
    std::string writeNamedFile()
    {
        const std::string path = m_session.machine().folder().file("named.xml");
        EXPECT_TRUE(holvek::test::writeFile(
            path, "<?xml version=\"1.0\" ?>\n<Settings><Hardware><Tracker><Devices>"
                  "<Device name=\"Missing\"><Plugin platform=\"Win32\" debug_name=\"\" release_name=\"HVTP_NotThere\"/>"
                  "<Target name=\"Head\" id=\"0\" type=\"HEAD\"/></Device></Devices>"
                  "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"Missing\"/></Default>"
                  "</Tracker></Hardware></Settings>\n"));
        return path;
    }

    SessionMachine m_session;
};

TEST_F(CApiSettings, ANamedFileIsReadInPlaceOfTheProfiles)
{
    const char* path = nullptr;
    EXPECT_EQ(hvSettingsGetFile(&path), HV_ERROR_NOT_FOUND);
    const std::string named = writeNamedFile();
    ASSERT_EQ(hvSettingsSetFile(named.c_str()), HV_OK);
    ASSERT_EQ(hvSettingsGetFile(&path), HV_OK);
    EXPECT_EQ(std::string(path), named);

    int kind = -1;
    const char* reason = nullptr;
    ASSERT_EQ(hvSettingsCheck(&kind, &path, &reason), HV_OK);
    EXPECT_EQ(kind, HV_SETTINGS_LOADED);
    EXPECT_EQ(std::string(path), named);
    EXPECT_STREQ(reason, "");

    // The tracker system reads the named file: its one device, not the profile's simulated tracker.
    HvTrackerSystem* system = nullptr;
    ASSERT_EQ(hvTrackerSystemCreate(&system), HV_OK);
    HvTrackerDevice* device = nullptr;
    EXPECT_EQ(hvTrackerSystemFindDevice(system, "Simulated", &device), HV_ERROR_NOT_FOUND);
    ASSERT_EQ(hvTrackerSystemFindDevice(system, "Missing", &device), HV_OK);
    int state = -1;
    const char* file = nullptr;
    ASSERT_EQ(hvTrackerDeviceGetPluginState(device, &state, &reason, &file), HV_OK);
    EXPECT_EQ(state, HV_PLUGIN_NOT_REQUESTED);

    // A plug-in that is not there: the state and the loader's reason, and the same in the error.
    EXPECT_EQ(hvTrackerDeviceLoadPlugin(device), HV_ERROR_NOT_AVAILABLE);
    const std::string error = hvGetLastErrorText();
    ASSERT_EQ(hvTrackerDeviceGetPluginState(device, &state, &reason, &file), HV_OK);
    EXPECT_EQ(state, HV_PLUGIN_FAILED);
    EXPECT_NE(std::string(reason), "");
    EXPECT_STREQ(file, "");
    EXPECT_NE(error.find("hvTrackerDeviceLoadPlugin: the plug-in of the device \"Missing\" did not load: " +
                         std::string(reason)),
              std::string::npos)
        << error;
    EXPECT_EQ(hvTrackerSystemDestroy(system), HV_OK);
}

TEST_F(CApiSettings, AMissingNamedFileIsToldAndForgettingItSearchesTheProfilesAgain)
{
    const std::string missing = m_session.machine().folder().file("missing.xml");
    ASSERT_EQ(hvSettingsSetFile(missing.c_str()), HV_OK);
    int kind = -1;
    const char* path = nullptr;
    const char* reason = nullptr;
    ASSERT_EQ(hvSettingsCheck(&kind, &path, &reason), HV_OK);
    EXPECT_EQ(kind, HV_SETTINGS_NOT_FOUND);
    EXPECT_EQ(std::string(path), missing);
    EXPECT_NE(std::string(reason), "");

    ASSERT_EQ(hvSettingsSetFile(nullptr), HV_OK);
    ASSERT_EQ(hvSettingsCheck(&kind, &path, nullptr), HV_OK);
    EXPECT_EQ(kind, HV_SETTINGS_LOADED);
    EXPECT_EQ(std::string(path), m_session.machine().userSettingsPath());
}

TEST_F(CApiSettings, TheEnvironmentNamesTheFileToo)
{
    const std::string named = writeNamedFile();
    m_session.machine().environment().set("HOLVEK_SETTINGS", named);
    const char* path = nullptr;
    ASSERT_EQ(hvSettingsGetFile(&path), HV_OK);
    EXPECT_EQ(std::string(path), named);
    m_session.machine().environment().unset("HOLVEK_SETTINGS");
}

} // namespace

} // namespace holvek::capi::test
