/*
 * Tests spheres, planes and axis-aligned boxes against each other and measures a box's reach from
 * the origin. In the sphere tests, touching counts as meeting.
 */
#include "BoxDistance.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Plane.h"
#include "holvek/common/Sphere.h"

namespace holvek::common
{

bool Math::intersects(const Sphere& sphere, const AxisAlignedBox& box)
{
    // Null and infinite boxes are settled before their corners are read.
    if (box.isNull())
        return false;
    if (box.isInfinite())
        return true;
    const float radius = sphere.getRadius();
    // Comparing squares avoids a square root.
    return detail::squaredDistanceToBox(sphere.getCenter(), box.getMinimum(), box.getMaximum()) <= radius * radius;
}

bool Math::intersects(const Plane& plane, const AxisAlignedBox& box)
{
    return plane.getSide(box) == Plane::SIDE_BOTH;
}

bool Math::intersects(const Sphere& sphere, const Plane& plane)
{
    return Abs(plane.getDistance(sphere.getCenter())) <= sphere.getRadius();
}

// The radius about the origin (not about the box centre) that holds the box; the extent is not read.
float Math::boundingRadiusFromAABB(const AxisAlignedBox& box)
{
    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    // The larger magnitude per axis picks the farthest corner: (-3, 0, 0) to (1, 4, 0) gives (3,
    // 4, 0) and radius 5.
    const Vector3 reach(std::fmax(Abs(hi.x), Abs(lo.x)), std::fmax(Abs(hi.y), Abs(lo.y)),
                        std::fmax(Abs(hi.z), Abs(lo.z)));
    return reach.length();
}

} // namespace holvek::common
