#include "../math/MathTestSupport.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Plane.h"
#include "holvek/common/PlaneBoundedVolume.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <random>
#include <vector>

namespace holvek::common
{
namespace
{

using Hit = std::pair<bool, float>;

const AxisAlignedBox UNIT_BOX(Vector3(-1.0f), Vector3(1.0f));

TEST(Ray, DefaultsAndPoints)
{
    const Ray ray;
    EXPECT_EQ(ray.getOrigin(), Vector3::ZERO());
    EXPECT_EQ(ray.getDirection(), Vector3::UNIT_Z());
    // The direction is not normalised: t counts its lengths.
    const Ray slow(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(slow.getPoint(1.5f), Vector3(1.0f, 3.0f, 0.0f));
    EXPECT_EQ(slow * 1.5f, slow.getPoint(1.5f));
}

TEST(RaySphere, HitsFromOutsideAndFromInside)
{
    const Sphere unit(Vector3::ZERO(), 1.0f);
    const Ray fromBelow(Vector3(0.0f, 0.0f, -5.0f), Vector3::UNIT_Z());
    EXPECT_EQ(Math::intersects(fromBelow, unit), Hit(true, 4.0f));
    const Ray fromCentre(Vector3::ZERO(), Vector3::UNIT_Z());
    EXPECT_EQ(Math::intersects(fromCentre, unit, true), Hit(true, 0.0f));
    EXPECT_EQ(Math::intersects(fromCentre, unit, false), Hit(true, 1.0f)) << "the way out";
    EXPECT_EQ(fromCentre.intersects(unit), Hit(true, 0.0f)) << "the ray's own test counts inside hits at 0";
    // Twice the speed halves the distance.
    EXPECT_EQ(Math::intersects(Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 2.0f)), unit), Hit(true, 2.0f));
}

TEST(RaySphere, MissesBesideAndBehind)
{
    const Sphere unit(Vector3::ZERO(), 1.0f);
    EXPECT_EQ(Math::intersects(Ray(Vector3(1.5f, 0.0f, -5.0f), Vector3::UNIT_Z()), unit), Hit(false, 0.0f));
    // Both crossings of the line lie behind the origin: the ray does not reach the sphere.
    EXPECT_EQ(Math::intersects(Ray(Vector3(0.0f, 0.0f, 5.0f), Vector3::UNIT_Z()), unit, false), Hit(false, 0.0f));
    EXPECT_EQ(Math::intersects(Ray(Vector3(0.0f, 0.0f, 5.0f), Vector3::UNIT_Z()), unit, true), Hit(false, 0.0f));
}

// The roots of the quadratic as the textbook writes them, (-2b -+ sqrt(4b^2 - 4ac)) / 2a in float:
// the test computes them with its factors 2 and 4, which change no bit (powers of two) while the
// values stay in the normal range.
Hit textbookRaySphere(const Ray& ray, const Sphere& sphere, bool discardInside)
{
    const Vector3 o = ray.getOrigin() - sphere.getCenter();
    const Vector3& d = ray.getDirection();
    const float r = sphere.getRadius();
    const float oo = o.dotProduct(o);
    if (oo <= r * r && discardInside)
        return {true, 0.0f};
    const float a = d.dotProduct(d);
    const float b = 2.0f * o.dotProduct(d);
    const float c = oo - r * r;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return {false, 0.0f};
    const float root = std::sqrt(disc);
    float t = (-b - root) / (2.0f * a);
    if (t < 0.0f)
        t = (-b + root) / (2.0f * a);
    return t < 0.0f ? Hit(false, 0.0f) : Hit(true, t);
}

TEST(RaySphere, GivesTheTextbookRootsToTheBit)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f), size(0.01f, 4.0f), scale(-3.0f, 3.0f);
    int hits = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const Ray ray(Vector3(place(random), place(random), place(random)),
                      Vector3(scale(random), scale(random), scale(random)) * std::pow(10.0f, scale(random)));
        const Sphere sphere(Vector3(place(random), place(random), place(random)) * 0.5f, size(random) * 3.0f);
        for (bool discardInside : {true, false})
        {
            const Hit kit = Math::intersects(ray, sphere, discardInside);
            ASSERT_EQ(kit, textbookRaySphere(ray, sphere, discardInside)) << "case " << i;
            hits += kit.first;
        }
    }
    // Both outcomes are well represented.
    EXPECT_GT(hits, 4000);
    EXPECT_LT(hits, 36000);
}

