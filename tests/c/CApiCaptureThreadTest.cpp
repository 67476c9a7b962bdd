// The tracker system's capture thread through the C interface: the head's poses arrive without a
// capture call of the application's, and the thread's rate and state are checked.

#include "SessionFixture.h"

#include "holvek/holvek.h"

#include <gtest/gtest.h>

#include <thread>

namespace holvek::capi::test
{

namespace
{

class CApiCaptureThread : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(hvTrackerSystemCreate(&m_system), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvTrackerSystemGetDefaultTarget(m_system, HV_TARGET_ROLE_HEAD, &m_head), HV_OK)
            << hvGetLastErrorText();
    }
    void TearDown() override { hvTrackerSystemDestroy(m_system); }

    SessionMachine m_session;
    HvTrackerSystem* m_system = nullptr;
    HvTrackerTarget* m_head = nullptr;
};

TEST_F(CApiCaptureThread, PosesArriveFromTheThreadAndItStops)
{
    ASSERT_EQ(hvTrackerSystemStartCaptureThread(m_system, 500.0), HV_OK) << hvGetLastErrorText();
    int running = 0;
    ASSERT_EQ(hvTrackerSystemIsCaptureThreadRunning(m_system, &running), HV_OK);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(hvTrackerSystemStartCaptureThread(m_system, 500.0), HV_ERROR_NOT_AVAILABLE);

    // The script's first pose, read from another thread than the one that started the capture (the
    // test's time-out ends the wait should none ever come).
    float pose[16] = {};
    int isNew = 0;
    std::thread reader(
        [&]
        {
            while (!isNew && hvTrackerTargetGetPose(m_head, pose, &isNew) == HV_OK)
                std::this_thread::yield();
        });
    reader.join();
    EXPECT_EQ(isNew, 1) << hvGetLastErrorText();
    EXPECT_NE(pose[3], 0.0f); // the script's head is off the tracker origin

    ASSERT_EQ(hvTrackerSystemStopCaptureThread(m_system), HV_OK);
    ASSERT_EQ(hvTrackerSystemIsCaptureThreadRunning(m_system, &running), HV_OK);
    EXPECT_EQ(running, 0);
}

TEST_F(CApiCaptureThread, ARateOutOfRangeStartsNothing)
{
    for (double rate : {0.0, 2000.5, -1.0})
        EXPECT_EQ(hvTrackerSystemStartCaptureThread(m_system, rate), HV_ERROR_INVALID_ARGUMENT) << rate;
    int running = 1;
    ASSERT_EQ(hvTrackerSystemIsCaptureThreadRunning(m_system, &running), HV_OK);
    EXPECT_EQ(running, 0);
}

} // namespace

} // namespace holvek::capi::test
