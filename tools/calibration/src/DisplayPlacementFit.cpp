#include "holvek/calibration/DisplayPlacementFit.h"

#include <cmath>

namespace holvek::calibration
{

namespace
{

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES_PER_RADIAN = 180.0 / PI;

Matrix3d rotationX(double radians)
{
    Matrix3d r = Matrix3d::identity();
    r.m[1][1] = r.m[2][2] = std::cos(radians);
    r.m[1][2] = -std::sin(radians);
    r.m[2][1] = std::sin(radians);
    return r;
}

Matrix3d rotationY(double radians)
{
    Matrix3d r = Matrix3d::identity();
    r.m[0][0] = r.m[2][2] = std::cos(radians);
    r.m[0][2] = std::sin(radians);
    r.m[2][0] = -std::sin(radians);
    return r;
}

// The angles (radians) of R = Ry(b) Rx(a) with the largest trace(R^T M), by exact maximisation
// over one angle at a time, starting from the solved rotation with its turn about z dropped:
//   for fixed a, with N = M Rx(a)^T: b = atan2(N02 - N20, N00 + N22);
//   for fixed b, with K = Ry(b)^T M: a = atan2(K21 - K12, K11 + K22).
// Each step cannot lower the objective, and from that start it climbs to the nearest maximum.
void maximiseOverAngles(const Matrix3d& m, const Matrix3d& start, double& a, double& b)
{
    a = std::asin(start.m[1][2] > 1.0 ? -1.0 : start.m[1][2] < -1.0 ? 1.0 : -start.m[1][2]);
    b = std::atan2(start.m[0][2], start.m[2][2]);
    for (int iteration = 0; iteration < 200; ++iteration)
    {
        const Matrix3d n = m * rotationX(a).transpose();
        const double newB = std::atan2(n.m[0][2] - n.m[2][0], n.m[0][0] + n.m[2][2]);
        const Matrix3d k = rotationY(newB).transpose() * m;
        const double newA = std::atan2(k.m[2][1] - k.m[1][2], k.m[1][1] + k.m[2][2]);
        const double change = std::fabs(newA - a) + std::fabs(newB - b);
        a = newA;
        b = newB;
        if (change < 1e-12)
            break;
    }
}

} // namespace

Matrix3d placementRotation(double angleXDegrees, double angleYDegrees)
{
    return rotationY(angleYDegrees / DEGREES_PER_RADIAN) * rotationX(angleXDegrees / DEGREES_PER_RADIAN);
}

bool fitDisplayPlacement(const std::vector<Vector3d>& displayPoints, const std::vector<Vector3d>& touchedPoints,
                         DisplayPlacementFit& fit)
{
    if (!fitRigidTransform(displayPoints, touchedPoints, fit.solved))
        return false;
    const Vector3d displayCentre = centroid(displayPoints);
    const Vector3d touchedCentre = centroid(touchedPoints);
    // M = sum (t - tc)(d - dc)^T: trace(R^T M) is what a rotation R gains in the least-squares sum.
    Matrix3d m;
    for (std::size_t i = 0; i < displayPoints.size(); ++i)
    {
        const Vector3d t = touchedPoints[i] - touchedCentre;
        const Vector3d d = displayPoints[i] - displayCentre;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m.m[r][c] += t[r] * d[c];
    }
    double a = 0.0;
    double b = 0.0;
    maximiseOverAngles(m, fit.solved.rotation, a, b);
    fit.angleX = a * DEGREES_PER_RADIAN;
    fit.angleY = b * DEGREES_PER_RADIAN;
    fit.expressible.rotation = placementRotation(fit.angleX, fit.angleY);
    fit.expressible.translation = touchedCentre - fit.expressible.rotation * displayCentre;
    measureResiduals(displayPoints, touchedPoints, fit.expressible);
    // The display centre is display space's origin: the offset is the translation.
    fit.offset = fit.expressible.translation;
    fit.unexpressedDegrees = (fit.expressible.rotation.transpose() * fit.solved.rotation).rotationAngleDegrees();
    return true;
}

} // namespace holvek::calibration
