/*
 * Checks a tracker target first on its own, with no device or plug-in behind it, and then on a
 * simulated device that plays a script. The scripted tests write the script before the device
 * starts, and each captureTargets call plays the next line, so the order of captures and reads
 * decides what a query sees. A script line holds a time, a target id, a position, a quaternion
 * with its real part first and, optionally, a button mask. Targets and filters are reference
 * counted, and a test that creates one gives up its own reference at the end.
 */
#include "SimulatedDeviceFixture.h"

#include "holvek/common/Quaternion.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cmath>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;
using common::Vector3;

TEST(TrackerTarget, WithoutAPluginTargetEveryQueryAnswersNoAndLeavesItsArgument)
{
    // A null name is accepted and reads back as an empty string.
    TrackerTarget* target = new TrackerTarget(nullptr, 4, TrackerTarget::TARGET_TYPE_SECONDARY);
    EXPECT_STREQ(target->getName(), "");
    EXPECT_EQ(target->getId(), 4);
    EXPECT_EQ(target->getType(), TrackerTarget::TARGET_TYPE_SECONDARY);
    EXPECT_EQ(target->getTrackerDevice(), nullptr);
    ASSERT_NE(target->getTrackerFilter(), nullptr);
    EXPECT_FALSE(target->getTrackerFilter()->isEnabled());
    EXPECT_FALSE(target->isPoseBufferingEnabled());

    // Zero differs from the identity, so the check below proves that the failing query still
    // writes its argument.
    Matrix4 pose = Matrix4::ZERO();
    EXPECT_FALSE(target->getLocalPose(pose));
    EXPECT_EQ(pose, Matrix4::IDENTITY());
    pose = Matrix4::ZERO();
    target->setBaseTransform(Matrix4::getTrans(1.0f, 2.0f, 3.0f));
    // No pose yet: the identity, without the base transform.
    EXPECT_FALSE(target->getPose(pose));
    EXPECT_EQ(pose, Matrix4::IDENTITY());

    EXPECT_FALSE(target->isVisible());
    EXPECT_FALSE(target->isEnabled());
    EXPECT_EQ(target->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
    EXPECT_FALSE(target->addMoveHandler(TrackerTarget::MoveEventHandler()));
    EXPECT_FALSE(target->removeMoveHandler(TrackerTarget::MoveEventHandler()));
    target->setInitialPose(Matrix4::IDENTITY());
    // One odd start value serves all three getters: a write by one of them would still show in the
    // single check at the end.
    float value = 7.0f;
    EXPECT_FALSE(target->setMoveEventTimeThreshold(1.0f));
    EXPECT_FALSE(target->getMoveEventTimeThreshold(value));
    EXPECT_FALSE(target->setMoveEventDistanceThreshold(1.0f));
    EXPECT_FALSE(target->getMoveEventDistanceThreshold(value));
    EXPECT_FALSE(target->setMoveEventRotationThreshold(1.0f));
    EXPECT_FALSE(target->getMoveEventRotationThreshold(value));
    EXPECT_EQ(value, 7.0f);
    target->removeReference();
}

// A filter of the application's own, in place of the target's.
class OffsetFilter : public TrackerFilter
{
public:
    // Shifts x by 100 m, far beyond the scripted positions, so a filtered pose can't be mistaken
    // for a raw one.
    void filterPose(const Matrix4& in, Matrix4& out) override
    {
        ++calls;
        out = in;
        out.m[0][3] += 100.0f;
    }
    int calls = 0;
};

TEST(TrackerTarget, HoldsOneReferenceToItsFilterAndAnyFilterClassWorks)
{
    TrackerTarget* target = new TrackerTarget("T", 0, TrackerTarget::TARGET_TYPE_HEAD);
    OffsetFilter* filter = new OffsetFilter();
    // The count becomes 2: one reference from new, held by the test, and one taken by the target.
    target->setTrackerFilter(filter);
    EXPECT_EQ(filter->getReferenceCount(), 2);
    EXPECT_EQ(target->getTrackerFilter(), filter);
    target->setTrackerFilter(filter); // the same filter again keeps it alive
    EXPECT_EQ(filter->getReferenceCount(), 2);
    // Null drops the target's reference and leaves it with no filter at all; no default filter
    // takes its place.
    target->setTrackerFilter(nullptr);
    EXPECT_EQ(filter->getReferenceCount(), 1);
    EXPECT_EQ(target->getTrackerFilter(), nullptr);
    target->setTrackerFilter(filter);
    // This is the target's last reference, so its destruction must release the filter, taking the
    // count from 2 to 1.
    target->removeReference();
    EXPECT_EQ(filter->getReferenceCount(), 1);
    filter->removeReference();
}

// Targets on a device of the simulated tracker, playing a script.
class ScriptedTargetTest : public SimulatedDeviceFixture
{
protected:
    // This overload hides the fixture's start(), so the call below has to name the base class.
    void start(const std::string& script)
    {
        writeScript(script);
        SimulatedDeviceFixture::start();
    }
};

// D * P * B in double precision, for comparison.
Matrix4 product(const Matrix4& d, const Matrix4& p, const Matrix4& b)
{
    // Both products are summed in double and rounded to float once, at the end, so the reference
    // adds almost no error of its own to the comparison.
    double dp[4][4] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                dp[r][c] += static_cast<double>(d.m[r][k]) * p.m[k][c];
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += dp[r][k] * b.m[k][c];
            out.m[r][c] = static_cast<float>(sum);
        }
    return out;
}

