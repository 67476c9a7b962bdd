#pragma once

// Scripts of the simulated tracker for the calibration tests: the stylus touching the targets of
// holvek-calibrate display (as its README section names them), pivoting about its tip, the head
// held still. Positions in tracker space (the station's simulated device has the identity base).

#include "holvek/calibration/Vector3d.h"

#include <string>
#include <vector>

namespace holvek::tools::test
{

using calibration::Matrix3d;
using calibration::Vector3d;

// A unit quaternion w, x, y, z and the rotation it stands for.
struct Orientation
{
    double w = 1.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // Rz(z) * Ry(y) * Rx(x), degrees.
    static Orientation fromAngles(double xDegrees, double yDegrees, double zDegrees);
    Matrix3d matrix() const;
};

// One script line: "time id x y z w qx qy qz buttons".
std::string scriptLine(double time, int id, const Vector3d& position, const Orientation& orientation, int buttons);

// The display targets in the order the program shows them: the corners inset by a tenth (top left,
// top right, bottom right, bottom left), the centre, then the middles of the top, right, bottom
// and left edges; pixels of a width x height display.
struct TargetPixel
{
    int x;
    int y;
};
std::vector<TargetPixel> displayTargets(int width, int height);

// The centre of a pixel on the display placed at offset and angles (Ry(y) Rx(x)), tracker space;
// rollDegrees turns the display about its own normal first, which the settings cannot hold.
Vector3d pixelInTrackerSpace(const TargetPixel& pixel, int width, int height, const float offset[3],
                             const float angle[2], double physicalWidth, double physicalHeight,
                             double rollDegrees = 0.0);

// What the stylus does at one target.
struct Touch
{
    Vector3d position;
    bool skip = false; // the second button instead of the first
};

// For each touch: the stylus at the position without a button, then heldFrames with it (each
// with Gaussian noise of noiseMm per axis, as a tracker jitters), then released.
std::vector<std::string> touchScript(const std::vector<Touch>& touches, int heldFrames = 1, double noiseMm = 0.0);

} // namespace holvek::tools::test
