/*
 * Pins down the exact text that boxes, spheres, planes, rays and plane-bounded volumes write to a
 * stream, including their empty, null and infinite states. Each table row pairs a case name with a
 * function that writes one value and the text expected from it. The parameterized test at the end
 * runs that function and compares the result. Small builders supply the values that need more than
 * a constructor call.
 */
#include "../math/TextCase.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Plane.h"
#include "holvek/common/PlaneBoundedVolume.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <memory>

namespace holvek::common
{
namespace
{

using test::TextCase;
using test::writes;

// Through a base reference the stream still names the derived volume.
std::function<void(std::ostream&)> writesAsBounds(std::shared_ptr<Bounds> bounds)
{
    // The capture copies the shared pointer, so the volume lives as long as the row that holds
    // this function.
    return [bounds](std::ostream& stream) { stream << *bounds; };
}

// The side is positive because the default-constructed volume in the table already covers
// negative, and two planes are the fewest that show the separator between them.
PlaneBoundedVolume twoPlanes()
{
    PlaneBoundedVolume volume(Plane::SIDE_POSITIVE);
    volume.planes.push_back(Plane(1.0f, 0.0f, 0.0f, -1.0f));
    volume.planes.push_back(Plane(0.0f, 1.0f, 0.0f, 2.0f));
    return volume;
}

BoundingBox infiniteBoundingBox()
{
    // A default box writes itself as empty, so the infinite state has to be set explicitly.
    BoundingBox box;
    box.setInfinite(true);
    return box;
}

std::shared_ptr<Bounds> finiteBase()
{
    // A plain Bounds starts out empty and has no extents to print, so clearing the flag yields
    // just the word finite.
    auto bounds = std::make_shared<Bounds>();
    bounds->setEmpty(false);
    return bounds;
}

// The plane row passes 5 as normal . point and expects d=-5, whereas the four-number constructor
// in twoPlanes keeps d as given. The box_fixed row shows that numbers follow the stream's own
// format: 1 becomes 1.0.
const TextCase TEXT_CASES[] = {
    {"box_null", writes(AxisAlignedBox()), "AxisAlignedBox(null)"},
    {"box_infinite", writes(AxisAlignedBox::BOX_INFINITE), "AxisAlignedBox(infinite)"},
    {"box_finite", writes(AxisAlignedBox(1.0f, 2.0f, 3.0f, 4.0f, 5.5f, 6.0f)),
     "AxisAlignedBox(min=Vector3(1, 2, 3), max=Vector3(4, 5.5, 6))"},
    {"box_fixed",
     [](std::ostream& stream)
     { stream << std::fixed << std::setprecision(1) << AxisAlignedBox(Vector3(0.0f), Vector3(1.0f)); },
     "AxisAlignedBox(min=Vector3(0.0, 0.0, 0.0), max=Vector3(1.0, 1.0, 1.0))"},
    {"plane", writes(Plane(Vector3(0.0f, 1.0f, 0.0f), 5.0f)), "Plane(normal=Vector3(0, 1, 0), d=-5)"},
    {"ray", writes(Ray()), "Ray(origin=Vector3(0, 0, 0), direction=Vector3(0, 0, 1))"},
    {"sphere", writes(Sphere(Vector3(1.0f, 2.0f, 3.0f), 0.5f)), "Sphere(center=Vector3(1, 2, 3), radius=0.5)"},
    {"plane_bounded_volume", writes(twoPlanes()),
     "PlaneBoundedVolume(outside=positive, planes={Plane(normal=Vector3(1, 0, 0), d=-1), "
     "Plane(normal=Vector3(0, 1, 0), d=2)})"},
    {"plane_bounded_volume_empty", writes(PlaneBoundedVolume()), "PlaneBoundedVolume(outside=negative, planes={})"},
    {"bounding_box_empty", writes(BoundingBox()), "BoundingBox(empty)"},
    {"bounding_box_infinite", writes(infiniteBoundingBox()), "BoundingBox(infinite)"},
    {"bounding_box", writes(BoundingBox(Vector3(0.0f), Vector3(1.0f, 2.0f, 3.0f))),
     "BoundingBox(lower=Vector3(0, 0, 0), upper=Vector3(1, 2, 3))"},
    {"bounding_sphere_empty", writes(BoundingSphere()), "BoundingSphere(empty)"},
    {"bounding_sphere", writes(BoundingSphere(Vector3(1.0f), 2.0f)),
     "BoundingSphere(center=Vector3(1, 1, 1), radius=2)"},
    {"bounds_holding_a_box", writesAsBounds(std::make_shared<BoundingBox>(Vector3(0.0f), Vector3(1.0f))),
     "BoundingBox(lower=Vector3(0, 0, 0), upper=Vector3(1, 1, 1))"},
    {"bounds_holding_a_sphere", writesAsBounds(std::make_shared<BoundingSphere>(Vector3(0.0f), 1.0f)),
     "BoundingSphere(center=Vector3(0, 0, 0), radius=1)"},
    {"bounds_itself", writesAsBounds(std::make_shared<Bounds>()), "Bounds(empty)"},
    {"bounds_finite", writesAsBounds(finiteBase()), "Bounds(finite)"},
};

struct VolumeText : testing::TestWithParam<TextCase>
{
};

TEST_P(VolumeText, WritesTheTypeAndItsState)
{
    // The whole string is compared, so a change in spacing, punctuation or number format fails the
    // case.
    EXPECT_EQ(test::written(GetParam()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeText, testing::ValuesIn(TEXT_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
