/*
 * Finds the point of a moving body that stays still while the body turns about it: tip in the
 * body's own coordinates, pivot in those of the poses. Each pose asks that rotation * tip +
 * position = pivot; taking the mean over the poses away removes the pivot and leaves a 3 x 3
 * least-squares system for tip alone. The smallest eigenvalue of that system tells whether the
 * poses turned enough, and must pass before the solve divides by it.
 */
#include "holvek/calibration/PivotFit.h"

#include "holvek/common/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace holvek::calibration
{

namespace
{

constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

// x = A^-1 b through the eigen decomposition A = V diag(values) V^T.
Vector3d solveWithEigenvectors(const double values[3], const Vector3d vectors[3], const Vector3d& b)
{
    // Needs unit, mutually perpendicular vectors and no zero among values, since each component of
    // b is divided by its own eigenvalue.
    Vector3d x;
    for (int k = 0; k < 3; ++k)
        x = x + vectors[k] * (vectors[k].dot(b) / values[k]);
    return x;
}

} // namespace

bool fitPivot(const std::vector<RigidPose>& poses, double minimumRotationDegrees, PivotFit& fit)
{
    // Residuals are appended further down, so a reused fit has to start empty.
    fit = PivotFit();
    // Two poses differ by a single rotation, and the position of the tip along its axis would stay
    // undetermined.
    if (poses.size() < 3)
        return false;
    const double count = static_cast<double>(poses.size());
    // An entry-by-entry mean, in general not itself a rotation; it serves only as the linear map
    // that gives the mean of rotation * tip.
    Matrix3d meanRotation;
    Vector3d meanPosition;
    for (const RigidPose& pose : poses)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                meanRotation.m[r][c] += pose.rotation.m[r][c] / count;
        meanPosition = meanPosition + pose.position * (1.0 / count);
    }
    Matrix3d a;
    Vector3d b;
    for (const RigidPose& pose : poses)
    {
        Matrix3d d;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                d.m[r][c] = pose.rotation.m[r][c] - meanRotation.m[r][c];
        const Matrix3d dt = d.transpose();
        const Matrix3d product = dt * d;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a.m[r][c] += product.m[r][c] / count;
        b = b - dt * (pose.position - meanPosition) * (1.0 / count);
    }

    // A is symmetric, positive semi-definite and of the order of the squared turn: well scaled for
    // the single-precision solver. Its eigenvectors are then refined in double by one step of
    // iterative refinement of the solution.
    common::Matrix3 scaled;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scaled.m[r][c] = static_cast<float>(a.m[r][c]);
    float values[3];
    common::Vector3 vectors[3];
    scaled.EigenSolveSymmetric(values, vectors);
    double eigenvalues[3];
    Vector3d eigenvectors[3];
    double smallest = static_cast<double>(values[0]);
    for (int k = 0; k < 3; ++k)
    {
        eigenvalues[k] = values[k];
        eigenvectors[k] = {vectors[k].x, vectors[k].y, vectors[k].z};
        eigenvectors[k] = eigenvectors[k] * (1.0 / eigenvectors[k].length());
        smallest = std::min(smallest, eigenvalues[k]);
    }
    // For a unit direction the eigenvalue is the mean squared movement of its tip, so the root is
    // roughly an angle in radians: 0.01 gives 0.1, about 5.7 degrees. It stays in fit even when
    // the fit is refused.
    fit.rotationSeenDegrees = std::sqrt(std::max(0.0, smallest)) * DEGREES_PER_RADIAN;
    if (fit.rotationSeenDegrees < minimumRotationDegrees || !(smallest > 0.0))
        return false;

    Vector3d tip = solveWithEigenvectors(eigenvalues, eigenvectors, b);
    tip = tip + solveWithEigenvectors(eigenvalues, eigenvectors, b - a * tip);
    fit.tip = tip;
    // For a given tip, the mean of the positions it takes is the pivot with the least sum of
    // squares.
    fit.pivot = meanRotation * tip + meanPosition;
    double sumOfSquares = 0.0;
    for (const RigidPose& pose : poses)
    {
        const double residual = (pose.rotation * tip + pose.position - fit.pivot).length();
        fit.residuals.push_back(residual);
        sumOfSquares += residual * residual;
        fit.maxResidual = std::max(fit.maxResidual, residual);
    }
    fit.rms = std::sqrt(sumOfSquares / count);
    return true;
}

} // namespace holvek::calibration
