/*
 * Builds planes holding the points p with normal . p + d = 0, tells which side points and boxes
 * lie on, and moves or mirrors space by them. The AxisAlignedBox test settles null and infinite
 * boxes itself, then hands centre and half size to the overload that does the arithmetic. The
 * distances and the reflection matrix assume a unit normal, which redefine and the matrix product
 * restore for themselves.
 */
#include "holvek/common/Plane.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Vector4.h"

#include <ostream>

namespace holvek::common
{

void Plane::redefine(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    // The order of the points picks the facing: (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1),
    // and swapping the last two flips it.
    normal = (p1 - p0).crossProduct(p2 - p0);
    normal.normalise();
    d = -normal.dotProduct(p0);
}

Plane::Side Plane::getSide(const Vector3& point) const
{
    const float distance = getDistance(point);
    if (distance < 0.0f)
        return SIDE_NEGATIVE;
    if (distance > 0.0f)
        return SIDE_POSITIVE;
    return SIDE_NONE;
}

Plane::Side Plane::getSide(const Vector3& centre, const Vector3& halfSize) const
{
    const float distance = getDistance(centre);
    // How far the box reaches along the normal from its centre.
    const float reach = normal.absDotProduct(halfSize);
    if (distance < -reach)
        return SIDE_NEGATIVE;
    if (distance > reach)
        return SIDE_POSITIVE;
    return SIDE_BOTH;
}

Plane::Side Plane::getSide(const AxisAlignedBox& box) const
{
    if (box.isNull())
        return SIDE_NONE;
    if (box.isInfinite())
        return SIDE_BOTH;
    return getSide(box.getCenter(), box.getHalfSize());
}

float Plane::normalise()
{
    const float length = normal.length();
    if (length > 1e-08f)
    {
        // Scaling d along with the normal keeps the same set of points: normal (0,0,2) with d = -4
        // becomes (0,0,1) with d = -2, and 2 is returned.
        const float inverse = 1.0f / length;
        normal *= inverse;
        d *= inverse;
    }
    return length;
}

std::ostream& operator<<(std::ostream& stream, const Plane& plane)
{
    stream << "Plane(normal=" << plane.normal << ", d=" << plane.d << ")";
    return stream;
}

// A plane is a row vector (n, d) with (n, d) . (p, 1) = 0 for its points; M moves p to M p, so the
// moved plane is (n, d) M^-1, the column (M^-1)^T (n, d).
Plane Matrix4::operator*(const Plane& plane) const
{
    const Vector4 moved = inverse().transpose() * Vector4(plane.normal.x, plane.normal.y, plane.normal.z, plane.d);
    Plane result;
    result.normal = Vector3(moved.x, moved.y, moved.z);
    const float length = result.normal.normalise();
    result.d = moved.w / length;
    return result;
}

Matrix4 Math::buildReflectionMatrix(const Plane& plane)
{
    // For normal (0,0,1) and d = -2 the third row is (0, 0, -1, 4), so z = 5 lands on -5 + 4 = -1,
    // equally far from z = 2.
    const float a = plane.normal.x;
    const float b = plane.normal.y;
    const float c = plane.normal.z;
    const float d = plane.d;
    return Matrix4(1.0f - 2.0f * a * a, -2.0f * a * b, -2.0f * a * c, -2.0f * a * d, //
                   -2.0f * a * b, 1.0f - 2.0f * b * b, -2.0f * b * c, -2.0f * b * d, //
                   -2.0f * a * c, -2.0f * b * c, 1.0f - 2.0f * c * c, -2.0f * c * d, //
                   0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace holvek::common
