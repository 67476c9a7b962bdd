#pragma once

#include "holvek/calibration/RigidFit.h"
#include "holvek/calibration/Vector3d.h"

#include <vector>

namespace holvek::calibration
{

// A display's placement in tracker space from touched points on it: the rigid transform from
// display space (centre origin, x right, y up, z out of the picture) to tracker space, and the
// nearest placement the settings can hold. The settings place a display by its centre (the
// offset) and two angles, R = Ry(angleY) * Rx(angleX): no turn about the display's own normal,
// so where the touches show one, the placement written misses them by more than the fit does.
struct DisplayPlacementFit
{
    RigidFit solved;      // the free rigid fit (Kabsch)
    RigidFit expressible; // the best fit with R = Ry(angleY) * Rx(angleX), residuals against the same points
    double angleX = 0.0;  // degrees
    double angleY = 0.0;  // degrees
    Vector3d offset;      // the display centre in tracker space
    // The turn between the solved rotation and the expressible one, degrees.
    double unexpressedDegrees = 0.0;
};

// Ry(angleY) * Rx(angleX), angles in degrees.
Matrix3d placementRotation(double angleXDegrees, double angleYDegrees);

// False for fewer than three pairs. displayPoints in display space, touchedPoints in tracker space.
bool fitDisplayPlacement(const std::vector<Vector3d>& displayPoints, const std::vector<Vector3d>& touchedPoints,
                         DisplayPlacementFit& fit);

} // namespace holvek::calibration
