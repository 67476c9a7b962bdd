// holvek-info as a user runs it: on a station of the test's own (the simulated tracker, on Linux a
// DRM tree with an accepted panel's EDID), on broken settings, and live with opentrack's datagrams
// over the loopback; its JSON read back.
#include "JsonValue.h"
#include "OpentrackWire.h"
#include "RepeatingUdpSender.h"
#include "Station.h"
#include "TouchScript.h"
#include "UdpTestSender.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"

#include "holvek/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{

using holvek::tools::test::JsonValue;
using holvek::tools::test::Station;

const holvek::test::SettingsXml::Placement DESK = {{0.0f, -0.33f, -0.215f}, {-60.0f, 0.0f}, 0.521f, 0.293f};

class InfoProgram : public testing::Test
{
protected:
    int info(const std::vector<std::string>& arguments, std::string& output)
    {
        return m_station.run("holvek-info", arguments, output);
    }
    bool has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

    Station m_station;
};

TEST_F(InfoProgram, StationWithTheSimulatedTrackerReportsEverySection)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::simulatedTracker()));
    std::string output;
    ASSERT_EQ(info({}, output), 0) << output;
    EXPECT_TRUE(has(output, "per-user     " + m_station.settingsPath() + ": loaded")) << output;
    EXPECT_TRUE(has(output, "read: " + m_station.settingsPath())) << output;
    EXPECT_TRUE(has(output, "0: display 1, ")) << output;
    EXPECT_TRUE(has(output, "1920 x 1080 pixels at (0, 0) on the desktop")) << output;
    EXPECT_TRUE(has(output, "placement (from the settings): 0.521 x 0.293 m, centre (0.000000, -0.330000, "
                            "-0.215000) m, angle x -60.000, y 0.000 deg"))
        << output;
#if !defined(_WIN32)
    EXPECT_TRUE(has(output, "EDID: manufacturer HVK, product 2401, serial 77, name Holvek Desk")) << output;
    EXPECT_TRUE(has(output, "stereo display: yes, its EDID identity HVK2401 is on the accepted list")) << output;
#endif
    EXPECT_TRUE(has(output, "Simulated: plug-in \"HVTP_Simulated\"")) << output;
    EXPECT_TRUE(has(output, "target 0 \"Glasses\": role HEAD, enabled yes")) << output;
    EXPECT_TRUE(has(output, "target 1 \"Stylus\": role PRIMARY, enabled yes")) << output;
    EXPECT_TRUE(has(output, "HEAD      \"Glasses\" of device \"Simulated\"\n")) << output;
    EXPECT_TRUE(has(output, "PRIMARY   \"Stylus\" of device \"Simulated\"\n")) << output;
    EXPECT_TRUE(has(output, "SECONDARY not set")) << output;
    EXPECT_TRUE(has(output, "No problems found.")) << output;
}

struct BrokenStation
{
    const char* name;
    std::string tracker;           // the tracker section
    std::string damage;            // appended to the file when not empty: a file that no longer parses
    std::vector<const char*> said; // each in the output
};

const BrokenStation BROKEN_STATIONS[] = {
    {"MissingPluginLibrary",
     Station::simulatedTracker("HVTP_NoSuchPlugin"),
     "",
     {"tracker device \"Simulated\": plug-in \"HVTP_NoSuchPlugin\" does not load: ",
      "the default HEAD target \"Glasses\" of device \"Simulated\" resolves to nothing"}},
    {"DefaultRoleNamesNoTarget",
     []
     {
         std::string text = Station::simulatedTracker();
         const std::string from = "name=\"Stylus\" device_name";
         text.replace(text.find(from), from.size(), "name=\"Pen\" device_name");
         return text;
     }(),
     "",
     {"the default PRIMARY target \"Pen\" of device \"Simulated\" resolves to nothing: the device \"Simulated\" has "
      "no target \"Pen\""}},
    {"DamagedSettingsFile", Station::simulatedTracker(), "<Settings><Hardware>", {"does not load (malformed: "}},
};

class InfoBrokenStation : public InfoProgram, public testing::WithParamInterface<BrokenStation>
{
};

// Exit status 1, each problem named with its reason under "Problems".
TEST_P(InfoBrokenStation, ExitsWithOneAndNamesEachProblem)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, GetParam().tracker));
    if (!GetParam().damage.empty())
    {
        ASSERT_TRUE(holvek::test::writeFile(m_station.settingsPath(), m_station.settingsText() + GetParam().damage));
    }
    std::string output;
    EXPECT_EQ(info({}, output), 1) << output;
    const std::size_t problems = output.find("\nProblems (");
    ASSERT_NE(problems, std::string::npos) << output;
    for (const char* text : GetParam().said)
        EXPECT_NE(output.find(text, problems), std::string::npos) << text << "\n" << output;
    if (!GetParam().damage.empty())
    {
        EXPECT_TRUE(has(output, m_station.settingsPath())) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InfoBrokenStation, testing::ValuesIn(BROKEN_STATIONS), holvek::test::CaseName());

