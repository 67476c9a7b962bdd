#pragma once

#include "holvek/calibration/Vector3d.h"

#include <vector>

namespace holvek::calibration
{

// One stylus pose: its rotation and position in tracker space.
struct RigidPose
{
    Matrix3d rotation = Matrix3d::identity();
    Vector3d position;
};

// Pivot calibration: while the tip rests on one spot and the stylus pivots about it, every pose
// satisfies rotation_i * tip + position_i = pivot. The least-squares tip (in the stylus frame) and
// pivot (in tracker space) come from the 3 x 3 normal equations left once the pivot is eliminated,
//   sum (R_i - Rm)^T (R_i - Rm) tip = -sum (R_i - Rm)^T (p_i - pm),   Rm, pm the means,
// solved with the kit's symmetric eigen solver. Their smallest eigenvalue per pose is about the
// squared turn (radians) about the axis the stylus turned least about: the "rotation seen".
struct PivotFit
{
    Vector3d tip;   // in the stylus frame
    Vector3d pivot; // in tracker space
    // |R_i tip + p_i - pivot| for each pose, and their RMS.
    std::vector<double> residuals;
    double rms = 0.0;
    double maxResidual = 0.0;
    // The RMS turn about the least-turned axis, degrees.
    double rotationSeenDegrees = 0.0;
};

// False (the fit holds the rotation seen, nothing else) for fewer than three poses or when the
// rotation seen is below minimumRotationDegrees: the tip along an axis the stylus never turned
// about is then not determined.
bool fitPivot(const std::vector<RigidPose>& poses, double minimumRotationDegrees, PivotFit& fit);

} // namespace holvek::calibration
