#pragma once

#include <cmath>

namespace holvek::calibration
{

// A point or direction in double precision: the solvers sum many millimetre-sized differences of
// positions half a metre from the origin, which single precision would round away.
struct Vector3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3d operator+(const Vector3d& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3d operator-(const Vector3d& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vector3d& b) const { return x * b.x + y * b.y + z * b.z; }
    Vector3d cross(const Vector3d& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

// A 3 x 3 matrix in double precision, row-major for column vectors (m[row][col], p' = M * p).
struct Matrix3d
{
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

    static Matrix3d identity()
    {
        Matrix3d r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0;
        return r;
    }
    Vector3d operator*(const Vector3d& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Matrix3d operator*(const Matrix3d& b) const
    {
        Matrix3d r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        return r;
    }
    Matrix3d transpose() const
    {
        Matrix3d r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[j][i];
        return r;
    }
    // The angle of this rotation, degrees: acos((trace - 1) / 2), kept in [0, 180].
    double rotationAngleDegrees() const
    {
        const double c = (m[0][0] + m[1][1] + m[2][2] - 1.0) * 0.5;
        return std::acos(c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c) * 180.0 / 3.14159265358979323846;
    }
};

} // namespace holvek::calibration
