// The frame path allocates nothing: capture, buffering, filtering and reading poses, counted with a
// replaced operator new.
#include "TrackerFixture.h"

#include "holvek/common/ProfileSample.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

namespace
{
std::atomic<long> s_allocations{0};
}

// Every allocation of the program goes through these, and on Linux also those of the kit's libraries
// (the one C++ runtime is shared). A Windows DLL has its own runtime, so there the count is checked
// first.
void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;

class FramePath : public TrackerFixture
{
};

TEST_F(FramePath, AllocatesNothing)
{
    // Whether allocations inside HVTracker reach this operator new: a target makes its filter there.
    const long before = s_allocations.load();
    TrackerTarget* probe = new TrackerTarget("Probe", 9, TrackerTarget::TARGET_TYPE_HEAD);
    const bool seesTheLibrary = s_allocations.load() - before >= 2;
    probe->removeReference();
    if (!seesTheLibrary)
        GTEST_SKIP() << "the kit's libraries allocate through their own runtime here";

    std::string script;
    for (int n = 1; n <= 300; ++n)
        script += std::to_string(0.001 * n) + " 0  0 0 0.5  1 0 0 0\n" + std::to_string(0.001 * n) +
                  " 1  0.01 0 0.2  1 0 0 0  1\n";
    writeScript(script);
    writeSettings(
        defaultsXml("Head@Simulated", "Stylus@Simulated") + "<Devices>" +
        deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD") + targetXml("Stylus", 1, "PRIMARY")) +
        "</Devices>");
    TrackerSystem* system = new TrackerSystem();
    TrackerTarget* head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    TrackerTarget* stylus = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(stylus, nullptr);
    for (TrackerTarget* target : {head, stylus})
    {
        target->getTrackerFilter()->setEnabled(true);
        target->setPoseBufferingEnabled(true);
    }
    // The head with the 1€ filter, the stylus with the averaging one.
    OneEuroTrackerFilter* oneEuro = new OneEuroTrackerFilter();
    head->setTrackerFilter(oneEuro);
    oneEuro->removeReference();
    TrackerTarget::PoseData recent[8];
    Matrix4 pose;
    // Frames after the first, when everything is set up (a profiled scope registers its thread then).
    system->captureTargets();
    {
        common::ProfileSample sample("frame");
    }
    const long start = s_allocations.load();
    for (int frame = 0; frame < 290; ++frame)
    {
        common::ProfileSample sample("frame");
        system->captureTargets();
        head->getPose(pose);
        head->getPredictedPose(0.016, pose);
        head->getInterpolatedPose(0.005, pose);
        stylus->getPose(pose);
        stylus->getBufferedPose(0.02, 0.02, pose);
        head->getPoseBuffer(8, recent);
    }
    EXPECT_EQ(s_allocations.load() - start, 0);
    EXPECT_GT(head->getPoseBuffer(8, recent), 1);
    system->removeReference();
}

// The capture thread's captures allocate nothing either: snapshots and the thread are made when it
// starts, and each capture copies into them.
TEST_F(FramePath, TheCaptureThreadAllocatesNothingPerCapture)
{
    const long before = s_allocations.load();
    TrackerTarget* probe = new TrackerTarget("Probe", 9, TrackerTarget::TARGET_TYPE_HEAD);
    const bool seesTheLibrary = s_allocations.load() - before >= 2;
    probe->removeReference();
    if (!seesTheLibrary)
        GTEST_SKIP() << "the kit's libraries allocate through their own runtime here";

    std::string script;
    for (int n = 1; n <= 300; ++n)
        script += std::to_string(0.001 * n) + " 0  " + std::to_string(n) + " 0 0.5  1 0 0 0\n" +
                  std::to_string(0.001 * n) + " 1  0.01 0 0.2  1 0 0 0  1\n";
    writeScript(script);
    writeSettings(
        defaultsXml("Head@Simulated", "Stylus@Simulated") + "<Devices>" +
        deviceXml("Simulated", "HVTP_Simulated", targetXml("Head", 0, "HEAD") + targetXml("Stylus", 1, "PRIMARY")) +
        "</Devices>");
    TrackerSystem* system = new TrackerSystem();
    TrackerTarget* head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    ASSERT_NE(head, nullptr);
    head->getTrackerFilter()->setEnabled(true);
    head->setPoseBufferingEnabled(true);
    ASSERT_TRUE(system->startCaptureThread(1000.0));
    // Counted from the tenth frame to the last (head x 10 to 300), reading as a render thread does.
    Matrix4 pose;
    long start = -1;
    long end = -1;
    for (int wait = 0; wait < 20000 && end < 0; ++wait)
    {
        head->getLocalPose(pose);
        if (start < 0 && pose.m[0][3] >= 10.0f)
            start = s_allocations.load();
        if (start >= 0 && pose.m[0][3] == 300.0f)
            end = s_allocations.load();
        head->getPose(pose);
        head->getPredictedPose(0.01, pose);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    system->stopCaptureThread();
    ASSERT_GE(start, 0);
    ASSERT_GE(end, 0);
    EXPECT_EQ(end - start, 0);
    system->removeReference();
}

} // namespace
} // namespace holvek::tracker::test