TEST_F(ScriptedTargetTest, ThePoseIsTheDeviceBaseTimesThePluginPoseTimesTheTargetBase)
{
    // 90 degrees about z for the device, 30 about y for the head, a tip 0.1 m along the head's -z.
    start("0.1 0  0.05 0.1 0.5  0.9659258 0 0.2588190 0\n");
    // The script's quaternion carries the half angle: 0.9659258 and 0.2588190 are the cosine and
    // sine of 15 degrees, for a turn of 30. Here the angle is given whole, in radians.
    const Matrix4 d = poseOf(1.0, 2.0, 3.0, 1.5707963267948966, 0.0, 0.0, 1.0);
    const Matrix4 b = Matrix4::getTrans(0.0f, 0.0f, -0.1f);
    m_device->setBaseTransform(d);
    m_head->setBaseTransform(b);
    m_device->captureTargets();

    Matrix4 raw;
    ASSERT_TRUE(m_head->getLocalPose(raw));
    Matrix4 pose;
    ASSERT_TRUE(m_head->getPose(pose));
    // float products of elements up to 3: a few ulps of 3.
    const float tolerance = 2e-6f;
    // The reference starts from the raw pose just read, so rounding in the script's decimals
    // doesn't count against the tolerance.
    EXPECT_LE(maxDifference(pose, product(d, raw, b)), tolerance);
    // Meaning: the tip, 0.1 m in front of the tracked marker, seen in display space.
    const Vector3 tipInTracker = raw * Vector3(0.0f, 0.0f, -0.1f);
    const Vector3 expected = d * tipInTracker;
    EXPECT_LE((pose.getTrans() - expected).length(), tolerance);
    // And B alone would not have moved the marker's origin by the device's turn.
    EXPECT_GT((pose.getTrans() - d * raw.getTrans()).length(), 0.09f);
}

TEST_F(ScriptedTargetTest, APoseMissingFromACaptureGivesFalseAndTheLastPoseStillComposed)
{
    start("0.1 0  0 0 0.5  1 0 0 0\n"
          "0.2 1  0 0 0.2  1 0 0 0\n"); // the second capture sees only the stylus
    // Raises the scripted (0, 0, 0.5) to (0, 1, 0.5), which tells a composed pose from a raw one.
    m_device->setBaseTransform(Matrix4::getTrans(0.0f, 1.0f, 0.0f));
    Matrix4 pose;
    EXPECT_FALSE(m_head->getPose(pose)); // before any capture: the identity, no base applied
    EXPECT_EQ(pose, Matrix4::IDENTITY());
    m_device->captureTargets();
    EXPECT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 1.0f, 0.5f));
    m_device->captureTargets();
    // Cleared so that the old position can't simply survive from the previous read: the failing
    // call has to write the last pose again.
    pose = Matrix4::ZERO();
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(0.0f, 1.0f, 0.5f));
    EXPECT_FALSE(m_head->isVisible());
    EXPECT_TRUE(m_stylus->isVisible());
}

