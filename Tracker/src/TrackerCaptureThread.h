#pragma once

#include "holvek/platform/Thread.h"

#include <atomic>

namespace holvek::tracker
{

class TrackerSystem;

// The opt-in capture thread of a TrackerSystem: captures every device at a fixed rate, then copies
// each target's answers into its snapshot, then updates the stylus mouse, as captureTargets does
// on the application's thread. It holds no lock while it calls a plug-in (the snapshots' locks
// only around their copies), and allocates nothing per capture. Started and stopped by the
// application's thread.
class TrackerCaptureThread
{
public:
    // Captures per second accepted by start.
    static constexpr double MIN_RATE = 1.0;
    static constexpr double MAX_RATE = 2000.0;

    explicit TrackerCaptureThread(TrackerSystem& system);
    // Stops the thread.
    ~TrackerCaptureThread();
    TrackerCaptureThread(const TrackerCaptureThread&) = delete;
    TrackerCaptureThread& operator=(const TrackerCaptureThread&) = delete;

    // Puts every target of every device into snapshot mode and starts the thread; false (and
    // nothing changed) when it runs already, the rate is out of range, or memory or the system
    // refuses.
    bool start(double rate);
    // Waits for the running capture to end, then lets every target ask its plug-in again.
    void stop();
    bool isRunning() const { return m_thread != nullptr; }

private:
    static void run(void* self);
    void loop();
    void captureOnce();
    // Over every target of every device of the system.
    template <typename Visit> bool forEachTarget(Visit visit);

    TrackerSystem& m_system;
    platform::ThreadHandle m_thread;
    std::atomic<bool> m_stop;
    double m_period; // seconds; read by the thread, written before it starts
};

} // namespace holvek::tracker
