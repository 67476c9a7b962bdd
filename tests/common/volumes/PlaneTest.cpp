#include "../math/MathTestSupport.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Plane.h"
#include "holvek/common/Sphere.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

TEST(Plane, ConstantFormPutsTheConstantOnTheOtherSide)
{
    const Plane plane(Vector3(0.0f, 1.0f, 0.0f), 5.0f);
    EXPECT_EQ(plane.d, -5.0f);
    EXPECT_EQ(plane.getSide(Vector3(0.0f, 6.0f, 0.0f)), Plane::SIDE_POSITIVE);
    EXPECT_EQ(plane.getDistance(Vector3(0.0f, 6.0f, 0.0f)), 1.0f);
    EXPECT_EQ(plane.getSide(Vector3(3.0f, 5.0f, -2.0f)), Plane::SIDE_NONE);
    EXPECT_EQ(plane.getSide(Vector3(0.0f, 4.0f, 0.0f)), Plane::SIDE_NEGATIVE);

    const Plane raw(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(raw.normal, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(raw.d, 4.0f);
    const Plane none;
    EXPECT_EQ(none.normal, Vector3::ZERO());
    EXPECT_EQ(none.d, 0.0f);
}

TEST(Plane, NormalAndPointKeepsTheNormalButThreePointsNormaliseIt)
{
    const Plane throughPoint(Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f, 1.0f, 3.0f));
    EXPECT_EQ(throughPoint.normal, Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(throughPoint.d, -6.0f);
    EXPECT_EQ(throughPoint.getDistance(Vector3(0.0f, 0.0f, 4.0f)), 2.0f) << "twice the true distance";

    // Counter-clockwise seen from +z: the normal is +z.
    Plane threePoints(Vector3(0.0f, 0.0f, 3.0f), Vector3(2.0f, 0.0f, 3.0f), Vector3(0.0f, 2.0f, 3.0f));
    EXPECT_EQ(threePoints.normal, Vector3::UNIT_Z());
    EXPECT_EQ(threePoints.d, -3.0f);
    threePoints.redefine(Vector3(0.0f, 0.0f, 3.0f), Vector3(0.0f, 2.0f, 3.0f), Vector3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(threePoints.normal, Vector3::NEGATIVE_UNIT_Z()) << "clockwise flips it";
    EXPECT_EQ(threePoints.d, 3.0f);
}

TEST(Plane, BoxSidesUseTheBoxReachAlongTheNormal)
{
    // The plane x + y = 0 with a box of half size 1 about centres along (1, 1, 0): the box reaches
    // |1| + |1| = 2 along the unnormalised normal.
    const Plane plane(1.0f, 1.0f, 0.0f, 0.0f);
    const Vector3 half(1.0f);
    EXPECT_EQ(plane.getSide(Vector3(1.01f, 1.0f, 0.0f), half), Plane::SIDE_POSITIVE);
    EXPECT_EQ(plane.getSide(Vector3(1.0f, 1.0f, 0.0f), half), Plane::SIDE_BOTH) << "touching counts as both";
    EXPECT_EQ(plane.getSide(Vector3(-1.01f, -1.0f, 0.0f), half), Plane::SIDE_NEGATIVE);
    EXPECT_EQ(plane.getSide(AxisAlignedBox(Vector3(0.5f), Vector3(1.5f))), Plane::SIDE_POSITIVE);
    EXPECT_EQ(plane.getSide(AxisAlignedBox(AxisAlignedBox::EXTENT_NULL)), Plane::SIDE_NONE);
    EXPECT_EQ(plane.getSide(AxisAlignedBox(AxisAlignedBox::EXTENT_INFINITE)), Plane::SIDE_BOTH);
}

TEST(Plane, NormaliseScalesDAndLeavesADegeneratePlane)
{
    Plane plane(0.0f, 3.0f, 4.0f, 10.0f);
    EXPECT_EQ(plane.normalise(), 5.0f);
    EXPECT_TRUE(near(plane.normal, Vector3(0.0f, 0.6f, 0.8f), ROUNDING));
    EXPECT_FLOAT_EQ(plane.d, 2.0f);

    Plane tiny(0.0f, 5e-9f, 0.0f, 1.0f);
    EXPECT_EQ(tiny.normalise(), 5e-9f);
    EXPECT_EQ(tiny, Plane(0.0f, 5e-9f, 0.0f, 1.0f));
}

TEST(Plane, EqualityIsExactOnNormalAndD)
{
    const Plane a(Vector3::UNIT_Y(), 1.0f);
    const Plane b(Vector3::UNIT_Y(), 2.0f);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == Plane(0.0f, 1.0f, 0.0f, -1.0f));
    EXPECT_FALSE(a != Plane(0.0f, 1.0f, 0.0f, -1.0f));
}

TEST(Plane, ProjectVectorDropsTheNormalPart)
{
    const Plane plane(Vector3(0.0f, 0.0f, 1.0f), 7.0f);
    EXPECT_EQ(plane.projectVector(Vector3(1.0f, 2.0f, 3.0f)), Vector3(1.0f, 2.0f, 0.0f));
}

TEST(Plane, SphereTouchingThePlaneIntersectsIt)
{
    const Plane plane(Vector3::UNIT_X(), 2.0f);
    EXPECT_TRUE(Sphere(Vector3(0.0f), 2.0f).intersects(plane));
    EXPECT_TRUE(Sphere(Vector3(4.0f, 0.0f, 0.0f), 2.0f).intersects(plane)) << "from either side";
    EXPECT_FALSE(Sphere(Vector3(4.5f, 0.0f, 0.0f), 2.0f).intersects(plane));
}

// A random unit-normal plane and points on it, to move through matrices.
struct PlaneSample
{
    Plane plane;
    Vector3 points[3];
};

PlaneSample randomPlane(std::mt19937& generator)
{
    PlaneSample sample;
    const Vector3 normal = test::randomUnitVector(generator);
    const Vector3 anchor = test::randomVector(generator, -3.0f, 3.0f);
    sample.plane = Plane(normal, anchor);
    const Vector3 u = normal.perpendicular();
    const Vector3 v = normal.crossProduct(u);
    for (Vector3& point : sample.points)
        point = anchor + u * test::uniform(generator, -3.0f, 3.0f) + v * test::uniform(generator, -3.0f, 3.0f);
    return sample;
}

TEST(PlaneTransform, TransformedPointsLieOnTheTransformedPlane)
{
    auto generator = test::seededGenerator(82);
    for (int trial = 0; trial < 100; ++trial)
    {
        const PlaneSample sample = randomPlane(generator);
        const Matrix4 m = test::randomAffine(generator);
        const Plane moved = m * sample.plane;
        EXPECT_NEAR(moved.normal.length(), 1.0f, ROUNDING) << "the result is normalised";
        for (const Vector3& point : sample.points)
        {
            // Points reach about 25 after the move; the inverse transposed and the normalisation add a
            // few roundings of that size (float step 2e-6 there).
            EXPECT_NEAR(moved.getDistance(m * point), 0.0f, 1e-4f) << "trial " << trial;
        }
        // The side is kept: a point off the plane stays on its side.
        const Vector3 above = sample.points[0] + sample.plane.normal;
        EXPECT_GT(moved.getDistance(m * above), 0.0f) << "trial " << trial;
    }
}

TEST(ReflectionMatrix, MirrorsThroughThePlaneAndTwiceIsTheIdentity)
{
    auto generator = test::seededGenerator(83);
    for (int trial = 0; trial < 100; ++trial)
    {
        const PlaneSample sample = randomPlane(generator);
        const Matrix4 mirror = Math::buildReflectionMatrix(sample.plane);
        // Entries are of order 1 and the product adds four terms: a few roundings of 1.
        EXPECT_TRUE(near(mirror * mirror, Matrix4::IDENTITY(), 1e-5f)) << "trial " << trial;
        // Points on the plane stay; a point at distance s moves to distance -s along the normal.
        // Coordinates up to about 10, float step 1e-6 there.
        for (const Vector3& point : sample.points)
            EXPECT_TRUE(near(mirror * point, point, 1e-5f)) << "trial " << trial;
        const Vector3 off = sample.points[1] + sample.plane.normal * 2.0f;
        EXPECT_TRUE(near(mirror * off, sample.points[1] - sample.plane.normal * 2.0f, 1e-5f)) << "trial " << trial;
    }
    // The exact formula on a plane with simple numbers: the mirror through y = 1.
    const Matrix4 expected(1, 0, 0, 0, 0, -1, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(Math::buildReflectionMatrix(Plane(Vector3::UNIT_Y(), 1.0f)), expected);
}

} // namespace
} // namespace holvek::common
