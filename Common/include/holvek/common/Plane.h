#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>

namespace holvek::common
{

class AxisAlignedBox;

/// The plane of the points p with normal . p + d = 0. The normal is kept as given: distances are true
/// distances only once the plane is normalised.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Plane
{
public:
    /// Which side of the plane a point or a box lies on; positive is where normal . p + d > 0.
    enum Side
    {
        SIDE_NONE = 0,
        SIDE_POSITIVE = 1,
        SIDE_NEGATIVE = 2,
        SIDE_BOTH = 3 ///< a box that straddles the plane
    };

    /// The plane normal . p + d = 0: normal (unit length when built from points) and d.
    Vector3 normal;
    /// The constant: d = -normal . p for every point p of the plane.
    float d;

    /// Normal ZERO and d = 0: a degenerate plane that every point lies on.
    Plane() : normal(0.0f, 0.0f, 0.0f), d(0.0f) {}
    /// The plane normal . p = constant, so d = -constant.
    Plane(const Vector3& planeNormal, float constant) : normal(planeNormal), d(-constant) {}
    /// The plane a x + b y + c z + planeD = 0: normal (a, b, c), d = planeD, as given.
    Plane(float a, float b, float c, float planeD) : normal(a, b, c), d(planeD) {}

    /// Through point; the normal is taken as it is, not normalised.
    Plane(const Vector3& planeNormal, const Vector3& point) { redefine(planeNormal, point); }
    /// Through three points; the normal (p1 - p0) x (p2 - p0) is normalised, so p0, p1, p2 run
    /// counter-clockwise seen from the positive side.
    Plane(const Vector3& p0, const Vector3& p1, const Vector3& p2) { redefine(p0, p1, p2); }

    /// Through point with planeNormal as it is (not normalised).
    void redefine(const Vector3& planeNormal, const Vector3& point)
    {
        normal = planeNormal;
        d = -planeNormal.dotProduct(point);
    }
    /// Through three points: the normal is the unit (p1 - p0) x (p2 - p0).
    void redefine(const Vector3& p0, const Vector3& p1, const Vector3& p2);

    /// normal . p + d: the signed distance for a unit normal, a multiple of it otherwise.
    float getDistance(const Vector3& point) const { return normal.dotProduct(point) + d; }
    /// A point exactly on the plane is on SIDE_NONE.
    Side getSide(const Vector3& point) const;
    /// The side of the box centre +- halfSize: SIDE_BOTH when the box reaches across the plane (or touches it).
    Side getSide(const Vector3& centre, const Vector3& halfSize) const;
    /// A null box is on SIDE_NONE, an infinite box on SIDE_BOTH.
    Side getSide(const AxisAlignedBox& box) const;

    /// v - normal (normal . v): the part of v within the plane, for a unit normal.
    Vector3 projectVector(const Vector3& v) const { return v - normal * normal.dotProduct(v); }

    /// Scales normal and d by 1 / |normal| unless |normal| <= 1e-8; returns |normal| before.
    float normalise();

    /// Exact comparison of normal and d.
    ///@{
    bool operator==(const Plane& other) const { return normal == other.normal && d == other.d; }
    bool operator!=(const Plane& other) const { return !operator==(other); }
    ///@}
};

/// Writes "Plane(normal=" the normal ", d=" d ")".
/// \relates Plane
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Plane& plane);

} // namespace holvek::common
