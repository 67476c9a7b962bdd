#include "holvek/platform/Thread.h"

#include <gtest/gtest.h>

#include <vector>

namespace holvek::platform
{
namespace
{

// What a started thread did, read after the join (which orders its writes before the reads).
struct Work
{
    unsigned int threadId = 0;
    std::vector<int> written;
};

void doWork(void* argument)
{
    Work& work = *static_cast<Work*>(argument);
    work.threadId = currentThreadId();
    for (int i = 0; i < 1000; ++i)
        work.written.push_back(i);
}

TEST(Thread, RunsTheEntryOnAnotherThreadAndJoinWaitsForItsEnd)
{
    Work first, second;
    ThreadHandle a = startThread(doWork, &first);
    ThreadHandle b = startThread(doWork, &second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    joinThread(a);
    joinThread(b);
    EXPECT_EQ(first.written.size(), 1000u);
    EXPECT_EQ(second.written.size(), 1000u);
    EXPECT_NE(first.threadId, currentThreadId());
}

TEST(Thread, NoEntryStartsNothingAndANullHandleIsIgnored)
{
    EXPECT_EQ(startThread(nullptr, nullptr), nullptr);
    joinThread(nullptr);
    // Nothing to wait for: both return.
    sleepSeconds(0.0);
    sleepSeconds(-1.0);
    sleepSeconds(0.001);
}

} // namespace
} // namespace holvek::platform
