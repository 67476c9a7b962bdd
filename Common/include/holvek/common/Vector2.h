#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"

#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

/// A 2D float vector (x, y); also texture coordinates and screen positions.
/// The default constructor leaves the components uninitialised.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Vector2
{
public:
    /// The components.
    ///@{
    float x;
    float y;
    ///@}

    /// Construction from components, one value for both, or an array of two (ints converted).
    /// The default constructor leaves the components uninitialised.
    ///@{
    Vector2() = default;
    Vector2(float fx, float fy) : x(fx), y(fy) {}
    explicit Vector2(float scalar) : x(scalar), y(scalar) {}
    explicit Vector2(const float coordinates[2]) : x(coordinates[0]), y(coordinates[1]) {}
    explicit Vector2(float* const coordinates) : x(coordinates[0]), y(coordinates[1]) {}
    explicit Vector2(const int coordinates[2])
        : x(static_cast<float>(coordinates[0])), y(static_cast<float>(coordinates[1]))
    {
    }
    ///@}

    /// Component access: [0] is x, [1] is y, ptr() the two in order. No range check: valid indices are 0 and 1.
    ///@{
    float operator[](std::size_t i) const { return (&x)[i]; }
    float& operator[](std::size_t i) { return (&x)[i]; }
    float* ptr() { return &x; }
    const float* ptr() const { return &x; }
    ///@}

    /// Sets both components to scalar.
    Vector2& operator=(float scalar)
    {
        x = scalar;
        y = scalar;
        return *this;
    }

    /// Exact comparison, component by component.
    ///@{
    bool operator==(const Vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2& v) const { return x != v.x || y != v.y; }
    ///@}

    /// True only when every component is strictly smaller (greater): a partial order.
    ///@{
    bool operator<(const Vector2& v) const { return x < v.x && y < v.y; }
    bool operator>(const Vector2& v) const { return x > v.x && y > v.y; }
    ///@}

    /// Arithmetic component by component, with a vector or a scalar; a division by a scalar is one
    /// division, then products.
    ///@{
    Vector2 operator+(const Vector2& v) const { return Vector2(x + v.x, y + v.y); }
    Vector2 operator-(const Vector2& v) const { return Vector2(x - v.x, y - v.y); }
    Vector2 operator*(const Vector2& v) const { return Vector2(x * v.x, y * v.y); }
    Vector2 operator/(const Vector2& v) const { return Vector2(x / v.x, y / v.y); }
    Vector2 operator*(float scalar) const { return Vector2(x * scalar, y * scalar); }
    /// One division, then products.
    Vector2 operator/(float scalar) const
    {
        const float inv = 1.0f / scalar;
        return Vector2(x * inv, y * inv);
    }
    const Vector2& operator+() const { return *this; }
    Vector2 operator-() const { return Vector2(-x, -y); }

    Vector2& operator+=(const Vector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2& operator*=(const Vector2& v)
    {
        x *= v.x;
        y *= v.y;
        return *this;
    }
    Vector2& operator/=(const Vector2& v)
    {
        x /= v.x;
        y /= v.y;
        return *this;
    }
    Vector2& operator+=(float scalar)
    {
        x += scalar;
        y += scalar;
        return *this;
    }
    Vector2& operator-=(float scalar)
    {
        x -= scalar;
        y -= scalar;
        return *this;
    }
    Vector2& operator*=(float scalar)
    {
        x *= scalar;
        y *= scalar;
        return *this;
    }
    Vector2& operator/=(float scalar)
    {
        const float inv = 1.0f / scalar;
        x *= inv;
        y *= inv;
        return *this;
    }
    ///@}

    /// Length, squared length, distance to v, squared distance and dot product.
    ///@{
    float length() const { return std::sqrt(x * x + y * y); }
    float squaredLength() const { return x * x + y * y; }
    float distance(const Vector2& v) const { return (*this - v).length(); }
    float squaredDistance(const Vector2& v) const { return (*this - v).squaredLength(); }
    float dotProduct(const Vector2& v) const { return x * v.x + y * v.y; }
    ///@}

    /// Scales to unit length unless the length is 1e-8 or less; returns the length before.
    /// normalisedCopy() does the same to a copy.
    ///@{
    float normalise()
    {
        const float len = std::sqrt(x * x + y * y);
        if (len > 1e-08f)
        {
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
        }
        return len;
    }
    Vector2 normalisedCopy() const
    {
        Vector2 copy = *this;
        copy.normalise();
        return copy;
    }
    ///@}

    /// The z component of the 3D cross product: x * v.y - y * v.x.
    float crossProduct(const Vector2& v) const { return x * v.y - y * v.x; }
    /// The point halfway to v.
    Vector2 midPoint(const Vector2& v) const { return Vector2((x + v.x) * 0.5f, (y + v.y) * 0.5f); }
    /// Each component the smaller (makeFloor) or the larger (makeCeil) of this one and v's.
    ///@{
    void makeFloor(const Vector2& v)
    {
        if (v.x < x)
            x = v.x;
        if (v.y < y)
            y = v.y;
    }
    void makeCeil(const Vector2& v)
    {
        if (v.x > x)
            x = v.x;
        if (v.y > y)
            y = v.y;
    }
    ///@}

    /// (-y, x): turned a quarter to the left, not normalised.
    Vector2 perpendicular() const { return Vector2(-y, x); }
    /// This vector turned by angle * UnitRandom() * 2 pi radians.
    Vector2 randomDeviant(float angle) const;
    /// True when the squared length is below 1e-12.
    bool isZeroLength() const { return x * x + y * y < 1e-12f; }
    /// this - 2 (this . normal) normal.
    Vector2 reflect(const Vector2& normal) const { return *this - normal * (2.0f * dotProduct(normal)); }
    /// True when a component is not-a-number.
    bool isNaN() const { return Math::isNaN(x) || Math::isNaN(y); }
    /// Exchanges the values of this vector and v.
    void swap(Vector2& v)
    {
        if (&v == this)
            return;
        const Vector2 t = v;
        v = *this;
        *this = t;
    }

    /// Constant vectors: zero, the unit axes and their negatives, (1, 1). Fresh values on every call.
    ///@{
    static Vector2 ZERO() { return Vector2(0.0f, 0.0f); }
    static Vector2 UNIT_X() { return Vector2(1.0f, 0.0f); }
    static Vector2 UNIT_Y() { return Vector2(0.0f, 1.0f); }
    static Vector2 NEGATIVE_UNIT_X() { return Vector2(-1.0f, 0.0f); }
    static Vector2 NEGATIVE_UNIT_Y() { return Vector2(0.0f, -1.0f); }
    static Vector2 UNIT_SCALE() { return Vector2(1.0f, 1.0f); }
    ///@}
};

/// scalar * v, component by component.
/// \relates Vector2
inline Vector2 operator*(float scalar, const Vector2& v)
{
    return Vector2(scalar * v.x, scalar * v.y);
}

/// Writes "Vector2(" x ", " y ")" in the stream's current float formatting.
/// \relates Vector2
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Vector2& v);

} // namespace holvek::common