// The search in order: the per-user file is there but damaged (its reason named, a problem), the
// machine-wide one is read.
TEST_F(InfoProgram, EveryFileTheSearchTriedIsListedWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::simulatedTracker()));
    const std::string good = m_station.settingsText();
    const std::string machine = m_station.folder().file("all-users/Holvek/Settings.xml");
    ASSERT_TRUE(holvek::platform::createDirectories(m_station.folder().file("all-users/Holvek")));
    ASSERT_TRUE(holvek::test::writeFile(machine, good));
    ASSERT_TRUE(holvek::test::writeFile(m_station.settingsPath(), "<Settings><Hardware>"));
    std::string output;
    EXPECT_EQ(info({}, output), 1) << output;
    EXPECT_TRUE(has(output, "per-user     " + m_station.settingsPath() + ": malformed (")) << output;
    EXPECT_TRUE(has(output, "machine-wide " + machine + ": loaded")) << output;
    EXPECT_TRUE(has(output, "read: " + machine)) << output;
    EXPECT_TRUE(has(output, "- the settings file \"" + m_station.settingsPath() + "\" does not load (malformed: "))
        << output;
}

// A file the user names is the only one read, and its absence is a problem (where a missing
// per-user file is the usual first run).
TEST_F(InfoProgram, NamedSettingsFileThatIsMissingIsAProblem)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::simulatedTracker()));
    const std::string missing = m_station.folder().file("missing.xml");
    std::string output;
    EXPECT_EQ(info({"--settings", missing}, output), 1) << output;
    EXPECT_TRUE(has(output, "named        " + missing + ": not found")) << output;
    EXPECT_FALSE(has(output, m_station.settingsPath())) << output;
    EXPECT_TRUE(has(output, "Tracker devices (0)")) << output;
}

TEST_F(InfoProgram, JsonReadsBackToTheSameReport)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::simulatedTracker()));
    std::string output;
    ASSERT_EQ(info({"--json", "--watch", "0.15"}, output), 0) << output;
    JsonValue report;
    std::string error;
    ASSERT_TRUE(holvek::tools::test::parseJson(output, report, error)) << error << "\n" << output;
    EXPECT_EQ(report["settings"]["loaded"].text, m_station.settingsPath());
    EXPECT_EQ(report["settings"]["tried"][0]["source"].text, "per-user");
    EXPECT_TRUE(report["settings"]["tried"][0]["loaded"].flag);
    const JsonValue& display = report["displays"][0];
    EXPECT_EQ(display["id"].number, 1.0);
    EXPECT_EQ(display["rectangle"]["width"].number, 1920.0);
    EXPECT_TRUE(display["placement"]["fromSettings"].flag);
    EXPECT_NEAR(display["placement"]["angle"][0].number, -60.0, 1e-6);
    EXPECT_NEAR(display["placement"]["offset"][2].number, -0.215, 1e-6);
#if !defined(_WIN32)
    EXPECT_EQ(display["edid"]["manufacturer"].text, "HVK");
    EXPECT_TRUE(display["stereo"]["accepted"].flag);
#endif
    const JsonValue& device = report["tracker"]["devices"][0];
    EXPECT_EQ(device["name"].text, "Simulated");
    EXPECT_TRUE(device["loaded"].flag);
    EXPECT_EQ(device["targets"][1]["name"].text, "Stylus");
    EXPECT_EQ(device["targets"][1]["role"].text, "PRIMARY");
    EXPECT_EQ(report["tracker"]["defaults"][0]["role"].text, "HEAD");
    EXPECT_TRUE(report["tracker"]["defaults"][0]["resolved"].flag);
    EXPECT_FALSE(report["tracker"]["defaults"][2]["configured"].flag);
    ASSERT_GE(report["watch"]["samples"].items.size(), 1u);
    EXPECT_EQ(report["watch"]["samples"][0]["targets"].items.size(), 2u);
    EXPECT_EQ(report["problems"].kind, JsonValue::KIND_ARRAY);
    EXPECT_TRUE(report["problems"].items.empty());
}

