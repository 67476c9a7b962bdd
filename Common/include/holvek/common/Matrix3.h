#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Vector3.h"

#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

/// A 3x3 float matrix for rotations, scales and general linear maps, stored row-major (m[row][col])
/// and applied to column vectors on the right: M * v. The default constructor leaves it uninitialised.
///
/// Elementary rotations, c = cos t, s = sin t:
///
///     Rx(t) = rows (1, 0, 0), (0, c, -s), (0, s, c)
///     Ry(t) = rows (c, 0, s), (0, 1, 0), (-s, 0, c)
///     Rz(t) = rows (c, -s, 0), (s, c, 0), (0, 0, 1)
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Matrix3
{
public:
    /// Row-major elements: m[r][c] is row r, column c.
    float m[3][3];

    Matrix3() = default;
    /// From a row-major array.
    explicit Matrix3(const float values[3][3])
        : m{{values[0][0], values[0][1], values[0][2]},
            {values[1][0], values[1][1], values[1][2]},
            {values[2][0], values[2][1], values[2][2]}}
    {
    }
    /// Copies the nine elements.
    Matrix3(const Matrix3& other) = default;
    /// In row order.
    Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    /// Row r, so that M[r][c] is row r, column c. Writable even on a const matrix.
    float* operator[](std::size_t row) const { return const_cast<float*>(m[row]); }

    /// Copies the nine elements.
    Matrix3& operator=(const Matrix3& other) = default;
    /// Exact comparison, element by element.
    ///@{
    bool operator==(const Matrix3& other) const;
    bool operator!=(const Matrix3& other) const { return !operator==(other); }
    ///@}

    /// Column col (0 to 2, no range check) read or written.
    ///@{
    Vector3 GetColumn(std::size_t col) const { return Vector3(m[0][col], m[1][col], m[2][col]); }
    void SetColumn(std::size_t col, const Vector3& v)
    {
        m[0][col] = v.x;
        m[1][col] = v.y;
        m[2][col] = v.z;
    }
    ///@}

    /// The axes become columns 0, 1 and 2.
    void FromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis)
    {
        SetColumn(0, xAxis);
        SetColumn(1, yAxis);
        SetColumn(2, zAxis);
    }

    /// Sum, difference and negation, element by element.
    ///@{
    Matrix3 operator+(const Matrix3& b) const
    {
        return Matrix3(m[0][0] + b.m[0][0], m[0][1] + b.m[0][1], m[0][2] + b.m[0][2], m[1][0] + b.m[1][0],
                       m[1][1] + b.m[1][1], m[1][2] + b.m[1][2], m[2][0] + b.m[2][0], m[2][1] + b.m[2][1],
                       m[2][2] + b.m[2][2]);
    }
    Matrix3 operator-(const Matrix3& b) const
    {
        return Matrix3(m[0][0] - b.m[0][0], m[0][1] - b.m[0][1], m[0][2] - b.m[0][2], m[1][0] - b.m[1][0],
                       m[1][1] - b.m[1][1], m[1][2] - b.m[1][2], m[2][0] - b.m[2][0], m[2][1] - b.m[2][1],
                       m[2][2] - b.m[2][2]);
    }
    Matrix3 operator-() const
    {
        return Matrix3(-m[0][0], -m[0][1], -m[0][2], -m[1][0], -m[1][1], -m[1][2], -m[2][0], -m[2][1], -m[2][2]);
    }
    ///@}

    /// The matrix product this * b: b acts first on a vector.
    ///@{
    Matrix3 operator*(const Matrix3& b) const
    {
        return Matrix3(m[0][0] * b.m[0][0] + m[0][1] * b.m[1][0] + m[0][2] * b.m[2][0],
                       m[0][0] * b.m[0][1] + m[0][1] * b.m[1][1] + m[0][2] * b.m[2][1],
                       m[0][0] * b.m[0][2] + m[0][1] * b.m[1][2] + m[0][2] * b.m[2][2],
                       m[1][0] * b.m[0][0] + m[1][1] * b.m[1][0] + m[1][2] * b.m[2][0],
                       m[1][0] * b.m[0][1] + m[1][1] * b.m[1][1] + m[1][2] * b.m[2][1],
                       m[1][0] * b.m[0][2] + m[1][1] * b.m[1][2] + m[1][2] * b.m[2][2],
                       m[2][0] * b.m[0][0] + m[2][1] * b.m[1][0] + m[2][2] * b.m[2][0],
                       m[2][0] * b.m[0][1] + m[2][1] * b.m[1][1] + m[2][2] * b.m[2][1],
                       m[2][0] * b.m[0][2] + m[2][1] * b.m[1][2] + m[2][2] * b.m[2][2]);
    }
    ///@}

    /// Every element times s.
    Matrix3 operator*(float s) const
    {
        return Matrix3(m[0][0] * s, m[0][1] * s, m[0][2] * s, m[1][0] * s, m[1][1] * s, m[1][2] * s, m[2][0] * s,
                       m[2][1] * s, m[2][2] * s);
    }
    /// M * v: element i is row i . v.
    Vector3 operator*(const Vector3& v) const
    {
        return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
    }

    /// The transpose: rows become columns.
    Matrix3 Transpose() const
    {
        return Matrix3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
    }
    /// Adjugate / determinant. Fails when abs(determinant) <= tolerance and then leaves inverse as it was.
    bool Inverse(Matrix3& inverse, float tolerance = 1e-06f) const;
    /// The inverse, or ZERO when the matrix is singular within tolerance.
    Matrix3 Inverse(float tolerance = 1e-06f) const;
    /// Expansion along the first row.
    float Determinant() const;

    /// Gram-Schmidt on the columns.
    void Orthonormalize();
    /// this = Q * diag(D) * U with Q a rotation and U unit upper triangular (shear x-y, x-z, y-z in U).
    void QDUDecomposition(Matrix3& Q, Vector3& D, Vector3& U) const;
    /// this = L * diag(S) * R, L and R orthogonal; S keeps its value if the iteration does not converge.
    void SingularValueDecomposition(Matrix3& L, Vector3& S, Matrix3& R) const;
    /// this = L * diag(S) * R.
    void SingularValueComposition(const Matrix3& L, const Vector3& S, const Matrix3& R);
    /// The largest singular value.
    float SpectralNorm() const;
    /// For a symmetric matrix: eigenvalues and unit eigenvectors forming a right-handed set.
    void EigenSolveSymmetric(float eigenValues[3], Vector3 eigenVectors[3]) const;

    /// Angle in [0, pi]; axis (1, 0, 0) for the identity. The matrix must be a rotation. At and within
    /// about 1e-3 of a half turn the axis is read from the diagonal, where it is still well determined.
    ///@{
    void ToAxisAngle(Vector3& axis, Radian& angle) const;
    void ToAxisAngle(Vector3& axis, Degree& angle) const;
    ///@}

    /// Rodrigues' formula for a unit axis.
    void FromAxisAngle(const Vector3& axis, const Radian& angle);

    /// FromEulerAnglesABC(a1, a2, a3) sets this = RA(a1) * RB(a2) * RC(a3): RC acts first on a vector.
    /// ToEulerAnglesABC inverts it and returns false at gimbal lock (a2 = +-pi/2), where a3 is set to 0
    /// and a1 takes the whole turn about the first axis, so that the three angles rebuild the rotation.
    ///@{
    bool ToEulerAnglesXYZ(Radian& a1, Radian& a2, Radian& a3) const;
    bool ToEulerAnglesXZY(Radian& a1, Radian& a2, Radian& a3) const;
    bool ToEulerAnglesYXZ(Radian& a1, Radian& a2, Radian& a3) const;
    bool ToEulerAnglesYZX(Radian& a1, Radian& a2, Radian& a3) const;
    bool ToEulerAnglesZXY(Radian& a1, Radian& a2, Radian& a3) const;
    bool ToEulerAnglesZYX(Radian& a1, Radian& a2, Radian& a3) const;
    void FromEulerAnglesXYZ(const Radian& a1, const Radian& a2, const Radian& a3);
    void FromEulerAnglesXZY(const Radian& a1, const Radian& a2, const Radian& a3);
    void FromEulerAnglesYXZ(const Radian& a1, const Radian& a2, const Radian& a3);
    void FromEulerAnglesYZX(const Radian& a1, const Radian& a2, const Radian& a3);
    void FromEulerAnglesZXY(const Radian& a1, const Radian& a2, const Radian& a3);
    void FromEulerAnglesZYX(const Radian& a1, const Radian& a2, const Radian& a3);
    ///@}

    /// product[r][c] = u[r] * v[c].
    static void TensorProduct(const Vector3& u, const Vector3& v, Matrix3& product);

    /// True if the squared length of a column differs from 1 by more than 1e-4.
    bool hasScale() const;
    /// Exchanges the nine elements with other's.
    void swap(Matrix3& other);

    /// Stopping rule of the singular value decomposition.
    ///@{
    static const float ms_fSvdEpsilon;
    static const unsigned int ms_iSvdMaxIterations;
    ///@}

    /// Shared immutable instances.
    ///@{
    static const Matrix3& ZERO();
    static const Matrix3& IDENTITY();
    ///@}

