/*
 * Converts rotations between quaternion, 3x3 matrix, angle and axis, axis triple and Euler angles.
 * The axis-triple and Euler conversions go through FromRotationMatrix and ToRotationMatrix, while
 * xAxis, yAxis and zAxis each work out one column of that matrix straight from the components. The
 * matrix and axis formulas take the quaternion as unit length and do not normalise it, so a
 * drifted length shows up in their results.
 */
#include "holvek/common/Quaternion.h"

#include <ostream>

namespace holvek::common
{

namespace
{

// (w, coefficient * (q.x, q.y, q.z)): the vector part of Exp and Log.
Quaternion withVectorScaled(const Quaternion& q, float w, float coefficient)
{
    return Quaternion(w, coefficient * q.x, coefficient * q.y, coefficient * q.z);
}

} // namespace

void Quaternion::swap(Quaternion& other)
{
    const Quaternion t = other;
    other = *this;
    *this = t;
}

// For a unit quaternion the trace is 4w^2 - 1, so a positive trace means |w| > 0.5 and dividing by
// 4w is well conditioned. A quarter turn about z has trace 1: root is 1.414, w is 0.707, root
// becomes 0.354 and z is (1 - (-1)) * 0.354 = 0.707.
void Quaternion::FromRotationMatrix(const Matrix3& rotation)
{
    const auto& m = rotation.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        float root = std::sqrt(trace + 1.0f); // 2w
        w = 0.5f * root;
        root = 0.5f / root; // 1 / 4w
        x = (m[2][1] - m[1][2]) * root;
        y = (m[0][2] - m[2][0]) * root;
        z = (m[1][0] - m[0][1]) * root;
        return;
    }
    // A small or negative trace would lose w to cancellation: start from the largest diagonal element,
    // whose vector component is then the largest one.
    static const std::size_t next[3] = {1, 2, 0};
    std::size_t i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    // j and k follow i cyclically, which keeps the sign of the difference that gives w right. A
    // half turn about y has the diagonal -1, 1, -1: i is 1, j is 2, k is 0 and root is 2, so y is
    // 1 and w is 0.
    const std::size_t j = next[i];
    const std::size_t k = next[j];
    float root = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float* vector[3] = {&x, &y, &z};
    *vector[i] = 0.5f * root;
    root = 0.5f / root;
    w = (m[k][j] - m[j][k]) * root;
    *vector[j] = (m[j][i] + m[i][j]) * root;
    *vector[k] = (m[k][i] + m[i][k]) * root;
}

// The elements are built from doubled products, so the result is a rotation only for unit length;
// a zero quaternion gives the identity matrix.
void Quaternion::ToRotationMatrix(Matrix3& rotation) const
{
    const float tx = x + x;
    const float ty = y + y;
    const float tz = z + z;
    const float twx = tx * w;
    const float twy = ty * w;
    const float twz = tz * w;
    const float txx = tx * x;
    const float txy = ty * x;
    const float txz = tz * x;
    const float tyy = ty * y;
    const float tyz = tz * y;
    const float tzz = tz * z;
    auto& m = rotation.m;
    m[0][0] = 1.0f - (tyy + tzz);
    m[0][1] = txy - twz;
    m[0][2] = txz + twy;
    m[1][0] = txy + twz;
    m[1][1] = 1.0f - (txx + tzz);
    m[1][2] = tyz - twx;
    m[2][0] = txz - twy;
    m[2][1] = tyz + twx;
    m[2][2] = 1.0f - (txx + tyy);
}

// The axis is used as given: its length scales the vector part, so a unit result needs a unit
// axis.
void Quaternion::FromAngleAxis(const Radian& angle, const Vector3& axis)
{
    const float halfAngle = 0.5f * angle.valueRadians();
    const float s = std::sin(halfAngle);
    w = std::cos(halfAngle);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

void Quaternion::ToAngleAxis(Radian& angle, Vector3& axis) const
{
    const float squaredLength = x * x + y * y + z * z;
    if (squaredLength > 0.0f)
    {
        // w is the cosine of half the angle, hence the doubling; a negative w gives an angle above
        // pi.
        angle = Math::ACos(w) * 2.0f;
        const float invLength = Math::InvSqrt(squaredLength);
        axis.x = x * invLength;
        axis.y = y * invLength;
        axis.z = z * invLength;
    }
    else
    {
        // No rotation: any axis serves.
        angle = Radian(0.0f);
        axis = Vector3::UNIT_X();
    }
}

void Quaternion::ToAngleAxis(Degree& angle, Vector3& axis) const
{
    Radian radians;
    ToAngleAxis(radians, axis);
    angle = radians;
}

void Quaternion::FromAxes(const Vector3* axes)
{
    FromAxes(axes[0], axes[1], axes[2]);
}

void Quaternion::FromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis)
{
    Matrix3 rotation;
    rotation.FromAxes(xAxis, yAxis, zAxis);
    FromRotationMatrix(rotation);
}

