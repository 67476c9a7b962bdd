// The simulated tracker plug-in: its script reader (compiled in from the plug-in's source) and the
// library itself, loaded at run time.
#include "SimulatedDeviceFixture.h"
#include "TrackerScript.h"

#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;
using common::Vector3;

// The target ids the reader is told to accept; a line with another id, such as 2 in the unknown_id
// case, is reported.
const std::vector<int> IDS = {0, 1};

TEST(TrackerScript, GroupsLinesOfOneTimeIntoAFrameAndSkipsComments)
{
    // Two samples stamped 0.5 share a frame although a blank line parts them, and 0.75 opens the
    // second frame. Leading blanks, a tab and a trailing comment are accepted without a report.
    std::istringstream in("# time id  x y z  w x y z  buttons\n"
                          "0.5 0  0.1 0.2 0.3  1 0 0 0\n"
                          "\n"
                          "0.5 1  0 -0.05 0.2  0.7071068 0.7071068 0 0  6   # stylus, two buttons\n"
                          "  0.75\t0  0.1 0.2 0.31  1 0 0 0\n");
    std::vector<simulated::ScriptFrame> frames;
    std::ostringstream report;
    ASSERT_TRUE(simulated::readScript(in, "s", IDS, frames, report));
    EXPECT_EQ(report.str(), "");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].time, 0.5);
    ASSERT_EQ(frames[0].samples.size(), 2u);
    // The line has no button column, which counts as no button pressed.
    EXPECT_EQ(frames[0].samples[0].buttons, 0u);
    EXPECT_EQ(frames[0].samples[1].targetId, 1);
    EXPECT_EQ(frames[0].samples[1].buttons, 6u);
    // The order is w x y z, so index 1 is x.
    EXPECT_EQ(frames[0].samples[1].orientation[1], 0.7071068f);
    EXPECT_EQ(frames[1].time, 0.75);
    EXPECT_EQ(frames[1].samples[0].position[2], 0.31f);
}

// One faulty script line with the reason expected in the report. The line is placed after a sample
// stamped 0.9, which matters for its own time stamp.
struct BadLineCase
{
    const char* name;
    const char* line;
    const char* reason;
};

const BadLineCase BAD_LINE_CASES[] = {
    {"no_time", "head 0 0 0 1 0 0 0", "no time stamp"},
    {"time_out_of_range", "1e999 0  0 0 0  1 0 0 0", "no time stamp"},
    {"no_id", "1.0", "no target id"},
    {"unknown_id", "1.0 2  0 0 0  1 0 0 0", "no target with id 2"},
    {"short_position", "1.0 0  0 0", "position needs three numbers x y z"},
    {"short_orientation", "1.0 0  0 0 0  1 0 0", "orientation needs four numbers w x y z"},
    {"not_a_unit_quaternion", "1.0 0  0 0 0  1 1 0 0", "orientation is not a unit quaternion"},
    {"word_for_buttons", "1.0 1  0 0 0  1 0 0 0  left", "button bits are not an integer"},
    {"negative_buttons", "1.0 1  0 0 0  1 0 0 0  -1", "button bits out of range"},
    {"trailing_text", "1.0 1  0 0 0  1 0 0 0  1 2", "unexpected text after the sample: 2"},
    {"time_going_back", "0.5 0  0 0 0  1 0 0 0", "time goes back"},
};

class BadScriptLine : public testing::TestWithParam<BadLineCase>
{
};

TEST_P(BadScriptLine, IsReportedOnceWithItsNumberAndSkipped)
{
    const BadLineCase& c = GetParam();
    // The comment line is counted, so the faulty line is number 3. Good samples at 0.9 and 2.0
    // surround it, so a stamp of 1.0 is in order and only the intended fault is met.
    std::istringstream in(std::string("0.9 0  0 0 0  1 0 0 0\n# comment\n") + c.line + "\n2.0 0  0 0 0  1 0 0 0\n");
    std::vector<simulated::ScriptFrame> frames;
    std::ostringstream report;
    // A faulty line does not make the whole read fail: the result stays true and the fault shows
    // only in the report.
    ASSERT_TRUE(simulated::readScript(in, "script.txt", IDS, frames, report));
    EXPECT_EQ(report.str(), std::string("script.txt:3: ") + c.reason + "; line skipped\n");
    // A line that fails late, such as short_orientation, has already given a valid time of 1.0,
    // yet must leave no frame behind.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].time, 0.9);
    EXPECT_EQ(frames[1].time, 2.0);
}

