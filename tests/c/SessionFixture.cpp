#include "SessionFixture.h"

#include "holvek/platform/Module.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/FileText.h"
#include "holvek/test/Process.h"

namespace holvek::capi::test
{

namespace
{

// Six captures 11 ms apart (so that each one buffers the head's pose), the head moving right and
// turning, the stylus pointing into the display with its first button held from the third frame.
// Poses in the simulated tracker's display-centred frame.
const char* const SCRIPT = "0.000 0 -0.050 0.100 0.550 1 0 0 0\n"
                           "0.000 1 0.020 -0.050 0.150 0.9238795 0 0.3826834 0 0\n"
                           "0.011 0 -0.030 0.100 0.550 0.9998477 0 0.0174524 0\n"
                           "0.011 1 0.021 -0.050 0.150 0.9238795 0 0.3826834 0 0\n"
                           "0.022 0 -0.010 0.102 0.548 0.9993908 0 0.0348995 0\n"
                           "0.022 1 0.022 -0.051 0.150 0.9238795 0 0.3826834 0 1\n"
                           "0.033 0 0.010 0.104 0.546 0.9986295 0 0.0523360 0\n"
                           "0.033 1 0.023 -0.052 0.150 0.9238795 0 0.3826834 0 1\n"
                           "0.044 0 0.030 0.106 0.544 0.9975641 0 0.0697565 0\n"
                           "0.055 0 0.050 0.108 0.542 0.9961947 0 0.0871557 0\n"
                           "0.055 1 0.025 -0.053 0.151 0.9238795 0 0.3826834 0 3\n";

} // namespace

std::string testProgramFolder()
{
    char path[4096] = {};
    if (!platform::getOwnModuleFileName(path, sizeof path))
        return std::string();
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("/\\") + 1);
}

SessionMachine::SessionMachine()
{
    holvek::test::EdidDescription edid;
    edid.manufacturer = "HVK";
    edid.product = 0x2401;
    edid.timing = holvek::test::fullHdTiming(521, 293);
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(edid)));
    const std::string settings = holvek::test::readFile(testProgramFolder() + "capi-session/Settings.xml");
    EXPECT_NE(settings, "") << "the demo's settings were not copied beside the test program";
    m_machine.writeSettings(settings);
    const std::string script = m_machine.folder().file("script.txt");
    EXPECT_TRUE(holvek::test::writeFile(script, SCRIPT));
    m_machine.environment().set("HOLVEK_SIMULATED_TRACKER_SCRIPT", script);
    // No stereo hardware: left/right detection is switched off with its warnings.
    m_machine.environment().unset("HOLVEK_SYSTEM_CLIENT_HARDWARE");
}

int SessionMachine::run(const std::string& program, std::string& output)
{
    const std::string folder = testProgramFolder();
    const std::string log = m_machine.folder().file(program + ".log");
    return holvek::test::runProgram(folder + program, {log}, folder, output);
}

} // namespace holvek::capi::test