TEST_F(ScriptedTargetTest, TheFilterIsFedOnEveryReadAlsoWithoutANewPose)
{
    start("0.1 0  0 0 0.5  1 0 0 0\n");
    OffsetFilter* filter = new OffsetFilter();
    m_head->setTrackerFilter(filter);
    m_device->captureTargets();
    Matrix4 pose;
    EXPECT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(100.0f, 0.0f, 0.5f));
    m_device->captureTargets(); // past the script's end: nothing new
    // The x stays 100 and doesn't become 200, because the filter is fed the last raw pose and not
    // its own earlier output.
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), Vector3(100.0f, 0.0f, 0.5f));
    EXPECT_EQ(filter->calls, 2);
    filter->removeReference();
}

TEST_F(ScriptedTargetTest, TheStylusHasThreeButtonsAsTheScriptHoldsThem)
{
    // The last number is a bit mask, bit i for button i: 5 holds buttons 0 and 2, and 2 holds only
    // button 1.
    start("0.1 1  0 0 0.2  1 0 0 0  5\n"
          "0.2 1  0 0 0.2  1 0 0 0  2\n");
    EXPECT_EQ(m_head->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
    // Fetched once, before any capture; the same object then shows the button state of each later
    // capture.
    ITrackerCapability* buttons = m_stylus->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getNumButtons(), 3u);
    m_device->captureTargets();
    EXPECT_TRUE(buttons->isButtonPressed(0));
    EXPECT_FALSE(buttons->isButtonPressed(1));
    EXPECT_TRUE(buttons->isButtonPressed(2));
    // Index 3 is one past the last button and reads as not pressed.
    EXPECT_FALSE(buttons->isButtonPressed(3));
    m_device->captureTargets();
    EXPECT_FALSE(buttons->isButtonPressed(0));
    EXPECT_TRUE(buttons->isButtonPressed(1));
}

struct MoveListener
{
    // Holds copies, so the events can be examined after the callbacks have returned.
    std::vector<TrackerTarget::MoveEventArgs> events;
    void onMove(const TrackerTarget::MoveEventArgs& args) { events.push_back(args); }
};

TEST_F(ScriptedTargetTest, MoveHandlersMadeInTheApplicationAreCalledByThePlugin)
{
    start("0.1 0  0 0 0.5  1 0 0 0\n"
          "0.2 0  0 0 0.5  1 0 0 0\n"     // not moved: no event
          "0.3 0  0.1 0 0.5  1 0 0 0\n"   // moved 0.1 m
          "0.4 0  0.2 0 0.5  1 0 0 0\n"); // moved again, after the handler is gone
    MoveListener listener;
    ASSERT_TRUE(m_head->addMoveHandler(TrackerTarget::MoveEventHandler(&listener, &MoveListener::onMove)));
    // The threshold lies between no movement and the script's 0.1 m steps, so the resting frame is
    // silent and each step counts.
    ASSERT_TRUE(m_head->setMoveEventDistanceThreshold(0.05f));
    float threshold = 0.0f;
    EXPECT_TRUE(m_head->getMoveEventDistanceThreshold(threshold));
    EXPECT_EQ(threshold, 0.05f);
    // A negative time is refused.
    EXPECT_FALSE(m_head->setMoveEventTimeThreshold(-1.0f));

    m_device->captureTargets();
    m_device->captureTargets();
    m_device->captureTargets();
    // Three captures give two events: the first pose is reported although nothing precedes it, the
    // resting second is not, and the third is. The event times are the script's, not the clock's.
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0].targetId, 0);
    EXPECT_EQ(listener.events[0].time, 0.1);
    EXPECT_EQ(listener.events[1].time, 0.3);
    EXPECT_EQ(listener.events[1].pose.getTrans(), Vector3(0.1f, 0.0f, 0.5f));

    // A separately made delegate of the same member removes the stored copy.
    EXPECT_TRUE(m_head->removeMoveHandler(TrackerTarget::MoveEventHandler(&listener, &MoveListener::onMove)));
    // The handler was added once, so a second removal finds nothing.
    EXPECT_FALSE(m_head->removeMoveHandler(TrackerTarget::MoveEventHandler(&listener, &MoveListener::onMove)));
    // This frame moves another 0.1 m, which would raise a third event if the handler were still
    // attached.
    m_device->captureTargets();
    EXPECT_EQ(listener.events.size(), 2u);
}

} // namespace
} // namespace holvek::tracker::test
