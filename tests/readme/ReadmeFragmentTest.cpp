// Every code fragment of README runs as it stands there, on a profile of the test's own whose
// settings name the simulated tracker (playing a short script) and a settings file "station.xml"
// in the working folder; nothing of it may fail in the log, and the sanitizer builds see every
// leak and misuse (a filter handed over with new alone leaks there).
#include "ReadmeFragments.h"

#include "holvek/common/Log.h"
#include "holvek/internal/Settings.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

const char* const SETTINGS = R"(<?xml version="1.0" encoding="utf-8" ?>
<Settings version="1">
    <Hardware>
        <Tracker>
            <Default>
                <Target type="HEAD" name="Head" device_name="Simulated" />
                <Target type="PRIMARY" name="Stylus" device_name="Simulated" />
            </Default>
            <Devices>
                <Device name="Simulated">
                    <Plugin platform="Win32" debug_name="HVTP_Simulated" release_name="HVTP_Simulated" />
                    <Target name="Head" id="0" type="HEAD" />
                    <Target name="Stylus" id="1" type="PRIMARY" />
                </Device>
            </Devices>
        </Tracker>
    </Hardware>
</Settings>
)";

class ReadmeFragmentRun : public testing::TestWithParam<ReadmeFragment>
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.file("user/Holvek"));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("user/Holvek/Settings.xml"), SETTINGS));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("station.xml"), SETTINGS));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("script.txt"), "0.00 0  0 0.05 0.55  1 0 0 0\n"
                                                                         "0.00 1  0 -0.05 0.15  1 0 0 0\n"
                                                                         "0.02 0  0.01 0.05 0.55  1 0 0 0\n"));
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_environment.set("HOLVEK_SIMULATED_TRACKER_SCRIPT", m_folder.file("script.txt"));
        m_environment.unset("HOLVEK_SETTINGS");
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.path());
        ASSERT_NE(holvek::common::Log::create(m_folder.file("readme.log").c_str(), holvek::common::Log::ENTRY_INFO, false),
                  nullptr);
    }
    void TearDown() override
    {
        holvek::common::Log::close();
        holvek::internal::Settings::setProcessFile(nullptr);
        std::filesystem::current_path(m_previous);
    }

    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
    std::filesystem::path m_previous;
};

TEST_P(ReadmeFragmentRun, RunsCleanly)
{
    GetParam().run();
    const std::string log = holvek::test::readLogEntries(m_folder.file("readme.log"));
    EXPECT_EQ(log.find("[ERR "), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARN]"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeFragmentRun, testing::ValuesIn(README_FRAGMENTS, README_FRAGMENTS + NUM_README_FRAGMENTS),
                         [](const testing::TestParamInfo<ReadmeFragment>& info) { return std::string(info.param.name); });

} // namespace
