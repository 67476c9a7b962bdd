#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"

#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

class Quaternion;

/// A 3D float vector (x, y, z): points, directions and scales. The cross product is right-handed
/// (UNIT_X x UNIT_Y = UNIT_Z). The default constructor leaves the components uninitialised.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Vector3
{
public:
    /// The components.
    ///@{
    float x;
    float y;
    float z;
    ///@}

    /// Construction from components, one value for all three, or an array of three (ints
    /// converted). The default constructor leaves the components uninitialised.
    ///@{
    Vector3() = default;
    Vector3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
    explicit Vector3(float scalar) : x(scalar), y(scalar), z(scalar) {}
    explicit Vector3(const float coordinates[3]) : x(coordinates[0]), y(coordinates[1]), z(coordinates[2]) {}
    explicit Vector3(float* const coordinates) : x(coordinates[0]), y(coordinates[1]), z(coordinates[2]) {}
    explicit Vector3(const int coordinates[3])
        : x(static_cast<float>(coordinates[0])), y(static_cast<float>(coordinates[1])),
          z(static_cast<float>(coordinates[2]))
    {
    }
    ///@}

    /// Component access: [0] is x, [1] y, [2] z, ptr() the three in order. No range check: valid
    /// indices are 0 to 2.
    ///@{
    float operator[](std::size_t i) const { return (&x)[i]; }
    float& operator[](std::size_t i) { return (&x)[i]; }
    float* ptr() { return &x; }
    const float* ptr() const { return &x; }
    ///@}

    /// Sets all three components to scalar.
    Vector3& operator=(float scalar)
    {
        x = scalar;
        y = scalar;
        z = scalar;
        return *this;
    }

    /// Exact comparison, component by component.
    ///@{
    bool operator==(const Vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3& v) const { return x != v.x || y != v.y || z != v.z; }
    ///@}

    /// True only when every component is strictly smaller (greater): a partial order for boxes.
    ///@{
    bool operator<(const Vector3& v) const { return x < v.x && y < v.y && z < v.z; }
    bool operator>(const Vector3& v) const { return x > v.x && y > v.y && z > v.z; }
    ///@}

    /// Arithmetic component by component, with a vector or a scalar; a division by a scalar is one
    /// division, then products. Unary + gives the vector itself, unary - its negation.
    ///@{
    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator*(const Vector3& v) const { return Vector3(x * v.x, y * v.y, z * v.z); }
    Vector3 operator/(const Vector3& v) const { return Vector3(x / v.x, y / v.y, z / v.z); }
    Vector3 operator*(float scalar) const { return Vector3(x * scalar, y * scalar, z * scalar); }
    /// One division, then products.
    Vector3 operator/(float scalar) const
    {
        const float inv = 1.0f / scalar;
        return Vector3(x * inv, y * inv, z * inv);
    }
    const Vector3& operator+() const { return *this; }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    ///@}

    /// Arithmetic in place, component by component, with a vector or a scalar; a division by a
    /// scalar is one division, then products.
    ///@{
    Vector3& operator+=(const Vector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(const Vector3& v)
    {
        x *= v.x;
        y *= v.y;
        z *= v.z;
        return *this;
    }
    Vector3& operator/=(const Vector3& v)
    {
        x /= v.x;
        y /= v.y;
        z /= v.z;
        return *this;
    }
    Vector3& operator+=(float scalar)
    {
        x += scalar;
        y += scalar;
        z += scalar;
        return *this;
    }
    Vector3& operator-=(float scalar)
    {
        x -= scalar;
        y -= scalar;
        z -= scalar;
        return *this;
    }
    Vector3& operator*=(float scalar)
    {
        x *= scalar;
        y *= scalar;
        z *= scalar;
        return *this;
    }
    Vector3& operator/=(float scalar)
    {
        const float inv = 1.0f / scalar;
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
    ///@}

    /// Length, squared length, distance to v, squared distance and dot product (x v.x + y v.y + z
    /// v.z).
    ///@{
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float squaredLength() const { return x * x + y * y + z * z; }
    float distance(const Vector3& v) const { return (*this - v).length(); }
    float squaredDistance(const Vector3& v) const { return (*this - v).squaredLength(); }
    float dotProduct(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    ///@}

    /// |x v.x| + |y v.y| + |z v.z|.
    float absDotProduct(const Vector3& v) const { return std::fabs(x * v.x) + std::fabs(y * v.y) + std::fabs(z * v.z); }

    /// Scales to unit length unless the length is 1e-8 or less (then the vector is left as it is);
    /// returns the length before, so a result <= 1e-8 tells the caller the vector was degenerate.
    float normalise()
    {
        const float len = std::sqrt(x * x + y * y + z * z);
        if (len > 1e-08f)
        {
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
        return len;
    }
    /// A copy, normalised as normalise() does.
    Vector3 normalisedCopy() const
    {
        // The squares as one vector, as glm forms them: GCC then loads the components one by one
        // instead of as a pair it has to take apart again (the same products, sum and result).
        const Vector3 squares(x * x, y * y, z * z);
        const float len = std::sqrt(squares.x + squares.y + squares.z);
        return len > 1e-08f ? *this * (1.0f / len) : *this;
    }

    /// this x v, right-handed: (y v.z - z v.y, z v.x - x v.z, x v.y - y v.x).
    Vector3 crossProduct(const Vector3& v) const
    {
        return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    /// (this + v) / 2.
    Vector3 midPoint(const Vector3& v) const { return Vector3((x + v.x) * 0.5f, (y + v.y) * 0.5f, (z + v.z) * 0.5f); }
    /// Each component the smaller (makeFloor) or the larger (makeCeil) of this one and v's.
    ///@{
    void makeFloor(const Vector3& v)
    {
        if (v.x < x)
            x = v.x;
        if (v.y < y)
            y = v.y;
        if (v.z < z)
            z = v.z;
    }
    void makeCeil(const Vector3& v)
    {
        if (v.x > x)
            x = v.x;
        if (v.y > y)
            y = v.y;
        if (v.z > z)
            z = v.z;
    }
    ///@}

    /// A unit vector at right angles to this: this x UNIT_X, or this x UNIT_Y when that is (nearly)
    /// zero.
    Vector3 perpendicular() const;
    /// The angle in [0, pi]; zero-length vectors count as length 1e-6, so two zero vectors give
    /// pi/2.
    Radian angleBetween(const Vector3& v) const;
    /// True when the squared length is below 1e-12.
    bool isZeroLength() const { return x * x + y * y + z * z < 1e-12f; }
    /// this - 2 (this . normal) normal.
    Vector3 reflect(const Vector3& normal) const { return *this - normal * (2.0f * dotProduct(normal)); }

    /// Math::floatEqual on each component pair.
    bool positionEquals(const Vector3& v, float tolerance = 1e-03f) const
    {
        return Math::floatEqual(x, v.x, tolerance) && Math::floatEqual(y, v.y, tolerance) &&
               Math::floatEqual(z, v.z, tolerance);
    }
    /// A tolerance relative to the lengths: squaredDistance(v) <= (|this|^2 + |v|^2) * tolerance.
    bool positionCloses(const Vector3& v, float tolerance = 1e-03f) const
    {
        return squaredDistance(v) <= (squaredLength() + v.squaredLength()) * tolerance;
    }
    /// For unit vectors (nothing is normalised): the angle between them is at most tolerance.
    bool directionEquals(const Vector3& v, const Radian& tolerance) const;

    /// The largest component; of equal values the later component is returned.
    float maxValue() const
    {
        float value = x;
        if (y >= value)
            value = y;
        if (z >= value)
            value = z;
        return value;
    }
    /// True when any component is not a number.
    bool isNaN() const { return Math::isNaN(x) || Math::isNaN(y) || Math::isNaN(z); }
    /// Exchanges the components with v's.
    void swap(Vector3& v)
    {
        if (&v == this)
            return;
        const Vector3 t = v;
        v = *this;
        *this = t;
    }

    /// The shortest rotation taking this unit vector onto dest; for opposite vectors (squared norm
    /// of the unnormalised quaternion below threshold) the half turn about the unit fallbackAxis,
    /// or about perpendicular() when fallbackAxis is ZERO.
    Quaternion getRotationTo(const Vector3& dest, const Vector3& fallbackAxis = Vector3::ZERO(),
                             float threshold = 1e-6f) const;
    /// This vector turned by angle away from itself, about a random axis at right angles to it (up
    /// turned about this vector by a random angle; up = perpendicular() when ZERO). Uses
    /// Math::UnitRandom (the C library rand).
    Vector3 randomDeviant(const Radian& angle, const Vector3& up = Vector3::ZERO()) const;

    /// Shared immutable instances, built on the first call: zero, the unit axes and their
    /// negatives, (1, 1, 1).
    ///@{
    static const Vector3& ZERO();
    static const Vector3& UNIT_X();
    static const Vector3& UNIT_Y();
    static const Vector3& UNIT_Z();
    static const Vector3& NEGATIVE_UNIT_X();
    static const Vector3& NEGATIVE_UNIT_Y();
    static const Vector3& NEGATIVE_UNIT_Z();
    static const Vector3& UNIT_SCALE();
    ///@}
};

/// scalar * v: every component times scalar.
/// \relates Vector3
inline Vector3 operator*(float scalar, const Vector3& v)
{
    return Vector3(scalar * v.x, scalar * v.y, scalar * v.z);
}

/// Writes "Vector3(" x ", " y ", " z ")" in the stream's current float formatting.
/// \relates Vector3
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Vector3& v);

} // namespace holvek::common
