#pragma once

#include "CalibrateOptions.h"

#include "holvek/common/DisplayInfo.h"

namespace holvek::calibrate
{

// Each step of holvek-calibrate: prints what it asks of the user and what it found, and returns
// the program's exit status (0 success, 1 refused or failed).
int calibrateDisplay(const CalibrateOptions& options);
int calibrateTip(const CalibrateOptions& options);
int calibrateHead(const CalibrateOptions& options);

// The display a step works on: the one with displayId, or for 0 the first accepted stereo display,
// else the first display; null when there is none such.
const common::DisplayInfo::Display* findDisplay(const common::DisplayInfo& displays, int displayId);

// The limits a step refuses a result beyond, and the defaults the command line overrides.
struct CalibrationLimits
{
    static constexpr double DISPLAY_MAX_RESIDUAL_MM = 3.0;  // the largest residual of a touch
    static constexpr double OFF_PLANE_MM = 10.0;            // a touch this far from the plane of the others
    static constexpr double LINE_SPREAD_MM = 20.0;          // touches spread less across their line: collinear
    static constexpr double TIP_MAX_RMS_MM = 1.5;           // the RMS residual of the pivot
    static constexpr double TIP_MIN_ROTATION_DEGREES = 5.0; // the rotation seen about the least-turned axis
    static constexpr double HEAD_STILL_MM = 10.0;           // the head's largest move while held still
};

} // namespace holvek::calibrate
