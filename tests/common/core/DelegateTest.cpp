/*
 * Checks the delegate template through its three kinds of target: a free function, a member
 * function and a const member function. Each target stores or returns a value taken from the
 * event, so a test sees from that value which target ran and on which object. The remaining tests
 * cover equality, the empty state and the copying traits of the type.
 */
#include "holvek/common/Delegate.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

struct Event
{
    int value;
};

// A free function has no object to record into, so its result goes here and outlives each test.
int s_lastFreeValue = 0;
void recordFree(const Event& event) { s_lastFreeValue = event.value; }
void recordOther(const Event& event) { s_lastFreeValue = -event.value; }

struct Listener
{
    int last = 0;
    void onEvent(const Event& event) { last = event.value; }
    void onOther(const Event& event) { last = -event.value; }
    int peek(const Event& event) const { return last + event.value; }
};

// Multiple inheritance gives member-function pointers that adjust the object pointer.
struct Left
{
    virtual ~Left() = default;
    int left = 1;
};
struct Both : Left, Listener
{
};

using Handler = Delegate<void(const Event&)>;

TEST(Delegate, CallsTheFunctionOrTheMemberItNames)
{
    Handler free(&recordFree);
    free(Event{7});
    EXPECT_EQ(7, s_lastFreeValue);

    Listener listener;
    Handler member(&listener, &Listener::onEvent);
    member(Event{9});
    EXPECT_EQ(9, listener.last);

    const Listener& reader = listener;
    Delegate<int(const Event&)> constMember(&reader, &Listener::peek);
    // The call to onEvent left last at 9, and peek adds the event's 3 without changing it, which
    // gives 12.
    EXPECT_EQ(12, constMember(Event{3}));

    Both both;
    // Listener is the second base of Both, after the polymorphic Left, so its address differs from
    // that of the whole object. A call with the wrong address could overwrite Left's part, hence
    // the check that left is still 1.
    Handler throughBase(static_cast<Listener*>(&both), &Listener::onEvent);
    throughBase(Event{4});
    EXPECT_EQ(4, both.last);
    EXPECT_EQ(1, both.left);
}

TEST(Delegate, EqualWhenNamingTheSameCallableAndObject)
{
    Listener first;
    Listener second;
    Handler a(&first, &Listener::onEvent);
    Handler b(&first, &Listener::onEvent);
    Handler copy = a;

    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a != copy);
    EXPECT_FALSE(a == Handler(&second, &Listener::onEvent)); // another object
    EXPECT_FALSE(a == Handler(&first, &Listener::onOther));  // another member
    EXPECT_TRUE(Handler(&recordFree) == Handler(&recordFree));
    EXPECT_FALSE(Handler(&recordFree) == Handler(&recordOther));
    EXPECT_FALSE(Handler(&recordFree) == a);
}

TEST(Delegate, EmptyDelegateDoesNothingAndEqualsOnlyEmptyOnes)
{
    Handler empty;
    Handler fromNull(static_cast<void (*)(const Event&)>(nullptr));
    Listener listener;
    // A null object makes the delegate empty although the member it names is real.
    Handler nullObject(static_cast<Listener*>(nullptr), &Listener::onEvent);

    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_TRUE(empty == fromNull);
    EXPECT_TRUE(empty == nullObject);
    EXPECT_FALSE(empty == Handler(&listener, &Listener::onEvent));
    s_lastFreeValue = 5;
    empty(Event{1});
    EXPECT_EQ(5, s_lastFreeValue);
    // An empty delegate with a return type still has to return something: a zero value.
    EXPECT_EQ(0, (Delegate<int(const Event&)>()(Event{2})));
}

TEST(Delegate, IsAPlainRecordThatCopiesWithoutAllocating)
{
    EXPECT_TRUE(std::is_trivially_copyable<Handler>::value);
    EXPECT_TRUE(std::is_standard_layout<Handler>::value);
}

} // namespace
} // namespace holvek::common
