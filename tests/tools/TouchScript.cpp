/*
 * Turns display pixels into stylus script lines for a simulated tracker. A target pixel is first
 * carried through the display's roll and placement to a point in tracker space, and such points
 * then become timed frames of one stylus, with a button down in the middle frames. The quaternion
 * code serves both halves, giving the roll matrix and the orientation written on each line. No
 * state outlives a call, and the noise starts from a fixed seed, so a script can be repeated.
 */
#include "TouchScript.h"

#include "holvek/calibration/DisplayPlacementFit.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace holvek::tools::test
{

namespace
{

constexpr double PI = 3.14159265358979323846;

// A quaternion holds half the turn, hence 360 rather than 180: 90 degrees about z gives w = z =
// 0.7071. An axis other than 0 or 1 means z.
Orientation axisTurn(double degrees, int axis)
{
    Orientation q;
    q.w = std::cos(degrees * PI / 360.0);
    const double s = std::sin(degrees * PI / 360.0);
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
    return q;
}

// The combined rotation applies b first and then a, so swapping the arguments changes the result.
Orientation product(const Orientation& a, const Orientation& b)
{
    Orientation r;
    r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    r.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    r.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    return r;
}

} // namespace

Orientation Orientation::fromAngles(double xDegrees, double yDegrees, double zDegrees)
{
    return product(axisTurn(zDegrees, 2), product(axisTurn(yDegrees, 1), axisTurn(xDegrees, 0)));
}

// Valid for a unit quaternion only; nothing is normalised here.
Matrix3d Orientation::matrix() const
{
    Matrix3d m;
    m.m[0][0] = 1 - 2 * (y * y + z * z);
    m.m[0][1] = 2 * (x * y - w * z);
    m.m[0][2] = 2 * (x * z + w * y);
    m.m[1][0] = 2 * (x * y + w * z);
    m.m[1][1] = 1 - 2 * (x * x + z * z);
    m.m[1][2] = 2 * (y * z - w * x);
    m.m[2][0] = 2 * (x * z - w * y);
    m.m[2][1] = 2 * (y * z + w * x);
    m.m[2][2] = 1 - 2 * (x * x + y * y);
    return m;
}

std::string scriptLine(double time, int id, const Vector3d& position, const Orientation& orientation, int buttons)
{
    char line[256];
    std::snprintf(line, sizeof line, "%.4f %d %.7f %.7f %.7f %.9f %.9f %.9f %.9f %d", time, id, position.x, position.y,
                  position.z, orientation.w, orientation.x, orientation.y, orientation.z, buttons);
    return line;
}

std::vector<TargetPixel> displayTargets(int width, int height)
{
    const double fractions[3] = {0.1, 0.5, 0.9};
    // Each pair holds a column and a row as indices into fractions: {1, 0} on 1920 x 1080 becomes
    // pixel (960, 108).
    const int cells[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
    std::vector<TargetPixel> targets;
    for (const auto& cell : cells)
        targets.push_back(
            {static_cast<int>(fractions[cell[0]] * width), static_cast<int>(fractions[cell[1]] * height)});
    return targets;
}

Vector3d pixelInTrackerSpace(const TargetPixel& pixel, int width, int height, const float offset[3],
                             const float angle[2], double physicalWidth, double physicalHeight, double rollDegrees)
{
    // The half pixel aims at the pixel's centre, and y is flipped because rows count downwards:
    // row 0 of 100 lies at +0.495 of the height.
    const Vector3d local{((pixel.x + 0.5) / width - 0.5) * physicalWidth,
                         (0.5 - (pixel.y + 0.5) / height) * physicalHeight, 0.0};
    const Matrix3d roll = Orientation::fromAngles(0.0, 0.0, rollDegrees).matrix();
    return calibration::placementRotation(angle[0], angle[1]) * (roll * local) +
           Vector3d{offset[0], offset[1], offset[2]};
}

std::vector<std::string> touchScript(const std::vector<Touch>& touches, int heldFrames, double noiseMm)
{
    std::mt19937 generator(2027);
    std::normal_distribution<double> jitter(0.0, noiseMm / 1000.0);
    std::vector<std::string> lines;
    double time = 0.0;
    // The clock runs on across touches, so times keep rising by 10 ms through the whole script.
    auto frame = [&](const Vector3d& position, int buttons)
    {
        lines.push_back(scriptLine(time, 1, position, Orientation(), buttons));
        time += 0.01;
    };
    for (const Touch& touch : touches)
    {
        frame(touch.position, 0);
        // Braces evaluate left to right, so the noise is drawn in the order x, y, z. Without noise
        // the generator is not used.
        for (int i = 0; i < heldFrames; ++i)
            frame(touch.position +
                      (noiseMm > 0.0 ? Vector3d{jitter(generator), jitter(generator), jitter(generator)} : Vector3d{}),
                  touch.skip ? 2 : 1);
        frame(touch.position, 0);
    }
    return lines;
}

} // namespace holvek::tools::test
