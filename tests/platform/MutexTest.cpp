/*
 * Checks the recursive mutex and thread ids with real threads. The tests that expect blocking
 * start a second thread, give it 50 milliseconds and look at an atomic flag it sets only after
 * getting the lock. Each of these tests must release every level before joining that thread, or
 * the join would never return.
 */
#include "holvek/platform/Mutex.h"
#include "holvek/platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace holvek::platform
{
namespace
{

struct MutexFixture : testing::Test
{
    // Made afresh for each test, so a lock left behind by one cannot reach the next.
    MutexHandle mutex = createMutex();
    ~MutexFixture() override { destroyMutex(mutex); }
};

TEST_F(MutexFixture, OwnerReentersAndOthersWaitUntilEveryLevelIsReleased)
{
    ASSERT_NE(mutex, nullptr);
    lockMutex(mutex);
    lockMutex(mutex); // recursion must not deadlock
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        lockMutex(mutex);
        acquired = true;
        unlockMutex(mutex);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired);
    unlockMutex(mutex);
    // One level is still held here, so the waiter gets another chance to enter too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired) << "one unlock per lock";
    unlockMutex(mutex);
    other.join();
    EXPECT_TRUE(acquired);
}

TEST_F(MutexFixture, UnlockByAThreadThatDoesNotOwnItChangesNothing)
{
    lockMutex(mutex);
    // The call comes from a thread that never locked the mutex; the main thread must still own it
    // afterwards.
    std::thread intruder([&] { unlockMutex(mutex); });
    intruder.join();
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        lockMutex(mutex);
        acquired = true;
        unlockMutex(mutex);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired);
    unlockMutex(mutex);
    other.join();
    EXPECT_TRUE(acquired);
}

TEST_F(MutexFixture, AMutexLeftOwnedByAThreadThatEndedGoesToTheNextWaiter)
{
    // Ends while holding the lock, with no unlock on purpose.
    std::thread owner([&] { lockMutex(mutex); });
    owner.join();
    std::atomic<bool> acquired{false};
    std::thread next([&] {
        lockMutex(mutex);
        acquired = true;
        unlockMutex(mutex);
    });
    // If the abandoned mutex were not handed on, this join would hang rather than fail.
    next.join();
    EXPECT_TRUE(acquired);
}

TEST(Mutex, NullHandleIsIgnored)
{
    // There is nothing to compare: the test passes when all three calls return.
    lockMutex(nullptr);
    unlockMutex(nullptr);
    destroyMutex(nullptr);
}

TEST(Thread, IdsDifferBetweenThreadsAndStayPutWithinOne)
{
    unsigned int mine = currentThreadId();
    unsigned int theirs = 0;
    std::thread other([&] { theirs = currentThreadId(); });
    // The main thread is alive throughout, so its id cannot have been reused for the other one.
    other.join();
    EXPECT_EQ(mine, currentThreadId());
    EXPECT_NE(mine, theirs);
}

} // namespace
} // namespace holvek::platform
