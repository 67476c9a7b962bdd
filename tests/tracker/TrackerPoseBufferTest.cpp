#include "TrackerFixture.h"

#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;
using common::Vector3;

// A buffering head target on the simulated tracker, whose script moves it to x = n at the time
// n * STEP of capture n (from 1), so every capture buffers and each element tells its capture.
class PoseBufferTest : public TrackerFixture
{
protected:
    static constexpr double STEP = 0.25;

    // A script of frames captures (or as many as given), all captured.
    void start(int captures, int frames = 0)
    {
        std::string script;
        for (int n = 1; n <= (frames > captures ? frames : captures); ++n)
        {
            char line[96];
            std::snprintf(line, sizeof line, "%.2f 0  %d 0 0.5  1 0 0 0\n", n * STEP, n);
            script += line;
        }
        writeScript(script);
        m_device->addTarget(m_head);
        m_head->setPoseBufferingEnabled(true);
        m_device->setEnabled(true);
        capture(captures);
    }
    void capture(int count)
    {
        for (int i = 0; i < count; ++i)
            m_device->captureTargets();
    }
    void TearDown() override
    {
        m_head->removeReference();
        m_device->removeReference();
        TrackerFixture::TearDown();
    }

    // The captures (x of the pose) of the elements, newest first.
    static std::vector<int> capturesOf(const TrackerTarget::PoseData* poses, int count)
    {
        std::vector<int> captures;
        for (int i = 0; i < count; ++i)
        {
            // Each element's time is the script's, written with two decimals: exact in binary.
            EXPECT_EQ(poses[i].time, poses[i].pose.getTrans().x * STEP);
            captures.push_back(static_cast<int>(poses[i].pose.getTrans().x));
        }
        return captures;
    }

    TrackerDevice* m_device = new TrackerDevice("Simulated", "HVTP_Simulated");
    TrackerTarget* m_head = new TrackerTarget("Head", 0, TrackerTarget::TARGET_TYPE_HEAD);
    TrackerTarget::PoseData m_poses[200];
};

TEST_F(PoseBufferTest, ATargetThatNeverBufferedHasNothing)
{
    TrackerTarget::PoseData pose;
    EXPECT_EQ(m_head->getPoseBuffer(10, &pose), 0);
    m_head->setPoseBufferingEnabled(true);
    EXPECT_EQ(m_head->getPoseBuffer(10, &pose), 0);
    Matrix4 buffered = Matrix4::ZERO();
    EXPECT_FALSE(m_head->getBufferedPose(0.0, 0.0, buffered));
    EXPECT_EQ(buffered, Matrix4::ZERO());
}

