#include "holvek/common/AtomicBool.h"

#include <gtest/gtest.h>

#include <thread>

namespace holvek::common
{
namespace
{

TEST(AtomicBool, AssignmentReturnsTheValueAssignedNotThePreviousOne)
{
    AtomicBool flag(true);
    EXPECT_FALSE(flag = false);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(flag = true);
    EXPECT_TRUE(flag);
}

TEST(AtomicBool, CopiesCarryTheValue)
{
    const AtomicBool set(true);
    const AtomicBool copied(set);
    EXPECT_TRUE(copied);
    AtomicBool assigned(false);
    assigned = set;
    EXPECT_TRUE(assigned);
    assigned = AtomicBool(false);
    EXPECT_FALSE(assigned);
}

TEST(AtomicBool, AFlagSetOnOneThreadIsSeenOnAnother)
{
    // Run under the thread sanitizer, a plain read or write here is reported as a data race.
    AtomicBool stop(false);
    int seenAfterStop = 0;
    std::thread worker(
        [&]
        {
            while (!stop)
                std::this_thread::yield();
            seenAfterStop = 1;
        });
    stop = true;
    worker.join();
    EXPECT_EQ(seenAfterStop, 1);
}

} // namespace
} // namespace holvek::common
