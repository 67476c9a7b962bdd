#include "holvek/common/ReferenceObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace holvek::common
{
namespace
{

// A second thread that asks for the object's lock while the test thread holds it, and records
// whether it got in before the test thread began its last release. The pauses only give the
// contender the chance to get in too early; a correct lock keeps it out however long they are.
class Contender
{
public:
    explicit Contender(const ReferenceObject& object)
        : m_thread(
              [this, &object]
              {
                  m_asking = true;
                  auto locked = object.getLockedPtr();
                  m_gotInEarly = !m_lastReleaseBegun;
              })
    {
        while (!m_asking)
            std::this_thread::yield();
        pause();
    }
    ~Contender()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    void lastReleaseBegins() { m_lastReleaseBegun = true; }
    bool gotInEarly()
    {
        m_thread.join();
        return m_gotInEarly;
    }

private:
    std::atomic<bool> m_asking{false};
    std::atomic<bool> m_lastReleaseBegun{false};
    std::atomic<bool> m_gotInEarly{false};
    std::thread m_thread;
};

TEST(Lockable, TheOwnerReentersAndOtherThreadsWaitUntilEveryLevelIsReleased)
{
    auto* object = new ReferenceObject;
    {
        auto outer = object->getLockedPtr();
        auto inner = object->getLockedPtr(); // the owner must not block on its own lock
        EXPECT_EQ(inner.get(), object);
        Contender contender(*object);
        inner = {};
        Contender::pause();
        contender.lastReleaseBegins();
        outer = {};
        EXPECT_FALSE(contender.gotInEarly()) << "one inner release freed the outer lock too";
    }
    object->removeReference();
}

TEST(Lockable, AMovedLockedPtrReleasesOnceAndAnEmptyOneReleasesNothing)
{
    auto* object = new ReferenceObject;
    {
        auto outer = object->getLockedPtr();
        {
            auto taken = object->getLockedPtr();
            auto moved = std::move(taken);
            Lockable<ReferenceObject>::LockedPtr assigned;
            assigned = std::move(moved);
            EXPECT_FALSE(taken);
            EXPECT_EQ(assigned.get(), object);
            Lockable<ReferenceObject>::LockedPtr empty;
            EXPECT_EQ(empty.get(), nullptr);
        }
        // Had any of those unlocked more than once, the outer level would be gone now.
        Contender contender(*object);
        contender.lastReleaseBegins();
        outer = {};
        EXPECT_FALSE(contender.gotInEarly());
    }
    object->removeReference();
}

} // namespace
} // namespace holvek::common
