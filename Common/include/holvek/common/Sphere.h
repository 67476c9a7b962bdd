#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>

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

/// Writes "Sphere(center=" the center ", radius=" the radius ")".
/// \relates Sphere
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Sphere& sphere);

} // namespace holvek::common
