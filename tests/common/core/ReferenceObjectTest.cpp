/*
 * Checks the intrusive reference count: it starts at 1 for the creator, and the release that
 * brings it to 0 deletes the object. A counter outside the object records destructor runs, first
 * on one thread, then with threads changing the count at the same time.
 */
#include "holvek/common/ReferenceObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace holvek::common
{
namespace
{

// Counts the destructor runs of the most derived class, so a double delete or a leak shows.
class Counted : public ReferenceObject
{
public:
    explicit Counted(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }

private:
    // Refers to a counter owned by the test, because it is read after the object has been deleted.
    std::atomic<int>& m_destroyed;
};

TEST(ReferenceObject, TheCreatorHoldsTheFirstReferenceAndTheLastReleaseDeletesOnce)
{
    std::atomic<int> destroyed{0};
    ReferenceObject* object = new Counted(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->addReference();
    EXPECT_EQ(object->getReferenceCount(), 2);
    object->removeReference();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    object->removeReference();
    EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceObject, ConcurrentAddsAndRemovesLoseNoChange)
{
    constexpr int CHANGES_PER_THREAD = 100000;
    std::atomic<int> destroyed{0};
    ReferenceObject* object = new Counted(destroyed);
    // Each thread adds before it removes, so the creator's reference keeps the count between 1 and
    // 200001. A lost update would leave a final count other than 1 or delete the object early.
    auto churn = [object]
    {
        for (int i = 0; i < CHANGES_PER_THREAD; ++i)
            object->addReference();
        for (int i = 0; i < CHANGES_PER_THREAD; ++i)
            object->removeReference();
    };
    std::thread first(churn);
    std::thread second(churn);
    first.join();
    second.join();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0) << "the count never reached 0, so nothing may have been deleted";
    object->removeReference();
    EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceObject, TwoThreadsReleasingTheLastTwoReferencesDeleteOnce)
{
    // Repeated so that the two releases really do overlap now and then.
    constexpr int ROUNDS = 2000;
    std::atomic<int> destroyed{0};
    for (int round = 0; round < ROUNDS; ++round)
    {
        ReferenceObject* object = new Counted(destroyed);
        object->addReference();
        // Holds both threads back until they exist, so that their releases start close together.
        // The count is 2 by then, and exactly one release may see it reach 0.
        std::atomic<bool> go{false};
        auto release = [&]
        {
            while (!go)
                std::this_thread::yield();
            object->removeReference();
        };
        std::thread first(release);
        std::thread second(release);
        go = true;
        first.join();
        second.join();
    }
    // One deletion per round gives 2000; a leak would lower the total and a double delete raise
    // it.
    EXPECT_EQ(destroyed, ROUNDS);
}

} // namespace
} // namespace holvek::common
