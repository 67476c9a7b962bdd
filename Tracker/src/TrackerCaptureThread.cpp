/*
 * Captures tracker poses on a thread of its own at a steady rate. Starting puts the targets into
 * snapshot mode before the thread is launched, and stopping joins the thread before it takes them
 * out again, so the mode does not change under a running capture. The loop repeats one pass over
 * the devices, then sleeps in short slices until the next due time, watching an atomic flag that
 * serves as the stop signal.
 */
#include "TrackerCaptureThread.h"

#include "holvek/platform/Clock.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

namespace holvek::tracker
{
namespace
{

// The longest single sleep: how long stop waits beyond the capture that is running.
constexpr double LONGEST_SLEEP = 0.01;

double monotonicSeconds()
{
    static const double secondsPerTick = []
    {
        long long frequency = 0;
        return platform::queryPerformanceFrequency(frequency) && frequency > 0 ? 1.0 / static_cast<double>(frequency)
                                                                               : 1e-9;
    }();
    long long ticks = 0;
    platform::queryPerformanceCounter(ticks);
    return static_cast<double>(ticks) * secondsPerTick;
}

} // namespace

TrackerCaptureThread::TrackerCaptureThread(TrackerSystem& system)
    : m_system(system), m_thread(nullptr), m_stop(false), m_period(0.0)
{
}

TrackerCaptureThread::~TrackerCaptureThread()
{
    stop();
}

template <typename Visit> bool TrackerCaptureThread::forEachTarget(Visit visit)
{
    for (unsigned int d = 0; d < m_system.getNumTrackerDevices(); ++d)
    {
        TrackerDevice* device = m_system.getTrackerDeviceByIndex(d);
        for (unsigned int t = 0; t < device->getNumTargets(); ++t)
            if (!visit(*device->getTargetByIndex(t)))
                return false;
    }
    return true;
}

bool TrackerCaptureThread::start(double rate)
{
    // Written so that a rate that is not a number fails the comparisons and is refused as well.
    if (m_thread || !(rate >= MIN_RATE && rate <= MAX_RATE))
        return false;
    if (!forEachTarget([](TrackerTarget& target) { return target.startSnapshots(); }))
    {
        // This also reaches targets whose startSnapshots was not called; the visitor returns true
        // so that the walk covers them all.
        forEachTarget([](TrackerTarget& target) { return target.stopSnapshots(), true; });
        return false;
    }
    m_period = 1.0 / rate;
    // Cleared before the thread exists: a flag left set by an earlier stop would end the loop at
    // once.
    m_stop.store(false);
    m_thread = platform::startThread(run, this);
    if (!m_thread)
    {
        forEachTarget([](TrackerTarget& target) { return target.stopSnapshots(), true; });
        return false;
    }
    return true;
}

void TrackerCaptureThread::stop()
{
    if (!m_thread)
        return;
    m_stop.store(true);
    platform::joinThread(m_thread);
    m_thread = nullptr;
    // Only after the join, as the thread writes the snapshots until it has ended.
    forEachTarget([](TrackerTarget& target) { return target.stopSnapshots(), true; });
}

void TrackerCaptureThread::run(void* self)
{
    static_cast<TrackerCaptureThread*>(self)->loop();
}

void TrackerCaptureThread::loop()
{
    double next = monotonicSeconds();
    while (!m_stop.load())
    {
        captureOnce();
        // Counted from the last due time, not from now, so the time a capture takes does not lower
        // the rate: at 100 per second a 3 ms capture leaves about 7 ms to sleep.
        next += m_period;
        double now = monotonicSeconds();
        // Late by more than a period (the system was busy): start afresh rather than catch up.
        if (next < now - m_period)
            next = now;
        while (!m_stop.load() && now < next)
        {
            const double wait = next - now;
            platform::sleepSeconds(wait < LONGEST_SLEEP ? wait : LONGEST_SLEEP);
            now = monotonicSeconds();
        }
    }
}

void TrackerCaptureThread::captureOnce()
{
    for (unsigned int d = 0; d < m_system.getNumTrackerDevices(); ++d)
    {
        TrackerDevice* device = m_system.getTrackerDeviceByIndex(d);
        // A disabled device is not captured, yet its targets still refresh their snapshots below.
        if (device->isEnabled())
            device->captureTargets();
        for (unsigned int t = 0; t < device->getNumTargets(); ++t)
            device->getTargetByIndex(t)->captureSnapshot();
    }
    m_system.updateMouseSimulator();
}

} // namespace holvek::tracker
