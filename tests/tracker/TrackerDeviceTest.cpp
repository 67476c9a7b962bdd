#include "TrackerFixture.h"

#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;

// A device on the journalling test plug-in, made by hand as an application would.
class TrackerDeviceTest : public TrackerFixture
{
protected:
    void TearDown() override
    {
        for (TrackerTarget* target : m_targets)
            target->removeReference();
        if (m_device)
            m_device->removeReference();
        TrackerFixture::TearDown();
    }

    TrackerTarget* target(const char* name, int id)
    {
        m_targets.push_back(new TrackerTarget(name, id, TrackerTarget::TARGET_TYPE_HEAD));
        return m_targets.back();
    }

    TrackerDevice* m_device = new TrackerDevice("Journal", "HVTP_TestJournal");
    std::vector<TrackerTarget*> m_targets; // the test's own references
};

TEST_F(TrackerDeviceTest, WithoutAPluginNothingIsCalledAndNothingHappens)
{
    TrackerTarget* head = target("Head", 0);
    m_device->addTarget(head);
    EXPECT_FALSE(m_device->isEnabled());
    m_device->setEnabled(false); // disabling never loads
    m_device->captureTargets();
    Matrix4 pose;
    EXPECT_FALSE(head->getPose(pose));
    EXPECT_EQ(journal(), "");
}