TEST(RayBox, PairAndSlabFormsFromOutside)
{
    const Ray ray(Vector3(0.0f, 0.0f, -5.0f), Vector3::UNIT_Z());
    EXPECT_EQ(Math::intersects(ray, UNIT_BOX), Hit(true, 4.0f));
    float d1 = -1.0f;
    float d2 = -1.0f;
    EXPECT_TRUE(Math::intersects(ray, UNIT_BOX, &d1, &d2));
    EXPECT_EQ(d1, 4.0f);
    EXPECT_EQ(d2, 6.0f);
    EXPECT_TRUE(Math::intersects(ray, UNIT_BOX, nullptr, nullptr)) << "the distances are optional";
}

TEST(RayBox, FromInsideAndOnTheSurface)
{
    const Ray inside(Vector3(0.5f, 0.0f, 0.0f), Vector3::UNIT_X());
    EXPECT_EQ(Math::intersects(inside, UNIT_BOX), Hit(true, 0.0f));
    float d1 = -1.0f;
    float d2 = -1.0f;
    EXPECT_TRUE(Math::intersects(inside, UNIT_BOX, &d1, &d2));
    EXPECT_EQ(d1, 0.0f) << "the entry is clamped to the origin";
    EXPECT_EQ(d2, 0.5f);
    // On a face: entering is a hit at 0, leaving finds no face ahead.
    EXPECT_EQ(Math::intersects(Ray(Vector3(1.0f, 0.0f, 0.0f), Vector3::NEGATIVE_UNIT_X()), UNIT_BOX), Hit(true, 0.0f));
    EXPECT_EQ(Math::intersects(Ray(Vector3(1.0f, 0.0f, 0.0f), Vector3::UNIT_X()), UNIT_BOX), Hit(false, 0.0f));
    // Grazing along an edge: the face rectangles are inclusive.
    EXPECT_EQ(Math::intersects(Ray(Vector3(-5.0f, 1.0f, 1.0f), Vector3::UNIT_X()), UNIT_BOX), Hit(true, 4.0f));
}

TEST(RayBox, NullAndInfiniteBoxes)
{
    const Ray ray(Vector3(3.0f), Vector3::UNIT_X());
    const AxisAlignedBox none(AxisAlignedBox::EXTENT_NULL);
    const AxisAlignedBox all(AxisAlignedBox::EXTENT_INFINITE);
    float d1 = -1.0f;
    float d2 = -1.0f;
    EXPECT_EQ(Math::intersects(ray, none), Hit(false, 0.0f));
    EXPECT_FALSE(Math::intersects(ray, none, &d1, &d2));
    EXPECT_EQ(d1, -1.0f) << "a miss writes nothing";
    EXPECT_EQ(Math::intersects(ray, all), Hit(true, 0.0f));
    EXPECT_TRUE(Math::intersects(ray, all, &d1, &d2));
    EXPECT_EQ(d1, 0.0f);
    EXPECT_EQ(d2, Math::POS_INFINITY());
    EXPECT_TRUE(Math::intersects(ray, all, nullptr, &d2));
}

struct SlowRayCase
{
    const char* name;
    Vector3 origin;
    bool hit;
    float entry;
};

// The slab form clips along the largest direction component and only tests the others for being
// parallel (below 1e-6). With every component tiny, each outcome shows which axis took which role:
// geometrically all three rays reach the box, at t = 1e5, 2.5e5 and 5e5.
const Vector3 SLOW_DIRECTION(5e-7f, 2e-7f, 1e-7f);
const SlowRayCase SLOW_RAY_CASES[] = {
    {"outside_the_largest_axis_is_clipped", Vector3(-1.05f, 0.0f, 0.0f), true, 1e5f},
    {"outside_the_middle_axis_is_parallel", Vector3(0.0f, -1.05f, 0.0f), false, 0.0f},
    {"outside_the_smallest_axis_is_parallel", Vector3(0.0f, 0.0f, -1.05f), false, 0.0f},
};

struct RayBoxSlowRay : testing::TestWithParam<SlowRayCase>
{
};

