// holvek-calibrate as a user runs it, on a station of the test's own: the simulated tracker's
// script plays the touches, the pivot and the held head; the settings file is read back.
#include "OpentrackWire.h"
#include "RepeatingUdpSender.h"
#include "Station.h"
#include "TouchScript.h"
#include "UdpTestSender.h"

#include "holvek/calibration/DisplayPlacementFit.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace
{

using holvek::tools::test::Orientation;
using holvek::tools::test::Station;
using holvek::tools::test::Touch;
using holvek::tools::test::Vector3d;
namespace script = holvek::tools::test;

// The placement the settings hold before a calibration, and the one the touches show.
const holvek::test::SettingsXml::Placement WRITTEN = {{0.0f, -0.345f, -0.222f}, {-60.0f, 0.0f}, 0.521f, 0.293f};
const holvek::test::SettingsXml::Placement ACTUAL = {{0.012f, -0.318f, -0.205f}, {-52.0f, 6.0f}, 0.521f, 0.293f};

holvek::internal::DisplaySettings::DisplayData readDisplay(const std::string& path)
{
    holvek::internal::Settings settings(path.c_str());
    holvek::internal::DisplaySettings::DisplayData data;
    if (settings.load())
        static_cast<holvek::internal::DisplaySettings*>(
            settings.getSettings(holvek::internal::SettingsBase::TYPE_DISPLAY))
            ->getDisplayById(1, data);
    return data;
}

class CalibrateProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(WRITTEN, Station::simulatedTracker())); }

    // The stylus touching each target where the ACTUAL placement has it, with Gaussian noise of
    // noiseMm per axis; change alters a touch (by its index) before it is played.
    std::vector<Touch> touches(double noiseMm, const std::function<void(std::size_t, Touch&)>& change = {})
    {
        std::mt19937 generator(2026);
        std::normal_distribution<double> jitter(0.0, noiseMm / 1000.0);
        std::vector<Touch> result;
        const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            Touch touch;
            touch.position = script::pixelInTrackerSpace(targets[i], Station::WIDTH, Station::HEIGHT, ACTUAL.offset,
                                                         ACTUAL.angle, ACTUAL.width, ACTUAL.height) +
                             Vector3d{jitter(generator), jitter(generator), jitter(generator)};
            if (change)
                change(i, touch);
            result.push_back(touch);
        }
        return result;
    }

    int calibrate(const std::vector<std::string>& arguments, std::string& output)
    {
        return m_station.run("holvek-calibrate", arguments, output);
    }

    Station m_station;
};

// 1 mm of tracker noise on every pose of nine touches, each held for ten poses: the placement
// within 1 mm and 0.2 degrees.
TEST_F(CalibrateProgram, NoisyTouchesRecoverThePlacement)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches(0.0), 10, 1.0)));
    std::string output;
    ASSERT_EQ(calibrate({"display", "--write"}, output), 0) << output;
    EXPECT_NE(output.find("target 9: "), std::string::npos) << output;
    EXPECT_NE(output.find("RMS: "), std::string::npos) << output;

    const auto data = readDisplay(m_station.settingsPath());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(data.offset[i], ACTUAL.offset[i], 0.001) << i;
    EXPECT_NEAR(data.angle[0], ACTUAL.angle[0], 0.2);
    EXPECT_NEAR(data.angle[1], ACTUAL.angle[1], 0.2);
    EXPECT_FLOAT_EQ(data.width, ACTUAL.width);
}

