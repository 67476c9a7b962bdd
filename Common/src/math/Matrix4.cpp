#include "holvek/common/Matrix4.h"

#include "RotationMatrix.h"

#include <cstring>
#include <ostream>

namespace holvek::common
{

namespace
{

// Determinant of the 3x3 made of rows r0, r1, r2 and columns c0, c1, c2 of m.
float minor(const float (&m)[4][4], int r0, int r1, int r2, int c0, int c1, int c2)
{
    return m[r0][c0] * (m[r1][c1] * m[r2][c2] - m[r2][c1] * m[r1][c2]) -
           m[r0][c1] * (m[r1][c0] * m[r2][c2] - m[r2][c0] * m[r1][c2]) +
           m[r0][c2] * (m[r1][c0] * m[r2][c1] - m[r2][c0] * m[r1][c1]);
}

// Four floats handled alike, lane by lane (one SSE register on both targets): the cofactors of one
// row come out of one expression, each lane rounded as its scalar expression would be, so the
// results are the bits of the scalar sums.
using Lanes = float __attribute__((vector_size(16)));

#define HOLVEK_LANES(a, b, i0, i1, i2, i3) __builtin_shufflevector(a, b, i0, i1, i2, i3)

inline Lanes load(const float (&row)[4])
{
    Lanes v;
    std::memcpy(&v, row, sizeof v);
    return v;
}

// The six 2x2 determinants of rows p and q, by column pairs 01, 02, 03, 12 in low and 13, 23 (twice)
// in high.
struct Minors2
{
    Lanes low;
    Lanes high;
};

inline Minors2 minors2(Lanes p, Lanes q)
{
    return Minors2{HOLVEK_LANES(p, p, 0, 0, 0, 1) * HOLVEK_LANES(q, q, 1, 2, 3, 2) -
                       HOLVEK_LANES(p, p, 1, 2, 3, 2) * HOLVEK_LANES(q, q, 0, 0, 0, 1),
                   HOLVEK_LANES(p, p, 1, 2, 1, 2) * HOLVEK_LANES(q, q, 3, 3, 3, 3) -
                       HOLVEK_LANES(p, p, 3, 3, 3, 3) * HOLVEK_LANES(q, q, 1, 2, 1, 2)};
}

// With the 2x2 determinants of two rows and a third row r, the 3x3 determinants of those rows without
// column 0, 1, 2 and 3 respectively (expanded along r), unsigned. Determinant k of minors2 is lane k
// of low, then of high.
inline Lanes cofactorLanes(const Minors2& d, Lanes r)
{
    return HOLVEK_LANES(d.low, d.high, 5, 5, 4, 3) * HOLVEK_LANES(r, r, 1, 0, 0, 0) -
           HOLVEK_LANES(d.low, d.high, 4, 2, 2, 1) * HOLVEK_LANES(r, r, 2, 2, 1, 1) +
           HOLVEK_LANES(d.low, d.low, 3, 1, 0, 0) * HOLVEK_LANES(r, r, 3, 3, 3, 2);
}

} // namespace

const Matrix4& Matrix4::ZERO()
{
    static const Matrix4 value(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               0.0f);
    return value;
}

const Matrix4& Matrix4::IDENTITY()
{
    static const Matrix4 value(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               1.0f);
    return value;
}

const Matrix4& Matrix4::CLIPSPACE2DTOIMAGESPACE()
{
    static const Matrix4 value(0.5f, 0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                               0.0f, 1.0f);
    return value;
}

Matrix4 Matrix4::operator+(const Matrix4& b) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][j] + b.m[i][j];
    return r;
}

Matrix4 Matrix4::operator-(const Matrix4& b) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][j] - b.m[i][j];
    return r;
}

Matrix4 Matrix4::operator*(float s) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][j] * s;
    return r;
}

bool Matrix4::operator==(const Matrix4& other) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return true;
}