TEST_P(RayBoxSlowRay, ClipsAlongTheLargestComponent)
{
    const SlowRayCase& c = GetParam();
    for (int turn = 0; turn < 3; ++turn)
    {
        // The same case with the axes turned, so every position of the largest component is tried.
        const auto rotate = [turn](const Vector3& v)
        { return Vector3(v[(3 - turn) % 3], v[(4 - turn) % 3], v[(5 - turn) % 3]); };
        float d1 = -1.0f;
        float d2 = -1.0f;
        EXPECT_EQ(Math::intersects(Ray(rotate(c.origin), rotate(SLOW_DIRECTION)), UNIT_BOX, &d1, &d2), c.hit)
            << "turn " << turn;
        // 1.05 is not exact in float: its rounding (5e-8) is 1e-6 of the gap of 0.05 that sets the entry.
        if (c.hit)
        {
            EXPECT_NEAR(d1, c.entry, c.entry * 1e-5f) << "turn " << turn;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RayBoxSlowRay, testing::ValuesIn(SLOW_RAY_CASES), holvek::test::CaseName());

TEST(RayPlane, HitsAheadAndReportsTheSignedDistanceBehind)
{
    const Plane floor(Vector3::UNIT_Y(), -2.0f);
    EXPECT_EQ(Math::intersects(Ray(Vector3::ZERO(), Vector3::NEGATIVE_UNIT_Y()), floor), Hit(true, 2.0f));
    // Behind the origin: no hit, and the distance along the line is kept with its sign.
    EXPECT_EQ(Math::intersects(Ray(Vector3::ZERO(), Vector3::UNIT_Y()), floor), Hit(false, -2.0f));
    EXPECT_EQ(Ray(Vector3::ZERO(), Vector3(0.0f, -4.0f, 0.0f)).intersects(floor), Hit(true, 0.5f));
}

TEST(RayPlane, ParallelRaysMiss)
{
    const Plane floor(Vector3::UNIT_Y(), -2.0f);
    EXPECT_EQ(Math::intersects(Ray(Vector3::ZERO(), Vector3::UNIT_X()), floor), Hit(false, 0.0f));
    // Below the 1e-6 tolerance counts as parallel, although the line would meet the plane.
    EXPECT_EQ(Math::intersects(Ray(Vector3::ZERO(), Vector3(1.0f, -9e-7f, 0.0f)), floor), Hit(false, 0.0f));
    EXPECT_TRUE(Math::intersects(Ray(Vector3::ZERO(), Vector3(1.0f, -2e-6f, 0.0f)), floor).first);
}

struct TriangleCase
{
    const char* name;
    Vector3 a, b, c;
    Vector3 origin, direction;
    bool hit;
    float distance;
};

// Triangles in each coordinate plane and both windings, so that each choice of the dropped coordinate
// and both signs of the projected area are met; edges are inclusive.
const TriangleCase TRIANGLE_CASES[] = {
    {"xy_plane_centre", Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 0), Vector3(1, 1, 5), Vector3(0, 0, -1), true,
     5.0f},
    {"xy_plane_clockwise", Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(3, 0, 0), Vector3(1, 1, 5), Vector3(0, 0, -1),
     true, 5.0f},
    {"xy_plane_outside", Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 0), Vector3(2, 2, 5), Vector3(0, 0, -1),
     false, 0.0f},
    {"yz_plane_centre", Vector3(2, 0, 0), Vector3(2, 3, 0), Vector3(2, 0, 3), Vector3(-1, 1, 1), Vector3(1, 0, 0), true,
     3.0f},
    {"yz_plane_outside", Vector3(2, 0, 0), Vector3(2, 3, 0), Vector3(2, 0, 3), Vector3(-1, -0.1f, 1), Vector3(1, 0, 0),
     false, 0.0f},
    {"xz_plane_centre", Vector3(0, -1, 0), Vector3(0, -1, 3), Vector3(3, -1, 0), Vector3(1, 4, 1), Vector3(0, -1, 0),
     true, 5.0f},
    {"xz_plane_clockwise_outside", Vector3(0, -1, 0), Vector3(3, -1, 0), Vector3(0, -1, 3), Vector3(1, 4, -0.5f),
     Vector3(0, -1, 0), false, 0.0f},
    {"on_an_edge", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(1, 0, 1), Vector3(0, 0, -1), true,
     1.0f},
    {"on_the_slanted_edge", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(1, 1, 1), Vector3(0, 0, -1),
     true, 1.0f},
    {"on_a_vertex", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(2, 0, 1), Vector3(0, 0, -1), true,
     1.0f},
    {"just_beyond_an_edge", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(1, -1e-3f, 1),
     Vector3(0, 0, -1), false, 0.0f},
    {"behind_the_origin", Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 0), Vector3(1, 1, 5), Vector3(0, 0, 1),
     false, 0.0f},
    {"parallel", Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 0), Vector3(-1, 1, 0), Vector3(1, 0, 0), false,
     0.0f},
    // Tilted: the normal (1, 1, 4) is largest in z, which is dropped.
    {"tilted", Vector3(4, 0, 0), Vector3(0, 4, 0), Vector3(0, 0, 1), Vector3(0.5f, 0.5f, 5), Vector3(0, 0, -1), true,
     4.25f},
};

