/*
 * Tests boxes, spheres and rays against the region bounded by a list of planes, where one shared
 * value says which side of each plane is outside. Boxes and spheres are rejected by the first
 * plane that has them wholly outside. Passing all planes is not proof of contact, since a shape
 * near a corner can be outside without any single plane showing it.
 */
#include "holvek/common/PlaneBoundedVolume.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"

#include <ostream>

namespace holvek::common
{

bool PlaneBoundedVolume::intersects(const AxisAlignedBox& box) const
{
    if (box.isNull())
        return false;
    if (box.isInfinite())
        return true;
    const Vector3 centre = box.getCenter();
    const Vector3 halfSize = box.getHalfSize();
    // A box cut by a plane gives SIDE_BOTH, which differs from a positive or negative outside, so
    // it stays in.
    for (const Plane& plane : planes)
        if (plane.getSide(centre, halfSize) == outside)
            return false;
    return true;
}

bool PlaneBoundedVolume::intersects(const Sphere& sphere) const
{
    for (const Plane& plane : planes)
    {
        // Positive when the centre lies on the outer side of the plane.
        float distance = plane.getDistance(sphere.getCenter());
        // With the negative side outside, a distance of -3 becomes 3; a radius of 2 leaves 1, so
        // the sphere is rejected. A sphere just touching the plane is kept.
        if (outside == Plane::SIDE_NEGATIVE)
            distance = -distance;
        if (distance - sphere.getRadius() > 0.0f)
            return false;
    }
    return true;
}

std::pair<bool, float> PlaneBoundedVolume::intersects(const Ray& ray) const
{
    return Math::intersects(ray, planes, outside == Plane::SIDE_POSITIVE);
}

namespace
{

const char* sideName(Plane::Side side)
{
    switch (side)
    {
    case Plane::SIDE_NONE:
        return "none";
    case Plane::SIDE_POSITIVE:
        return "positive";
    case Plane::SIDE_NEGATIVE:
        return "negative";
    case Plane::SIDE_BOTH:
        return "both";
    }
    return "unknown";
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const PlaneBoundedVolume& volume)
{
    stream << "PlaneBoundedVolume(outside=" << sideName(volume.outside) << ", planes={";
    const char* separator = "";
    for (const Plane& plane : volume.planes)
    {
        stream << separator << plane;
        separator = ", ";
    }
    stream << "})";
    return stream;
}

} // namespace holvek::common