void Quaternion::ToAxes(Vector3* axes) const
{
    ToAxes(axes[0], axes[1], axes[2]);
}

void Quaternion::ToAxes(Vector3& xAxis, Vector3& yAxis, Vector3& zAxis) const
{
    Matrix3 rotation;
    ToRotationMatrix(rotation);
    xAxis = rotation.GetColumn(0);
    yAxis = rotation.GetColumn(1);
    zAxis = rotation.GetColumn(2);
}

Vector3 Quaternion::xAxis() const
{
    const float ty = y + y;
    const float tz = z + z;
    return Vector3(1.0f - (ty * y + tz * z), ty * x + tz * w, tz * x - ty * w);
}

Vector3 Quaternion::yAxis() const
{
    const float tx = x + x;
    const float ty = y + y;
    const float tz = z + z;
    return Vector3(ty * x - tz * w, 1.0f - (tx * x + tz * z), tz * y + tx * w);
}

Vector3 Quaternion::zAxis() const
{
    const float tx = x + x;
    const float ty = y + y;
    const float tz = z + z;
    return Vector3(tz * x + ty * w, tz * y - tx * w, 1.0f - (tx * x + ty * y));
}

// Ignores w and reads the vector part as a unit axis times half the rotation angle: (0, a * axis)
// becomes (cos a, sin a * axis).
Quaternion Quaternion::Exp() const
{
    const float angle = std::sqrt(x * x + y * y + z * z);
    const float s = std::sin(angle);
    // sin(a) / a tends to 1: below the threshold the vector part is kept as it is.
    if (Math::Abs(s) >= Math::SQRT_EPSILON())
        return withVectorScaled(*this, std::cos(angle), s / angle);
    return Quaternion(std::cos(angle), x, y, z);
}

Quaternion Quaternion::Log() const
{
    // At w = 1 or -1 a unit quaternion has a zero vector part, so the result is zero without
    // dividing by a zero sine.
    if (Math::Abs(w) < 1.0f)
    {
        const float angle = Math::ACos(w).valueRadians();
        const float s = std::sin(angle);
        // a / sin(a) tends to 1: below the threshold the vector part is kept as it is.
        if (Math::Abs(s) >= Math::SQRT_EPSILON())
            return withVectorScaled(*this, 0.0f, angle / s);
    }
    return Quaternion(0.0f, x, y, z);
}

bool Quaternion::equals(const Quaternion& q, const Radian& tolerance) const
{
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so the tolerance bounds that half: a quarter turn against the identity gives 0.785, not
    // 1.571.
    const float angle = Math::ACos(Dot(q)).valueRadians();
    // q and -q are the same rotation: their dot product gives the angle pi.
    return Math::Abs(angle) <= tolerance.valueRadians() ||
           Math::floatEqual(angle, Math::PI(), tolerance.valueRadians());
}

// For unit length both branches agree up to rounding, since w^2 + x^2 - y^2 - z^2 equals 1 - 2(y^2
// + z^2).
Radian Quaternion::getRoll(bool reprojectAxis) const
{
    if (reprojectAxis)
    {
        const Vector3 turnedX = xAxis();
        return Math::ATan2(turnedX.y, turnedX.x);
    }
    return Math::ATan2(2.0f * (x * y + w * z), w * w + x * x - y * y - z * z);
}

Radian Quaternion::getPitch(bool reprojectAxis) const
{
    if (reprojectAxis)
    {
        const Vector3 turnedY = yAxis();
        return Math::ATan2(turnedY.z, turnedY.y);
    }
    return Math::ATan2(2.0f * (y * z + w * x), w * w - x * x - y * y + z * z);
}

// Reprojection covers the full circle, while the arcsine stays within a quarter turn of zero: a
// 120 degree turn about y gives 120 degrees with reprojectAxis and 60 without.
Radian Quaternion::getYaw(bool reprojectAxis) const
{
    if (reprojectAxis)
    {
        const Vector3 turnedZ = zAxis();
        return Math::ATan2(turnedZ.x, turnedZ.z);
    }
    return Math::ASin(-2.0f * (x * z - w * y));
}

Vector3 Quaternion::computeEulerAngles() const
{
    Matrix3 rotation;
    ToRotationMatrix(rotation);
    Radian a1(0.0f);
    Radian a2(0.0f);
    Radian a3(0.0f);
    rotation.ToEulerAnglesXYZ(a1, a2, a3);
    return Vector3(a1.valueRadians(), a2.valueRadians(), a3.valueRadians());
}

const Quaternion& Quaternion::ZERO()
{
    static const Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

const Quaternion& Quaternion::IDENTITY()
{
    static const Quaternion value(1.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

std::ostream& operator<<(std::ostream& stream, const Quaternion& q)
{
    return stream << "Quaternion(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

} // namespace holvek::common