TEST_F(TrackerDeviceTest, TargetsGetTheirPluginTargetsWhenTheyArriveOrWhenThePluginLoads)
{
    TrackerTarget* before = target("Before", 1);
    m_device->addTarget(before);
    m_device->setEnabled(true);
    EXPECT_EQ(journal(), "createInstance\ngetTarget 1\nsetEnabled 1\n");

    clearJournal();
    TrackerTarget* after = target("After", 0);
    TrackerTarget* unknown = target("Unknown", 7);
    m_device->addTarget(after);
    m_device->addTarget(unknown);
    EXPECT_EQ(journal(), "getTarget 0\ngetTarget 7\n");
    EXPECT_EQ(m_device->getNumTargets(), 3u);
    EXPECT_EQ(after->getReferenceCount(), 2); // the test's and the device's

    // A plug-in target that does not exist answers like no plug-in at all.
    m_device->captureTargets();
    Matrix4 pose;
    EXPECT_FALSE(unknown->getPose(pose));
    EXPECT_FALSE(unknown->isVisible());
    EXPECT_EQ(unknown->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
    EXPECT_TRUE(after->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(TrackerDeviceTest, ATargetWithAnIdAlreadyPresentIsNotAdded)
{
    TrackerTarget* first = target("First", 0);
    TrackerTarget* second = target("Second", 0);
    m_device->addTarget(first);
    m_device->addTarget(second);
    m_device->addTarget(first);
    m_device->addTarget(nullptr);
    EXPECT_EQ(m_device->getNumTargets(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(second->getTrackerDevice(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(m_device->getTargetByIndex(1), nullptr);
}

// The device keeps the ids of its targets beside the list: every way of removing a target frees
// its id for the next one.
TEST_F(TrackerDeviceTest, AnIdFreedByARemovalIsTakenByTheNextTarget)
{
    m_device->addTarget(target("First", 0));
    m_device->addTarget(target("Other", 1));
    m_device->removeTarget(m_targets[0]);
    m_device->addTarget(target("Second", 0));
    m_device->removeTargetByName("Second");
    m_device->addTarget(target("Third", 0));
    EXPECT_EQ(m_device->getNumTargets(), 2u);
    EXPECT_STREQ(m_device->getTargetByIndex(1)->getName(), "Third");
    m_device->removeAllTargets();
    m_device->addTarget(target("Fourth", 0));
    m_device->addTarget(target("Again", 1));
    EXPECT_EQ(m_device->getNumTargets(), 2u);
    EXPECT_EQ(m_targets.back()->getTrackerDevice(), m_device);
}

TEST_F(TrackerDeviceTest, ARemovedTargetLivesOnWithItsLastPoseButNoPlugin)
{
    TrackerTarget* head = target("Head", 0);
    m_device->addTarget(head);
    m_device->setBaseTransform(Matrix4::getTrans(10.0f, 0.0f, 0.0f));
    m_device->setEnabled(true);
    m_device->captureTargets();
    m_device->captureTargets();
    Matrix4 pose;
    ASSERT_TRUE(head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(10.0f, 2.0f, 0.0f));

    m_device->removeTargetByName("Head");
    EXPECT_EQ(m_device->getNumTargets(), 0u);
    EXPECT_EQ(head->getTrackerDevice(), nullptr);
    EXPECT_EQ(head->getReferenceCount(), 1);
    clearJournal();
    // The last raw pose, now composed with the identity in place of the device's base.
    EXPECT_FALSE(head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(journal(), "");

    m_device->removeTarget(head); // not on the device any more: nothing
    m_device->removeTargetByName("Head");
    EXPECT_EQ(problems(), "[WARN] Could not find a TrackerTarget by the name: Head.\n");
}

TEST_F(TrackerDeviceTest, DestructionDetachesTheTargetsBeforeThePluginGoes)
{
    TrackerTarget* head = target("Head", 0);
    TrackerTarget* pen = target("Pen", 1);
    m_device->addTarget(head);
    m_device->addTarget(pen);
    m_device->setEnabled(true);
    clearJournal();
    m_device->removeReference();
    m_device = nullptr;
    EXPECT_EQ(journal(), "destroyInstance\n");
    EXPECT_EQ(head->getTrackerDevice(), nullptr);
    EXPECT_EQ(head->getReferenceCount(), 1);
    // Detached: no call reaches the plug-in's destroyed targets.
    Matrix4 pose;
    EXPECT_FALSE(pen->getPose(pose));
    EXPECT_FALSE(pen->isVisible());
    EXPECT_EQ(journal(), "destroyInstance\n");
}

TEST_F(TrackerDeviceTest, TimeStampsFourMillisecondsApartBufferOnEveryThirdCapture)
{
    TrackerTarget* head = target("Head", 0);
    head->setPoseBufferingEnabled(true);
    m_device->addTarget(head);
    m_device->setEnabled(true);
    // Capture n has the time stamp 0.004 n: the sum of the deltas passes 0.01 at every third one
    // (0.012) and then starts again from 0.
    for (int capture = 1; capture <= 10; ++capture)
        m_device->captureTargets();
    TrackerTarget::PoseData poses[8];
    ASSERT_EQ(head->getPoseBuffer(8, poses), 3);
    // Doubles summed and subtracted: a few ulps of 0.036 at most.
    const double tolerance = 1e-12;
    EXPECT_NEAR(poses[0].time, 0.036, tolerance);
    EXPECT_NEAR(poses[1].time, 0.024, tolerance);
    EXPECT_NEAR(poses[2].time, 0.012, tolerance);
    // Each element holds the pose of its capture: the journal plug-in moves y to the capture count.
    EXPECT_EQ(poses[0].pose.getTrans(), common::Vector3(0.0f, 9.0f, 0.0f));
    EXPECT_EQ(poses[2].pose.getTrans(), common::Vector3(0.0f, 3.0f, 0.0f));
}

TEST_F(TrackerDeviceTest, OnlyTargetsWithBufferingOnAreBuffered)
{
    TrackerTarget* buffered = target("Buffered", 0);
    TrackerTarget* plain = target("Plain", 1);
    buffered->setPoseBufferingEnabled(true);
    m_device->addTarget(buffered);
    m_device->addTarget(plain);
    m_device->setEnabled(true);
    for (int capture = 1; capture <= 6; ++capture)
        m_device->captureTargets();
    TrackerTarget::PoseData poses[4];
    EXPECT_EQ(buffered->getPoseBuffer(4, poses), 2);
    EXPECT_EQ(plain->getPoseBuffer(4, poses), 0);
    // Buffering reads the pose through the target, so a buffering target is asked at each buffer.
    EXPECT_EQ(occurrences(journal(), "target 0 getPose"), 2);
    EXPECT_EQ(occurrences(journal(), "target 1 getPose"), 0);
}

// Every forwarded operation reaches the plug-in target once and its answer comes back unchanged:
// target 0 of the journal plug-in says true (getters give 0.5), target 1 says false.
TEST_F(TrackerDeviceTest, TargetOperationsAreForwardedOnceWithTheirAnswers)
{
    TrackerTarget* yes = target("Yes", 0);
    TrackerTarget* no = target("No", 1);
    m_device->addTarget(yes);
    m_device->addTarget(no);
    m_device->setEnabled(true);
    const TrackerTarget::MoveEventHandler handler;
    for (TrackerTarget* t : {yes, no})
    {
        clearJournal();
        const bool answer = t == yes;
        const int id = t->getId();
        float value = -1.0f;
        const float expected = answer ? 0.5f : -1.0f;
        EXPECT_EQ(t->isVisible(), answer);
        EXPECT_EQ(t->isEnabled(), answer);
        EXPECT_EQ(t->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
        t->setInitialPose(Matrix4::getTrans(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(t->addMoveHandler(handler), answer);
        EXPECT_EQ(t->removeMoveHandler(handler), answer);
        EXPECT_EQ(t->setMoveEventTimeThreshold(0.25f), answer);
        EXPECT_EQ(t->getMoveEventTimeThreshold(value), answer);
        EXPECT_EQ(value, expected);
        value = -1.0f;
        EXPECT_EQ(t->setMoveEventDistanceThreshold(0.125f), answer);
        EXPECT_EQ(t->getMoveEventDistanceThreshold(value), answer);
        EXPECT_EQ(value, expected);
        value = -1.0f;
        EXPECT_EQ(t->setMoveEventRotationThreshold(2.0f), answer);
        EXPECT_EQ(t->getMoveEventRotationThreshold(value), answer);
        EXPECT_EQ(value, expected);
        const std::string p = "target " + std::to_string(id) + " ";
        EXPECT_EQ(journal(), p + "isVisible\n" + p + "isEnabled\n" + p + "getCapability 0\n" + p +
                                 "setInitialPose 1 2 3\n" + p + "addMoveHandler\n" + p + "removeMoveHandler\n" + p +
                                 "setMoveEventTimeThreshold 0.25\n" + p + "getMoveEventTimeThreshold\n" + p +
                                 "setMoveEventDistanceThreshold 0.125\n" + p + "getMoveEventDistanceThreshold\n" + p +
                                 "setMoveEventRotationThreshold 2\n" + p + "getMoveEventRotationThreshold\n");
    }
}

} // namespace
} // namespace holvek::tracker::test