INSTANTIATE_TEST_SUITE_P(TrackerScript, BadScriptLine, testing::ValuesIn(BAD_LINE_CASES), holvek::test::CaseName());

using SimulatedTrackerTest = SimulatedDeviceFixture;

TEST_F(SimulatedTrackerTest, PlaysTheScriptOneFramePerCaptureAndThenHoldsItsTime)
{
    // The first frame holds both targets, the second the head alone. The faulty line between them
    // must not use up a capture.
    writeScript("1.0 0  0 0 0.5  1 0 0 0\n"
                "1.0 1  0 0 0.2  1 0 0 0\n"
                "this line is skipped\n"
                "1.5 0  0 0 0.6  1 0 0 0\n");
    start();
    m_head->setPoseBufferingEnabled(true);
    Matrix4 pose;
    m_device->captureTargets();
    EXPECT_TRUE(m_stylus->getPose(pose));
    EXPECT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 0.0f, 0.5f));
    m_device->captureTargets();
    // A target without a sample in the latest frame has no pose, even though it had one a capture
    // earlier.
    EXPECT_FALSE(m_stylus->getPose(pose));
    EXPECT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 0.0f, 0.6f));
    m_device->captureTargets();
    EXPECT_FALSE(m_head->getPose(pose));
    // Buffered at 1.0 (the first capture measures from 0) and 1.5, not again at the held 1.5.
    TrackerTarget::PoseData poses[4];
    // There is room for 4, so a count of 2 shows that the third capture added nothing.
    ASSERT_EQ(m_head->getPoseBuffer(4, poses), 2);
    EXPECT_EQ(poses[0].time, 1.5);
    EXPECT_EQ(poses[1].time, 1.0);
}

// The library is loaded once per process, so two kit devices that name it get its one device; the
// first of them to go gives its instance back without taking the device from the other.
TEST_F(SimulatedTrackerTest, TwoDevicesNamingThePluginShareItsDeviceUntilTheLastGoes)
{
    writeScript("1.0 0  0 0 0.5  1 0 0 0\n"
                "1.5 0  0 0 0.6  1 0 0 0\n");
    start();
    TrackerDevice* second = new TrackerDevice("Second", "HVTP_Simulated");
    TrackerTarget* secondHead = new TrackerTarget("Head", 0, TrackerTarget::TARGET_TYPE_HEAD);
    second->addTarget(secondHead);
    second->setEnabled(true);
    // Only the first device captures. A capture through the second would move the shared script on
    // to 1.5.
    m_device->captureTargets();
    Matrix4 pose;
    ASSERT_TRUE(secondHead->getPose(pose)) << "the second device reads the frame the first one captured";
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 0.0f, 0.5f));
    secondHead->removeReference();
    second->removeReference();

    ASSERT_TRUE(m_device->isEnabled());
    m_device->captureTargets();
    ASSERT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 0.0f, 0.6f)) << "the same device, one frame on";
}

// Where the 0.01 s buffer interval falls: a pose is buffered once more than 0.01 s of time stamps
// has passed since the last one, the first capture counting from 0. The stamps are exact in the
// sense that matters: 0.01 is twice 0.005 in binary as well, and 0.01 - 0.005 is exactly 0.005.
struct IntervalCase
{
    const char* name;
    std::vector<double> stamps;
    std::vector<double> buffered; // newest first
};

