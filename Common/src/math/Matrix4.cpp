#include "holvek/common/Matrix4.h"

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
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
    const float m30 = m[3][0], m31 = m[3][1], m32 = m[3][2], m33 = m[3][3];

    // 2x2 determinants of rows 2 and 3, column pairs (01, 02, 03, 12, 13, 23).
    float v0 = m20 * m31 - m21 * m30;
    float v1 = m20 * m32 - m22 * m30;
    float v2 = m20 * m33 - m23 * m30;
    float v3 = m21 * m32 - m22 * m31;
    float v4 = m21 * m33 - m23 * m31;
    float v5 = m22 * m33 - m23 * m32;

    // Cofactors of row 0, which also give the determinant.
    const float c00 = +(v5 * m11 - v4 * m12 + v3 * m13);
    const float c01 = -(v5 * m10 - v2 * m12 + v1 * m13);
    const float c02 = +(v4 * m10 - v2 * m11 + v0 * m13);
    const float c03 = -(v3 * m10 - v1 * m11 + v0 * m12);
    const float invDet = 1.0f / (c00 * m00 + c01 * m01 + c02 * m02 + c03 * m03);

    const float d00 = c00 * invDet;
    const float d10 = c01 * invDet;
    const float d20 = c02 * invDet;
    const float d30 = c03 * invDet;

    // Cofactors of row 1, from the same 2x2 determinants.
    const float d01 = -(v5 * m01 - v4 * m02 + v3 * m03) * invDet;
    const float d11 = +(v5 * m00 - v2 * m02 + v1 * m03) * invDet;
    const float d21 = -(v4 * m00 - v2 * m01 + v0 * m03) * invDet;
    const float d31 = +(v3 * m00 - v1 * m01 + v0 * m02) * invDet;

    // Cofactors of row 2: 2x2 determinants of rows 1 and 3.
    v0 = m10 * m31 - m11 * m30;
    v1 = m10 * m32 - m12 * m30;
    v2 = m10 * m33 - m13 * m30;
    v3 = m11 * m32 - m12 * m31;
    v4 = m11 * m33 - m13 * m31;
    v5 = m12 * m33 - m13 * m32;
    const float d02 = +(v5 * m01 - v4 * m02 + v3 * m03) * invDet;
    const float d12 = -(v5 * m00 - v2 * m02 + v1 * m03) * invDet;
    const float d22 = +(v4 * m00 - v2 * m01 + v0 * m03) * invDet;
    const float d32 = -(v3 * m00 - v1 * m01 + v0 * m02) * invDet;

    // Cofactors of row 3: 2x2 determinants of rows 1 and 2.
    v0 = m10 * m21 - m11 * m20;
    v1 = m10 * m22 - m12 * m20;
    v2 = m10 * m23 - m13 * m20;
    v3 = m11 * m22 - m12 * m21;
    v4 = m11 * m23 - m13 * m21;
    v5 = m12 * m23 - m13 * m22;
    const float d03 = -(v5 * m01 - v4 * m02 + v3 * m03) * invDet;
    const float d13 = +(v5 * m00 - v2 * m02 + v1 * m03) * invDet;
    const float d23 = -(v4 * m00 - v2 * m01 + v0 * m03) * invDet;
    const float d33 = +(v3 * m00 - v1 * m01 + v0 * m02) * invDet;

    return Matrix4(d00, d01, d02, d03, d10, d11, d12, d13, d20, d21, d22, d23, d30, d31, d32, d33);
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

} // namespace holvek::common