// The written placement is what the frustum reads: a corner target, touched exactly, is seen by
// the frustum of a viewport covering the display on that target's pixel.
TEST_F(CalibrateProgram, WrittenPlacementPutsTheFrustumsViewOfATouchedCornerOnItsPixel)
{
    const std::vector<Touch> played = touches(0.0);
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(played)));
    std::string output;
    ASSERT_EQ(calibrate({"display", "--write"}, output), 0) << output;

    auto* window = new holvek::stereo::StereoWindow(0, 0, Station::WIDTH, Station::HEIGHT);
    auto* viewport = new holvek::stereo::StereoViewport;
    viewport->setUsingWindowSize(true);
    window->addStereoViewport(viewport);
    holvek::stereo::StereoFrustum& frustum = *viewport->getStereoFrustum();
    holvek::common::Matrix4 head = holvek::common::Matrix4::IDENTITY();
    head.setTrans(holvek::common::Vector3(0.1f, 0.05f, 0.3f));
    ASSERT_TRUE(frustum.setHeadPose(head, holvek::common::Unit::METERS));
    holvek::common::Matrix4 view, projection, trackerToWorld;
    frustum.getViewMatrix(holvek::stereo::StereoFrustum::STEREO_EYE_CENTER, view);
    frustum.getProjectionMatrix(holvek::stereo::StereoFrustum::STEREO_EYE_CENTER, projection);
    frustum.getTrackerToWorldTransform(trackerToWorld);
    const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        const Vector3d& p = played[corner].position;
        const holvek::common::Vector3 ndc =
            projection * view * trackerToWorld * holvek::common::Vector3(float(p.x), float(p.y), float(p.z));
        // Pixel centres: x + 0.5 = (ndc.x + 1) / 2 * width; rows run downward. A pixel is 0.27 mm:
        // float rounding of the matrices and the six decimals of the file stay well inside half of it.
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * Station::WIDTH - 0.5f, targets[corner].x, 0.5f) << corner;
        EXPECT_NEAR((1.0f - ndc.y) * 0.5f * Station::HEIGHT - 0.5f, targets[corner].y, 0.5f) << corner;
    }
    viewport->removeReference();
    window->removeReference();
}

// --settings names the one file read and written: the profile's file is neither read nor created.
TEST_F(CalibrateProgram, NamedSettingsFileIsTheOneReadAndWritten)
{
    const std::string named = m_station.folder().file("station.xml");
    ASSERT_TRUE(holvek::test::writeFile(named, m_station.settingsText()));
    ASSERT_TRUE(std::remove(m_station.settingsPath().c_str()) == 0);
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches(0.0))));
    std::string output;
    ASSERT_EQ(calibrate({"display", "--settings", named, "--write"}, output), 0) << output;
    EXPECT_NE(output.find("Written: display 1 in " + named), std::string::npos) << output;
    EXPECT_NEAR(readDisplay(named).angle[0], ACTUAL.angle[0], 0.01);
    EXPECT_FALSE(holvek::test::exists(m_station.settingsPath()));
}

TEST_F(CalibrateProgram, WithoutWriteTheResultIsReportedAndNothingChanges)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches(0.0), 10, 1.0)));
    const std::string before = m_station.settingsText();
    std::string output;
    ASSERT_EQ(calibrate({"display"}, output), 0) << output;
    EXPECT_NE(output.find("Placement: offset ("), std::string::npos) << output;
    EXPECT_NE(output.find("Not written"), std::string::npos) << output;
    EXPECT_EQ(m_station.settingsText(), before);
}

// A roll about the display's normal cannot be held by the settings: the step says how much of it
// the touches show and by how much the best placement the settings hold misses them.
TEST_F(CalibrateProgram, RollTheSettingsCannotHoldIsReported)
{
    std::vector<Touch> played = touches(0.0);
    const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
    for (std::size_t i = 0; i < played.size(); ++i)
        played[i].position = script::pixelInTrackerSpace(targets[i], Station::WIDTH, Station::HEIGHT, ACTUAL.offset,
                                                         ACTUAL.angle, ACTUAL.width, ACTUAL.height, 0.5);
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(played)));
    std::string output;
    ASSERT_EQ(calibrate({"display"}, output), 0) << output;
    // Part of the roll the two angles can take up (the display is tilted, so a turn about the
    // tracker's y axis turns it about its normal too); the rest stays.
    const std::size_t at = output.find("the placement written is turned ");
    ASSERT_NE(at, std::string::npos) << output;
    const double unexpressed = std::stod(output.substr(at + 32));
    EXPECT_GT(unexpressed, 0.1) << output;
    EXPECT_LT(unexpressed, 0.5) << output;
    const std::size_t miss = output.find(" from the solved one and misses the touches by ");
    ASSERT_NE(miss, std::string::npos) << output;
    // A few tenths of a degree over targets up to 0.24 m from the centre: below a millimetre RMS,
    // where the solved placement fits the exact touches to float rounding.
    const double missMm = std::stod(output.substr(miss + 47));
    EXPECT_GT(missMm, 0.1) << output;
    EXPECT_LT(missMm, 1.0) << output;
}

