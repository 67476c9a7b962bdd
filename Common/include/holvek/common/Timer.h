#pragma once

#include "holvek/common/AtomicBool.h"
#include "holvek/common/CommonExport.h"

#include <cstdint>

namespace holvek::common
{

/// A stopwatch on the operating system's high-resolution performance counter. Completed
/// start-stop intervals add up until reset or restart.
///
/// Thread safety: isRunning from any thread; the tick fields are plain, so one thread at a time
/// drives a Timer and reads its times.
class HV_COMMON_API Timer
{
public:
    /// Stopped, nothing elapsed. A counter without a frequency is reported in the log (when one
    /// exists); such a timer then measures 0 seconds.
    Timer();

    /// Starts the clock; a running timer keeps its start.
    void start();
    /// Forgets everything elapsed and starts from now, running or not.
    void restart();
    /// Adds the running interval and stops. Returns the elapsed seconds, also when not running.
    double stop();
    /// Stopped, nothing elapsed.
    void reset();

    /// True between start and stop; any thread may read it.
    bool isRunning() const;

    /// Ticks (or seconds) of completed intervals, plus those of the running one.
    ///@{
    HV_COMMON_INLINE_API std::int64_t getRawElapsedTicks() const
    {
        // Inline: a pose filter reads it for every pose.
        return m_running ? m_elapsed + (getTimestamp() - m_startTime) : m_elapsed;
    }
    double getElapsedSeconds() const;
    ///@}

    /// The counter's ticks per second; 0 when the system reports no frequency.
    std::int64_t getFrequencyTicksPerSecond() const;

private:
    /// The profiler reads its running clock from many threads at once, past the running flag.
    friend class ProfileManager;

    /// The counter now; a failing read is reported in the log.
    static std::int64_t getTimestamp();

    AtomicBool m_running;
    std::int64_t m_frequency;
    std::int64_t m_startTime;
    std::int64_t m_elapsed;
    double m_frequencySeconds;
};

} // namespace holvek::common
