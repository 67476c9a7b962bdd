#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>
#include <utility>

namespace holvek::common
{

class AxisAlignedBox;
class Plane;

/// A solid ball: radius and center. Touching counts as intersecting in every test.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Sphere
{
public:
    /// Radius 1 about the origin.
    Sphere() : m_radius(1.0f), m_center(Vector3::ZERO()) {}
    /// The ball of radius about center, as given.
    Sphere(const Vector3& center, float radius) : m_radius(radius), m_center(center) {}

    /// The radius and the centre, as given.
    ///@{
    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    const Vector3& getCenter() const { return m_center; }
    void setCenter(const Vector3& center) { m_center = center; }
    ///@}

    /// (r1 + r2)^2 >= squared distance of the centres.
    bool intersects(const Sphere& other) const
    {
        const float reach = m_radius + other.m_radius;
        return reach * reach >= m_center.squaredDistance(other.m_center);
    }
    /// The point lies in the ball or on its surface.
    bool intersects(const Vector3& point) const { return m_radius * m_radius >= m_center.squaredDistance(point); }
    /// The box's nearest point lies in the ball or on its surface; false for a null box, true for an
    /// infinite one (Math::intersects).
    bool intersects(const AxisAlignedBox& box) const;
    /// The centre lies within the radius of the plane (|distance| <= radius).
    bool intersects(const Plane& plane) const;

private:
    float m_radius;
    Vector3 m_center;
};

// With o = origin - centre and d the direction, the crossings solve (d.d) t^2 + 2 (o.d) t + (o.o - r^2)
// = 0. The form with the half coefficient b = o.d takes out the factors 2 and 4 of the textbook
// roots (-2b -+ sqrt(4b^2 - 4ac)) / 2a, which are exact in binary: the same bits with three products
// fewer, and no overflow of 4ac before the roots are near the float range's end.
inline std::pair<bool, float> Math::intersects(const Ray& ray, const Sphere& sphere, bool discardInside)
{
    const Vector3 o = ray.getOrigin() - sphere.getCenter();
    const Vector3& direction = ray.getDirection();
    const float radius = sphere.getRadius();
    const float oo = o.dotProduct(o);
    if (oo <= radius * radius && discardInside)
        return {true, 0.0f};
    const float a = direction.dotProduct(direction);
    const float b = o.dotProduct(direction);
    const float c = oo - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return {false, 0.0f};
    const float root = Math::Sqrt(disc);
    float t = (-b - root) / a;
    if (t < 0.0f)
        t = (-b + root) / a;
    // Both crossings behind the origin: the sphere lies behind the ray, which does not reach it.
    if (t < 0.0f)
        return {false, 0.0f};
    return {true, t};
}

/// Writes "Sphere(center=" the center ", radius=" the radius ")".
/// \relates Sphere
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Sphere& sphere);

} // namespace holvek::common
