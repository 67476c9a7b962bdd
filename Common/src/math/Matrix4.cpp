#include "holvek/common/Matrix4.h"

#include "RotationMatrix.h"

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

// Four floats handled alike, lane by lane: the cofactors of one row come out of one expression, each
// lane rounded as its scalar expression would be.
struct Lanes
{
    float v[4];
};

Lanes operator*(const Lanes& a, const Lanes& b)
{
    return Lanes{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}

Lanes operator+(const Lanes& a, const Lanes& b)
{
    return Lanes{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

Lanes operator-(const Lanes& a, const Lanes& b)
{
    return Lanes{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}

// The six 2x2 determinants of rows p and q, by column pairs 01, 02, 03, 12, 13, 23.
struct Minors2
{
    float s[6];
};

Minors2 minors2(const float (&p)[4], const float (&q)[4])
{
    return Minors2{{p[0] * q[1] - p[1] * q[0], p[0] * q[2] - p[2] * q[0], p[0] * q[3] - p[3] * q[0],
                    p[1] * q[2] - p[2] * q[1], p[1] * q[3] - p[3] * q[1], p[2] * q[3] - p[3] * q[2]}};
}

// With the 2x2 determinants of two rows and a third row r, the 3x3 determinants of those rows without
// column 0, 1, 2 and 3 respectively (expanded along r), unsigned.
Lanes cofactorLanes(const Minors2& d, const float (&r)[4])
{
    const float* s = d.s;
    return Lanes{{s[5], s[5], s[4], s[3]}} * Lanes{{r[1], r[0], r[0], r[0]}} -
           Lanes{{s[4], s[2], s[2], s[1]}} * Lanes{{r[2], r[2], r[1], r[1]}} +
           Lanes{{s[3], s[1], s[0], s[0]}} * Lanes{{r[3], r[3], r[3], r[2]}};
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
    // 2x2 determinants of rows 2 and 3; the cofactors of rows 0 and 1 come from them, and row 0's
    // give the determinant (expansion along the first row).
    const Minors2 lower = minors2(m[2], m[3]);
    const Lanes c0 = cofactorLanes(lower, m[1]) * Lanes{{1.0f, -1.0f, 1.0f, -1.0f}};
    const float invDet = 1.0f / (c0.v[0] * m[0][0] + c0.v[1] * m[0][1] + c0.v[2] * m[0][2] + c0.v[3] * m[0][3]);
    const Lanes scale{{invDet, invDet, invDet, invDet}};
    // Column j of the inverse is the signed cofactors of row j, over the determinant.
    const Lanes d0 = c0 * scale;
    const Lanes d1 = cofactorLanes(lower, m[0]) * Lanes{{-invDet, invDet, -invDet, invDet}};
    const Lanes d2 = cofactorLanes(minors2(m[1], m[3]), m[0]) * Lanes{{invDet, -invDet, invDet, -invDet}};
    const Lanes d3 = cofactorLanes(minors2(m[1], m[2]), m[0]) * Lanes{{-invDet, invDet, -invDet, invDet}};
    return Matrix4(d0.v[0], d1.v[0], d2.v[0], d3.v[0], d0.v[1], d1.v[1], d2.v[1], d3.v[1], d0.v[2], d1.v[2], d2.v[2],
                   d3.v[2], d0.v[3], d1.v[3], d2.v[3], d3.v[3]);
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
