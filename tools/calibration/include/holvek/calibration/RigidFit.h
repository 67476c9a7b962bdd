#pragma once

#include "holvek/calibration/Vector3d.h"

#include <vector>

namespace holvek::calibration
{

// The rigid transform that carries one set of points onto another by least squares (Kabsch):
// to[i] ~ rotation * from[i] + translation, the rotation proper (determinant +1, never a
// reflection). The cross-covariance is decomposed by the kit's Matrix3 singular value decomposition.
struct RigidFit
{
    Matrix3d rotation = Matrix3d::identity();
    Vector3d translation;
    // |rotation * from[i] + translation - to[i]| for each point, in the points' unit.
    std::vector<double> residuals;
    double rms = 0.0;
    double maxResidual = 0.0;
};

// False, fit untouched, for fewer than three pairs or sets of different sizes. Points that lie on
// one plane (a display's touched targets) are solved as well as points in general position; points
// on one line leave the turn about that line open, which callers check before (see TouchGeometry).
bool fitRigidTransform(const std::vector<Vector3d>& from, const std::vector<Vector3d>& to, RigidFit& fit);

// Fills residuals, rms and maxResidual of fit for its rotation and translation.
void measureResiduals(const std::vector<Vector3d>& from, const std::vector<Vector3d>& to, RigidFit& fit);

Vector3d centroid(const std::vector<Vector3d>& points);

} // namespace holvek::calibration