protected:
    /// Householder reduction of A to upper bidiagonal form, accumulated in L and R.
    static void Bidiagonalize(Matrix3& A, Matrix3& L, Matrix3& R);
    /// One implicit-shift QR step on the bidiagonal A with Givens rotations, accumulated in L and R.
    static void GolubKahanStep(Matrix3& A, Matrix3& L, Matrix3& R);
    /// Largest real root of x^3 + coeff[2] x^2 + coeff[1] x + coeff[0].
    static float MaxCubicRoot(float coeff[3]);
    /// Householder tridiagonalisation of this symmetric matrix; this becomes the accumulated rotation.
    void Tridiagonal(float diag[3], float subDiag[3]);
    /// Implicit-shift QL on the tridiagonal form, rotations accumulated into this; false after 32 iterations.
    bool QLAlgorithm(float diag[3], float subDiag[3]);
};

/// s * M: every element times s, as M * s.
/// \relates Matrix3
inline Matrix3 operator*(float s, const Matrix3& a)
{
    return a * s;
}

/// v^T * M: element i is v . column i.
/// \relates Matrix3
inline Vector3 operator*(const Vector3& v, const Matrix3& a)
{
    return Vector3(v.x * a.m[0][0] + v.y * a.m[1][0] + v.z * a.m[2][0],
                   v.x * a.m[0][1] + v.y * a.m[1][1] + v.z * a.m[2][1],
                   v.x * a.m[0][2] + v.y * a.m[1][2] + v.z * a.m[2][2]);
}

/// Writes "Matrix3(" and the nine elements in row order separated by ", ", then ")".
/// \relates Matrix3
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Matrix3& a);

} // namespace holvek::common
