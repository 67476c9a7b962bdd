#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Vector3.h"
#include "holvek/common/Vector4.h"

#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

class Quaternion;
class Plane;

/// A 4x4 float matrix for affine and projective transforms, stored row-major (m[row][col]) and
/// applied to column vectors on the right: M * p. The translation is the last column (m[0][3],
/// m[1][3], m[2][3]); an affine matrix has the last row (0, 0, 0, 1). A * B applies B first. The
/// default constructor leaves it uninitialised.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Matrix4
{
public:
    /// Row-major elements: m[r][c] is row r, column c.
    float m[4][4];

    /// Uninitialised.
    Matrix4() = default;
    /// The sixteen elements in row order.
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }
    /// The identity with the upper-left 3x3 replaced by a: no translation.
    Matrix4(const Matrix3& a)
        : m{{a.m[0][0], a.m[0][1], a.m[0][2], 0.0f},
            {a.m[1][0], a.m[1][1], a.m[1][2], 0.0f},
            {a.m[2][0], a.m[2][1], a.m[2][2], 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}}
    {
    }
    /// The rotation of a unit quaternion, no translation.
    Matrix4(const Quaternion& rotation);

    /// Overwrites all elements, in row order.
    void set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
             float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    {
        m[0][0] = m00;
        m[0][1] = m01;
        m[0][2] = m02;
        m[0][3] = m03;
        m[1][0] = m10;
        m[1][1] = m11;
        m[1][2] = m12;
        m[1][3] = m13;
        m[2][0] = m20;
        m[2][1] = m21;
        m[2][2] = m22;
        m[2][3] = m23;
        m[3][0] = m30;
        m[3][1] = m31;
        m[3][2] = m32;
        m[3][3] = m33;
    }

    /// Row r, so that M[r][c] is row r, column c. No range check.
    ///@{
    float* operator[](std::size_t row) { return m[row]; }
    const float* operator[](std::size_t row) const { return m[row]; }
    ///@}

    /// Copies all sixteen elements.
    ///@{
    Matrix4& operator=(const Matrix4& other) = default;
    Matrix4(const Matrix4& other) = default;
    ///@}

    /// Overwrites the upper-left 3x3 only: the translation and the last row stay.
    Matrix4& operator=(const Matrix3& a)
    {
        m[0][0] = a.m[0][0];
        m[0][1] = a.m[0][1];
        m[0][2] = a.m[0][2];
        m[1][0] = a.m[1][0];
        m[1][1] = a.m[1][1];
        m[1][2] = a.m[1][2];
        m[2][0] = a.m[2][0];
        m[2][1] = a.m[2][1];
        m[2][2] = a.m[2][2];
        return *this;
    }

    /// The matrix product this * b: b acts first on a point.
    ///@{
    Matrix4 concatenate(const Matrix4& b) const
    {
        const auto& a = m;
        return Matrix4(a[0][0] * b.m[0][0] + a[0][1] * b.m[1][0] + a[0][2] * b.m[2][0] + a[0][3] * b.m[3][0],
                       a[0][0] * b.m[0][1] + a[0][1] * b.m[1][1] + a[0][2] * b.m[2][1] + a[0][3] * b.m[3][1],
                       a[0][0] * b.m[0][2] + a[0][1] * b.m[1][2] + a[0][2] * b.m[2][2] + a[0][3] * b.m[3][2],
                       a[0][0] * b.m[0][3] + a[0][1] * b.m[1][3] + a[0][2] * b.m[2][3] + a[0][3] * b.m[3][3],

                       a[1][0] * b.m[0][0] + a[1][1] * b.m[1][0] + a[1][2] * b.m[2][0] + a[1][3] * b.m[3][0],
                       a[1][0] * b.m[0][1] + a[1][1] * b.m[1][1] + a[1][2] * b.m[2][1] + a[1][3] * b.m[3][1],
                       a[1][0] * b.m[0][2] + a[1][1] * b.m[1][2] + a[1][2] * b.m[2][2] + a[1][3] * b.m[3][2],
                       a[1][0] * b.m[0][3] + a[1][1] * b.m[1][3] + a[1][2] * b.m[2][3] + a[1][3] * b.m[3][3],

                       a[2][0] * b.m[0][0] + a[2][1] * b.m[1][0] + a[2][2] * b.m[2][0] + a[2][3] * b.m[3][0],
                       a[2][0] * b.m[0][1] + a[2][1] * b.m[1][1] + a[2][2] * b.m[2][1] + a[2][3] * b.m[3][1],
                       a[2][0] * b.m[0][2] + a[2][1] * b.m[1][2] + a[2][2] * b.m[2][2] + a[2][3] * b.m[3][2],
                       a[2][0] * b.m[0][3] + a[2][1] * b.m[1][3] + a[2][2] * b.m[2][3] + a[2][3] * b.m[3][3],

                       a[3][0] * b.m[0][0] + a[3][1] * b.m[1][0] + a[3][2] * b.m[2][0] + a[3][3] * b.m[3][0],
                       a[3][0] * b.m[0][1] + a[3][1] * b.m[1][1] + a[3][2] * b.m[2][1] + a[3][3] * b.m[3][1],
                       a[3][0] * b.m[0][2] + a[3][1] * b.m[1][2] + a[3][2] * b.m[2][2] + a[3][3] * b.m[3][2],
                       a[3][0] * b.m[0][3] + a[3][1] * b.m[1][3] + a[3][2] * b.m[2][3] + a[3][3] * b.m[3][3]);
    }
    Matrix4 operator*(const Matrix4& b) const { return concatenate(b); }
    ///@}

    /// Projective transform of the point (x, y, z, 1), divided by the resulting w (no test for w =
    /// 0).
    Vector3 operator*(const Vector3& v) const
    {
        const float invW = 1.0f / (m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3]);
        return Vector3((m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3]) * invW,
                       (m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3]) * invW,
                       (m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]) * invW);
    }
    /// The full product M * v.
    Vector4 operator*(const Vector4& v) const
    {
        return Vector4(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
                       m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
                       m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w);
    }
    /// The plane transformed with the inverse transpose, its normal normalised.
    Plane operator*(const Plane& plane) const;

    /// Sum and difference, element by element.
    ///@{
    Matrix4 operator+(const Matrix4& b) const;
    Matrix4 operator-(const Matrix4& b) const;
    ///@}

    /// Every element times s.
    Matrix4 operator*(float s) const;

    /// Exact comparison, element by element.
    ///@{
    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !operator==(other); }
    ///@}

    /// Rows and columns exchanged.
    Matrix4 transpose() const
    {
        return Matrix4(m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2], m[1][2],
                       m[2][2], m[3][2], m[0][3], m[1][3], m[2][3], m[3][3]);
    }

    /// Sets the translation column; nothing else is touched.
    void setTrans(const Vector3& v)
    {
        m[0][3] = v.x;
        m[1][3] = v.y;
        m[2][3] = v.z;
    }
    /// The translation column.
    Vector3 getTrans() const { return Vector3(m[0][3], m[1][3], m[2][3]); }
    /// This becomes the identity with translation v.
    ///@{
    void makeTrans(const Vector3& v) { makeTrans(v.x, v.y, v.z); }
    void makeTrans(float tx, float ty, float tz)
    {
        set(1.0f, 0.0f, 0.0f, tx, 0.0f, 1.0f, 0.0f, ty, 0.0f, 0.0f, 1.0f, tz, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    ///@}

    /// The identity with translation v.
    ///@{
    static Matrix4 getTrans(const Vector3& v) { return getTrans(v.x, v.y, v.z); }
    static Matrix4 getTrans(float tx, float ty, float tz)
    {
        return Matrix4(1.0f, 0.0f, 0.0f, tx, 0.0f, 1.0f, 0.0f, ty, 0.0f, 0.0f, 1.0f, tz, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    ///@}

    /// Writes the diagonal m[0][0], m[1][1], m[2][2]; nothing else is touched.
    void setScale(const Vector3& v)
    {
        m[0][0] = v.x;
        m[1][1] = v.y;
        m[2][2] = v.z;
    }
    /// diag(x, y, z, 1).
    ///@{
    static Matrix4 getScale(const Vector3& v) { return getScale(v.x, v.y, v.z); }
    static Matrix4 getScale(float sx, float sy, float sz)
    {
        return Matrix4(sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, sz, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    ///@}

    /// The lengths of the rows of the upper-left 3x3 (row 0 gives x): the scale of a matrix that
    /// scales after it rotates.
    Vector3 getScale() const;
    /// True if the squared length of a column of the upper-left 3x3 differs from 1 by more than
    /// 1e-4.
    bool hasScale() const;
    /// determinant() < 0: the matrix mirrors.
    bool hasNegativeScale() const { return determinant() < 0.0f; }

    /// Copies the upper-left 3x3 into out.
    void extract3x3Matrix(Matrix3& out) const
    {
        out.m[0][0] = m[0][0];
        out.m[0][1] = m[0][1];
        out.m[0][2] = m[0][2];
        out.m[1][0] = m[1][0];
        out.m[1][1] = m[1][1];
        out.m[1][2] = m[1][2];
        out.m[2][0] = m[2][0];
        out.m[2][1] = m[2][1];
        out.m[2][2] = m[2][2];
    }
    /// The rotation of the upper-left 3x3, taken as it is (a scaled matrix gives a non-unit
    /// quaternion).
    Quaternion extractQuaternion() const;

    /// The last row is exactly (0, 0, 0, 1).
    bool isAffine() const { return m[3][0] == 0.0f && m[3][1] == 0.0f && m[3][2] == 0.0f && m[3][3] == 1.0f; }
    /// The product this * b of two affine matrices, skipping the last row (which becomes (0, 0, 0,
    /// 1)).
    Matrix4 concatenateAffine(const Matrix4& b) const
    {
        const auto& a = m;
        return Matrix4(a[0][0] * b.m[0][0] + a[0][1] * b.m[1][0] + a[0][2] * b.m[2][0],
                       a[0][0] * b.m[0][1] + a[0][1] * b.m[1][1] + a[0][2] * b.m[2][1],
                       a[0][0] * b.m[0][2] + a[0][1] * b.m[1][2] + a[0][2] * b.m[2][2],
                       a[0][0] * b.m[0][3] + a[0][1] * b.m[1][3] + a[0][2] * b.m[2][3] + a[0][3],

                       a[1][0] * b.m[0][0] + a[1][1] * b.m[1][0] + a[1][2] * b.m[2][0],
                       a[1][0] * b.m[0][1] + a[1][1] * b.m[1][1] + a[1][2] * b.m[2][1],
                       a[1][0] * b.m[0][2] + a[1][1] * b.m[1][2] + a[1][2] * b.m[2][2],
                       a[1][0] * b.m[0][3] + a[1][1] * b.m[1][3] + a[1][2] * b.m[2][3] + a[1][3],

                       a[2][0] * b.m[0][0] + a[2][1] * b.m[1][0] + a[2][2] * b.m[2][0],
                       a[2][0] * b.m[0][1] + a[2][1] * b.m[1][1] + a[2][2] * b.m[2][1],
                       a[2][0] * b.m[0][2] + a[2][1] * b.m[1][2] + a[2][2] * b.m[2][2],
                       a[2][0] * b.m[0][3] + a[2][1] * b.m[1][3] + a[2][2] * b.m[2][3] + a[2][3],

                       0.0f, 0.0f, 0.0f, 1.0f);
    }
    /// Rows 0 to 2 applied to (x, y, z, 1), no division.
    Vector3 transformAffine(const Vector3& v) const
    {
        return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
                       m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]);
    }
    /// Rows 0 to 2 applied to (x, y, z, w); w is copied.
    Vector4 transformAffine(const Vector4& v) const
    {
        return Vector4(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
                       m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w, v.w);
    }

    /// The classical adjugate (transposed cofactors).
    Matrix4 adjoint() const;
    /// Expansion along the first row.
    float determinant() const;
    /// Adjugate / determinant; a singular matrix gives non-finite elements (no test is made).
    Matrix4 inverse() const;
    /// For an affine matrix: the 3x3 inverted, translation -A^-1 t, last row (0, 0, 0, 1).
    Matrix4 inverseAffine() const;

    /// Scale, then rotate, then translate: upper 3x3 = R * diag(scale), translation = position.
    void makeTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation);
    /// The inverse of makeTransform (exact for uniform scale): upper 3x3 = diag(1/scale) * R^T,
    /// translation = R^T * (-position / scale).
    void makeInverseTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation);
    /// Translation, scale and rotation of an affine matrix (any shear is dropped).
    void decomposition(Vector3& position, Vector3& scale, Quaternion& orientation) const;

    /// Exchanges the elements with other's.
    void swap(Matrix4& other);

    /// Shared immutable instances: zero, the identity, and CLIPSPACE2DTOIMAGESPACE, which maps
    /// clip-space x, y in [-1, 1] to image coordinates in [0, 1] with y downwards: rows (0.5, 0, 0,
    /// 0.5), (0, -0.5, 0, 0.5), (0, 0, 1, 0), (0, 0, 0, 1).
    ///@{
    static const Matrix4& ZERO();
    static const Matrix4& IDENTITY();
    static const Matrix4& CLIPSPACE2DTOIMAGESPACE();
    ///@}
};

/// Writes "Matrix4(" then for each row r " row" r "{" and each element followed by " ", then "}";
/// finally ")".
/// \relates Matrix4
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Matrix4& a);

} // namespace holvek::common
