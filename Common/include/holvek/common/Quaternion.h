#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Vector3.h"

#include <cmath>
#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

/// A rotation as a quaternion (w, x, y, z), w the scalar part. The unit quaternion (cos(t/2),
/// sin(t/2) * axis) turns a column vector by t about the unit axis, right-handed, as q v q*, which
/// is the same rotation as the matrix that ToRotationMatrix builds. q1 * q2 applies q2 first.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Quaternion
{
public:
    /// The components: w the scalar part, (x, y, z) the vector part.
    ///@{
    float w;
    float x;
    float y;
    float z;
    ///@}

    /// From components; the default is the identity rotation (1, 0, 0, 0).
    Quaternion(float fW = 1.0f, float fX = 0.0f, float fY = 0.0f, float fZ = 0.0f) : w(fW), x(fX), y(fY), z(fZ) {}
    /// The rotation of a rotation matrix (FromRotationMatrix).
    explicit Quaternion(const Matrix3& rotation) { FromRotationMatrix(rotation); }
    /// The rotation by angle about a unit axis (the axis is not normalised).
    Quaternion(const Radian& angle, const Vector3& axis) { FromAngleAxis(angle, axis); }
    /// The rotation whose matrix has the three axes (or axes[0] to axes[2]) as columns.
    ///@{
    Quaternion(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) { FromAxes(xAxis, yAxis, zAxis); }
    explicit Quaternion(const Vector3* axes) { FromAxes(axes); }
    ///@}

    /// Four floats in the order w, x, y, z.
    explicit Quaternion(const float* values) : w(values[0]), x(values[1]), y(values[2]), z(values[3]) {}

    /// Copies the four components.
    ///@{
    Quaternion(const Quaternion& other) = default;
    Quaternion& operator=(const Quaternion& other) = default;
    ///@}

    /// Component access: index 0 is w, then x, y, z; ptr() the four in that order. No range check:
    /// valid indices are 0 to 3.
    ///@{
    float operator[](std::size_t i) const { return (&w)[i]; }
    float& operator[](std::size_t i) { return (&w)[i]; }
    float* ptr() { return &w; }
    const float* ptr() const { return &w; }
    ///@}

    /// Exact comparison of all four components (q and -q, the same rotation, differ here; see
    /// equals).
    ///@{
    bool operator==(const Quaternion& q) const { return w == q.w && x == q.x && y == q.y && z == q.z; }
    bool operator!=(const Quaternion& q) const { return !operator==(q); }
    ///@}

    /// Exchanges the components with other's.
    void swap(Quaternion& other);

    /// For a rotation matrix; anything else gives a meaningless quaternion.
    void FromRotationMatrix(const Matrix3& rotation);
    /// Rows (1 - (tyy + tzz), txy - twz, txz + twy), (txy + twz, 1 - (txx + tzz), tyz - twx), (txz
    /// - twy, tyz + twx, 1 - (txx + tyy)) with tab = 2 a b; not normalised first.
    void ToRotationMatrix(Matrix3& rotation) const;
    /// (cos(angle/2), sin(angle/2) * axis): the rotation by angle about a unit axis (the axis is
    /// not normalised).
    void FromAngleAxis(const Radian& angle, const Vector3& axis);
    /// Angle in [0, 2 pi] (or the same in degrees) and unit axis; (0, UNIT_X) when the vector part
    /// is zero.
    ///@{
    void ToAngleAxis(Radian& angle, Vector3& axis) const;
    void ToAngleAxis(Degree& angle, Vector3& axis) const;
    ///@}

    /// The rotation whose matrix has the three axes (or axes[0] to axes[2]) as columns.
    ///@{
    void FromAxes(const Vector3* axes);
    void FromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
    ///@}

    /// The columns of ToRotationMatrix.
    ///@{
    void ToAxes(Vector3* axes) const;
    void ToAxes(Vector3& xAxis, Vector3& yAxis, Vector3& zAxis) const;
    ///@}

    /// Column 0, 1 or 2 of the rotation matrix, computed directly.
    ///@{
    Vector3 xAxis() const;
    Vector3 yAxis() const;
    Vector3 zAxis() const;
    ///@}

    /// Sum and difference, component by component.
    ///@{
    Quaternion operator+(const Quaternion& q) const { return Quaternion(w + q.w, x + q.x, y + q.y, z + q.z); }
    Quaternion operator-(const Quaternion& q) const { return Quaternion(w - q.w, x - q.x, y - q.y, z - q.z); }
    ///@}

    /// All four components negated: the same rotation.
    Quaternion operator-() const { return Quaternion(-w, -x, -y, -z); }
    /// Every component times s.
    Quaternion operator*(float s) const { return Quaternion(s * w, s * x, s * y, s * z); }
    /// The Hamilton product this * q: q acts first on a vector.
    Quaternion operator*(const Quaternion& q) const
    {
        return Quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                          w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x);
    }
    /// Turns v by this unit quaternion: with u = (x, y, z), v + 2w (u x v) + 2 u x (u x v).
    Vector3 operator*(const Vector3& v) const
    {
        const Vector3 u(x, y, z);
        const Vector3 uv = u.crossProduct(v);
        const Vector3 uuv = u.crossProduct(uv);
        return v + uv * (2.0f * w) + uuv * 2.0f;
    }

    /// The four-component dot product.
    float Dot(const Quaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }
    /// The squared length.
    float Norm() const { return w * w + x * x + y * y + z * z; }
    /// Divides by the length and returns the squared length before; a zero quaternion becomes
    /// non-finite.
    float normalise()
    {
        const float norm = Norm();
        const float len = std::sqrt(norm);
        w /= len;
        x /= len;
        y /= len;
        z /= len;
        return norm;
    }
    /// (w, -x, -y, -z) / Norm(), or ZERO for a zero quaternion.
    Quaternion Inverse() const
    {
        const float norm = Norm();
        if (norm > 0.0f)
            return Quaternion(w / norm, -x / norm, -y / norm, -z / norm);
        return Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    }
    /// The conjugate, the inverse of a unit quaternion.
    Quaternion UnitInverse() const { return Quaternion(w, -x, -y, -z); }
    /// For a pure quaternion (0, a * axis): (cos a, sin a * axis).
    Quaternion Exp() const;
    /// For a unit quaternion (cos a, sin a * axis): (0, a * axis).
    Quaternion Log() const;

    /// The same rotation within tolerance: the angle acos(Dot) is near 0 or near pi (q and -q).
    bool equals(const Quaternion& q, const Radian& tolerance) const;

    /// Spherical interpolation, t in [0, 1], at constant angular speed; nearly parallel ends are
    /// interpolated linearly and normalised. shortestPath turns q to -q when that is closer to p.
    static Quaternion Slerp(float t, const Quaternion& p, const Quaternion& q, bool shortestPath = false);
    /// Slerp that turns extraSpins further half turns on the way (no shortest-path flip).
    static Quaternion SlerpExtraSpins(float t, const Quaternion& p, const Quaternion& q, int extraSpins);
    /// Linear interpolation, normalised: cheaper than Slerp, but not at constant speed.
    static Quaternion nlerp(float t, const Quaternion& p, const Quaternion& q, bool shortestPath = false);
    /// Spherical cubic interpolation from p to q with the control points a and b of Intermediate.
    static Quaternion Squad(float t, const Quaternion& p, const Quaternion& a, const Quaternion& b, const Quaternion& q,
                            bool shortestPath = false);
    /// The Squad control points a and b around q1 from its neighbours q0 and q2 (unit quaternions).
    static void Intermediate(const Quaternion& q0, const Quaternion& q1, const Quaternion& q2, Quaternion& a,
                             Quaternion& b);

    /// Angles about z (roll), x (pitch) and y (yaw). With reprojectAxis the angle is read from the
    /// rotated axes (the rotation matrix); without it from the quaternion's own terms.
    ///@{
    Radian getRoll(bool reprojectAxis = true) const;
    Radian getPitch(bool reprojectAxis = true) const;
    Radian getYaw(bool reprojectAxis = true) const;
    ///@}

    /// (a1, a2, a3) of Matrix3::ToEulerAnglesXYZ of the rotation matrix, in radians; the uniqueness
    /// flag is dropped.
    Vector3 computeEulerAngles() const;

    /// True when any component is not a number.
    bool isNaN() const { return Math::isNaN(w) || Math::isNaN(x) || Math::isNaN(y) || Math::isNaN(z); }

    /// Shared immutable instances: (0, 0, 0, 0) and (1, 0, 0, 0).
    ///@{
    static const Quaternion& ZERO();
    static const Quaternion& IDENTITY();
    ///@}
};

/// s * q: every component times s.
/// \relates Quaternion
inline Quaternion operator*(float s, const Quaternion& q)
{
    return q * s;
}

/// Writes "Quaternion(" w ", " x ", " y ", " z ")" in the stream's current float formatting.
/// \relates Quaternion
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Quaternion& q);

} // namespace holvek::common
