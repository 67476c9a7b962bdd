/*
 * Forwards a ray's intersection tests: planes, spheres and boxes go to Math::intersects, a
 * plane-bounded volume to its own intersects, and the resulting pair is returned unchanged.
 */
#include "holvek/common/Ray.h"

#include "holvek/common/Math.h"
#include "holvek/common/PlaneBoundedVolume.h"
#include "holvek/common/Sphere.h"

#include <ostream>

namespace holvek::common
{

std::pair<bool, float> Ray::intersects(const Plane& plane) const { return Math::intersects(*this, plane); }

// The last argument is fixed at true; callers needing another value must use Math::intersects
// directly.
std::pair<bool, float> Ray::intersects(const Sphere& sphere) const { return Math::intersects(*this, sphere, true); }

std::pair<bool, float> Ray::intersects(const AxisAlignedBox& box) const { return Math::intersects(*this, box); }

std::pair<bool, float> Ray::intersects(const PlaneBoundedVolume& volume) const
{
    return volume.intersects(*this);
}

std::ostream& operator<<(std::ostream& stream, const Ray& ray)
{
    stream << "Ray(origin=" << ray.getOrigin() << ", direction=" << ray.getDirection() << ")";
    return stream;
}

} // namespace holvek::common
