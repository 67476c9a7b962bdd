/*
 * Lets the stylus ray hit a given display and prints where it does. The display has to be made
 * intersectable before its hits can be reported.
 */
#include "StylusReport.h"

#include <holvek/tracker/TrackerDisplayIntersection.h>

#include <cstdio>

namespace demo
{

using holvek::tracker::TrackerDisplayIntersection;

void letStylusPointAt(const holvek::common::DisplayInfo::Display* display)
{
    if (display)
        TrackerDisplayIntersection::setDisplayIntersectable(display->displayId, true);
}

void printStylusHit(const holvek::common::Matrix4& stylus)
{
    TrackerDisplayIntersection::IntersectionInfo hit;
    TrackerDisplayIntersection::intersect(stylus, hit);
    // A negative index means no hit.
    if (hit.displayIndex < 0)
    {
        std::printf("  stylus    hits no display\n");
        return;
    }
    // Indices count from 0, so index 0 prints as #1.
    std::printf("  stylus    display #%d, pixel (%d, %d), normalised (%d, %d) of 65535, %.3f m away\n",
                hit.displayIndex + 1, hit.x, hit.y, hit.normalizedX, hit.normalizedY, hit.distance);
}

} // namespace demo