// In the last case 0.004 and 0.008 are within 0.01 of the start, 0.012 is past it and gets
// buffered, and 0.016 is only 0.004 further on. Landing exactly on 0.01 is not enough, so in the
// two cases before it 0.015 is the first to count.
const IntervalCase INTERVAL_CASES[] = {
    {"FirstCaptureFarPastTheInterval", {5.0, 5.002, 5.004}, {5.0}},
    {"FirstCaptureExactlyOnTheInterval", {0.01, 0.015}, {0.015}},
    {"DeltasSummingExactlyToTheInterval", {0.005, 0.01, 0.015}, {0.015}},
    {"FirstCaptureWithinTheInterval", {0.004, 0.008, 0.012, 0.016}, {0.012}},
};

// The fixture already brings testing::Test with it, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class BufferInterval : public SimulatedDeviceFixture, public testing::WithParamInterface<IntervalCase>
{
};

TEST_P(BufferInterval, BuffersOnceMoreThanTheIntervalHasPassed)
{
    std::string script;
    for (double stamp : GetParam().stamps)
    {
        char line[64];
        // 17 significant digits identify a double exactly. With fewer, a stamp could shift across
        // the edge of the interval that these cases probe.
        std::snprintf(line, sizeof line, "%.17g 0  0 0 0.5  1 0 0 0\n", stamp);
        script += line;
    }
    writeScript(script);
    // A fatal failure inside start() only returns from start(); the wrapper ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(start());
    m_head->setPoseBufferingEnabled(true);
    // Each capture plays one frame, so this runs through the script exactly once.
    for (std::size_t capture = 0; capture < GetParam().stamps.size(); ++capture)
        m_device->captureTargets();
    TrackerTarget::PoseData poses[8];
    const int count = m_head->getPoseBuffer(8, poses);
    std::vector<double> buffered;
    for (int i = 0; i < count; ++i)
        buffered.push_back(poses[i].time);
    EXPECT_EQ(buffered, GetParam().buffered);
}

INSTANTIATE_TEST_SUITE_P(TrackerDevice, BufferInterval, testing::ValuesIn(INTERVAL_CASES), holvek::test::CaseName());

TEST_F(SimulatedTrackerTest, AMissingScriptGivesNoPoses)
{
    // The variable names a file that is not there.
    holvek::test::ScopedEnvironment environment;
    environment.set(SCRIPT_VARIABLE, file("no-such-script.txt"));
    start();
    m_device->captureTargets();
    Matrix4 pose;
    // A named but missing script does not fall back to the built-in motion, which would give both
    // targets poses.
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_FALSE(m_stylus->getPose(pose));
}

TEST_F(SimulatedTrackerTest, TheBuiltInMotionMovesBothTargetsOnANeverDecreasingClock)
{
    // No script is written here, so the plug-in plays its own motion.
    start();
    m_head->setPoseBufferingEnabled(true);
    ITrackerCapability* buttons = m_stylus->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getNumButtons(), 3u);
    for (int i = 0; i < 50; ++i)
    {
        m_device->captureTargets();
        Matrix4 head, stylus;
        ASSERT_TRUE(m_head->getPose(head));
        ASSERT_TRUE(m_stylus->getPose(stylus));
        EXPECT_TRUE(m_head->isVisible());
        // In front of the display, about half a metre away; the stylus nearer, lower.
        EXPECT_NEAR(head.getTrans().z, 0.5f, 0.05f);
        EXPECT_LT(std::fabs(head.getTrans().x), 0.13f);
        EXPECT_NEAR(stylus.getTrans().z, 0.15f, 1e-6f);
        // Rotations: orthonormal within float rounding.
        EXPECT_NEAR(head.getScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(stylus.getScale().y, 1.0f, 1e-5f);
        // Over 50 rounds the sleeps add up to at least 50 ms, well past the 0.01 s buffer
        // interval, so a clock that follows real time gets poses buffered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TrackerTarget::PoseData poses[100];
    const int count = m_head->getPoseBuffer(100, poses);
    EXPECT_GT(count, 0);
    // The newest pose comes first, so the times must fall strictly; two equal ones would mean that
    // a moment was buffered twice.
    for (int i = 1; i < count; ++i)
        EXPECT_LT(poses[i].time, poses[i - 1].time);
}

} // namespace
} // namespace holvek::tracker::test
