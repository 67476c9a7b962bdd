// TrackerSystem's opt-in capture thread: the simulated tracker, played from a script, captured on
// the system's thread while other threads read the targets. Run under the thread sanitizer too
// (make test-tsan), which is what finds a read that is not covered by the snapshot.
#include "TrackerFixture.h"

#include "holvek/test/CaseName.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;

constexpr int FRAMES = 400;

// Frame n (time 0.001 n) puts the head at (n, 2n, -n) / 1024 m and the stylus at (n, 0, 0) / 1024 m
// with its first button held on odd frames. Every value is exact in float, so a pose read whole
// has y = 2x and z = -x exactly, and a pose torn between two captures does not.
// n / 1024 has at most ten decimals: written in full it reads back exactly.
std::string exact(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", value);
    return text;
}

std::string script()
{
    std::string text;
    for (int n = 1; n <= FRAMES; ++n)
    {
        const std::string time = std::to_string(0.001 * n);
        const std::string x = exact(n / 1024.0);
        text += time + " 0  " + x + " " + exact(2 * n / 1024.0) + " -" + x + "  1 0 0 0\n";
        text += time + " 1  " + x + " 0 0  1 0 0 0  " + std::to_string(n % 2) + "\n";
    }
    return text;
}

bool isWhole(const Matrix4& pose)
{
    return pose.m[1][3] == 2.0f * pose.m[0][3] && pose.m[2][3] == -pose.m[0][3];
}

class TrackerCaptureThread : public TrackerFixture
{
protected:
    void SetUp() override
    {
        TrackerFixture::SetUp();
        writeScript(script());
        writeSettings(
            defaultsXml("Head@Simulated", "Stylus@Simulated") + "<Devices>" +
            deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD") + targetXml("Stylus", 1, "PRIMARY")) +
            "</Devices>");
        m_system = new TrackerSystem();
        m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        m_stylus = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
        ASSERT_NE(m_head, nullptr);
        ASSERT_NE(m_stylus, nullptr);
        m_head->setPoseBufferingEnabled(true);
    }
    void TearDown() override
    {
        m_system->removeReference();
        TrackerFixture::TearDown();
    }

