#pragma once

#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerMouseSimulator.h"

#include <vector>

namespace holvek::tracker
{

// The display snapshot of the intersection is taken once per process. Each test builds a machine
// of its own, so it makes the next call read the displays again.
class TrackerDisplayIntersectionTestAccess
{
public:
    static void forgetDisplays() { TrackerDisplayIntersection::m_isInitialized = false; }

    // A snapshot of the test's own display records, as the system would report them (a display left
    // of or above the primary one sits at negative desktop coordinates), on a desktop of that size.
    static void useDisplays(const std::vector<common::DisplayInfo::Display>& records, int desktopWidth,
                            int desktopHeight)
    {
        TrackerDisplayIntersection::clearSnapshot();
        for (const common::DisplayInfo::Display& record : records)
            TrackerDisplayIntersection::addToSnapshot(record);
        setVirtualDesktopSize(desktopWidth, desktopHeight);
        TrackerDisplayIntersection::m_isInitialized = true;
    }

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
