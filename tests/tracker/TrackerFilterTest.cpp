#include "TrackerFixture.h"

#include "holvek/common/Matrix3.h"
#include "holvek/common/Quaternion.h"
#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerFilter.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix3;
using common::Matrix4;
using common::Quaternion;
using common::Vector3;

// The filter times itself with a real timer: the window grows only while calls follow each other
// within 0.2 s, so the tests pause briefly between calls where it must grow, and never depend on
// how long a pause really takes.
void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool sameBits(const Matrix4& a, const Matrix4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rigid part of a pose: its translation and its normalised rotation.
Matrix4 rigidPart(const Matrix4& pose)
{
    Matrix3 rotation;
    pose.extract3x3Matrix(rotation);
    Quaternion q(rotation);
    q.normalise();
    Matrix4 rigid;
    rigid.makeTransform(pose.getTrans(), Vector3::UNIT_SCALE(), q);
    return rigid;
}

// The angle in degrees between the rotations of two poses.
double angleBetween(const Matrix4& a, const Matrix4& b)
{
    double trace = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            trace += static_cast<double>(a.m[r][c]) * b.m[r][c];
    const double cosine = std::fmax(-1.0, std::fmin(1.0, (trace - 1.0) / 2.0));
    return std::acos(cosine) * 57.29577951308232;
}

class TrackerFilterTest : public testing::Test
{
protected:
    void TearDown() override { m_filter->removeReference(); }

    // Feeds the same pose for a number of calls in quick succession, so the window grows; out holds
    // the last result.
    void hold(const Matrix4& pose, int calls, Matrix4& out)
    {
        for (int i = 0; i < calls; ++i)
        {
            m_filter->filterPose(pose, out);
            pause();
        }
    }

    TrackerFilter* m_filter = new TrackerFilter();
};

TEST_F(TrackerFilterTest, StartsDisabledWithItsDefaultsAndKeepsWhatIsSet)
{
    EXPECT_FALSE(m_filter->isEnabled());
    EXPECT_EQ(TrackerFilter::POSE_BUFFER_SIZE, 256);
    EXPECT_EQ(m_filter->getThreshold(), 0.05f);
    EXPECT_EQ(m_filter->getLevel(), 0.25f);
    EXPECT_EQ(m_filter->getStartRate(), 1.0f);
    EXPECT_EQ(m_filter->getStopRate(), 0.7f);
    m_filter->setThreshold(0.1f);
    m_filter->setLevel(0.5f);
    m_filter->setStartRate(2.0f);
    m_filter->setStopRate(0.1f);
    EXPECT_EQ(m_filter->getThreshold(), 0.1f);
    EXPECT_EQ(m_filter->getLevel(), 0.5f);
    EXPECT_EQ(m_filter->getStartRate(), 2.0f);
    EXPECT_EQ(m_filter->getStopRate(), 0.1f);
}

TEST_F(TrackerFilterTest, DisabledItCopiesBitForBit)
{
    // Scale and shear, which the enabled filter would drop.
    const Matrix4 in(2.0f, 0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.25f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        Matrix4 out = Matrix4::ZERO();
        m_filter->filterPose(in, out);
        EXPECT_TRUE(sameBits(in, out));
        pause();
    }
}

TEST_F(TrackerFilterTest, TheFirstEnabledCallReturnsItsInputUnchanged)
{
    m_filter->setEnabled(true);
    const Matrix4 in(2.0f, 0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.25f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Matrix4 out = Matrix4::ZERO();
    m_filter->filterPose(in, out);
    EXPECT_TRUE(sameBits(in, out));
}

TEST_F(TrackerFilterTest, AStillTargetGivesItsRigidPartAndASmallMoveIsAveraged)
{
    m_filter->setEnabled(true);
    const Matrix4 still = poseOf(0.1, 0.2, 0.5, 0.3, 0.0, 1.0, 0.0);
    const Matrix4 rigid = rigidPart(still);
    // Averaging identical samples: normalising a sum of equal quaternions, a few ulps.
    const float tolerance = 1e-6f;
    for (int i = 0; i < 20; ++i)
    {
        Matrix4 out;
        m_filter->filterPose(still, out);
        EXPECT_LE(maxDifference(out, rigid), tolerance) << i;
        pause();
    }
    // 2e-5 m in one step of 2 ms or more is at most 0.01 m/s, below the threshold: the window
    // keeps growing and the new position is averaged with the ones before, in place. (Should the
    // machine stall for more than 0.2 s just then, the window starts again: so a few attempts.)
    Matrix4 moved = still;
    moved.m[0][3] += 2e-5f;
    bool averaged = false;
    for (int attempt = 0; attempt < 5 && !averaged; ++attempt)
    {
        Matrix4 out = moved;
        m_filter->filterPose(out, out);
        EXPECT_GT(out.m[0][3], still.m[0][3]);
        EXPECT_LE(out.m[0][3], moved.m[0][3]);
        averaged = out.m[0][3] < moved.m[0][3] - 1e-6f;
        for (int i = 0; i < 5; ++i)
        {
            pause();
            m_filter->filterPose(still, out);
        }
        pause();
    }
    EXPECT_TRUE(averaged);
}

TEST_F(TrackerFilterTest, AFastMoveIsFollowedAtOnce)
{
    m_filter->setEnabled(true);
    const Matrix4 still = poseOf(0.0, 0.0, 0.5, 0.0, 0.0, 1.0, 0.0);
    Matrix4 out;
    hold(still, 10, out);
    // Half a metre in one step is far above 0.05 m/s however long the step took.
    const Matrix4 moved = poseOf(0.5, 0.0, 0.5, 0.2, 0.0, 1.0, 0.0);
    m_filter->filterPose(moved, out);
    EXPECT_TRUE(sameBits(out, moved));
}

TEST_F(TrackerFilterTest, LevelZeroKeepsTheWindowAtTheNewestSample)
{
    m_filter->setEnabled(true);
    m_filter->setLevel(0.0f);
    for (int i = 0; i < 10; ++i)
    {
        const Matrix4 in = poseOf(1e-6 * i, 0.0, 0.5, 1e-4 * i, 0.0, 1.0, 0.0);
        Matrix4 out;
        m_filter->filterPose(in, out);
        EXPECT_TRUE(sameBits(out, in)) << i;
        pause();
    }
}

TEST_F(TrackerFilterTest, SettingTheLevelStartsTheWindowAgain)
{
    m_filter->setEnabled(true);
    const Matrix4 still = poseOf(0.0, 0.0, 0.5, 0.0, 0.0, 1.0, 0.0);
    Matrix4 out;
    hold(still, 30, out);
    m_filter->setLevel(0.25f);
    // The window starts from 0 again and grows by one step at most: this sample and at most the
    // one before it, so the new position weighs at least half.
    Matrix4 moved = still;
    moved.m[0][3] = 2e-5f;
    m_filter->filterPose(moved, out);
    EXPECT_GE(out.m[0][3], 1e-5f * (1.0f - 1e-5f));
}

TEST_F(TrackerFilterTest, APauseLongerThanTheGapStartsTheWindowAgain)
{
    m_filter->setEnabled(true);
    const Matrix4 still = poseOf(0.0, 0.0, 0.5, 0.0, 0.0, 1.0, 0.0);
    Matrix4 out;
    hold(still, 30, out);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Matrix4 moved = still;
    moved.m[0][3] = 2e-5f;
    m_filter->filterPose(moved, out);
    EXPECT_TRUE(sameBits(out, moved));
}

// The window on given sample times (filterPoseAt), where it can be placed exactly: times that are
// sums of powers of two, so every dt, window length and cutoff below is exact in double. The target
// creeps along x by step per sample, always slower than the 0.05 m/s threshold, so the window only
// grows (by each dt, start rate 1) and the mean x tells how many samples it held.
struct WindowCase
{
    const char* name;
    float level;      // seconds
    double dt;        // between the samples
    int count;        // samples fed
    double step;      // metres along x per sample
    double lastGap;   // before the last sample instead of dt, when above 0
    int expectWindow; // samples averaged into the last output
};

const WindowCase WINDOW_CASES[] = {
    // After the second sample the window is 1/16 s long and its cutoff falls exactly on the first
    // sample, which is inside (the window takes samples at or after the cutoff).
    {"ASampleExactlyAtTheCutoffIsInside", 0.25f, 0.0625, 2, 0.002, 0.0, 2},
    // Ten samples would make the window 9/16 s long; the level 1/8 s stops it at three samples.
    {"TheWindowStopsAtTheLevel", 0.125f, 0.0625, 10, 0.001, 0.0, 3},
    // With a level of 1 s and 512 samples a second, a second of samples is more than the ring has:
    // the window holds the 256 the ring keeps, the newest once.
    {"TheWindowHoldsAtMostTheRing", 1.0f, 1.0 / 512.0, 600, 5e-5, 0.0, TrackerFilter::POSE_BUFFER_SIZE},
    // A gap of 1/4 s, more than the restart gap of 0.2 s, starts the window again from nothing.
    {"AGapLongerThanTheRestartGapStartsAgain", 0.25f, 0.0625, 3, 0.002, 0.25, 1},
    // A gap of 1/8 s within it: the window grows by the gap and reaches back to the first sample.
    {"AGapWithinTheRestartGapKeepsTheWindow", 0.25f, 0.0625, 3, 0.002, 0.125, 3},
};

class TrackerFilterWindow : public testing::TestWithParam<WindowCase>
{
};

TEST_P(TrackerFilterWindow, AveragesTheSamplesOfItsWindow)
{
    const WindowCase& c = GetParam();
    TrackerFilter* filter = new TrackerFilter();
    filter->setEnabled(true);
    filter->setLevel(c.level);
    std::vector<float> x;
    double time = 1.0;
    Matrix4 out;
    for (int k = 0; k < c.count; ++k)
    {
        if (k > 0)
            time += k == c.count - 1 && c.lastGap > 0.0 ? c.lastGap : c.dt;
        const Matrix4 in = poseOf(0.01 + k * c.step, 0.02, 0.5, 0.3, 0.0, 1.0, 0.0);
        x.push_back(in.m[0][3]);
        filter->filterPoseAt(in, time, out);
    }
    filter->removeReference();
    double expected = 0.0;
    for (int k = c.count - c.expectWindow; k < c.count; ++k)
        expected += x[static_cast<std::size_t>(k)];
    expected /= c.expectWindow;
    // The filter sums in float: each of up to 256 additions rounds by at most half an ulp of a sum
    // below 16 (4.8e-7), so the mean is off by at most that. A window one sample longer or shorter
    // moves it by half a step or more (2.5e-5 and up).
    EXPECT_NEAR(out.m[0][3], expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(GivenTimes, TrackerFilterWindow, testing::ValuesIn(WINDOW_CASES), holvek::test::CaseName());

// A still target near a turn where the matrix-to-quaternion conversion may change its branch, with
// a small tilt that alternates in sign from sample to sample.
struct TurnCase
{
    const char* name;
    double angle;       // radians, about axis
    double axis[3];     // unit
    double tiltAxis[3]; // unit
    double tilt;        // radians, alternating + and -
    bool flipsSign;     // whether the two tilted rotations convert to opposite hemispheres
};

const double HALF_TURN = 3.141592653589793;
const double DIAGONAL = 0.7071067811865476;

const TurnCase TURN_CASES[] = {
    // 179 to 181 degrees about y: the conversion stays on the y branch, whose y is never negative.
    {"half_turn_about_y", HALF_TURN, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, 0.0174533, false},
    // About (1, 0, -1): the x and z diagonal elements tie, and the tilt picks one or the other.
    {"half_turn_about_a_diagonal", HALF_TURN, {DIAGONAL, 0.0, -DIAGONAL}, {0.0, 1.0, 0.0}, 0.0034907, true},
    // 240 degrees about y: the trace crosses 0, between the w branch and the y branch.
    {"two_thirds_turn_about_y", 4.1887902, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, 0.0034907, true},
};

class TurnNoise : public TrackerFilterTest, public testing::WithParamInterface<TurnCase>
{
};

TEST_P(TurnNoise, AveragesToTheTurnNotToNothing)
{
    const TurnCase& c = GetParam();
    const Matrix4 turn = poseOf(0.0, 0.0, 0.5, c.angle, c.axis[0], c.axis[1], c.axis[2]);
    const Matrix4 tilts[2] = {poseOf(0, 0, 0, c.tilt, c.tiltAxis[0], c.tiltAxis[1], c.tiltAxis[2]),
                              poseOf(0, 0, 0, -c.tilt, c.tiltAxis[0], c.tiltAxis[1], c.tiltAxis[2])};
    Matrix4 samples[2] = {turn * tilts[0], turn * tilts[1]};
    Matrix3 r0, r1;
    samples[0].extract3x3Matrix(r0);
    samples[1].extract3x3Matrix(r1);
    // The case is what it says: the two samples convert to one hemisphere or to opposite ones.
    ASSERT_EQ(Quaternion(r0).Dot(Quaternion(r1)) < 0.0f, c.flipsSign);

    m_filter->setEnabled(true);
    int averaged = 0;
    for (int i = 0; i < 40; ++i)
    {
        Matrix4 out;
        m_filter->filterPose(samples[i % 2], out);
        // Each sample is within the tilt of the turn, so is any average of them: the tilt, plus
        // float rounding of the rotations, well below a tenth of a degree.
        EXPECT_LE(angleBetween(out, turn), c.tilt * 57.29577951308232 + 0.05) << i;
        EXPECT_FALSE(std::isnan(out.m[0][0])) << i;
        averaged += maxDifference(out, samples[i % 2]) > 1e-6f;
        pause();
    }
    // The window did grow: some outputs are averages, not the sample itself.
    EXPECT_GT(averaged, 0);
}

INSTANTIATE_TEST_SUITE_P(TrackerFilter, TurnNoise, testing::ValuesIn(TURN_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::tracker::test
