#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Vector3.h"

#include <cstddef>
#include <iosfwd>

namespace holvek::common
{

/// A 4D float vector (x, y, z, w): homogeneous points, planes (n.x, n.y, n.z, d) and colours
/// (red, green, blue, alpha). The default constructor leaves the components uninitialised.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Vector4
{
public:
    /// The components; as a colour, red, green, blue and alpha.
    ///@{
    float x;
    float y;
    float z;
    float w;
    ///@}

    /// Construction from components, one value for all, an array of four (ints converted), or a
    /// Vector3 as a point (w = 1). The default constructor leaves the components uninitialised.
    ///@{
    Vector4() = default;
    Vector4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
    explicit Vector4(float scalar) : x(scalar), y(scalar), z(scalar), w(scalar) {}
    explicit Vector4(const float coordinates[4])
        : x(coordinates[0]), y(coordinates[1]), z(coordinates[2]), w(coordinates[3])
    {
    }
    explicit Vector4(float* const coordinates)
        : x(coordinates[0]), y(coordinates[1]), z(coordinates[2]), w(coordinates[3])
    {
    }
    // A float holds integers exactly up to 16777216 (2^24); larger magnitudes may be rounded here.
    explicit Vector4(const int coordinates[4])
        : x(static_cast<float>(coordinates[0])), y(static_cast<float>(coordinates[1])),
          z(static_cast<float>(coordinates[2])), w(static_cast<float>(coordinates[3]))
    {
    }
    /// A point: w = 1.
    explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}
    ///@}

    /// Component access: [0] to [3] are x, y, z, w, ptr() the four in order. No range check.
    ///@{
    float operator[](std::size_t i) const { return (&x)[i]; }
    float& operator[](std::size_t i) { return (&x)[i]; }
    float* ptr() { return &x; }
    const float* ptr() const { return &x; }
    ///@}

    /// Sets every component to scalar.
    Vector4& operator=(float scalar)
    {
        x = scalar;
        y = scalar;
        z = scalar;
        w = scalar;
        return *this;
    }
    /// A point: w = 1.
    Vector4& operator=(const Vector3& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        w = 1.0f;
        return *this;
    }

    /// Exact comparison, component by component.
    ///@{
    bool operator==(const Vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4& v) const { return x != v.x || y != v.y || z != v.z || w != v.w; }
    ///@}

    /// Arithmetic component by component, with a vector or a scalar; a division by a scalar is one
    /// division, then products.
    ///@{
    Vector4 operator+(const Vector4& v) const { return Vector4(x + v.x, y + v.y, z + v.z, w + v.w); }
    // The difference of two points has w = 1 - 1 = 0, which makes it a direction; their sum has w
    // = 2.
    Vector4 operator-(const Vector4& v) const { return Vector4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vector4 operator*(const Vector4& v) const { return Vector4(x * v.x, y * v.y, z * v.z, w * v.w); }
    Vector4 operator/(const Vector4& v) const { return Vector4(x / v.x, y / v.y, z / v.z, w / v.w); }
    Vector4 operator*(float scalar) const { return Vector4(x * scalar, y * scalar, z * scalar, w * scalar); }
    /// One division, then products.
    Vector4 operator/(float scalar) const
    {
        // With IEEE floats a zero scalar makes inv infinite: non-zero components become infinite
        // and zero components NaN. The product may also differ in the last bit from a direct
        // division.
        const float inv = 1.0f / scalar;
        return Vector4(x * inv, y * inv, z * inv, w * inv);
    }
    // Returns a reference to the operand, not a copy, so the result must not outlive it.
    const Vector4& operator+() const { return *this; }
    Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }

    Vector4& operator+=(const Vector4& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vector4& operator*=(const Vector4& v)
    {
        x *= v.x;
        y *= v.y;
        z *= v.z;
        w *= v.w;
        return *this;
    }
    // v may be this same vector, because each step reads only the component it is about to write.
    Vector4& operator/=(const Vector4& v)
    {
        x /= v.x;
        y /= v.y;
        z /= v.z;
        w /= v.w;
        return *this;
    }
    // Shifts w too: adding 2 to the point (1, 1, 1, 1) gives (3, 3, 3, 3), which is no longer a
    // point with w = 1.
    Vector4& operator+=(float scalar)
    {
        x += scalar;
        y += scalar;
        z += scalar;
        w += scalar;
        return *this;
    }
    Vector4& operator-=(float scalar)
    {
        x -= scalar;
        y -= scalar;
        z -= scalar;
        w -= scalar;
        return *this;
    }
    // The scalar is passed by value, so v *= v.x uses the old x for all four products.
    Vector4& operator*=(float scalar)
    {
        x *= scalar;
        y *= scalar;
        z *= scalar;
        w *= scalar;
        return *this;
    }
    Vector4& operator/=(float scalar)
    {
        // Same reciprocal method as the binary operator, so that a /= s and a = a / s follow the
        // same steps.
        const float inv = 1.0f / scalar;
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
        return *this;
    }
    ///@}

    /// All four components.
    /// The four-component dot product.
    float dotProduct(const Vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    /// True when a component is not-a-number.
    bool isNaN() const { return Math::isNaN(x) || Math::isNaN(y) || Math::isNaN(z) || Math::isNaN(w); }
    /// Exchanges the values of this vector and v.
    void swap(Vector4& v)
    {
        // Swapping with itself would change nothing, so this only saves the copies.
        if (&v == this)
            return;
        const Vector4 t = v;
        v = *this;
        *this = t;
    }

    /// Shared immutable instances, built on the first call. Colours have alpha 1.
    ///@{
    static const Vector4& ZERO();
    static const Vector4& UNIT_SCALE();
    static const Vector4& BLACK();
    static const Vector4& BLUE();
    static const Vector4& BROWN();
    static const Vector4& CYAN();
    static const Vector4& GREEN();
    static const Vector4& GRAY();
    static const Vector4& MAGENTA();
    static const Vector4& ORANGE();
    static const Vector4& RED();
    static const Vector4& PINK();
    static const Vector4& WHITE();
    static const Vector4& YELLOW();
    ///@}
};

/// scalar * v, component by component.
/// \relates Vector4
inline Vector4 operator*(float scalar, const Vector4& v)
{
    return Vector4(scalar * v.x, scalar * v.y, scalar * v.z, scalar * v.w);
}

/// Writes "Vector4(" x ", " y ", " z ", " w ")" in the stream's current float formatting.
/// \relates Vector4
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Vector4& v);

} // namespace holvek::common