struct RayTriangle : testing::TestWithParam<TriangleCase>
{
};

TEST_P(RayTriangle, HitsInsideAndOnTheEdges)
{
    const TriangleCase& c = GetParam();
    const Ray ray(c.origin, c.direction);
    const Hit hit = Math::intersects(ray, c.a, c.b, c.c);
    EXPECT_EQ(hit.first, c.hit);
    // Small integers and quarters: exact in float.
    EXPECT_EQ(hit.second, c.distance);
    const Vector3 normal = Math::calculateBasicFaceNormal(c.a, c.b, c.c);
    EXPECT_EQ(Math::intersects(ray, c.a, c.b, c.c, normal).first, c.hit) << "a unit normal gives the same answer";
}

INSTANTIATE_TEST_SUITE_P(Cases, RayTriangle, testing::ValuesIn(TRIANGLE_CASES), holvek::test::CaseName());

TEST(RayTriangle, SideFlagsCullTheFrontOrTheBack)
{
    // Counter-clockwise seen from +z: the front faces +z.
    const Vector3 a(0, 0, 0), b(3, 0, 0), c(0, 3, 0);
    const Ray fromFront(Vector3(1, 1, 5), Vector3(0, 0, -1));
    const Ray fromBack(Vector3(1, 1, -5), Vector3(0, 0, 1));
    EXPECT_TRUE(Math::intersects(fromFront, a, b, c, true, false).first);
    EXPECT_FALSE(Math::intersects(fromFront, a, b, c, false, true).first);
    EXPECT_FALSE(Math::intersects(fromBack, a, b, c, true, false).first);
    EXPECT_TRUE(Math::intersects(fromBack, a, b, c, false, true).first);
}

// The corner x <= 1, y <= 1 (normals pointing out), seen from x = 2.
std::vector<Plane> cornerPlanes()
{
    return {Plane(Vector3::UNIT_X(), 1.0f), Plane(Vector3::UNIT_Y(), 1.0f)};
}

TEST(RayPlanes, EntersAtTheLastEntryUnlessItLeftBefore)
{
    const std::vector<Plane> planes = cornerPlanes();
    // Enters through x = 1 at t = 1, at (1, 0.5, 0): inside y <= 1 there.
    EXPECT_EQ(Math::intersects(Ray(Vector3(2, 0, 0), Vector3(-1, 0.5f, 0)), planes, true), Hit(true, 1.0f));
    // Touching the edge (1, 1, 0): entry and exit at the same t count as a hit.
    EXPECT_EQ(Math::intersects(Ray(Vector3(2, 0, 0), Vector3(-1, 1, 0)), planes, true), Hit(true, 1.0f));
    // Leaves y <= 1 at t = 0.5 before entering x <= 1 at t = 1: a miss, the entry distance kept.
    EXPECT_EQ(Math::intersects(Ray(Vector3(2, 0, 0), Vector3(-1, 2, 0)), planes, true), Hit(false, 1.0f));
    // Running away from a plane that it is outside of.
    EXPECT_EQ(Math::intersects(Ray(Vector3(2, 0, 0), Vector3(1, 0, 0)), planes, true), Hit(false, 0.0f));
    // From inside every plane.
    EXPECT_EQ(Math::intersects(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), planes, true), Hit(true, 0.0f));
    // With the normals taken as pointing in, the same planes bound x >= 1, y >= 1.
    EXPECT_EQ(Math::intersects(Ray(Vector3(0, 2, 0), Vector3(1, 0, 0)), planes, false), Hit(true, 1.0f));
    const std::list<Plane> list(planes.begin(), planes.end());
    EXPECT_EQ(Math::intersects(Ray(Vector3(2, 0, 0), Vector3(-1, 2, 0)), list, true), Hit(false, 1.0f));
}

