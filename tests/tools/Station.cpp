/*
 * Builds a private world for the tools out of files in a temporary folder and environment
 * variables that point at them. The constructor lays down the surroundings; writeSettings and,
 * where wanted, writeScript add their files, and run then starts a tool from the test program's
 * own folder and collects its output. Settings, script and environment changes must therefore come
 * before run. The settings accept the display identity that the constructor puts into the panel's
 * EDID, so the two have to change together.
 */
#include "Station.h"

#include "holvek/test/DrmTree.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/FileText.h"
#include "holvek/test/Process.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Module.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace holvek::tools::test
{

Station::Station()
{
#if defined(_WIN32)
    // Under wine the first display query of a session starts wine's desktop process (explorer.exe
    // /desktop), which inherits the standard handles of the program that asked. A tool run with its
    // output in runProgram's pipe would hand the pipe to it, and the test would wait for an end of
    // output that never comes; so the test process asks first.
    static const common::DisplayInfo desktopStarted;
    (void)desktopStarted;
#endif
    m_environment.set("UserProfile", m_folder.file("user"));
    m_environment.set("AllUsersProfile", m_folder.file("all-users"));
    m_environment.set("XDG_CONFIG_HOME", m_folder.file("config"));
    // Values from the shell that started the tests must not reach the tools. A test that needs one
    // of these sets it after construction, as writeScript does.
    m_environment.unset("HOLVEK_SIMULATED_TRACKER_SCRIPT");
    m_environment.unset("HOLVEK_OPENTRACK_ADDRESS");
    m_environment.unset("HOLVEK_OPENTRACK_PORT");
    m_environment.unset("HOLVEK_SETTINGS");
#if !defined(_WIN32)
    // Wine needs its X display; natively the displays come from the DRM tree.
    m_environment.unset("DISPLAY");
    // This object lasts only as long as the constructor; what stays behind for the tools is the
    // root path in the environment.
    holvek::test::DrmTree drm(m_folder.file("drm"));
    holvek::test::EdidDescription panel;
    panel.manufacturer = "HVK";
    // Hexadecimal, because the identity shows the product as hex digits: HVK and 0x2401 make the
    // HVK2401 that writeSettings accepts.
    panel.product = 0x2401;
    panel.serial = 77;
    panel.descriptors[0] = {0xFC, "Holvek Desk"};
    panel.timing = holvek::test::fullHdTiming(521, 293);
    drm.add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(panel)));
    m_environment.set("HOLVEK_DRM_ROOT", drm.root());
#endif
}

std::string Station::simulatedTracker(const std::string& pluginName)
{
    const std::string identity =
        "<Position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" />"
        "<Rotation m00=\"1.000000\" m01=\"0.000000\" m02=\"0.000000\" m10=\"0.000000\" "
        "m11=\"1.000000\" m12=\"0.000000\" m20=\"0.000000\" m21=\"0.000000\" m22=\"1.000000\" />";
    // The default targets refer to the device and its targets by name, so the names in both halves
    // must agree. The InfoProgram tests also search this text for the Stylus default and replace
    // it, which ties them to its attribute order.
    return "<Tracker tracking_server_hidden=\"false\"><Default>"
           "<Target type=\"HEAD\" name=\"Glasses\" device_name=\"Simulated\" />"
           "<Target type=\"PRIMARY\" name=\"Stylus\" device_name=\"Simulated\" />"
           "</Default><Devices><Device name=\"Simulated\">" +
           identity + "<Plugin platform=\"Win32\" debug_name=\"" + pluginName + "\" release_name=\"" + pluginName +
           "\" />"
           "<Target name=\"Glasses\" id=\"0\" type=\"HEAD\">" +
           identity + "</Target><Target name=\"Stylus\" id=\"1\" type=\"PRIMARY\">" + identity +
           "</Target></Device></Devices></Tracker>";
}

std::string Station::opentrackTracker()
{
    const std::string identity =
        "<Position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" />"
        "<Rotation m00=\"1.000000\" m01=\"0.000000\" m02=\"0.000000\" m10=\"0.000000\" "
        "m11=\"1.000000\" m12=\"0.000000\" m20=\"0.000000\" m21=\"0.000000\" m22=\"1.000000\" />";
    // Names a HEAD default only, so the other roles stay unset on such a station.
    return "<Tracker tracking_server_hidden=\"false\"><Default>"
           "<Target type=\"HEAD\" name=\"Head\" device_name=\"opentrack\" /></Default><Devices>"
           "<Device name=\"opentrack\">" +
           identity +
           "<Plugin platform=\"Win32\" debug_name=\"HVTP_OpentrackUdp\" release_name=\"HVTP_OpentrackUdp\" />"
           "<Target name=\"Head\" id=\"0\" type=\"HEAD\">" +
           identity + "</Target></Device></Devices></Tracker>";
}

// The assertions return early from this void function, so a caller has to check for fatal failures
// itself, as the tests do with ASSERT_NO_FATAL_FAILURE.
void Station::writeSettings(const holvek::test::SettingsXml::Placement& placement, const std::string& trackerSection)
{
    std::string text =
        holvek::test::SettingsXml().acceptDisplay("HVK2401", "desk panel").display(1, "desk", placement).text();
    // The tracker section goes in just before the closing Hardware tag. The search includes the
    // indentation that SettingsXml writes; if that changed, nothing would be found and insert
    // would throw.
    text.insert(text.find("    </Hardware>"), "        " + trackerSection + "\n");
    ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
    ASSERT_TRUE(holvek::test::writeFile(settingsPath(), text));
}

std::string Station::settingsPath() const
{
    return m_folder.file("user/Holvek/Settings.xml");
}

std::string Station::settingsText() const
{
    return holvek::test::readFile(settingsPath());
}

void Station::writeScript(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    ASSERT_TRUE(holvek::test::writeFile(m_folder.file("tracker.script"), text));
    // Set only once the file is written. Without a call to writeScript the variable stays unset.
    m_environment.set("HOLVEK_SIMULATED_TRACKER_SCRIPT", m_folder.file("tracker.script"));
}

int Station::run(const std::string& tool, const std::vector<std::string>& arguments, std::string& output)
{
    // The tools are built beside the test program.
    char path[4096] = {};
    // -1 means that the tool was never started; output then keeps what the caller had in it.
    if (!platform::getOwnModuleFileName(path, sizeof path))
        return -1;
    std::string program = path;
    // Keeps the folder with its separator: /build/tests becomes /build/ plus the tool's name. With
    // no separator, npos + 1 wraps to 0 and the bare name is left.
    program = program.substr(0, program.find_last_of("/\\") + 1) + tool;
#if defined(_WIN32)
    program += ".exe";
#endif
    const int status = holvek::test::runProgram(program, arguments, m_folder.path(), output);
    // A Windows program's text output ends its lines with CR LF.
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    return status;
}

} // namespace holvek::tools::test
