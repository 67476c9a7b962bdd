// Gram-Schmidt, the QDU decomposition, the spectral norm and the symmetric eigen solver of Matrix3.
#include "holvek/common/Matrix3.h"

#include <cmath>

namespace holvek::common
{

namespace
{

// Gram-Schmidt on the columns of source; the last column is made orthogonal to the first two with
// both dot products taken from its original value.
void orthonormalColumns(const Matrix3& source, Vector3& q0, Vector3& q1, Vector3& q2)
{
    q0 = source.GetColumn(0);
    q0 *= Math::InvSqrt(q0.dotProduct(q0));

    q1 = source.GetColumn(1);
    q1 -= q0 * q0.dotProduct(q1);
    q1 *= Math::InvSqrt(q1.dotProduct(q1));

    const Vector3 column2 = source.GetColumn(2);
    const float dot0 = q0.dotProduct(column2);
    const float dot1 = q1.dotProduct(column2);
    q2 = column2 - q0 * dot0 - q1 * dot1;
    q2 *= Math::InvSqrt(q2.dotProduct(q2));
}

} // namespace

void Matrix3::Orthonormalize()
{
    Vector3 q0;
    Vector3 q1;
    Vector3 q2;
    orthonormalColumns(*this, q0, q1, q2);
    FromAxes(q0, q1, q2);
}

void Matrix3::QDUDecomposition(Matrix3& Q, Vector3& D, Vector3& U) const
{
    Vector3 q0;
    Vector3 q1;
    Vector3 q2;
    orthonormalColumns(*this, q0, q1, q2);
    Q.FromAxes(q0, q1, q2);
    // A mirror is moved into the scale, so that Q is a proper rotation.
    if (Q.Determinant() < 0.0f)
    {
        Q = -Q;
        q0 = -q0;
        q1 = -q1;
        q2 = -q2;
    }

    // R = Q^T * M is upper triangular: its diagonal is the scale, the rest divided by it the shear.
    const Vector3 column0 = GetColumn(0);
    const Vector3 column1 = GetColumn(1);
    const Vector3 column2 = GetColumn(2);
    const float r00 = q0.dotProduct(column0);
    const float r01 = q0.dotProduct(column1);
    const float r02 = q0.dotProduct(column2);
    const float r11 = q1.dotProduct(column1);
    const float r12 = q1.dotProduct(column2);
    const float r22 = q2.dotProduct(column2);
    D = Vector3(r00, r11, r22);
    U = Vector3(r01 / r00, r02 / r00, r12 / r11);
}

float Matrix3::SpectralNorm() const
{
    // The largest eigenvalue of M^T M, from its characteristic polynomial scaled to entries <= 1.
    Matrix3 p = Transpose() * (*this);
    float pmax = p.m[0][0];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (p.m[r][c] > pmax)
                pmax = p.m[r][c];
    // Only the zero matrix has a zero largest element (M^T M is positive semidefinite).
    if (!(pmax > 0.0f))
        return 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] /= pmax;

    float coefficients[3];
    coefficients[0] = -p.Determinant();
    coefficients[1] = (p.m[0][0] * p.m[1][1] - p.m[0][1] * p.m[1][0]) +
                      (p.m[0][0] * p.m[2][2] - p.m[0][2] * p.m[2][0]) + (p.m[1][1] * p.m[2][2] - p.m[1][2] * p.m[2][1]);
    coefficients[2] = -(p.m[0][0] + p.m[1][1] + p.m[2][2]);
    const float root = MaxCubicRoot(coefficients);
    return std::sqrt(root * pmax);
}

float Matrix3::MaxCubicRoot(float coeff[3])
{
    const float c0 = coeff[0];
    const float c1 = coeff[1];
    const float c2 = coeff[2];
    // A (nearly) triple root: the cubic is (x + c2 / 3)^3.
    if (c2 * c2 - 3.0f * c1 <= 1e-06f)
        return -c2 * 0.33333334f;

    // Newton's method converges to the largest root only from a start at or above it; there the value,
    // the slope and the curvature of the cubic are all non-negative. Otherwise start from the bound
    // max(|c0|, 1 + |c1|, 1 + |c2|), above every root.
    float x = 1.0f;
    const float value = 1.0f + c2 + c1 + c0;
    const float slope = 3.0f + 2.0f * c2 + c1;
    const float curvature = 6.0f + 2.0f * c2;
    if (value < 0.0f || slope < 0.0f || curvature < 0.0f)
    {
        x = Math::Abs(c0);
        const float bound1 = 1.0f + Math::Abs(c1);
        const float bound2 = 1.0f + Math::Abs(c2);
        if (bound1 > x)
            x = bound1;
        if (bound2 > x)
            x = bound2;
    }

    for (int i = 0; i < 16; ++i)
    {
        const float poly = ((x + c2) * x + c1) * x + c0;
        if (Math::Abs(poly) <= 1e-06f)
            return x;
        const float derivative = (3.0f * x + 2.0f * c2) * x + c1;
        x -= poly / derivative;
    }
    return x;
}

