#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Plane.h"

#include <iosfwd>
#include <utility>
#include <vector>

namespace holvek::common
{

class AxisAlignedBox;
class Ray;
class Sphere;

/// A convex volume: the intersection of the inner half-spaces of its planes. outside names the side of
/// every plane that lies outside the volume.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API PlaneBoundedVolume
{
public:
    /// The planes, in the order they are tested.
    using PlaneList = std::vector<Plane>;

    /// The bounding planes.
    PlaneList planes;
    /// The side of each plane that lies outside the volume.
    Plane::Side outside;

    PlaneBoundedVolume() : outside(Plane::SIDE_NEGATIVE) {}
    /// No planes yet, with outsideSide as the outside of every plane added.
    explicit PlaneBoundedVolume(Plane::Side outsideSide) : outside(outsideSide) {}

    /// Conservative for boxes: false only when the box lies wholly outside one of the planes, so a box
    /// near an edge of the volume may be reported although it misses it.
    bool intersects(const AxisAlignedBox& box) const;
    /// Conservative in the same way: false only when the sphere lies wholly outside one plane (the plane
    /// normals are expected to be unit length).
    bool intersects(const Sphere& sphere) const;
    /// (hit, distance along the ray) of Math::intersects with the planes.
    std::pair<bool, float> intersects(const Ray& ray) const;
};

/// Writes "PlaneBoundedVolume(outside=" the side's name ", planes={" the planes separated by ", " "})".
/// \relates PlaneBoundedVolume
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const PlaneBoundedVolume& volume);

} // namespace holvek::common
