/*
 * Holds a bounding sphere as a centre and a radius, with empty and infinite as kinds that override
 * those numbers. Assignment, merging and sphere-to-sphere tests first pass both operands through
 * the shared rules on kinds, so only finite volumes reach the arithmetic here. Merging moves the
 * centre and the radius together, since either one alone would lose part of the old volume.
 * Overlap with a box is left to the box.
 */
#include "holvek/common/BoundingSphere.h"

#include "BoundsRules.h"

#include "holvek/common/BoundingBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"

#include <ostream>

namespace holvek::common
{

BoundingSphere::BoundingSphere() : m_center(0.0f), m_radius(0.0f) {}

BoundingSphere::BoundingSphere(const Vector3& center, float radius) : m_center(center), m_radius(radius)
{
    // With this flag set, intersect would miss every ray whatever the radius.
    m_empty = false;
}

BoundingSphere::~BoundingSphere() = default;

bool BoundingSphere::intersect(const Ray& ray) const
{
    if (m_empty)
        return false;
    if (m_infinite)
        return true;
    const Vector3 o = ray.getOrigin() - m_center;
    const float c = o.dotProduct(o) - m_radius * m_radius;
    if (c <= 0.0f)
        return true;
    // Outside: the ray must run towards the centre and come within the radius of it.
    const float b = o.dotProduct(ray.getDirection());
    // For a unit direction, b * b - c is the squared radius minus the squared distance from the
    // centre to the ray's line. Origin (0, 0, -5), direction (0, 0, 1) and radius 1 about zero
    // give c = 24 and b = -5, so 25 - 24 = 1 is a hit.
    return b < 0.0f && b * b - c >= 0.0f;
}

BoundingSphere& BoundingSphere::operator=(const BoundingBox& box)
{
    if (detail::takeKindOrCopy(*this, box))
    {
        setCenter((box.getLower() + box.getUpper()) * 0.5f);
        // Half the diagonal just reaches the corners: a box of size (2, 2, 1) has diagonal 3 and
        // gives radius 1.5.
        setRadius((box.getUpper() - box.getLower()).length() * 0.5f);
    }
    return *this;
}

BoundingSphere& BoundingSphere::operator=(const BoundingSphere& other)
{
    if (detail::takeKindOrCopy(*this, other))
    {
        setCenter(other.m_center);
        setRadius(other.m_radius);
    }
    return *this;
}

// A sphere and a box stay unequal even when both are empty.
bool BoundingSphere::operator==(const BoundingBox&) const { return false; }

bool BoundingSphere::operator==(const BoundingSphere& other) const
{
    bool equal = false;
    if (detail::kindsDecideEquality(*this, other, equal))
        return equal;
    return m_center == other.m_center && m_radius == other.m_radius;
}

bool BoundingSphere::operator!=(const BoundingBox&) const { return true; }

bool BoundingSphere::operator!=(const BoundingSphere& other) const { return !BoundingSphere::operator==(other); }

void BoundingSphere::combine(const BoundingBox& box)
{
    if (!detail::combineNeedsMerge(*this, box))
        return;
    const Vector3& l = box.getLower();
    const Vector3& u = box.getUpper();
    // Each corner outside pulls the sphere towards itself just far enough to hold it; the result
    // depends on this order.
    const Vector3 corners[8] = {Vector3(l.x, l.y, l.z), Vector3(u.x, u.y, u.z), Vector3(l.x, u.y, u.z),
                                Vector3(l.x, l.y, u.z), Vector3(u.x, l.y, u.z), Vector3(l.x, u.y, l.z),
                                Vector3(u.x, u.y, l.z), Vector3(u.x, l.y, l.z)};
    for (const Vector3& corner : corners)
    {
        const float dist = corner.distance(m_center);
        if (dist > m_radius)
        {
            // The new sphere runs from the far side of the old one to the corner. Centre 0, radius
            // 1 and a corner at x = 3 give radius 2 and centre 1, covering -1 to 3.
            const float newRadius = (dist + m_radius) * 0.5f;
            m_center = (m_center * newRadius + corner * (dist - newRadius)) / dist;
            m_radius = newRadius;
        }
    }
}

void BoundingSphere::combine(const BoundingSphere& other)
{
    if (!detail::combineNeedsMerge(*this, other))
        return;
    const Vector3 diff = other.m_center - m_center;
    const float distSquared = diff.dotProduct(diff);
    const float dr = other.m_radius - m_radius;
    if (distSquared <= dr * dr)
    {
        // One sphere holds the other: keep the larger.
        if (dr >= 0.0f)
        {
            m_center = other.m_center;
            m_radius = other.m_radius;
        }
        return;
    }
    // Past the containment test the distance is above zero, so the division below is defined.
    const float dist = Math::Sqrt(distSquared);
    // Centres 0 and 4 with radii 1 and 2 give t = 0.625, centre 2.5 and radius 3.5, covering -1 to
    // 6.
    const float t = (dist + other.m_radius - m_radius) / (2.0f * dist);
    m_center = m_center + diff * t;
    m_radius = (dist + other.m_radius + m_radius) * 0.5f;
}

bool BoundingSphere::intersect(const BoundingBox& box) const { return box.intersect(*this); }

bool BoundingSphere::intersect(const BoundingSphere& other) const
{
    bool overlap = false;
    if (detail::kindsDecideOverlap(*this, other, overlap))
        return overlap;
    const float reach = m_radius + other.m_radius;
    // Spheres that only touch count as overlapping.
    return m_center.squaredDistance(other.m_center) <= reach * reach;
}

std::ostream& operator<<(std::ostream& stream, const BoundingSphere& sphere)
{
    if (sphere.isEmpty())
        stream << "BoundingSphere(empty)";
    else if (sphere.isInfinite())
        stream << "BoundingSphere(infinite)";
    else
        stream << "BoundingSphere(center=" << sphere.getCenter() << ", radius=" << sphere.getRadius() << ")";
    return stream;
}

} // namespace holvek::common