// The cube |x|, |y|, |z| <= 1 as a volume whose normals point in (outside = SIDE_NEGATIVE).
PlaneBoundedVolume cube()
{
    PlaneBoundedVolume volume;
    for (const Vector3& axis : {Vector3::UNIT_X(), Vector3::UNIT_Y(), Vector3::UNIT_Z()})
    {
        volume.planes.push_back(Plane(axis, -1.0f));
        volume.planes.push_back(Plane(-axis, -1.0f));
    }
    return volume;
}

TEST(PlaneBoundedVolume, BoxesAndSpheresOutsideOnePlaneMiss)
{
    const PlaneBoundedVolume volume = cube();
    EXPECT_EQ(volume.outside, Plane::SIDE_NEGATIVE);
    EXPECT_TRUE(volume.intersects(AxisAlignedBox(Vector3(0.5f), Vector3(3.0f))));
    EXPECT_TRUE(volume.intersects(AxisAlignedBox(Vector3(1.0f), Vector3(3.0f)))) << "touching a corner";
    EXPECT_FALSE(volume.intersects(AxisAlignedBox(Vector3(1.01f, 0.0f, 0.0f), Vector3(3.0f))));
    EXPECT_FALSE(volume.intersects(AxisAlignedBox(AxisAlignedBox::EXTENT_NULL)));
    EXPECT_TRUE(volume.intersects(AxisAlignedBox(AxisAlignedBox::EXTENT_INFINITE)));

    EXPECT_TRUE(volume.intersects(Sphere(Vector3(2.0f, 0.0f, 0.0f), 1.0f)));
    EXPECT_FALSE(volume.intersects(Sphere(Vector3(2.0f, 0.0f, 0.0f), 0.99f)));
    // Beside a corner the test is conservative: the sphere at (1.5, 1.5, 0) with radius 0.6 misses
    // the cube (its corner edge is 0.707 away) but lies outside no single plane.
    EXPECT_TRUE(volume.intersects(Sphere(Vector3(1.5f, 1.5f, 0.0f), 0.6f)));

    // The same cube with the normals pointing out.
    PlaneBoundedVolume outward(Plane::SIDE_POSITIVE);
    for (const Plane& plane : volume.planes)
        outward.planes.push_back(Plane(-plane.normal.x, -plane.normal.y, -plane.normal.z, -plane.d));
    EXPECT_FALSE(outward.intersects(Sphere(Vector3(2.0f, 0.0f, 0.0f), 0.99f)));
    EXPECT_TRUE(outward.intersects(Sphere(Vector3(0.0f), 0.1f)));
    EXPECT_FALSE(outward.intersects(AxisAlignedBox(Vector3(1.01f, 0.0f, 0.0f), Vector3(3.0f))));

    const PlaneBoundedVolume copy = volume;
    EXPECT_EQ(copy.planes, volume.planes);
    EXPECT_EQ(Ray(Vector3(0, 0, -5), Vector3::UNIT_Z()).intersects(copy), Hit(true, 4.0f));
}

TEST(Sphere, DefaultsAndTouchingCounts)
{
    const Sphere unit;
    EXPECT_EQ(unit.getRadius(), 1.0f);
    EXPECT_EQ(unit.getCenter(), Vector3::ZERO());
    EXPECT_TRUE(unit.intersects(Sphere(Vector3(3.0f, 0.0f, 0.0f), 2.0f)));
    EXPECT_FALSE(unit.intersects(Sphere(Vector3(3.0f, 0.0f, 0.0f), 1.99f)));
    EXPECT_TRUE(unit.intersects(Vector3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(unit.intersects(Vector3(0.0f, 1.01f, 0.0f)));
    Sphere moved;
    moved.setCenter(Vector3(1.0f));
    moved.setRadius(0.5f);
    EXPECT_EQ(moved.getCenter(), Vector3(1.0f));
    EXPECT_EQ(moved.getRadius(), 0.5f);
}

} // namespace
} // namespace holvek::common
