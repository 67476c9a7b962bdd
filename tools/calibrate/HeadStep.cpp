// holvek-calibrate head: the head device's base position, so that the pose held at the seat
// becomes the seat (trackers such as opentrack, whose zero is wherever the user centred them).
#include "Report.h"
#include "SettingsWriter.h"
#include "Steps.h"
#include "TrackedTarget.h"

#include "holvek/calibration/DisplayPlacementFit.h"
#include "holvek/calibration/RigidFit.h"
#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Timer.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace holvek::calibrate
{

namespace
{

using calibration::Vector3d;

// Poses needed during the hold for the mean to stand for it.
constexpr int MIN_HOLD_POSES = 5;

// The seat: given, or straight out from the centre of the display the step names (the first
// accepted stereo display, else display 1) by the distance, along the display's normal.
bool findSeat(const CalibrateOptions& options, Vector3d& seat)
{
    if (options.hasSeat)
    {
        seat = {options.seat[0], options.seat[1], options.seat[2]};
        return true;
    }
    const common::DisplayInfo displays;
    const common::DisplayInfo::Display* display = findDisplay(displays, options.displayId);
    if (!display)
    {
        error("display %d not found: give the seat with --seat X Y Z", options.displayId);
        return false;
    }
    // The distance the kit's frustum assumes between the viewer and a display it knows nothing of.
    const double distance = options.distance > 0.0 ? options.distance : stereo::DefaultFrustumDisplay::OFFSET[2];
    const Vector3d normal =
        calibration::placementRotation(display->angle[0], display->angle[1]) * Vector3d{0.0, 0.0, 1.0};
    seat = Vector3d{display->offset[0], display->offset[1], display->offset[2]} + normal * distance;
    std::printf("The seat: %.3f m in front of the centre of display %d, at (%.4f, %.4f, %.4f) m\n", distance,
                display->displayId, seat.x, seat.y, seat.z);
    return true;
}

} // namespace

int calibrateHead(const CalibrateOptions& options)
{
    SettingsWriter settings;
    if (stoppedBy(settings.problem()))
        return 1;
    Vector3d seat;
    if (!findSeat(options, seat))
        return 1;
    TrackedTarget head(tracker::TrackerTarget::TARGET_TYPE_HEAD, options.lostAfterSeconds);
    if (stoppedBy(head.problem()))
        return 1;
    tracker::TrackerDevice* device = head.target()->getTrackerDevice();

    std::printf("Sit at the seat, face the display and hold still for %.1f s.\n", options.holdSeconds);
    std::fflush(stdout);
    // The head's position before the device's base transform D: D^-1 * pose.
    const common::Matrix4 base = device->getBaseTransform();
    const common::Matrix4 baseInverse = base.inverseAffine();
    std::vector<Vector3d> held;
    common::Timer clock;
    clock.start();
    while (clock.getElapsedSeconds() < options.holdSeconds || static_cast<int>(held.size()) < MIN_HOLD_POSES)
    {
        common::Matrix4 pose;
        if (head.next(true, pose) == TrackedTarget::EVENT_LOST)
            return error("the tracker lost the head (no pose for %.1f s) after %d poses: nothing is calibrated",
                         options.lostAfterSeconds, static_cast<int>(held.size())),
                   1;
        const common::Vector3 local = (baseInverse * pose).getTrans();
        held.push_back({local.x, local.y, local.z});
    }
    const Vector3d mean = calibration::centroid(held);
    double moved = 0.0;
    for (const Vector3d& position : held)
        moved = std::max(moved, (position - mean).length());
    if (moved * 1000.0 > CalibrationLimits::HEAD_STILL_MM)
        return error("the head moved %.1f mm during the hold (at most %.0f mm): hold still and try again; nothing is "
                     "calibrated",
                     moved * 1000.0, CalibrationLimits::HEAD_STILL_MM),
               1;

    // D' = [R_D | seat - R_D * mean]: the held pose lands on the seat, the device's turn stays.
    calibration::Matrix3d rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation.m[r][c] = base.m[r][c];
    const Vector3d position = seat - rotation * mean;
    std::printf("Held still over %d poses (within %.1f mm), at (%.4f, %.4f, %.4f) m before the base transform\n",
                static_cast<int>(held.size()), moved * 1000.0, mean.x, mean.y, mean.z);
    std::printf("Device \"%s\": base position (%.6f, %.6f, %.6f) m, was (%.6f, %.6f, %.6f) m\n", device->getName(),
                position.x, position.y, position.z, base.m[0][3], base.m[1][3], base.m[2][3]);
    if (notAskedToWrite(options.write, settings.path()))
        return 0;
    const float written[3] = {static_cast<float>(position.x), static_cast<float>(position.y),
                              static_cast<float>(position.z)};
    std::string problem;
    if (!settings.writeDevicePosition(device->getName(), written, problem))
        return error("%s", problem.c_str()), 1;
    std::printf("Written: the base position of device \"%s\" in %s\n", device->getName(), settings.path().c_str());
    return 0;
}

} // namespace holvek::calibrate
