#pragma once

#include "holvek/calibration/Vector3d.h"

#include <vector>

namespace holvek::calibration
{

// How a set of points spreads about its centroid: the principal axes of its covariance (the kit's
// symmetric eigen solver) and the RMS distance along each, largest first. Touches on a display
// spread along two axes; along one only, they lie on a line and leave a turn open; the third axis
// is the normal of their best plane.
struct PointSpread
{
    Vector3d centre;
    double spread[3] = {0.0, 0.0, 0.0}; // RMS distance along each axis, largest first
    Vector3d axes[3];                   // unit axes in the same order
};

PointSpread measureSpread(const std::vector<Vector3d>& points);

// The distance of each point from the best plane through the others (the point left out), or -1
// where the others lie on a line (spread below lineTolerance) and define no plane.
std::vector<double> distancesFromPlaneOfOthers(const std::vector<Vector3d>& points, double lineTolerance);

} // namespace holvek::calibration