void Matrix3::EigenSolveSymmetric(float eigenValues[3], Vector3 eigenVectors[3]) const
{
    Matrix3 accumulated = *this;
    float subDiag[3];
    accumulated.Tridiagonal(eigenValues, subDiag);
    // After 32 steps for one eigenvalue the values reached so far are the best there is.
    accumulated.QLAlgorithm(eigenValues, subDiag);

    for (std::size_t i = 0; i < 3; ++i)
        eigenVectors[i] = accumulated.GetColumn(i);
    // Keep the eigenvectors a right-handed set.
    if (eigenVectors[0].dotProduct(eigenVectors[1].crossProduct(eigenVectors[2])) < 0.0f)
        eigenVectors[2] = -eigenVectors[2];
}

void Matrix3::Tridiagonal(float diag[3], float subDiag[3])
{
    const float a00 = m[0][0];
    const float a01 = m[0][1];
    const float a02 = m[0][2];
    const float a11 = m[1][1];
    const float a12 = m[1][2];
    const float a22 = m[2][2];

    diag[0] = a00;
    subDiag[2] = 0.0f;
    if (Math::Abs(a02) >= Math::EPSILON())
    {
        // One Householder reflection in the (y, z) plane clears the corner element.
        const float length = std::sqrt(a01 * a01 + a02 * a02);
        const float invLength = 1.0f / length;
        const float u = a01 * invLength;
        const float v = a02 * invLength;
        const float q = 2.0f * u * a12 + v * (a22 - a11);
        diag[1] = a11 + v * q;
        diag[2] = a22 - v * q;
        subDiag[0] = length;
        subDiag[1] = a12 - u * q;
        *this = Matrix3(1.0f, 0.0f, 0.0f, 0.0f, u, v, 0.0f, v, -u);
    }
    else
    {
        diag[1] = a11;
        diag[2] = a22;
        subDiag[0] = a01;
        subDiag[1] = a12;
        *this = IDENTITY();
    }
}

bool Matrix3::QLAlgorithm(float diag[3], float subDiag[3])
{
    // subDiag[i] couples diag[i] and diag[i + 1].
    for (int l = 0; l < 3; ++l)
    {
        int iteration = 0;
        for (;;)
        {
            // Find the first off-diagonal element below l that is negligible next to its neighbours.
            int end = l;
            for (; end < 2; ++end)
            {
                const float sum = Math::Abs(diag[end]) + Math::Abs(diag[end + 1]);
                const float withElement = Math::Abs(subDiag[end]) + sum;
                if (withElement == sum)
                    break;
            }
            if (end == l)
                break;
            if (iteration == 32)
                return false;
            ++iteration;

            // Wilkinson-style shift from the leading 2x2 block, then chase it down with Givens rotations.
            float g = (diag[l + 1] - diag[l]) / (2.0f * subDiag[l]);
            float r = std::hypot(g, 1.0f);
            g = diag[end] - diag[l] + subDiag[l] / (g + (g >= 0.0f ? r : -r));
            float s = 1.0f;
            float c = 1.0f;
            float p = 0.0f;
            int i = end - 1;
            for (; i >= l; --i)
            {
                const float f = s * subDiag[i];
                const float b = c * subDiag[i];
                r = std::hypot(f, g);
                subDiag[i + 1] = r;
                if (r == 0.0f)
                {
                    // The rotation underflowed: the element is already split off.
                    diag[i + 1] -= p;
                    subDiag[end] = 0.0f;
                    break;
                }
                s = f / r;
                c = g / r;
                g = diag[i + 1] - p;
                r = (diag[i] - g) * s + 2.0f * c * b;
                p = s * r;
                diag[i + 1] = g + p;
                g = c * r - b;
                for (int k = 0; k < 3; ++k)
                {
                    float& zi = m[k][i];
                    float& zi1 = m[k][i + 1];
                    const float old = zi1;
                    zi1 = s * zi + c * old;
                    zi = c * zi - s * old;
                }
            }
            if (r == 0.0f && i >= l)
                continue;
            diag[l] -= p;
            subDiag[l] = g;
            subDiag[end] = 0.0f;
        }
    }
    return true;
}

} // namespace holvek::common