TEST_F(PoseBufferTest, DeliversTheBufferedPosesNewestFirst)
{
    start(3);
    ASSERT_EQ(m_head->getPoseBuffer(10, m_poses), 3);
    EXPECT_EQ(capturesOf(m_poses, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(m_head->getPoseBuffer(2, m_poses), 2);
    EXPECT_EQ(m_head->getPoseBuffer(0, m_poses), 0);
}

TEST_F(PoseBufferTest, AFullRingGivesOneLessThanItsSizeAndWalksOnAcrossItsStart)
{
    // 150 captures in a ring of 100: the newest is element 49, and the walk from it passes
    // element 0 on to element 99 without a gap.
    start(150);
    ASSERT_EQ(m_head->getPoseBuffer(200, m_poses), 99);
    std::vector<int> expected;
    for (int n = 150; n > 51; --n)
        expected.push_back(n);
    EXPECT_EQ(capturesOf(m_poses, 99), expected);
}

TEST_F(PoseBufferTest, TheRangeMeasuresAgesOnEachElementsPredecessor)
{
    start(10); // newest at 2.5 s
    // Predecessors 0.75 s and 1.0 s old qualify; the walk ends at the one 1.25 s old.
    ASSERT_EQ(m_head->getPoseBufferRange(0.6, 1.1, 10, m_poses), 2);
    EXPECT_EQ(capturesOf(m_poses, 2), (std::vector<int>{8, 7}));
    // Without an upper bound the walk runs to the ring's end (the oldest pose counts: its
    // predecessor was never filled, time -1), or to maxCount.
    ASSERT_EQ(m_head->getPoseBufferRange(0.6, 0.6, 20, m_poses), 8);
    EXPECT_EQ(capturesOf(m_poses, 8), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(m_head->getPoseBufferRange(0.6, 0.0, 3, m_poses), 3);
    EXPECT_EQ(m_head->getPoseBufferRange(0.0, 1.0, 0, m_poses), 0);
}

TEST_F(PoseBufferTest, TheBufferedPoseOfALagIsTheFirstBufferedAfterThatMoment)
{
    start(10);
    Matrix4 pose;
    ASSERT_TRUE(m_head->getBufferedPose(0.0, 0.0, pose));
    EXPECT_EQ(pose.getTrans().x, 10.0f);
    // 0.6 s before the newest (2.5 s) is 1.9 s: the first pose buffered after it is that of 2.0 s.
    ASSERT_TRUE(m_head->getBufferedPose(0.6, 0.6, pose));
    EXPECT_EQ(pose.getTrans().x, 8.0f);
    // A lag longer than the history.
    pose = Matrix4::ZERO();
    EXPECT_FALSE(m_head->getBufferedPose(5.0, 5.0, pose));
    EXPECT_EQ(pose, Matrix4::ZERO());
}

TEST_F(PoseBufferTest, ResizingEmptiesTheRingEvenAtTheSameSize)
{
    start(5);
    m_head->resizePoseBuffer(100);
    EXPECT_EQ(m_head->getPoseBuffer(10, m_poses), 0);
    EXPECT_TRUE(m_head->isPoseBufferingEnabled());
}

TEST_F(PoseBufferTest, ASmallerRingHoldsOnlyTheNewestPoses)
{
    m_head->resizePoseBuffer(4);
    start(9);
    ASSERT_EQ(m_head->getPoseBuffer(10, m_poses), 3);
    EXPECT_EQ(capturesOf(m_poses, 3), (std::vector<int>{9, 8, 7}));
}

TEST_F(PoseBufferTest, ARingOfNoElementsIsRefusedAndTheRingStaysAsItWas)
{
    start(5);
    m_head->resizePoseBuffer(0);
    ASSERT_EQ(m_head->getPoseBuffer(10, m_poses), 5);
    EXPECT_EQ(capturesOf(m_poses, 5), (std::vector<int>{5, 4, 3, 2, 1}));
    // And buffering goes on into it.
    m_head->resizePoseBuffer(0);
    EXPECT_EQ(m_head->getPoseBufferRange(0.0, 0.0, 10, m_poses), 5);
}

TEST_F(PoseBufferTest, DisablingKeepsTheRingAndStopsBuffering)
{
    start(6, 9);
    m_head->setPoseBufferingEnabled(false);
    EXPECT_FALSE(m_head->isPoseBufferingEnabled());
    capture(2);
    ASSERT_EQ(m_head->getPoseBuffer(10, m_poses), 6);
    EXPECT_EQ(capturesOf(m_poses, 1), (std::vector<int>{6}));
    m_head->setPoseBufferingEnabled(true);
    capture(1);
    ASSERT_EQ(m_head->getPoseBuffer(10, m_poses), 7);
    EXPECT_EQ(capturesOf(m_poses, 2), (std::vector<int>{9, 6}));
}

// getBufferedPose reads the ring its own way (the ages of the predecessors only, along the steps
// known to go back in time); it must give what the range's walk gives as its first element, on
// any history: rings filled in part, exactly once and many times over, time stamps from below the
// never-filled mark (-1) upwards with gaps down to one ulp, and ages on, between and beyond the
// buffered ones, with and without an upper bound.
TEST_F(PoseBufferTest, TheBufferedPoseIsTheRangesFirstElementOnAnyHistory)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m_head->resizePoseBuffer(7);
    std::string script;
    double time = -2.5;
    for (int n = 1; n <= 40; ++n)
    {
        // Gaps of a tenth of a second, of one ulp now and then, and a long pause.
        const double draw = unit(random);
        time = draw < 0.15 ? std::nextafter(time, 1e9) : time + (draw < 0.9 ? 0.1 * draw : 1.5);
        char line[96];
        std::snprintf(line, sizeof line, "%.17g 0  %d 0 0.5  1 0 0 0\n", time, n);
        script += line;
    }
    writeScript(script);
    m_device->addTarget(m_head);
    m_head->setPoseBufferingEnabled(true);
    m_device->setEnabled(true);
    for (int capture = 1; capture <= 40; ++capture)
    {
        m_device->captureTargets();
        const int count = m_head->getPoseBuffer(10, m_poses);
        // The ages of the elements the ring holds, and some around them.
        std::vector<double> ages = {0.0, -0.1, 1e9};
        for (int i = 0; i < count; ++i)
        {
            const double age = m_poses[0].time - m_poses[i].time;
            ages.insert(ages.end(), {age, std::nextafter(age, -1.0), std::nextafter(age, 1e9), age + 0.05});
        }
        ages.push_back(m_poses[0].time + 1.0); // the never-filled mark's age
        for (double minAge : ages)
            for (double maxAge : ages)
            {
                Matrix4 buffered = Matrix4::ZERO();
                const bool found = m_head->getBufferedPose(minAge, maxAge, buffered);
                TrackerTarget::PoseData first;
                ASSERT_EQ(found, m_head->getPoseBufferRange(minAge, maxAge, 1, &first) == 1)
                    << "capture " << capture << ", ages " << minAge << " to " << maxAge;
                EXPECT_EQ(buffered, found ? first.pose : Matrix4::ZERO())
                    << "capture " << capture << ", ages " << minAge << " to " << maxAge;
            }
    }
}

} // namespace
} // namespace holvek::tracker::test
