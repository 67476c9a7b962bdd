#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>
#include <utility>

namespace holvek::common
{

class AxisAlignedBox;
class Plane;
class PlaneBoundedVolume;
class Sphere;

/// A half-line from origin along direction. The direction is kept as given (not normalised), so the
/// distances that the tests return are in units of its length.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Ray
{
public:
    /// From the origin along +z.
    Ray() : m_origin(Vector3::ZERO()), m_direction(Vector3::UNIT_Z()) {}
    /// From origin along direction, as given (not normalised).
    Ray(const Vector3& origin, const Vector3& direction) : m_origin(origin), m_direction(direction) {}

    /// The origin and the direction, as given (the direction is not normalised).
    ///@{
    void setOrigin(const Vector3& origin) { m_origin = origin; }
    const Vector3& getOrigin() const { return m_origin; }
    void setDirection(const Vector3& direction) { m_direction = direction; }
    const Vector3& getDirection() const { return m_direction; }
    ///@}

    /// origin + direction * t.
    ///@{
    Vector3 getPoint(float t) const { return m_origin + m_direction * t; }
    Vector3 operator*(float t) const { return getPoint(t); }
    ///@}

    /// The Math tests: (hit, distance along the ray), (false, 0) on a miss, except that the plane and the
    /// plane-bounded volume may keep a distance with the flag false (see Math::intersects). A sphere or
    /// plane-bounded volume around the origin is hit at distance 0.
    ///@{
    std::pair<bool, float> intersects(const Plane& plane) const;
    std::pair<bool, float> intersects(const Sphere& sphere) const;
    std::pair<bool, float> intersects(const AxisAlignedBox& box) const;
    std::pair<bool, float> intersects(const PlaneBoundedVolume& volume) const;
    ///@}

private:
    Vector3 m_origin;
    Vector3 m_direction;
};

/// Writes "Ray(origin=" the origin ", direction=" the direction ")".
/// \relates Ray
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Ray& ray);

} // namespace holvek::common