Vector3 Matrix4::getScale() const
{
    return Vector3(std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]),
                   std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1] + m[1][2] * m[1][2]),
                   std::sqrt(m[2][0] * m[2][0] + m[2][1] * m[2][1] + m[2][2] * m[2][2]));
}

bool Matrix4::hasScale() const
{
    Matrix3 upper;
    extract3x3Matrix(upper);
    return upper.hasScale();
}

Matrix4 Matrix4::adjoint() const
{
    return Matrix4(minor(m, 1, 2, 3, 1, 2, 3), -minor(m, 0, 2, 3, 1, 2, 3), minor(m, 0, 1, 3, 1, 2, 3),
                   -minor(m, 0, 1, 2, 1, 2, 3),

                   -minor(m, 1, 2, 3, 0, 2, 3), minor(m, 0, 2, 3, 0, 2, 3), -minor(m, 0, 1, 3, 0, 2, 3),
                   minor(m, 0, 1, 2, 0, 2, 3),

                   minor(m, 1, 2, 3, 0, 1, 3), -minor(m, 0, 2, 3, 0, 1, 3), minor(m, 0, 1, 3, 0, 1, 3),
                   -minor(m, 0, 1, 2, 0, 1, 3),

                   -minor(m, 1, 2, 3, 0, 1, 2), minor(m, 0, 2, 3, 0, 1, 2), -minor(m, 0, 1, 3, 0, 1, 2),
                   minor(m, 0, 1, 2, 0, 1, 2));
}

float Matrix4::determinant() const
{
    return m[0][0] * minor(m, 1, 2, 3, 1, 2, 3) - m[0][1] * minor(m, 1, 2, 3, 0, 2, 3) +
           m[0][2] * minor(m, 1, 2, 3, 0, 1, 3) - m[0][3] * minor(m, 1, 2, 3, 0, 1, 2);
}

Matrix4 Matrix4::inverse() const
{
    const Lanes row0 = load(m[0]), row1 = load(m[1]), row2 = load(m[2]), row3 = load(m[3]);
    // 2x2 determinants of rows 2 and 3; the cofactors of rows 0 and 1 come from them, and row 0's
    // give the determinant (expansion along the first row).
    const Minors2 lower = minors2(row2, row3);
    const Lanes c0 = cofactorLanes(lower, row1) * Lanes{1.0f, -1.0f, 1.0f, -1.0f};
    const Lanes terms = c0 * row0;
    const float invDet = 1.0f / (terms[0] + terms[1] + terms[2] + terms[3]);
    const Lanes plus{invDet, invDet, invDet, invDet};
    const Lanes minusFirst{-invDet, invDet, -invDet, invDet};
    const Lanes plusFirst{invDet, -invDet, invDet, -invDet};
    // Column j of the inverse is the signed cofactors of row j, over the determinant.
    const Lanes d0 = c0 * plus;
    const Lanes d1 = cofactorLanes(lower, row0) * minusFirst;
    const Lanes d2 = cofactorLanes(minors2(row1, row3), row0) * plusFirst;
    const Lanes d3 = cofactorLanes(minors2(row1, row2), row0) * minusFirst;
    // The columns turned into rows.
    const Lanes t01 = HOLVEK_LANES(d0, d1, 0, 4, 1, 5), t23 = HOLVEK_LANES(d2, d3, 0, 4, 1, 5);
    const Lanes b01 = HOLVEK_LANES(d0, d1, 2, 6, 3, 7), b23 = HOLVEK_LANES(d2, d3, 2, 6, 3, 7);
    const Lanes rows[4] = {HOLVEK_LANES(t01, t23, 0, 1, 4, 5), HOLVEK_LANES(t01, t23, 2, 3, 6, 7),
                           HOLVEK_LANES(b01, b23, 0, 1, 4, 5), HOLVEK_LANES(b01, b23, 2, 3, 6, 7)};
    Matrix4 result;
    std::memcpy(result.m, rows, sizeof result.m);
    return result;
}