struct BadInput
{
    const char* name;
    // Changes the touches (all nine exact ones of the ACTUAL placement) or the script.
    std::function<void(std::size_t, Touch&)> change;
    std::size_t playedTouches; // the script ends after this many
    std::vector<std::string> arguments;
    const char* message;
};

const BadInput BAD_INPUTS[] = {
    {"FewerThanThreeTouches", [](std::size_t i, Touch& t) { t.skip = i >= 2; }, 9, {}, "2 touch(es) recorded"},
    {"CollinearTouches",
     [](std::size_t i, Touch& t) {
         t.position = Vector3d{0.0, -0.3, -0.2} + Vector3d{0.03, 0.0, 0.0} * double(i);
     },
     9,
     {},
     "lie on one line"},
    {"TouchOffThePlane",
     [](std::size_t i, Touch& t)
     {
         if (i == 4)
             t.position = t.position + Vector3d{0.0, 0.03, 0.0};
     },
     9,
     {},
     "the touch of target 5 is"},
    {"ResidualAboveTheLimit",
     [](std::size_t i, Touch& t)
     {
         if (i == 1)
             t.position = t.position + Vector3d{0.008, 0.0, 0.0};
     },
     9,
     {},
     "above the limit of 3.00 mm: nothing is written"},
    {"StylusLost",
     {},
     4,
     {"--lost-after", "0.5"},
     "the tracker lost the stylus (no pose for 0.5 s) while waiting for target 5"},
    {"DisplayNotFound", {}, 9, {"--display", "7"}, "display 7 not found"},
};

class CalibrateBadInput : public CalibrateProgram, public testing::WithParamInterface<BadInput>
{
};

// Each gets its message, exit status 1, and --write leaves the file as it was.
TEST_P(CalibrateBadInput, IsToldAndLeavesTheSettingsAsTheyWere)
{
    std::vector<Touch> played = touches(0.0, GetParam().change);
    played.resize(GetParam().playedTouches);
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(played)));
    const std::string before = m_station.settingsText();
    std::vector<std::string> arguments = {"display", "--write"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::string output;
    EXPECT_EQ(calibrate(arguments, output), 1) << output;
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    EXPECT_EQ(m_station.settingsText(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalibrateBadInput, testing::ValuesIn(BAD_INPUTS), holvek::test::CaseName());

// A settings file that does not load is not replaced by one written from the kit's defaults.
TEST_F(CalibrateProgram, DamagedSettingsFileIsNamedAndLeftAsItWas)
{
    const std::string damaged = m_station.settingsText() + "<Settings>";
    ASSERT_TRUE(holvek::test::writeFile(m_station.settingsPath(), damaged));
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches(0.0))));
    std::string output;
    EXPECT_EQ(calibrate({"display", "--write"}, output), 1) << output;
    EXPECT_NE(output.find("the settings file \"" + m_station.settingsPath() + "\" cannot be read ("), std::string::npos)
        << output;
    EXPECT_EQ(m_station.settingsText(), damaged);
}