// opentrack's datagrams over the loopback: first TX 10 cm (opentrack's x runs to the user's left, so
// tracker x -0.1 m), 3 cm down, 6 cm back, then TX -5 cm; the watch prints where it listens and the
// head following, never going back.
TEST_F(InfoProgram, WatchFollowsOpentrackDatagrams)
{
    const std::uint16_t port = holvek::opentrack::test::UdpTestSender::freePort();
    ASSERT_NE(port, 0);
    m_station.environment().set("HOLVEK_OPENTRACK_PORT", std::to_string(port));
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::opentrackTracker()));

    holvek::opentrack::OpentrackPose first{};
    first.x = 10.0;
    first.y = -3.0;
    first.z = 6.0;
    holvek::opentrack::OpentrackPose second{};
    second.x = -5.0;
    const auto firstDatagram = holvek::opentrack::test::encodeDatagram(first);
    const auto secondDatagram = holvek::opentrack::test::encodeDatagram(second);
    holvek::opentrack::test::RepeatingUdpSender sender(
        port, [&](std::chrono::steady_clock::duration sinceStart)
        { return sinceStart > std::chrono::milliseconds(1500) ? secondDatagram : firstDatagram; });
    std::string output;
    const int status = info({"--watch", "3"}, output);
    sender.stop();
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(has(output, "listens for opentrack on UDP 127.0.0.1 port " + std::to_string(port))) << output;
    // Printed with one decimal in millimetres, which these centimetres hit exactly.
    const std::string atFirst = "opentrack/Head (HEAD): visible, at (-100.0, -30.0, 60.0) mm";
    const std::string atSecond = "opentrack/Head (HEAD): visible, at (50.0, 0.0, 0.0) mm";
    std::vector<std::string> headLines;
    std::size_t at = 0;
    while ((at = output.find("opentrack/Head (HEAD): ", at)) != std::string::npos)
    {
        headLines.push_back(output.substr(at, output.find('\n', at) - at));
        ++at;
    }
    ASSERT_FALSE(headLines.empty()) << output;
    EXPECT_EQ(headLines.back().rfind(atSecond, 0), 0u) << output;
    bool seenSecond = false;
    for (const std::string& line : headLines)
    {
        seenSecond = seenSecond || line.rfind(atSecond, 0) == 0;
        if (seenSecond)
        {
            EXPECT_EQ(line.rfind(atSecond, 0), 0u) << output;
        }
    }
}

// The stylus held 10 cm out from the centre of the accepted desk panel, pointing straight at it: the
// watch names the display and the centre pixel (trunc(0.5 * 1919), trunc(0.5 * 1079)), and the
// buttons held. Accepted displays need the DRM tree's EDID, so Linux only.
TEST_F(InfoProgram, WatchNamesTheDisplayAndPixelTheStylusPointsAt)
{
#if defined(_WIN32)
    GTEST_SKIP() << "wine's display has no EDID, so no display is an accepted stereo display to point at";
#endif
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(DESK, Station::simulatedTracker()));
    // The panel turned -60 degrees about x: its normal (0, sin 60, cos 60) up and towards the viewer;
    // the stylus takes the panel's own turn, so its -z runs into the panel.
    const holvek::tools::test::Orientation turn = holvek::tools::test::Orientation::fromAngles(-60.0, 0.0, 0.0);
    const holvek::tools::test::Vector3d normal{0.0, std::sin(60.0 * 3.14159265358979 / 180.0),
                                               std::cos(60.0 * 3.14159265358979 / 180.0)};
    const holvek::tools::test::Vector3d centre{DESK.offset[0], DESK.offset[1], DESK.offset[2]};
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(holvek::tools::test::scriptLine(0.005 * i, 1, centre + normal * 0.1, turn, 5));
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(lines));
    std::string output;
    ASSERT_EQ(info({"--watch", "0.3"}, output), 0) << output;
    EXPECT_TRUE(has(output, "Simulated/Stylus (PRIMARY): visible, at (0.0, -243.4, -165.0) mm, yaw 0.0 pitch -60.0 "
                            "roll 0.0 deg, buttons 0x5, points at display 1 pixel (959, 539)"))
        << output;
}

TEST_F(InfoProgram, HelpAndUnreadableCommandLines)
{
    std::string output;
    EXPECT_EQ(info({"--help"}, output), 0);
    EXPECT_TRUE(has(output, "usage: holvek-info")) << output;
    EXPECT_EQ(info({"--watch", "soon"}, output), 2);
    EXPECT_TRUE(has(output, "--watch: \"soon\" is not a number of seconds")) << output;
    EXPECT_EQ(info({"--verbose"}, output), 2);
}

} // namespace
