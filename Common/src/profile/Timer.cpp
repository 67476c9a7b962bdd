#include "holvek/common/Timer.h"

#include "holvek/common/Log.h"

#include "holvek/platform/Clock.h"
#include "holvek/shared/NoThrow.h"

namespace holvek::common
{

namespace
{

// The operating system's text for the failure that just happened, as an error entry.
void logCounterFailure()
{
    Log* log = Log::get();
    if (!log)
        return;
    // No memory for the text: the entry is lost, the timer goes on.
    shared::noThrow([&] { log->log(Log::ENTRY_ERROR, "%s", platform::lastErrorMessage().c_str()); });
}

// Seconds of a tick count; a counter without a frequency measures nothing.
double toSeconds(std::int64_t ticks, double frequency)
{
    return frequency > 0.0 ? static_cast<double>(ticks) / frequency : 0.0;
}

} // namespace

Timer::Timer() : m_running(false), m_frequency(0), m_startTime(0), m_elapsed(0), m_frequencySeconds(0.0)
{
    long long frequency = 0;
    if (!platform::queryPerformanceFrequency(frequency))
        logCounterFailure();
    m_frequency = frequency;
    m_frequencySeconds = static_cast<double>(frequency);
}

void Timer::start()
{
    if (m_running)
        return;
    m_startTime = getTimestamp();
    m_running = true;
}

void Timer::restart()
{
    m_elapsed = 0;
    m_startTime = getTimestamp();
    m_running = true;
}

double Timer::stop()
{
    if (m_running)
    {
        m_elapsed += getTimestamp() - m_startTime;
        m_running = false;
        if (m_elapsed < 0)
            m_elapsed = 0;
    }
    return toSeconds(m_elapsed, m_frequencySeconds);
}

void Timer::reset()
{
    m_elapsed = 0;
    m_startTime = 0;
    m_running = false;
}

bool Timer::isRunning() const
{
    return m_running;
}

double Timer::getElapsedSeconds() const
{
    return toSeconds(getRawElapsedTicks(), m_frequencySeconds);
}

std::int64_t Timer::getFrequencyTicksPerSecond() const
{
    return m_frequency;
}

std::int64_t Timer::getTimestamp()
{
    long long ticks = 0;
    if (!platform::queryPerformanceCounter(ticks))
        logCounterFailure();
    return ticks;
}

} // namespace holvek::common
