/*
 * Measures how far points extend along three perpendicular axes of their own, and how far each
 * point lies from the plane through the others. The spreads are standard deviations, the roots of
 * the covariance's eigenvalues, sorted largest first, so axes[2] is the normal of the best-fitting
 * plane. The leave-one-out distances depend on that order.
 */
#include "holvek/calibration/PointSpread.h"

#include "holvek/calibration/RigidFit.h"
#include "holvek/common/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace holvek::calibration
{

PointSpread measureSpread(const std::vector<Vector3d>& points)
{
    PointSpread result;
    result.centre = centroid(points);
    if (points.empty())
        return result;
    double covariance[3][3] = {};
    for (const Vector3d& p : points)
    {
        const Vector3d d = p - result.centre;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                covariance[r][c] += d[r] * d[c] / static_cast<double>(points.size());
    }
    // Scaled to about unit size for the single-precision solver, and back.
    double largest = 0.0;
    for (auto& row : covariance)
        for (double value : row)
            largest = std::max(largest, std::fabs(value));
    // A single point, or points all in one place, would make the scaling divide by zero; any
    // perpendicular axes will do.
    if (largest == 0.0)
    {
        result.axes[0] = {1, 0, 0};
        result.axes[1] = {0, 1, 0};
        result.axes[2] = {0, 0, 1};
        return result;
    }
    common::Matrix3 scaled;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scaled.m[r][c] = static_cast<float>(covariance[r][c] / largest);
    float values[3];
    common::Vector3 vectors[3];
    scaled.EigenSolveSymmetric(values, vectors);
    // Sorting indices keeps each value with its vector: values 1, 4, 2 give the order 1, 2, 0.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return values[a] > values[b]; });
    for (int i = 0; i < 3; ++i)
    {
        const int k = order[i];
        // Rounding can leave a zero eigenvalue slightly negative, which the root must not see.
        result.spread[i] = std::sqrt(std::max(0.0, static_cast<double>(values[k]) * largest));
        result.axes[i] = {vectors[k].x, vectors[k].y, vectors[k].z};
        result.axes[i] = result.axes[i] * (1.0 / result.axes[i].length());
    }
    return result;
}

std::vector<double> distancesFromPlaneOfOthers(const std::vector<Vector3d>& points, double lineTolerance)
{
    std::vector<double> distances;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // The tested point is left out so that its own error cannot pull the plane towards it.
        std::vector<Vector3d> others;
        for (std::size_t j = 0; j < points.size(); ++j)
            if (j != i)
                others.push_back(points[j]);
        const PointSpread spread = measureSpread(others);
        if (others.size() < 3 || spread.spread[1] < lineTolerance)
        {
            // No plane is fixed by so few or nearly collinear points; -1 cannot be a distance, and
            // it keeps entry i belonging to point i.
            distances.push_back(-1.0);
            continue;
        }
        distances.push_back(std::fabs((points[i] - spread.centre).dot(spread.axes[2])));
    }
    return distances;
}

} // namespace holvek::calibration
