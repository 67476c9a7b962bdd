/*
 * Checks the interlocked operations on a volatile int: first what each call returns on a single
 * thread, then that two threads incrementing one counter lose no update.
 */
#include "holvek/platform/Atomic.h"

#include <gtest/gtest.h>

#include <thread>

namespace holvek::platform
{
namespace
{

TEST(Atomic, OperationsReturnTheSpecifiedValues)
{
    volatile int value = 5;
    EXPECT_EQ(interlockedIncrement(&value), 6);
    EXPECT_EQ(interlockedDecrement(&value), 5);
    EXPECT_EQ(interlockedExchange(&value, 9), 5);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(interlockedCompareExchange(&value, 1, 2), 9) << "no exchange when the comparand differs";
    EXPECT_EQ(value, 9);
    EXPECT_EQ(interlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(interlockedRead(&value), 1);
    EXPECT_EQ(value, 1) << "reading changes nothing";
}

TEST(Atomic, ConcurrentIncrementsAreNotLost)
{
    volatile int value = 0;
    auto work = [&] {
        for (int i = 0; i < 100000; ++i)
            interlockedIncrement(&value);
    };
    std::thread a(work), b(work);
    // Both joins must come before the plain read of value: they order the threads' writes before
    // it, which makes 2 * 100000 exact.
    a.join();
    b.join();
    EXPECT_EQ(value, 200000);
}

} // namespace
} // namespace holvek::platform
