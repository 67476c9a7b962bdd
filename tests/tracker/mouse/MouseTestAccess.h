#pragma once

#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerMouseSimulator.h"

namespace holvek::tracker
{

// The display snapshot of the intersection is taken once per process. Each test builds a machine
// of its own, so it makes the next call read the displays again.
class TrackerDisplayIntersectionTestAccess
{
public:
    static void forgetDisplays() { TrackerDisplayIntersection::m_isInitialized = false; }

    // A virtual desktop other than the one the system reports, for the edges of the normalised
    // coordinates.
    static void setVirtualDesktopSize(int width, int height)
    {
        TrackerDisplayIntersection::m_virtualDisplaySize[0] = width;
        TrackerDisplayIntersection::m_virtualDisplaySize[1] = height;
    }
};

// The click guard runs on the simulator's own clock. Stopping it makes every release come within
// the click time, whatever the machine's speed; running, a real pause of more than the click time
// puts a release past it.
class TrackerMouseSimulatorTestAccess
{
public:
    static void stopClock(TrackerMouseSimulator& simulator) { simulator.m_timer.stop(); }
};

} // namespace holvek::tracker
