#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>

namespace holvek::common
{

class Matrix4;
class Plane;
class Sphere;

/// An axis-aligned box that is null (empty), finite (minimum to maximum, both inclusive) or infinite
/// (everything). Minimum and maximum mean something only for a finite box; nothing checks that
/// minimum <= maximum.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API AxisAlignedBox
{
public:
    /// Null (no points), finite (between minimum and maximum) or infinite (everything).
    enum Extent
    {
        EXTENT_NULL = 0,
        EXTENT_FINITE = 1,
        EXTENT_INFINITE = 2
    };

    /// The corners by number, the order in which getAllCorners lists them: the four corners of the
    /// minimum-z face, then those of the maximum-z face.
    enum CornerEnum
    {
        CORNER_XMIN_YMIN_ZMIN = 0,
        CORNER_XMIN_YMAX_ZMIN = 1,
        CORNER_XMAX_YMAX_ZMIN = 2,
        CORNER_XMAX_YMIN_ZMIN = 3,
        CORNER_XMAX_YMAX_ZMAX = 4,
        CORNER_XMIN_YMAX_ZMAX = 5,
        CORNER_XMIN_YMIN_ZMAX = 6,
        CORNER_XMAX_YMIN_ZMAX = 7
    };

    /// A null box; minimum (-0.5, -0.5, -0.5) and maximum (0.5, 0.5, 0.5) until it is given extents.
    AxisAlignedBox();
    /// The same corners with the given extent.
    explicit AxisAlignedBox(Extent extent);
    /// Finite boxes.
    ///@{
    AxisAlignedBox(const Vector3& minimum, const Vector3& maximum);
    AxisAlignedBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
    ///@}

    /// Copies the extent, and minimum and maximum only from a finite box: the copy of a null or an
    /// infinite box holds minimum (0, 0, 0) and maximum (1, 1, 1). The corner cache is never copied.
    AxisAlignedBox(const AxisAlignedBox& other);
    /// A finite source makes this finite with its minimum and maximum; otherwise only the extent is
    /// copied and this box keeps its corners.
    AxisAlignedBox& operator=(const AxisAlignedBox& other);
    /// Frees the corner cache.
    ~AxisAlignedBox();

    /// Writing through the references changes the corners, not the extent.
    ///@{
    const Vector3& getMinimum() const { return m_minimum; }
    Vector3& getMinimum() { return m_minimum; }
    const Vector3& getMaximum() const { return m_maximum; }
    Vector3& getMaximum() { return m_maximum; }
    ///@}

    /// These make the box finite.
    ///@{
    void setMinimum(const Vector3& minimum)
    {
        m_extent = EXTENT_FINITE;
        m_minimum = minimum;
    }
    void setMinimum(float x, float y, float z) { setMinimum(Vector3(x, y, z)); }
    void setMaximum(const Vector3& maximum)
    {
        m_extent = EXTENT_FINITE;
        m_maximum = maximum;
    }
    void setMaximum(float x, float y, float z) { setMaximum(Vector3(x, y, z)); }
    void setExtents(const Vector3& minimum, const Vector3& maximum)
    {
        m_extent = EXTENT_FINITE;
        m_minimum = minimum;
        m_maximum = maximum;
    }
    void setExtents(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    {
        setExtents(Vector3(minX, minY, minZ), Vector3(maxX, maxY, maxZ));
    }
    ///@}

    /// One coordinate; the extent stays as it is.
    ///@{
    void setMinimumX(float x) { m_minimum.x = x; }
    void setMinimumY(float y) { m_minimum.y = y; }
    void setMinimumZ(float z) { m_minimum.z = z; }
    void setMaximumX(float x) { m_maximum.x = x; }
    void setMaximumY(float y) { m_maximum.y = y; }
    void setMaximumZ(float z) { m_maximum.z = z; }
    ///@}

    /// The corner named by corner, read from minimum and maximum whatever the extent.
    Vector3 getCorner(CornerEnum corner) const;
    /// The eight corners in CornerEnum order, written into a cache that the box owns; the pointer stays
    /// valid until the box is destroyed and the values until the next call. The cache is allocated on
    /// the first call; if that allocation fails the result is null. The call writes the cache, so one
    /// box is not to be asked from two threads at once.
    const Vector3* getAllCorners() const;

    /// Makes the box null; the corners stay as they are.
    void setNull() { m_extent = EXTENT_NULL; }
    /// Makes the box infinite; the corners stay as they are.
    void setInfinite() { m_extent = EXTENT_INFINITE; }
    /// The extent: null, finite or infinite.
    ///@{
    bool isNull() const { return m_extent == EXTENT_NULL; }
    bool isFinite() const { return m_extent == EXTENT_FINITE; }
    bool isInfinite() const { return m_extent == EXTENT_INFINITE; }
    ///@}

    /// Grows this box to hold the other: a null box adds nothing, an infinite one makes this infinite.
    void merge(const AxisAlignedBox& other);
    /// Grows this box to hold the point; a null box becomes the point itself.
    void merge(const Vector3& point);

    /// The box around the eight corners transformed by m (Matrix4 * Vector3, with the projective
    /// division). Null and infinite boxes stay as they are.
    void transform(const Matrix4& m);
    /// The same for an affine m, computed from the centre and the half size (no corners, no division):
    /// h'_i = |m_i0| h.x + |m_i1| h.y + |m_i2| h.z.
    void transformAffine(const Matrix4& m);

    /// Touching boxes intersect; a null box meets nothing, an infinite box everything else.
    ///@{
    bool intersects(const AxisAlignedBox& other) const;
    bool intersects(const Sphere& sphere) const;
    ///@}

    /// The plane passes through (or touches) the box.
    bool intersects(const Plane& plane) const;
    /// Inclusive bounds on all three axes.
    ///@{
    bool intersects(const Vector3& point) const;
    bool contains(const Vector3& point) const { return intersects(point); }
    ///@}

    /// Every box contains the null box; only an infinite box contains an infinite one.
    bool contains(const AxisAlignedBox& other) const;

    /// The common part of the two boxes; boxes that only touch give a null box.
    AxisAlignedBox intersection(const AxisAlignedBox& other) const;

    /// Infinite for an infinite box, 0 for a null one.
    float volume() const;
    /// Multiplies minimum and maximum componentwise by factors, about the origin (not the centre).
    /// Only a finite box changes.
    void scale(const Vector3& factors);

    /// (minimum + maximum) / 2, whatever the extent.
    Vector3 getCenter() const { return (m_minimum + m_maximum) * 0.5f; }
    /// maximum - minimum for a finite box, infinite components for an infinite one, ZERO for a null one.
    Vector3 getSize() const;
    /// Half of getSize: (maximum - minimum) / 2, infinite components for an infinite box, ZERO for a null one.
    Vector3 getHalfSize() const;

    /// The same extent, and for finite boxes exactly the same corners.
    ///@{
    bool operator==(const AxisAlignedBox& other) const;
    bool operator!=(const AxisAlignedBox& other) const { return !operator==(other); }
    ///@}

    /// Built when the library loads.
    ///@{
    static const AxisAlignedBox BOX_NULL;
    static const AxisAlignedBox BOX_INFINITE;
    ///@}

private:
    Vector3 m_minimum;
    Vector3 m_maximum;
    Extent m_extent;
    /// Filled by getAllCorners, which is const, so the cache is mutable.
    mutable Vector3* m_corners;
};

/// Writes "AxisAlignedBox(null)", "AxisAlignedBox(infinite)" or "AxisAlignedBox(min=" the minimum
/// ", max=" the maximum ")".
/// \relates AxisAlignedBox
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const AxisAlignedBox& box);

} // namespace holvek::common
