#pragma once

#include <string>

// The high-resolution performance counter.
// Windows: QueryPerformanceFrequency / QueryPerformanceCounter, failures described by FormatMessageA.
// POSIX: clock_gettime(CLOCK_MONOTONIC) in nanoseconds, so the frequency is 1e9; failures by strerror.

namespace holvek::platform
{

// Counter ticks per second; false (and out unchanged) when the counter cannot be read.
bool queryPerformanceFrequency(long long& ticksPerSecond);

// The current counter value; false when it cannot be read (then ticks holds what the call left).
bool queryPerformanceCounter(long long& ticks);

// The operating system's text for the last error of the calling thread.
std::string lastErrorMessage();

} // namespace holvek::platform