// A stylus whose plug-in does not load: the step says which, from where and why, and changes nothing.
TEST_F(CalibrateProgram, StylusWhosePluginDoesNotLoadIsNamedWithTheLoadersReason)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(WRITTEN, Station::simulatedTracker("HVTP_NoSuchPlugin")));
    const std::string before = m_station.settingsText();
    std::string output;
    EXPECT_EQ(calibrate({"tip", "--write"}, output), 1) << output;
    EXPECT_NE(output.find("the PRIMARY target \"Stylus\" of device \"Simulated\" does not work: its plug-in "
                          "\"HVTP_NoSuchPlugin\" did not load from \"HVTP_NoSuchPlugin"),
              std::string::npos)
        << output;
    EXPECT_EQ(m_station.settingsText(), before);
}

TEST_F(CalibrateProgram, ForcedWriteSavesAResultAboveTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches(0.0, BAD_INPUTS[3].change))));
    std::string output;
    ASSERT_EQ(calibrate({"display", "--write", "--force"}, output), 0) << output;
    EXPECT_NE(output.find("written anyway (--force)"), std::string::npos) << output;
    EXPECT_NEAR(readDisplay(m_station.settingsPath()).angle[0], ACTUAL.angle[0], 0.5);
}

// The stylus pivoting about its tip: 200 poses turned up to 30 degrees about x and y, 0.5 mm of
// noise on the positions. The tip within 1 mm, written as the stylus target's base position.
std::vector<std::string> pivotScript(const Vector3d& tip, double maxDegrees, int poses)
{
    const Vector3d pivot{0.04, -0.28, -0.12};
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> angle(-maxDegrees, maxDegrees);
    std::normal_distribution<double> jitter(0.0, 0.0005);
    std::vector<std::string> lines;
    for (int i = 0; i < poses + 2; ++i)
    {
        const Orientation turn = Orientation::fromAngles(angle(generator), angle(generator), 0.0);
        const Vector3d position =
            pivot - turn.matrix() * tip + Vector3d{jitter(generator), jitter(generator), jitter(generator)};
        lines.push_back(script::scriptLine(0.01 * i, 1, position, turn, i == 1 ? 1 : 0));
    }
    return lines;
}

TEST_F(CalibrateProgram, PivotRecoversTheTipAndWritesItAsTheStylusBase)
{
    const Vector3d tip{0.0015, -0.002, -0.135};
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(pivotScript(tip, 30.0, 200)));
    std::string output;
    ASSERT_EQ(calibrate({"tip", "--write"}, output), 0) << output;
    EXPECT_NE(output.find("Tip in the stylus frame: ("), std::string::npos) << output;

    holvek::internal::Settings settings(m_station.settingsPath().c_str());
    ASSERT_TRUE(settings.load());
    auto* tracker = static_cast<holvek::internal::TrackerSettings*>(
        settings.getSettings(holvek::internal::SettingsBase::TYPE_TRACKER));
    holvek::internal::TrackerSettings::TrackerDeviceInfo device;
    ASSERT_TRUE(tracker->getDevice("Simulated", device));
    ASSERT_EQ(device.getNumTrackerTargetInfos(), 2u);
    float position[3];
    device.getTrackerTargetInfo(1).getPosition(position);
    EXPECT_STREQ(device.getTrackerTargetInfo(1).getName(), "Stylus");
    EXPECT_LT((Vector3d{position[0], position[1], position[2]} - tip).length(), 0.001);
    device.getTrackerTargetInfo(0).getPosition(position);
    EXPECT_EQ(position[2], 0.0f); // the glasses keep theirs
}

TEST_F(CalibrateProgram, PivotWithTooLittleRotationIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(pivotScript({0, 0, -0.135}, 1.5, 200)));
    const std::string before = m_station.settingsText();
    std::string output;
    EXPECT_EQ(calibrate({"tip", "--write"}, output), 1) << output;
    EXPECT_NE(output.find("the stylus turned only "), std::string::npos) << output;
    EXPECT_EQ(m_station.settingsText(), before);
}

