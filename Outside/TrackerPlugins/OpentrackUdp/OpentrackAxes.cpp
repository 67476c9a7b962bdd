/*
 * Builds a rigid pose from three single-axis turns and a scaled position. Each angle becomes
 * radians with its sign set on the way into its turn, and the turns are multiplied in a fixed
 * order, since swapping two of them gives another orientation.
 */
#include "OpentrackAxes.h"

#include <cmath>

namespace holvek::opentrack
{
namespace
{

constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180.0;

struct Rotation
{
    double m[3][3];
};

Rotation multiply(const Rotation& a, const Rotation& b)
{
    Rotation product{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    return product;
}

Rotation aboutX(double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return Rotation{{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}};
}

Rotation aboutY(double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return Rotation{{{c, 0.0, s}, {0.0, 1.0, 0.0}, {-s, 0.0, c}}};
}

Rotation aboutZ(double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return Rotation{{{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}}};
}

} // namespace

holvek::common::Matrix4 trackerPoseFromOpentrack(const OpentrackPose& pose)
{
    // With yaw 90 and the rest 0, aboutY gets -90 degrees, so c = 0 and s = -1; the third column
    // is (-1, 0, 0), and looking along -z becomes looking along +x.
    const Rotation r =
        multiply(multiply(aboutY(-pose.yaw * RADIANS_PER_DEGREE), aboutX(pose.pitch * RADIANS_PER_DEGREE)),
                 aboutZ(-pose.roll * RADIANS_PER_DEGREE));
    const auto f = [](double value) { return static_cast<float>(value); };
    // The arguments run row by row, so each position value closes its row.
    return holvek::common::Matrix4(f(r.m[0][0]), f(r.m[0][1]), f(r.m[0][2]), f(pose.x * METRES_PER_CENTIMETRE),
                                   f(r.m[1][0]), f(r.m[1][1]), f(r.m[1][2]), f(pose.y * METRES_PER_CENTIMETRE),
                                   f(r.m[2][0]), f(r.m[2][1]), f(r.m[2][2]), f(pose.z * METRES_PER_CENTIMETRE), 0.0f,
                                   0.0f, 0.0f, 1.0f);
}

} // namespace holvek::opentrack
