#include "holvek/common/Vector3.h"

#include "holvek/common/Math.h"
#include "holvek/common/Quaternion.h"

#include <ostream>

namespace holvek::common
{

Vector3 Vector3::perpendicular() const
{
    // Below this squared length the cross product with UNIT_X is too short to give a direction.
    const float fSquareZero = 1e-06f * 1e-06f;
    Vector3 perp = crossProduct(UNIT_X());
    if (perp.squaredLength() < fSquareZero)
        perp = crossProduct(UNIT_Y());
    perp.normalise();
    return perp;
}

Radian Vector3::angleBetween(const Vector3& v) const
{
    float lenProduct = length() * v.length();
    // Keeps zero vectors from dividing by zero.
    if (lenProduct < 1e-6f)
        lenProduct = 1e-6f;
    float f = dotProduct(v) / lenProduct;
    if (f < -1.0f)
        f = -1.0f;
    else if (f > 1.0f)
        f = 1.0f;
    return Math::ACos(f);
}

bool Vector3::directionEquals(const Vector3& v, const Radian& tolerance) const
{
    const Radian angle = Math::ACos(dotProduct(v));
    return Math::Abs(angle.valueRadians()) <= tolerance.valueRadians();
}

// Each constant is one instance, built on the first call.
#define HV_VECTOR3_CONSTANT(name, x, y, z)                                                                             \
    const Vector3& Vector3::name()                                                                                     \
    {                                                                                                                  \
        static const Vector3 value(x, y, z);                                                                           \
        return value;                                                                                                  \
    }

HV_VECTOR3_CONSTANT(ZERO, 0.0f, 0.0f, 0.0f)
HV_VECTOR3_CONSTANT(UNIT_X, 1.0f, 0.0f, 0.0f)
HV_VECTOR3_CONSTANT(UNIT_Y, 0.0f, 1.0f, 0.0f)
HV_VECTOR3_CONSTANT(UNIT_Z, 0.0f, 0.0f, 1.0f)
HV_VECTOR3_CONSTANT(NEGATIVE_UNIT_X, -1.0f, 0.0f, 0.0f)
HV_VECTOR3_CONSTANT(NEGATIVE_UNIT_Y, 0.0f, -1.0f, 0.0f)
HV_VECTOR3_CONSTANT(NEGATIVE_UNIT_Z, 0.0f, 0.0f, -1.0f)
HV_VECTOR3_CONSTANT(UNIT_SCALE, 1.0f, 1.0f, 1.0f)

#undef HV_VECTOR3_CONSTANT

std::ostream& operator<<(std::ostream& stream, const Vector3& v)
{
    stream << "Vector3(" << v.x << ", " << v.y << ", " << v.z << ")";
    return stream;
}

// The members that work with a Quaternion.

Quaternion Vector3::getRotationTo(const Vector3& dest, const Vector3& fallbackAxis, float threshold) const
{
    const Vector3 c = crossProduct(dest);
    Quaternion q(1.0f + dotProduct(dest), c.x, c.y, c.z);
    if (q.Norm() < threshold)
    {
        // Opposite vectors: every axis at right angles gives a half turn. Without a usable fallback
        // axis the half turn is taken about one chosen here instead of returning a zero quaternion.
        const Vector3 axis = fallbackAxis == Vector3::ZERO() ? perpendicular() : fallbackAxis;
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    if (q.isNaN())
        return Quaternion::IDENTITY();
    q.normalise();
    return q;
}

Vector3 Vector3::randomDeviant(const Radian& angle, const Vector3& up) const
{
    const Vector3 axis = up == Vector3::ZERO() ? perpendicular() : up;
    // Turn the deviation axis by a random angle about this vector, then turn this vector about it.
    Quaternion q(Radian(Math::UnitRandom() * Math::TWO_PI()), *this);
    const Vector3 newUp = q * axis;
    q.FromAngleAxis(angle, newUp);
    return q * (*this);
}

} // namespace holvek::common
