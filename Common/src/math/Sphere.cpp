/*
 * Forwards the sphere's box and plane tests to Math, passing itself as the first argument, and
 * prints the sphere as its centre and radius.
 */
#include "holvek/common/Sphere.h"

#include "holvek/common/Math.h"

#include <ostream>

namespace holvek::common
{

bool Sphere::intersects(const AxisAlignedBox& box) const { return Math::intersects(*this, box); }

bool Sphere::intersects(const Plane& plane) const { return Math::intersects(*this, plane); }

std::ostream& operator<<(std::ostream& stream, const Sphere& sphere)
{
    stream << "Sphere(center=" << sphere.getCenter() << ", radius=" << sphere.getRadius() << ")";
    return stream;
}

} // namespace holvek::common