// The head held still at (0.02, -0.01, 0.05) of the tracker's zero: the device's base position
// becomes the seat minus that, so the held pose lands on the seat.
TEST_F(CalibrateProgram, HeadOriginPutsTheHeldPoseOnTheSeat)
{
    std::vector<std::string> lines;
    std::mt19937 generator(5);
    std::normal_distribution<double> jitter(0.0, 0.0003);
    for (int i = 0; i < 2000; ++i)
        lines.push_back(script::scriptLine(0.005 * i, 0,
                                           Vector3d{0.02, -0.01, 0.05} +
                                               Vector3d{jitter(generator), jitter(generator), jitter(generator)},
                                           Orientation(), 0));
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(lines));
    std::string output;
    ASSERT_EQ(calibrate({"head", "--seat", "0.0", "0.1", "0.45", "--hold", "0.2", "--write"}, output), 0) << output;

    holvek::internal::Settings settings(m_station.settingsPath().c_str());
    ASSERT_TRUE(settings.load());
    holvek::internal::TrackerSettings::TrackerDeviceInfo device;
    ASSERT_TRUE(static_cast<holvek::internal::TrackerSettings*>(
                    settings.getSettings(holvek::internal::SettingsBase::TYPE_TRACKER))
                    ->getDevice("Simulated", device));
    float position[3];
    device.getPosition(position);
    // The mean of the held poses: within 0.1 mm of the still point for the noise of 0.3 mm.
    EXPECT_NEAR(position[0], -0.02, 1e-4);
    EXPECT_NEAR(position[1], 0.11, 1e-4);
    EXPECT_NEAR(position[2], 0.40, 1e-4);
}

// The same with opentrack's datagrams over the loopback, as a user centred opentrack somewhere
// beside the seat: TX 4 cm (tracker x -0.04 m, opentrack's x runs to the user's left), 3 cm down,
// 6 cm back. The device's base position becomes the seat minus that.
TEST_F(CalibrateProgram, HeadOriginFromOpentrackOverTheLoopback)
{
    const std::uint16_t port = holvek::opentrack::test::UdpTestSender::freePort();
    ASSERT_NE(port, 0);
    m_station.environment().set("HOLVEK_OPENTRACK_PORT", std::to_string(port));
    ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(WRITTEN, Station::opentrackTracker()));
    holvek::opentrack::OpentrackPose held{};
    held.x = 4.0;
    held.y = -3.0;
    held.z = 6.0;
    const auto datagram = holvek::opentrack::test::encodeDatagram(held);
    holvek::opentrack::test::RepeatingUdpSender sender(port, datagram);
    std::string output;
    const int status = calibrate({"head", "--seat", "0.0", "0.1", "0.45", "--hold", "0.3", "--write"}, output);
    sender.stop();
    ASSERT_EQ(status, 0) << output;

    holvek::internal::Settings settings(m_station.settingsPath().c_str());
    ASSERT_TRUE(settings.load());
    holvek::internal::TrackerSettings::TrackerDeviceInfo device;
    ASSERT_TRUE(static_cast<holvek::internal::TrackerSettings*>(
                    settings.getSettings(holvek::internal::SettingsBase::TYPE_TRACKER))
                    ->getDevice("opentrack", device));
    float position[3];
    device.getPosition(position);
    // Every datagram is the same pose: exact up to the file's six decimals and float rounding.
    EXPECT_NEAR(position[0], 0.04, 2e-6);
    EXPECT_NEAR(position[1], 0.13, 2e-6);
    EXPECT_NEAR(position[2], 0.39, 2e-6);
}

TEST_F(CalibrateProgram, HelpAndUnreadableCommandLines)
{
    std::string output;
    EXPECT_EQ(calibrate({"--help"}, output), 0);
    EXPECT_NE(output.find("usage: holvek-calibrate display"), std::string::npos) << output;
    EXPECT_EQ(calibrate({"display", "--max-residual", "much"}, output), 2);
    EXPECT_NE(output.find("--max-residual: \"much\" is not a number"), std::string::npos) << output;
    EXPECT_EQ(calibrate({}, output), 2);
    EXPECT_NE(output.find("name a step"), std::string::npos) << output;
}

} // namespace