    // Reads until the head is at the script's last frame; false if that never comes.
    bool readUntilTheLastFrame()
    {
        const float last = FRAMES / 1024.0f;
        Matrix4 pose;
        for (int attempt = 0; attempt < 20000; ++attempt)
        {
            m_head->getPose(pose);
            if (pose.m[0][3] == last)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TrackerSystem* m_system = nullptr;
    TrackerTarget* m_head = nullptr;
    TrackerTarget* m_stylus = nullptr;
};

// Two reader threads use every query a render thread uses while the system's thread captures; each
// answer is one capture's, whole.
TEST_F(TrackerCaptureThread, ReadersOnOtherThreadsGetWholeSnapshotsOfTheLatestCapture)
{
    ASSERT_TRUE(m_system->startCaptureThread(1000.0));
    EXPECT_TRUE(m_system->isCaptureThreadRunning());
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> pressed{0};
    std::atomic<int> visible{0};
    const auto reader = [&]
    {
        Matrix4 pose;
        TrackerTarget::PoseData recent[4];
        while (!done.load())
        {
            if (m_head->getPose(pose) && !isWhole(pose))
                ++torn;
            m_head->getLocalPose(pose);
            if (!isWhole(pose))
                ++torn;
            // Interpolated and predicted poses mix two ring elements: y = 2x to a float rounding.
            if (m_head->getInterpolatedPose(0.004, pose) && std::fabs(pose.m[1][3] - 2.0f * pose.m[0][3]) > 1e-5f)
                ++torn;
            if (m_head->getPredictedPose(0.01, pose) && std::fabs(pose.m[1][3] - 2.0f * pose.m[0][3]) > 1e-5f)
                ++torn;
            const int count = m_head->getPoseBuffer(4, recent);
            for (int i = 0; i < count; ++i)
                if (!isWhole(recent[i].pose))
                    ++torn;
            if (m_head->isVisible())
                ++visible;
            if (ITrackerCapability* buttons = m_stylus->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON))
                if (buttons->getNumButtons() == 3 && buttons->isButtonPressed(0))
                    ++pressed;
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    const bool reachedTheEnd = readUntilTheLastFrame();
    done = true;
    first.join();
    second.join();
    ASSERT_TRUE(reachedTheEnd);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(pressed.load(), 0) << "the stylus's buttons never reached the snapshot";
    EXPECT_GT(visible.load(), 0) << "the head's visibility never reached the snapshot";

    // The ring holds the thread's captures with the plug-in's time stamps.
    TrackerTarget::PoseData newest[2];
    ASSERT_EQ(m_head->getPoseBuffer(2, newest), 2);
    EXPECT_GT(newest[0].time, newest[1].time);
    EXPECT_NEAR(newest[0].pose.m[0][3] * 1024.0, newest[0].time * 1000.0, 1e-3) << "pose and time stamp apart";

    // After the script's end no capture brings news: the pose is new for the first query only.
    Matrix4 pose;
    m_head->getPose(pose);
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose.m[0][3], FRAMES / 1024.0f);

    m_system->stopCaptureThread();
    EXPECT_FALSE(m_system->isCaptureThreadRunning());
    // Single-thread again: the target asks the plug-in, which has nothing new, and keeps the pose.
    m_system->captureTargets();
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose.m[0][3], FRAMES / 1024.0f);
}

TEST_F(TrackerCaptureThread, TheApplicationsCapturesWaitWhileTheThreadRuns)
{
    m_system->captureTargets();
    Matrix4 pose;
    ASSERT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.m[0][3], 1 / 1024.0f);
    ASSERT_TRUE(m_system->startCaptureThread(2000.0));
    // The snapshot starts with the last pose, before the thread's first capture.
    m_head->getPose(pose);
    EXPECT_TRUE(isWhole(pose));
    EXPECT_GE(pose.m[0][3], 1 / 1024.0f);
    ASSERT_TRUE(readUntilTheLastFrame());
    // The application's captureTargets does nothing while the thread runs: it would take frames
    // from under the thread.
    m_system->captureTargets();
    m_system->stopCaptureThread();
    m_system->captureTargets();
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose.m[0][3], FRAMES / 1024.0f);
    // It starts again after a stop.
    EXPECT_TRUE(m_system->startCaptureThread(60.0));
}

struct RateCase
{
    const char* name;
    double rate;
};

class TrackerCaptureThreadRate : public TrackerCaptureThread, public testing::WithParamInterface<RateCase>
{
};

TEST_P(TrackerCaptureThreadRate, IsRefusedAndNothingStarts)
{
    EXPECT_FALSE(m_system->startCaptureThread(GetParam().rate));
    EXPECT_FALSE(m_system->isCaptureThreadRunning());
    // Still single-thread: the application's capture reaches the plug-in.
    m_system->captureTargets();
    Matrix4 pose;
    EXPECT_TRUE(m_head->getPose(pose));
}

const RateCase REFUSED_RATES[] = {RateCase{"Zero", 0.0},
                                  RateCase{"BelowOnePerSecond", 0.5},
                                  RateCase{"AboveTwoThousand", 2000.5},
                                  RateCase{"Negative", -250.0},
                                  RateCase{"NotANumber", std::numeric_limits<double>::quiet_NaN()},
                                  RateCase{"Infinite", std::numeric_limits<double>::infinity()}};

INSTANTIATE_TEST_SUITE_P(Cases, TrackerCaptureThreadRate, testing::ValuesIn(REFUSED_RATES), holvek::test::CaseName());

TEST_F(TrackerCaptureThread, ASecondStartIsRefusedAndTheFirstThreadRunsOn)
{
    ASSERT_TRUE(m_system->startCaptureThread(500.0));
    EXPECT_FALSE(m_system->startCaptureThread(250.0));
    EXPECT_TRUE(m_system->isCaptureThreadRunning());
    EXPECT_TRUE(readUntilTheLastFrame());
    // The system stops its thread when it goes (TearDown), before its devices.
}

} // namespace
} // namespace holvek::tracker::test
