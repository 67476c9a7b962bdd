#pragma once

// What the tracker tests share: a temporary user profile with a real Settings.xml, a real log, the
// simulated tracker's script and the test plug-in's journal, all in one temporary folder.

#include "holvek/common/Log.h"
#include "holvek/common/Matrix4.h"
#include "holvek/test/FileText.h"
#include "holvek/test/PluginJournal.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::tracker::test
{

// The environment variable that points the simulated tracker at its script.
inline const char* const SCRIPT_VARIABLE = "HOLVEK_SIMULATED_TRACKER_SCRIPT";

class TrackerFixture : public testing::Test
{
protected:
    TrackerFixture()
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_environment.set(holvek::test::PLUGIN_JOURNAL_VARIABLE, m_folder.file("journal.txt"));
        m_environment.unset(SCRIPT_VARIABLE);
    }

    void SetUp() override
    {
        ASSERT_NE(common::Log::create(logPath().c_str(), common::Log::ENTRY_INFO, false), nullptr);
    }
    void TearDown() override { common::Log::close(); }

    // <user profile>/Holvek/Settings.xml with the tracker section given (the content of Tracker).
    void writeSettings(const std::string& tracker)
    {
        createFolder("user");
        createFolder("user/Holvek");
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("user/Holvek/Settings.xml"),
                                            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1\">"
                                            "<Hardware><Tracker>" +
                                                tracker + "</Tracker></Hardware></Settings>\n"));
    }

    // A script for the simulated tracker, named by its environment variable from now on.
    void writeScript(const std::string& text)
    {
        const std::string path = m_folder.file("script.txt");
        ASSERT_TRUE(holvek::test::writeFile(path, text));
        m_environment.set(SCRIPT_VARIABLE, path);
    }

    std::string logPath() const { return m_folder.file("tracker.log"); }
    std::string log() const { return holvek::test::readLogEntries(logPath()); }
    // The log without the info entry of each plug-in library that loaded (the tests of loading
    // read those): what went wrong.
    std::string problems() const;
    // The settings file writeSettings writes.
    std::string settingsPath() const { return m_folder.file("user/Holvek/Settings.xml"); }
    std::string journal() const { return holvek::test::readTextFile(m_folder.file("journal.txt")); }
    // Forgets what the journal holds so far.
    void clearJournal() { holvek::test::writeFile(m_folder.file("journal.txt"), ""); }
    std::string file(const std::string& relative) const { return m_folder.file(relative); }

private:
    void createFolder(const std::string& relative);

    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
};

// A Device element: name, plug-in (the Win32 release name), base position, and its Target elements.
std::string deviceXml(const std::string& name, const std::string& plugin, const std::string& targets,
                      const std::string& position = "x=\"0\" y=\"0\" z=\"0\"");
// A Target element of a device.
std::string targetXml(const std::string& name, int id, const std::string& type,
                      const std::string& position = "x=\"0\" y=\"0\" z=\"0\"");
// The Default section with one Target per role given as "TYPE=name@device".
std::string defaultsXml(const std::string& head, const std::string& primary = "", const std::string& secondary = "");

// The number of times text occurs in all.
int occurrences(const std::string& all, const std::string& text);

// A pose of a translation and a rotation by angle (radians) about a unit axis, built in double
// precision.
common::Matrix4 poseOf(double x, double y, double z, double angle, double ax, double ay, double az);

// The largest element difference of two matrices.
float maxDifference(const common::Matrix4& a, const common::Matrix4& b);

} // namespace holvek::tracker::test
