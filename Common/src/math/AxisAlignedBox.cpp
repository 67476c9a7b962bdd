/*
 * Implements a box with sides along the axes that is null, finite or infinite. m_extent holds the
 * kind, and the two stored corners have meaning only while it is finite, so merging, transforming
 * and comparing settle the other kinds before they use coordinates. transform empties the box and
 * merges its eight moved corners back in, while transformAffine works from centre and half size.
 * Sphere and plane tests are handed to Math. m_corners is an array that each box allocates on
 * demand and owns alone.
 */
#include "holvek/common/AxisAlignedBox.h"

#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Plane.h"
#include "holvek/common/Sphere.h"

#include <new>
#include <ostream>

namespace holvek::common
{

// Both constants are built during static initialisation, so initialisers of globals in other
// source files must not count on them.
const AxisAlignedBox AxisAlignedBox::BOX_NULL;
const AxisAlignedBox AxisAlignedBox::BOX_INFINITE(AxisAlignedBox::EXTENT_INFINITE);

AxisAlignedBox::AxisAlignedBox() : AxisAlignedBox(EXTENT_NULL) {}

// For a null or infinite box these coordinates are only placeholders, a unit cube around the
// origin.
AxisAlignedBox::AxisAlignedBox(Extent extent)
    : m_minimum(-0.5f, -0.5f, -0.5f), m_maximum(0.5f, 0.5f, 0.5f), m_extent(extent), m_corners(nullptr)
{
}

// The corners are stored as given, neither ordered nor checked: minimum must not exceed maximum on
// any axis.
AxisAlignedBox::AxisAlignedBox(const Vector3& minimum, const Vector3& maximum)
    : m_minimum(minimum), m_maximum(maximum), m_extent(EXTENT_FINITE), m_corners(nullptr)
{
}

AxisAlignedBox::AxisAlignedBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    : AxisAlignedBox(Vector3(minX, minY, minZ), Vector3(maxX, maxY, maxZ))
{
}

// The corner array is not shared with the copy, since both destructors would then free it. A null
// or infinite source passes on only its kind.
AxisAlignedBox::AxisAlignedBox(const AxisAlignedBox& other)
    : m_minimum(0.0f, 0.0f, 0.0f), m_maximum(1.0f, 1.0f, 1.0f), m_extent(other.m_extent), m_corners(nullptr)
{
    if (other.isFinite())
    {
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
    }
}

// This box keeps its own corner array, whose contents may be out of date until getAllCorners fills
// it again.
AxisAlignedBox& AxisAlignedBox::operator=(const AxisAlignedBox& other)
{
    if (other.isFinite())
        setExtents(other.m_minimum, other.m_maximum);
    else
        m_extent = other.m_extent;
    return *this;
}

// Out of line so that the cache is allocated and freed by this library's heap.
AxisAlignedBox::~AxisAlignedBox() { delete[] m_corners; }

// Does not look at the extent: for a null or infinite box the result is built from placeholder
// coordinates. With a minimum of (0, 0, 0) and a maximum of (1, 2, 3), CORNER_XMAX_YMIN_ZMAX gives
// (1, 0, 3).
Vector3 AxisAlignedBox::getCorner(CornerEnum corner) const
{
    const Vector3& lo = m_minimum;
    const Vector3& hi = m_maximum;
    switch (corner)
    {
    case CORNER_XMIN_YMIN_ZMIN:
        return lo;
    case CORNER_XMIN_YMAX_ZMIN:
        return Vector3(lo.x, hi.y, lo.z);
    case CORNER_XMAX_YMAX_ZMIN:
        return Vector3(hi.x, hi.y, lo.z);
    case CORNER_XMAX_YMIN_ZMIN:
        return Vector3(hi.x, lo.y, lo.z);
    case CORNER_XMAX_YMAX_ZMAX:
        return hi;
    case CORNER_XMIN_YMAX_ZMAX:
        return Vector3(lo.x, hi.y, hi.z);
    case CORNER_XMIN_YMIN_ZMAX:
        return Vector3(lo.x, lo.y, hi.z);
    case CORNER_XMAX_YMIN_ZMAX:
        return Vector3(hi.x, lo.y, hi.z);
    }
    // Not a corner number: the centre is the least surprising answer.
    return getCenter();
}

// The array belongs to the box and is freed with it; callers must not delete it. It is null when
// memory runs out, and the next call tries again. Since this const method writes the array,
// simultaneous calls on one box need a lock.
const Vector3* AxisAlignedBox::getAllCorners() const
{
    if (m_corners == nullptr)
    {
        m_corners = new (std::nothrow) Vector3[8];
        if (m_corners == nullptr)
            return nullptr;
    }
    // Refilled on each call, because changes to the box do not update the array. A pointer from an
    // earlier call therefore shows the new corners too.
    for (int i = 0; i < 8; ++i)
        m_corners[i] = getCorner(static_cast<CornerEnum>(i));
    return m_corners;
}

void AxisAlignedBox::merge(const AxisAlignedBox& other)
{
    // A null box adds nothing and an infinite one cannot grow.
    if (other.isNull() || isInfinite())
        return;
    if (other.isInfinite())
    {
        setInfinite();
        return;
    }
    // A null box must take over the other's corners: flooring its placeholder -0.5 with a minimum
    // of 2 would keep -0.5 in the result.
    if (isNull())
    {
        setExtents(other.m_minimum, other.m_maximum);
        return;
    }
    m_minimum.makeFloor(other.m_minimum);
    m_maximum.makeCeil(other.m_maximum);
}

void AxisAlignedBox::merge(const Vector3& point)
{
    // The first point makes a finite box of zero size. Merging (1, 5, 0) and then (3, 2, 0) into a
    // null box gives (1, 2, 0) to (3, 5, 0).
    if (isNull())
        setExtents(point, point);
    else if (isFinite())
    {
        m_minimum.makeFloor(point);
        m_maximum.makeCeil(point);
    }
}

void AxisAlignedBox::transform(const Matrix4& m)
{
    if (!isFinite())
        return;
    // getCorner reads the corners, so they are taken before the box is emptied.
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = getCorner(static_cast<CornerEnum>(i));
    // Without this the merges would also enclose the box's old position.
    setNull();
    for (const Vector3& corner : corners)
        merge(m * corner);
}

void AxisAlignedBox::transformAffine(const Matrix4& m)
{
    if (!isFinite())
        return;
    // The translation moves only the centre. The reach along an axis sums the absolute matrix
    // entries times the half sizes, because the farthest corner is the one whose signs all match
    // that row. A quarter turn about z takes half sizes (1, 2, 3) to (2, 1, 3).
    const Vector3 centre = m.transformAffine(getCenter());
    const Vector3 half = getHalfSize();
    const Vector3 reach(Math::Abs(m[0][0]) * half.x + Math::Abs(m[0][1]) * half.y + Math::Abs(m[0][2]) * half.z,
                        Math::Abs(m[1][0]) * half.x + Math::Abs(m[1][1]) * half.y + Math::Abs(m[1][2]) * half.z,
                        Math::Abs(m[2][0]) * half.x + Math::Abs(m[2][1]) * half.y + Math::Abs(m[2][2]) * half.z);
    setExtents(centre - reach, centre + reach);
}

bool AxisAlignedBox::intersects(const AxisAlignedBox& other) const
{
    if (isNull() || other.isNull())
        return false;
    if (isInfinite() || other.isInfinite())
        return true;
    // One axis with a gap is enough to separate the boxes. Shared faces count as overlap, so 0 to
    // 1 meets 1 to 2, although intersection returns a null box for that pair.
    for (int axis = 0; axis < 3; ++axis)
        if (m_minimum[axis] > other.m_maximum[axis] || other.m_minimum[axis] > m_maximum[axis])
            return false;
    return true;
}

bool AxisAlignedBox::intersects(const Sphere& sphere) const { return Math::intersects(sphere, *this); }

bool AxisAlignedBox::intersects(const Plane& plane) const { return Math::intersects(plane, *this); }

bool AxisAlignedBox::intersects(const Vector3& point) const
{
    switch (m_extent)
    {
    case EXTENT_NULL:
        return false;
    case EXTENT_FINITE:
        return m_minimum.x <= point.x && point.x <= m_maximum.x && m_minimum.y <= point.y &&
               point.y <= m_maximum.y && m_minimum.z <= point.z && point.z <= m_maximum.z;
    case EXTENT_INFINITE:
        return true;
    }
    return false;
}

bool AxisAlignedBox::contains(const AxisAlignedBox& other) const
{
    // The order matters: a null box lies within every box, even another null one, so this must
    // come before the test that a null box contains nothing.
    if (other.isNull() || isInfinite())
        return true;
    if (isNull() || other.isInfinite())
        return false;
    return m_minimum.x <= other.m_minimum.x && m_minimum.y <= other.m_minimum.y && m_minimum.z <= other.m_minimum.z &&
           other.m_maximum.x <= m_maximum.x && other.m_maximum.y <= m_maximum.y && other.m_maximum.z <= m_maximum.z;
}

AxisAlignedBox AxisAlignedBox::intersection(const AxisAlignedBox& other) const
{
    if (isNull() || other.isNull())
        return AxisAlignedBox();
    if (isInfinite())
        return other;
    if (other.isInfinite())
        return *this;
    // The overlap runs from the larger minimum to the smaller maximum on each axis: 0 to 2 and 1
    // to 3 share 1 to 2.
    Vector3 lo = m_minimum;
    lo.makeCeil(other.m_minimum);
    Vector3 hi = m_maximum;
    hi.makeFloor(other.m_maximum);
    // Strictly: boxes that only touch share no volume.
    if (lo < hi)
        return AxisAlignedBox(lo, hi);
    return AxisAlignedBox();
}

// Zero does not prove that a box is null, since a flat finite box has no volume either.
float AxisAlignedBox::volume() const
{
    switch (m_extent)
    {
    case EXTENT_FINITE:
    {
        const Vector3 size = m_maximum - m_minimum;
        return size.x * size.y * size.z;
    }
    case EXTENT_INFINITE:
        return Math::POS_INFINITY();
    case EXTENT_NULL:
        break;
    }
    return 0.0f;
}

// Scales about the origin, not the centre, so 1 to 2 scaled by 2 becomes 2 to 4. Factors must not
// be negative: -1 would give a minimum of -1 and a maximum of -2.
void AxisAlignedBox::scale(const Vector3& factors)
{
    if (isFinite())
        setExtents(m_minimum * factors, m_maximum * factors);
}

Vector3 AxisAlignedBox::getSize() const
{
    switch (m_extent)
    {
    case EXTENT_FINITE:
        return m_maximum - m_minimum;
    case EXTENT_INFINITE:
        return Vector3(Math::POS_INFINITY());
    case EXTENT_NULL:
        break;
    }
    return Vector3(0.0f);
}

// Half of infinite and of zero are themselves.
Vector3 AxisAlignedBox::getHalfSize() const { return getSize() * 0.5f; }

bool AxisAlignedBox::operator==(const AxisAlignedBox& other) const
{
    if (m_extent != other.m_extent)
        return false;
    // Placeholder coordinates may differ between boxes of the same kind, ±0.5 from the constructor
    // but 0 and 1 in a copy, so they must not be compared.
    if (!isFinite())
        return true;
    return m_minimum == other.m_minimum && m_maximum == other.m_maximum;
}

std::ostream& operator<<(std::ostream& stream, const AxisAlignedBox& box)
{
    if (box.isNull())
        stream << "AxisAlignedBox(null)";
    else if (box.isInfinite())
        stream << "AxisAlignedBox(infinite)";
    else
        stream << "AxisAlignedBox(min=" << box.getMinimum() << ", max=" << box.getMaximum() << ")";
    return stream;
}

} // namespace holvek::common