Matrix4 Matrix4::inverseAffine() const
{
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];

    // Cofactors of row 0 of the 3x3, which also give its determinant.
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m12 * m20 - m10 * m22;
    const float c02 = m10 * m21 - m11 * m20;
    const float invDet = 1.0f / (m00 * c00 + m01 * c01 + m02 * c02);

    const float r00 = c00 * invDet;
    const float r10 = c01 * invDet;
    const float r20 = c02 * invDet;
    const float r01 = (m02 * m21 - m01 * m22) * invDet;
    const float r11 = (m00 * m22 - m02 * m20) * invDet;
    const float r21 = (m01 * m20 - m00 * m21) * invDet;
    const float r02 = (m01 * m12 - m02 * m11) * invDet;
    const float r12 = (m02 * m10 - m00 * m12) * invDet;
    const float r22 = (m00 * m11 - m01 * m10) * invDet;

    // The new translation undoes the old one after the inverted 3x3: -A^-1 t.
    const float tx = m[0][3], ty = m[1][3], tz = m[2][3];
    const float r03 = -(r00 * tx + r01 * ty + r02 * tz);
    const float r13 = -(r10 * tx + r11 * ty + r12 * tz);
    const float r23 = -(r20 * tx + r21 * ty + r22 * tz);

    return Matrix4(r00, r01, r02, r03, r10, r11, r12, r13, r20, r21, r22, r23, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::swap(Matrix4& other)
{
    if (&other == this)
        return;
    const Matrix4 t = other;
    other = *this;
    *this = t;
}

std::ostream& operator<<(std::ostream& stream, const Matrix4& a)
{
    stream << "Matrix4(";
    for (int r = 0; r < 4; ++r)
    {
        stream << " row" << r << "{";
        for (int c = 0; c < 4; ++c)
            stream << a.m[r][c] << " ";
        stream << "}";
    }
    stream << ")";
    return stream;
}

// The members that work with a Quaternion.

Matrix4::Matrix4(const Quaternion& rotation) : Matrix4(detail::rotationMatrix(rotation)) {}

Quaternion Matrix4::extractQuaternion() const
{
    Matrix3 upper;
    extract3x3Matrix(upper);
    return Quaternion(upper);
}

void Matrix4::makeTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation)
{
    // R * diag(scale): column c of the rotation times scale[c].
    const Matrix3 r = detail::rotationMatrix(orientation);
    set(r.m[0][0] * scale.x, r.m[0][1] * scale.y, r.m[0][2] * scale.z, position.x, //
        r.m[1][0] * scale.x, r.m[1][1] * scale.y, r.m[1][2] * scale.z, position.y, //
        r.m[2][0] * scale.x, r.m[2][1] * scale.y, r.m[2][2] * scale.z, position.z, //
        0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::makeInverseTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation)
{
    const Vector3 invScale(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z);
    const Quaternion invRotation = orientation.Inverse();
    // The reciprocal scale goes onto the negated position before the rotation; exact for uniform scale.
    const Vector3 t = invRotation * ((-position) * invScale);
    // diag(1 / scale) * R^-1: row r of the inverse rotation times invScale[r].
    const Matrix3 r = detail::rotationMatrix(invRotation);
    set(invScale.x * r.m[0][0], invScale.x * r.m[0][1], invScale.x * r.m[0][2], t.x, //
        invScale.y * r.m[1][0], invScale.y * r.m[1][1], invScale.y * r.m[1][2], t.y, //
        invScale.z * r.m[2][0], invScale.z * r.m[2][1], invScale.z * r.m[2][2], t.z, //
        0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::decomposition(Vector3& position, Vector3& scale, Quaternion& orientation) const
{
    Matrix3 upper;
    extract3x3Matrix(upper);
    Matrix3 rotation;
    Vector3 shear;
    upper.QDUDecomposition(rotation, scale, shear);
    orientation = Quaternion(rotation);
    position = getTrans();
}

} // namespace holvek::common
