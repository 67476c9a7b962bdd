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

const Vector3& Vector3::ZERO()
{
    static const Vector3 value(0.0f, 0.0f, 0.0f);
    return value;
}

const Vector3& Vector3::UNIT_X()
{
    static const Vector3 value(1.0f, 0.0f, 0.0f);
    return value;
}

const Vector3& Vector3::UNIT_Y()
{
    static const Vector3 value(0.0f, 1.0f, 0.0f);
    return value;
}

const Vector3& Vector3::UNIT_Z()
{
    static const Vector3 value(0.0f, 0.0f, 1.0f);
    return value;
}

const Vector3& Vector3::NEGATIVE_UNIT_X()
{
    static const Vector3 value(-1.0f, 0.0f, 0.0f);
    return value;
}

const Vector3& Vector3::NEGATIVE_UNIT_Y()
{
    static const Vector3 value(0.0f, -1.0f, 0.0f);
    return value;
}

const Vector3& Vector3::NEGATIVE_UNIT_Z()
{
    static const Vector3 value(0.0f, 0.0f, -1.0f);
    return value;
}

const Vector3& Vector3::UNIT_SCALE()
{
    static const Vector3 value(1.0f, 1.0f, 1.0f);
    return value;
}

std::ostream& operator<<(std::ostream& stream, const Vector3& v)
{
    stream << "Vector3(" << v.x << ", " << v.y << ", " << v.z << ")";
    return stream;
}

} // namespace holvek::common
