#pragma once

// A tracked station of the test's own for the tools: user and all-users profiles in a temporary
// folder with a Settings.xml (a display placement, the simulated tracker with its head and stylus),
// on Linux a DRM connector tree with an accepted stereo panel's EDID and no X display, and a script
// for the simulated tracker. The tools run as child processes and inherit it.

#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/SettingsXml.h"
#include "holvek/test/TemporaryFolder.h"

#include <string>
#include <vector>

namespace holvek::tools::test
{

class Station
{
public:
    // The panel of the DRM tree (Linux) is 1920 x 1080 with EDID identity HVK2401, accepted by the
    // settings; under wine the display is wine's one 1920 x 1080 monitor.
    static constexpr int WIDTH = 1920;
    static constexpr int HEIGHT = 1080;

    Station();

    // The tracker section of the settings: the simulated device (base transform identity, so the
    // script's poses are tracker space) with its Glasses (HEAD) and Stylus (PRIMARY), unless a
    // section of its own is given.
    static std::string simulatedTracker(const std::string& pluginName = "HVTP_Simulated");
    // The opentrack plug-in as the head (device "opentrack", target "Head"), base transform identity.
    static std::string opentrackTracker();
    // Writes <UserProfile>/Holvek/Settings.xml: display 1 at the placement, and the tracker section.
    void writeSettings(const holvek::test::SettingsXml::Placement& placement, const std::string& trackerSection);
    std::string settingsPath() const;
    std::string settingsText() const;

    // The simulated tracker's script; each line "time id x y z w qx qy qz buttons".
    void writeScript(const std::vector<std::string>& lines);

    // Runs a tool of the build (holvek-info, holvek-calibrate) to its end; its exit status. output
    // holds what it wrote, lines ended by LF alone.
    int run(const std::string& tool, const std::vector<std::string>& arguments, std::string& output);

    holvek::test::ScopedEnvironment& environment() { return m_environment; }
    const holvek::test::TemporaryFolder& folder() const { return m_folder; }

private:
    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
};

} // namespace holvek::tools::test
