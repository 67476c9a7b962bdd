#include "holvek/platform/Clock.h"

#include <cerrno>
#include <cstring>
#include <time.h>

namespace holvek::platform
{

bool queryPerformanceFrequency(long long& ticksPerSecond)
{
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        return false;
    ticksPerSecond = 1000000000LL;
    return true;
}

bool queryPerformanceCounter(long long& ticks)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    ticks = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}

std::string lastErrorMessage()
{
    char buffer[256] = {};
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(errno, buffer, sizeof buffer);
}

} // namespace holvek::platform
