#include "holvek/common/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace holvek::common
{
namespace
{

// Lets the counter advance by at least ticks on a running timer (a wait for the clock, not a limit).
void spinUntil(const Timer& timer, std::int64_t ticks)
{
    while (timer.getRawElapsedTicks() < ticks)
    {
    }
}

// A millisecond of counter ticks: plenty of room against anything measured inside it.
std::int64_t millisecond(const Timer& timer)
{
    return timer.getFrequencyTicksPerSecond() / 1000;
}

void expectStoppedAtZero(Timer& timer)
{
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getRawElapsedTicks(), 0);
    EXPECT_EQ(timer.getElapsedSeconds(), 0.0);
    EXPECT_EQ(timer.stop(), 0.0);
}

TEST(Timer, FreshTimerIsStoppedAtZero)
{
    Timer timer;
    EXPECT_GT(timer.getFrequencyTicksPerSecond(), 0);
    expectStoppedAtZero(timer);
}

TEST(Timer, StartWhileRunningKeepsTheFirstStart)
{
    Timer timer;
    timer.start();
    spinUntil(timer, millisecond(timer));
    // The inner timer sees only the second start onwards; a moved start would make the outer one
    // measure no more than that.
    Timer inner;
    inner.start();
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    double outerSeconds = timer.stop();
    double innerSeconds = inner.stop();
    EXPECT_GE(outerSeconds, 0.001);
    EXPECT_GT(outerSeconds, innerSeconds);
}

TEST(Timer, StopAccumulatesAndRepeatedStopChangesNothing)
{
    Timer timer;
    timer.start();
    spinUntil(timer, millisecond(timer));
    double first = timer.stop();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.stop(), first);
    EXPECT_EQ(timer.getElapsedSeconds(), first);
    std::int64_t ticks = timer.getRawElapsedTicks();
    EXPECT_EQ(timer.getRawElapsedTicks(), ticks);

    // A second interval adds to the first.
    timer.start();
    spinUntil(timer, ticks + millisecond(timer));
    EXPECT_GE(timer.stop(), first + 0.001);
}

TEST(Timer, RestartDiscardsEarlierTime)
{
    Timer timer;
    timer.start();
    spinUntil(timer, millisecond(timer));
    timer.stop();

    // Everything the restarted timer measures lies inside the outer interval.
    Timer outer;
    outer.start();
    timer.restart();
    EXPECT_TRUE(timer.isRunning());
    double restarted = timer.stop();
    double enclosing = outer.stop();
    EXPECT_LE(restarted, enclosing);
}

TEST(Timer, ResetStopsAtZero)
{
    Timer timer;
    timer.start();
    spinUntil(timer, 1);
    timer.stop();
    timer.start();
    timer.reset();
    expectStoppedAtZero(timer);
}

TEST(Timer, SecondsAreTicksOverFrequency)
{
    Timer timer;
    timer.start();
    spinUntil(timer, millisecond(timer));
    double seconds = timer.stop();
    EXPECT_EQ(seconds, static_cast<double>(timer.getRawElapsedTicks()) /
                           static_cast<double>(timer.getFrequencyTicksPerSecond()));
}

} // namespace
} // namespace holvek::common
