/*
 * Implements an axis-aligned bounding volume that may also be empty or infinite, with merging and
 * with overlap tests against rays, spheres and boxes. For assignment, equality, merging and
 * overlap, the detail helpers deal with the empty and infinite kinds first, and m_lower and
 * m_upper are used only when they leave the case open. A sphere is merged as the box around it,
 * but tested for overlap by its distance.
 */
#include "holvek/common/BoundingBox.h"

#include "BoundsRules.h"
#include "BoxDistance.h"

#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"

#include <cmath>
#include <ostream>

namespace holvek::common
{

// The reversed infinities are neutral for merging: the floor of plus infinity and 2 is 2, so the
// first finite corners replace them.
BoundingBox::BoundingBox()
    : m_lower(Math::POS_INFINITY(), Math::POS_INFINITY(), Math::POS_INFINITY()),
      m_upper(Math::NEG_INFINITY(), Math::NEG_INFINITY(), Math::NEG_INFINITY())
{
}

BoundingBox::BoundingBox(const Vector3& lower, const Vector3& upper) : m_lower(lower), m_upper(upper)
{
    m_empty = false;
}

BoundingBox::~BoundingBox() = default;

bool BoundingBox::intersect(const Ray& ray) const
{
    if (m_empty)
        return false;
    if (m_infinite)
        return true;
    const Vector3& origin = ray.getOrigin();
    const Vector3& direction = ray.getDirection();
    // The parameter interval of the ray within the slab of each axis. The sign bit picks the order, so a
    // direction of -0 gives the same infinite interval as +0 instead of an empty one.
    float enter[3];
    float leave[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero component divides to infinities. For a slab from 1 to 3, an origin at 2 gives
        // minus to plus infinity, which restricts nothing; an origin at 0 gives plus infinity
        // twice.
        const float toLower = (m_lower[axis] - origin[axis]) / direction[axis];
        const float toUpper = (m_upper[axis] - origin[axis]) / direction[axis];
        const bool backwards = std::signbit(direction[axis]);
        enter[axis] = backwards ? toUpper : toLower;
        leave[axis] = backwards ? toLower : toUpper;
    }
    // tmin and tmax bound the stretch of the ray inside the slabs seen so far. Intervals 1 to 4
    // and 2 to 3 leave 2 to 3; a third from 5 to 6 then misses, as 5 exceeds 3.
    float tmin = enter[0];
    float tmax = leave[0];
    for (int axis = 1; axis < 3; ++axis)
    {
        if (tmin > leave[axis] || enter[axis] > tmax)
            return false;
        if (enter[axis] > tmin)
            tmin = enter[axis];
        if (leave[axis] < tmax)
            tmax = leave[axis];
    }
    // The box lies wholly behind the origin when the ray leaves it before starting.
    return tmax > 0.0f;
}

BoundingBox& BoundingBox::operator=(const BoundingSphere& sphere)
{
    if (detail::takeKindOrCopy(*this, sphere))
    {
        // A centre of (1, 2, 3) and radius 2 give the box from (-1, 0, 1) to (3, 4, 5).
        const Vector3 reach(sphere.getRadius());
        setLower(sphere.getCenter() - reach);
        setUpper(sphere.getCenter() + reach);
    }
    return *this;
}

BoundingBox& BoundingBox::operator=(const BoundingBox& other)
{
    if (detail::takeKindOrCopy(*this, other))
    {
        setLower(other.m_lower);
        setUpper(other.m_upper);
    }
    return *this;
}

// A box never equals a sphere, even when both are empty or both infinite.
bool BoundingBox::operator==(const BoundingSphere&) const { return false; }

bool BoundingBox::operator==(const BoundingBox& other) const
{
    bool equal = false;
    if (detail::kindsDecideEquality(*this, other, equal))
        return equal;
    return m_lower == other.m_lower && m_upper == other.m_upper;
}

bool BoundingBox::operator!=(const BoundingSphere&) const { return true; }

bool BoundingBox::operator!=(const BoundingBox& other) const { return !BoundingBox::operator==(other); }

void BoundingBox::combine(const BoundingSphere& sphere)
{
    // The assignment also takes over the sphere's kind, so empty and infinite spheres reach the
    // box overload's own handling.
    BoundingBox around;
    around = sphere;
    BoundingBox::combine(around);
}

void BoundingBox::combine(const BoundingBox& other)
{
    if (detail::combineNeedsMerge(*this, other))
    {
        m_lower.makeFloor(other.m_lower);
        m_upper.makeCeil(other.m_upper);
    }
}

bool BoundingBox::intersect(const BoundingSphere& sphere) const
{
    bool overlap = false;
    if (detail::kindsDecideOverlap(*this, sphere, overlap))
        return overlap;
    const float radius = sphere.getRadius();
    // Comparing squares avoids a root, and touching counts: an offset of (3, 4, 0) to the nearest
    // point gives 25, which a radius of 5 just reaches.
    return detail::squaredDistanceToBox(sphere.getCenter(), m_lower, m_upper) <= radius * radius;
}

bool BoundingBox::intersect(const BoundingBox& other) const
{
    bool overlap = false;
    if (detail::kindsDecideOverlap(*this, other, overlap))
        return overlap;
    // A gap on any one axis separates the boxes; equal bounds count as overlap.
    for (int axis = 0; axis < 3; ++axis)
        if (m_lower[axis] > other.m_upper[axis] || other.m_lower[axis] > m_upper[axis])
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& stream, const BoundingBox& box)
{
    if (box.isEmpty())
        stream << "BoundingBox(empty)";
    else if (box.isInfinite())
        stream << "BoundingBox(infinite)";
    else
        stream << "BoundingBox(lower=" << box.getLower() << ", upper=" << box.getUpper() << ")";
    return stream;
}

} // namespace holvek::common
