#include "SessionFixture.h"

#include "holvek/platform/Environment.h"
#include "holvek/platform/Module.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/FileText.h"
#include "holvek/test/Process.h"

#include <filesystem>

namespace holvek::capi::test
{

std::string testProgramFolder()
{
    char path[4096] = {};
    if (!platform::getOwnModuleFileName(path, sizeof path))
        return std::string();
    // Absolute, since the session programs run with another working folder.
    std::string folder = std::filesystem::absolute(path).string();
    return folder.substr(0, folder.find_last_of("/\\") + 1);
}

namespace
{

std::string wineDisplay()
{
    std::string display;
#if defined(_WIN32)
    platform::getEnvironmentVariable("DISPLAY", display);
#endif
    return display;
}

} // namespace

SessionMachine::SessionMachine() : m_wineDisplay(wineDisplay())
{
    if (!m_wineDisplay.empty())
        m_machine.environment().set("DISPLAY", m_wineDisplay);
    holvek::test::EdidDescription edid;
    edid.manufacturer = "HVK";
    edid.product = 0x2401;
    edid.timing = holvek::test::fullHdTiming(521, 293);
    m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(edid)));
    const std::string settings = holvek::test::readFile(testProgramFolder() + "capi-session/Settings.xml");
    EXPECT_NE(settings, "") << "the demo's settings were not copied beside the test program";
    m_machine.writeSettings(settings);
    // The script is read where it was copied (the plug-in reads it when its device starts).
    m_machine.environment().set("HOLVEK_SIMULATED_TRACKER_SCRIPT", testProgramFolder() + "capi-session/script.txt");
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
