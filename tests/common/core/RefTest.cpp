#include "holvek/common/Ref.h"
#include "holvek/common/ReferenceObject.h"

#include <gtest/gtest.h>

#include <utility>

namespace holvek::common
{
namespace
{

// Counts destructor runs, so a leak (0) or a double release (a second run, or a sanitizer report) shows.
class Counted : public ReferenceObject
{
public:
    explicit Counted(int& destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

class Derived : public Counted
{
public:
    using Counted::Counted;
};

TEST(Ref, AdoptingTakesTheCreatorsReferenceAndTheLastRefDeletesOnce)
{
    int destroyed = 0;
    {
        Ref<Counted> owner = Ref<Counted>::adopt(new Counted(destroyed));
        EXPECT_EQ(owner->getReferenceCount(), 1);
        {
            Ref<Counted> copy = owner;
            EXPECT_EQ(owner->getReferenceCount(), 2);
            Ref<Counted> moved = std::move(copy);
            EXPECT_FALSE(copy);
            EXPECT_EQ(owner->getReferenceCount(), 2);
        }
        EXPECT_EQ(owner->getReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, SharingAddsAReferenceThatTheOwnerKeepsAfterTheRefGoes)
{
    int destroyed = 0;
    Counted* object = new Counted(destroyed);
    {
        Ref<Counted> shared(object);
        EXPECT_EQ(object->getReferenceCount(), 2);
    }
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->removeReference();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AssignmentResetAndReleaseMoveEachReferenceExactlyOnce)
{
    int first = 0;
    int second = 0;
    Ref<Counted> a = Ref<Counted>::adopt(new Counted(first));
    Ref<Counted> b = Ref<Counted>::adopt(new Counted(second));
    a = b; // the first object loses its only reference
    EXPECT_EQ(first, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->getReferenceCount(), 2);
    a = a; // assigning a Ref to itself keeps its reference
    EXPECT_EQ(b->getReferenceCount(), 2);
    a.reset();
    EXPECT_FALSE(a);
    Counted* raw = b.release();
    EXPECT_FALSE(b);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(raw->getReferenceCount(), 1);
    raw->removeReference();
    EXPECT_EQ(second, 1);
}

TEST(Ref, ADerivedRefConvertsToItsBaseSharingTheObject)
{
    int destroyed = 0;
    Ref<Derived> derived = Ref<Derived>::adopt(new Derived(destroyed));
    Ref<ReferenceObject> base = derived;
    EXPECT_EQ(base.get(), derived.get());
    EXPECT_EQ(derived->getReferenceCount(), 2);
    derived.reset();
    EXPECT_EQ(destroyed, 0);
    base = nullptr;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
} // namespace holvek::common
