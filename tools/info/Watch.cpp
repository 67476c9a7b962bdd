/*
 * Follows the targets live for a given time. watchTargets lists the targets of the enabled
 * devices, so collectTracker must have enabled them before; its loop captures every few
 * milliseconds and keeps the latest pose of each, while describe turns that state into a printable
 * sample about ten times a second. Each sample goes to the print callback and into report.watch,
 * where it remains after the watch.
 */
#include "Collect.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Radian.h"
#include "holvek/common/Timer.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <chrono>
#include <thread>

namespace holvek::info
{

namespace
{

// Faster than any tracker the kit drives delivers poses; a sample is printed every tenth of a second.
constexpr std::chrono::milliseconds CAPTURE_PAUSE(2);
constexpr double SAMPLE_INTERVAL = 0.1;

// The device and target are borrowed from the tracker system, which has to live until the watch
// ends. Until hasPose is set, pose is a mere identity.
struct Watched
{
    tracker::TrackerDevice* device;
    tracker::TrackerTarget* target;
    bool hasPose;
    common::Matrix4 pose;
};

WatchedTarget describe(Watched& w, const common::DisplayInfo& displays)
{
    WatchedTarget out;
    out.device = w.device->getName();
    out.name = w.target->getName();
    const int type = w.target->getType();
    out.role = roleName(type);
    out.visible = w.target->isVisible();
    out.hasPose = w.hasPose;
    if (tracker::ITrackerCapability* buttons =
            w.target->getCapability(tracker::ITrackerCapability::CAPABILITY_TYPE_BUTTON))
    {
        out.numButtons = static_cast<int>(buttons->getNumButtons());
        // The mask has 32 bits and a shift by 32 or more is undefined, so higher buttons count in
        // numButtons but show no state.
        for (unsigned int i = 0; i < buttons->getNumButtons() && i < 32; ++i)
            if (buttons->isButtonPressed(i))
                out.buttons |= 1u << i;
    }
    if (!w.hasPose)
        return out;
    // The last column is the translation, in metres: 0.25 becomes 250 mm.
    for (int i = 0; i < 3; ++i)
        out.position[i] = w.pose.m[i][3] * 1000.0;
    common::Matrix3 rotation;
    w.pose.extract3x3Matrix(rotation);
    common::Radian yaw;
    common::Radian pitch;
    common::Radian roll;
    rotation.ToEulerAnglesYXZ(yaw, pitch, roll);
    out.yawPitchRoll[0] = yaw.valueDegrees();
    out.yawPitchRoll[1] = pitch.valueDegrees();
    out.yawPitchRoll[2] = roll.valueDegrees();
    if (type == tracker::TrackerTarget::TARGET_TYPE_PRIMARY || type == tracker::TrackerTarget::TARGET_TYPE_SECONDARY)
    {
        tracker::TrackerDisplayIntersection::IntersectionInfo hit;
        tracker::TrackerDisplayIntersection::intersect(w.pose, hit);
        if (const common::DisplayInfo::Display* display = displays.getDisplay(hit.displayIndex))
        {
            out.pointsAtDisplay = true;
            out.displayId = display->displayId;
            // From desktop to display coordinates: a hit at x 2020 on a display that starts at
            // 1920 is pixel 100.
            out.pixel[0] = hit.x - display->x;
            out.pixel[1] = hit.y - display->y;
        }
    }
    return out;
}

} // namespace

void watchTargets(tracker::TrackerSystem& system, double seconds, InfoReport& report, void (*print)(const WatchSample&))
{
    const common::DisplayInfo displays;
    std::vector<Watched> watched;
    for (unsigned int i = 0; i < system.getNumTrackerDevices(); ++i)
    {
        tracker::TrackerDevice* device = system.getTrackerDeviceByIndex(i);
        if (!device->isEnabled())
            continue;
        for (unsigned int k = 0; k < device->getNumTargets(); ++k)
            watched.push_back({device, device->getTargetByIndex(k), false, common::Matrix4::IDENTITY()});
    }
    common::Timer clock;
    clock.start();
    double nextSample = 0.0;
    for (;;)
    {
        system.captureTargets();
        for (Watched& w : watched)
        {
            // Fetched into a local, so that a failed getPose leaves the last good pose in place.
            common::Matrix4 pose;
            if (w.target->getPose(pose))
            {
                w.pose = pose;
                w.hasPose = true;
            }
        }
        const double now = clock.getElapsedSeconds();
        if (now >= nextSample)
        {
            WatchSample sample;
            sample.time = now;
            for (Watched& w : watched)
                sample.targets.push_back(describe(w, displays));
            print(sample);
            report.watch.push_back(sample);
            // Steps from the planned time and not from now, so lateness does not add up; after a
            // stall, the samples due follow on successive passes.
            nextSample += SAMPLE_INTERVAL;
        }
        // Tested after sampling, so even a very short watch gives the sample at the start.
        if (now >= seconds)
            return;
        std::this_thread::sleep_for(CAPTURE_PAUSE);
    }
}

} // namespace holvek::info
