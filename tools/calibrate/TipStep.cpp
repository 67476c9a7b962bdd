// holvek-calibrate tip: the stylus tip's offset from a pivot about the tip (pivot calibration).
#include "Report.h"
#include "SettingsWriter.h"
#include "Steps.h"
#include "TrackedTarget.h"

#include "holvek/calibration/PivotFit.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cstdio>
#include <vector>

namespace holvek::calibrate
{

namespace
{

// Splits a 4 x 4 pose into the form fitPivot takes: the upper left 3 x 3 block is the rotation,
// the last column the position.
calibration::RigidPose rigidPose(const common::Matrix4& pose)
{
    calibration::RigidPose result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.rotation.m[r][c] = pose.m[r][c];
    result.position = {pose.m[0][3], pose.m[1][3], pose.m[2][3]};
    return result;
}

} // namespace

// Waits for a press, collects options.samples poses, fits the tip and, if the residual is
// acceptable and --write was given, stores the tip as the target's base position. Each failure
// returns 1 before anything is written.
int calibrateTip(const CalibrateOptions& options)
{
    SettingsWriter settings;
    if (stoppedBy(settings.problem()))
        return 1;
    TrackedTarget stylus(tracker::TrackerTarget::TARGET_TYPE_PRIMARY, options.lostAfterSeconds);
    if (stoppedBy(stylus.problem()))
        return 1;

    std::printf("Rest the stylus tip on one spot and press the first button, then pivot the stylus about the "
                "tip, tilting it in two directions (%d poses).\n",
                options.samples);
    std::fflush(stdout);
    common::Matrix4 pose;
    TrackedTarget::Event event;
    // With wantEveryPose false, next returns only for button events or the loss, and the loop
    // passes over releases and skips. The poses collected therefore start after the press, once
    // the tip is resting on its spot.
    while ((event = stylus.next(false, pose)) != TrackedTarget::EVENT_PRESS)
        if (event == TrackedTarget::EVENT_LOST)
            return error("the tracker lost the stylus (no pose for %.1f s) before the button was pressed: nothing is "
                         "calibrated",
                         options.lostAfterSeconds),
                   1;

    // The poses of the stylus's own frame, before its present base transform B: pose * B^-1.
    const common::Matrix4 base = stylus.target()->getBaseTransform();
    // next delivers poses that already contain B as their rightmost factor, so multiplying by its
    // inverse on the right cancels it. The fitted tip then does not depend on an earlier
    // calibration, and a repeated run finds the whole offset rather than a correction to the old
    // one.
    const common::Matrix4 baseInverse = base.inverseAffine();
    std::vector<calibration::RigidPose> poses;
    while (static_cast<int>(poses.size()) < options.samples)
    {
        // Only the loss is singled out: a press, release or skip also comes with a new pose, so it
        // counts as a sample like any other.
        event = stylus.next(true, pose);
        if (event == TrackedTarget::EVENT_LOST)
            return error("the tracker lost the stylus (no pose for %.1f s) after %d of %d poses: nothing is "
                         "calibrated",
                         options.lostAfterSeconds, static_cast<int>(poses.size()), options.samples),
                   1;
        poses.push_back(rigidPose(pose * baseInverse));
    }

    calibration::PivotFit fit;
    // On failure only rotationSeenDegrees is filled in, which is why the message uses nothing else
    // from fit.
    if (!calibration::fitPivot(poses, CalibrationLimits::TIP_MIN_ROTATION_DEGREES, fit))
        return error("the stylus turned only %.2f deg about its least-turned axis (at least %.0f deg is needed to "
                     "find the tip): pivot it further, tilting it in two directions; nothing is calibrated",
                     fit.rotationSeenDegrees, CalibrationLimits::TIP_MIN_ROTATION_DEGREES),
               1;

    std::printf("Tip in the stylus frame: (%.2f, %.2f, %.2f) mm (%.2f mm from its origin)\n", fit.tip.x * 1000.0,
                fit.tip.y * 1000.0, fit.tip.z * 1000.0, fit.tip.length() * 1000.0);
    std::printf("Pivot point in tracker space: (%.4f, %.4f, %.4f) m\n", fit.pivot.x, fit.pivot.y, fit.pivot.z);
    std::printf("Residuals over %d poses: RMS %.2f mm, largest %.2f mm; rotation seen %.1f deg\n",
                static_cast<int>(poses.size()), fit.rms * 1000.0, fit.maxResidual * 1000.0, fit.rotationSeenDegrees);

    // A negative maxResidualMm selects the default; zero is a real limit. The fit is in metres, so
    // an rms of 0.0016 becomes 1.6 mm and exceeds the default of 1.5 mm.
    const double limit = options.maxResidualMm >= 0.0 ? options.maxResidualMm : CalibrationLimits::TIP_MAX_RMS_MM;
    if (fit.rms * 1000.0 > limit)
    {
        error("the RMS residual %.2f mm is above the limit of %.2f mm (did the tip slide?)%s", fit.rms * 1000.0, limit,
              forceOutcome(options.force));
        if (!options.force)
            return 1;
    }
    if (notAskedToWrite(options.write, settings.path()))
        return 0;
    // The new base transform keeps B's rotation and moves its origin to the tip.
    float rotation[9];
    // Row-major, as writeTargetBase expects: row 1, column 2 goes to index 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[r * 3 + c] = base.m[r][c];
    // The tip replaces the old base position and is not added to it, because B was taken out of
    // the poses before the fit.
    const float position[3] = {static_cast<float>(fit.tip.x), static_cast<float>(fit.tip.y),
                               static_cast<float>(fit.tip.z)};
    tracker::TrackerDevice* device = stylus.target()->getTrackerDevice();
    std::string problem;
    if (!settings.writeTargetBase(device ? device->getName() : "", stylus.target()->getName(), rotation, position,
                                  problem))
        return error("%s", problem.c_str()), 1;
    std::printf("Written: the base transform of target \"%s\" of device \"%s\" in %s\n", stylus.target()->getName(),
                device ? device->getName() : "", settings.path().c_str());
    return 0;
}

} // namespace holvek::calibrate
