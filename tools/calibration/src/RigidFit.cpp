#include "holvek/calibration/RigidFit.h"

#include "holvek/common/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace holvek::calibration
{

Vector3d centroid(const std::vector<Vector3d>& points)
{
    Vector3d sum;
    for (const Vector3d& p : points)
        sum = sum + p;
    return points.empty() ? sum : sum * (1.0 / static_cast<double>(points.size()));
}

void measureResiduals(const std::vector<Vector3d>& from, const std::vector<Vector3d>& to, RigidFit& fit)
{
    fit.residuals.clear();
    double sumOfSquares = 0.0;
    fit.maxResidual = 0.0;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    {
        const double residual = (fit.rotation * from[i] + fit.translation - to[i]).length();
        fit.residuals.push_back(residual);
        sumOfSquares += residual * residual;
        fit.maxResidual = std::max(fit.maxResidual, residual);
    }
    fit.rms = fit.residuals.empty() ? 0.0 : std::sqrt(sumOfSquares / static_cast<double>(fit.residuals.size()));
}

bool fitRigidTransform(const std::vector<Vector3d>& from, const std::vector<Vector3d>& to, RigidFit& fit)
{
    if (from.size() < 3 || from.size() != to.size())
        return false;
    const Vector3d fromCentre = centroid(from);
    const Vector3d toCentre = centroid(to);

    // H = sum (from - fromCentre)(to - toCentre)^T, summed in double and scaled to about unit size
    // before the single-precision decomposition, whose stopping rule is relative anyway.
    double h[3][3] = {};
    double largest = 0.0;
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        const Vector3d a = from[i] - fromCentre;
        const Vector3d b = to[i] - toCentre;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                h[r][c] += a[r] * b[c];
    }
    for (auto& row : h)
        for (double value : row)
            largest = std::max(largest, std::fabs(value));
    if (largest == 0.0)
        return false;
    common::Matrix3 covariance;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            covariance.m[r][c] = static_cast<float>(h[r][c] / largest);

    // H = L diag(S) R, so with H = U S V^T: U = L, V = R^T, and the rotation taking from onto to is
    // V diag(1, 1, d) U^T = R^T diag(1, 1, d) L^T, d = det(R^T L^T) flipping the axis of the
    // smallest singular value (the decomposition does not sort them) when the best orthogonal
    // matrix would be a reflection.
    common::Matrix3 l;
    common::Matrix3 r;
    common::Vector3 s(0.0f, 0.0f, 0.0f);
    covariance.SingularValueDecomposition(l, s, r);
    Matrix3d left;
    Matrix3d right;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            left.m[i][j] = l.m[i][j];
            right.m[i][j] = r.m[i][j];
        }
    Matrix3d v = right.transpose();
    const Matrix3d ut = left.transpose();
    const Matrix3d candidate = v * ut;
    const double determinant =
        candidate.m[0][0] * (candidate.m[1][1] * candidate.m[2][2] - candidate.m[1][2] * candidate.m[2][1]) -
        candidate.m[0][1] * (candidate.m[1][0] * candidate.m[2][2] - candidate.m[1][2] * candidate.m[2][0]) +
        candidate.m[0][2] * (candidate.m[1][0] * candidate.m[2][1] - candidate.m[1][1] * candidate.m[2][0]);
    if (determinant < 0.0)
    {
        int smallest = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(s[i]) < std::fabs(s[smallest]))
                smallest = i;
        for (int row = 0; row < 3; ++row)
            v.m[row][smallest] = -v.m[row][smallest];
    }
    fit.rotation = v * ut;
    fit.translation = toCentre - fit.rotation * fromCentre;
    measureResiduals(from, to, fit);
    return true;
}

} // namespace holvek::calibration
