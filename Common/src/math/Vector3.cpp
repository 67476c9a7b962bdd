#include "holvek/common/Vector3.h"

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

} // namespace holvek::common
