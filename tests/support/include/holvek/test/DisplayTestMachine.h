#pragma once

#include "holvek/common/Log.h"
#include "holvek/test/DrmTree.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include "holvek/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::test
{

// A machine of the test's own for display enumeration: no X display, a DRM connector tree in a
// temporary folder, user and all-users profiles there too (so no settings file of the real user is
// read), and a log file whose entries the test can read.
class DisplayTestMachine
{
public:
    DisplayTestMachine() : m_drm(m_folder.file("drm"))
    {
        m_environment.unset("DISPLAY");
        m_environment.set("HOLVEK_DRM_ROOT", m_drm.root());
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all-users"));
        common::Log::close();
        common::Log::create(m_folder.file("display.log").c_str(), common::Log::ENTRY_INFO, false);
    }

    ~DisplayTestMachine() { common::Log::close(); }

    DrmTree& drm() { return m_drm; }
    ScopedEnvironment& environment() { return m_environment; }
    const TemporaryFolder& folder() const { return m_folder; }

    // Writes <UserProfile>/Holvek/Settings.xml. Fails the test with a fatal failure: call it within
    // ASSERT_NO_FATAL_FAILURE so that the test stops there.
    void writeSettings(const std::string& xml)
    {
        ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
        ASSERT_TRUE(writeFile(userSettingsPath(), xml));
    }
    // Writes the machine-wide <AllUsersProfile>/Holvek/Settings.xml, the same way.
    void writeMachineSettings(const std::string& xml)
    {
        ASSERT_TRUE(platform::createDirectories(m_folder.file("all-users/Holvek")));
        ASSERT_TRUE(writeFile(machineSettingsPath(), xml));
    }
    std::string userSettingsPath() const { return m_folder.file("user/Holvek/Settings.xml"); }
    std::string machineSettingsPath() const { return m_folder.file("all-users/Holvek/Settings.xml"); }

    // Everything logged so far.
    std::string log() const { return readLogEntries(m_folder.file("display.log")); }

private:
    TemporaryFolder m_folder;
    ScopedEnvironment m_environment;
    DrmTree m_drm;
};

// Enumeration from a DRM tree is the Linux backend; Windows asks its display driver.
#if defined(_WIN32)
#define HOLVEK_SKIP_WITHOUT_DRM() GTEST_SKIP() << "DRM connector trees exist only on Linux"
#else
#define HOLVEK_SKIP_WITHOUT_DRM() (void)0
#endif

} // namespace holvek::test
