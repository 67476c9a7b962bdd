/*
 * Checks the bounding box and bounding sphere together with their common base, whose own
 * assignment, comparison, combination and intersection do nothing useful. A volume is empty,
 * infinite or finite, and that kind is settled before its fields are looked at. The helpers build
 * volumes of a chosen kind that still hold ordinary fields, so a rule that reads fields at the
 * wrong time gives a visible result. Table-driven tests go through the kinds, and separate tests
 * work out the geometry of finite volumes with known numbers or random trials.
 */
#include "../math/MathTestSupport.h"

#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Bounds.h"
#include "holvek/common/Ray.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

// The tests' single value for what Bounds reports through two separate questions, isEmpty and
// isInfinite; finite means that both answer no.
enum class Kind
{
    Empty,
    Infinite,
    Finite
};

// Gives failure messages a readable word instead of the number of the enumerator.
const char* kindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Empty:
        return "empty";
    case Kind::Infinite:
        return "infinite";
    case Kind::Finite:
        break;
    }
    return "finite";
}

// The volume made empty or infinite as asked. It keeps its fields underneath, so a rule that copies
// fields it should not shows.
template <typename Volume> Volume ofKind(Kind kind, Volume volume)
{
    // The flag is set after construction, so the corners or the centre and radius stay as given.
    // Finite needs no call, because constructing from fields already yields a finite volume. The
    // parameter is a copy, so the caller's volume is unchanged.
    if (kind == Kind::Empty)
        volume.setEmpty(true);
    else if (kind == Kind::Infinite)
        volume.setInfinite(true);
    return volume;
}

// The defaults span 0 to 1 on each axis, so tests about kinds alone need not name corners.
BoundingBox box(Kind kind, const Vector3& lower = Vector3(0.0f), const Vector3& upper = Vector3(1.0f))
{
    return ofKind(kind, BoundingBox(lower, upper));
}

BoundingSphere sphere(Kind kind, const Vector3& center = Vector3(0.0f), float radius = 1.0f)
{
    return ofKind(kind, BoundingSphere(center, radius));
}

// Returns an AssertionResult so that a failing EXPECT_TRUE prints the actual and the expected kind
// rather than just false.
testing::AssertionResult is(const Bounds& bounds, Kind kind)
{
    const Kind actual = bounds.isEmpty() ? Kind::Empty : (bounds.isInfinite() ? Kind::Infinite : Kind::Finite);
    // This comes before the comparison because actual would be Empty when both flags are set, and
    // a check for an empty volume would then pass.
    if (bounds.isEmpty() && bounds.isInfinite())
        return testing::AssertionFailure() << "both empty and infinite";
    if (actual == kind)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is " << kindName(actual) << ", expected " << kindName(kind);
}

TEST(Bounds, BaseOperationsDoNothing)
{
    Bounds a;
    EXPECT_TRUE(is(a, Kind::Empty));
    Bounds b;
    b.setInfinite(true);
    a = b;
    EXPECT_TRUE(is(a, Kind::Empty)) << "the base assignment copies nothing";
    // Even the same object compares unequal to itself through the base, and != answers true, so
    // the base operators cannot be used to detect identity.
    EXPECT_FALSE(a == a);
    EXPECT_TRUE(a != a);
    a.combine(b);
    EXPECT_TRUE(is(a, Kind::Empty));
    // An infinite volume would meet itself under the derived rules; the base answers false for
    // volumes and rays alike.
    EXPECT_FALSE(b.intersect(b));
    EXPECT_FALSE(b.intersect(Ray()));
    const Bounds copy(b);
    EXPECT_TRUE(is(copy, Kind::Infinite)) << "the copy constructor does copy";
}

TEST(Bounds, EmptyAndInfiniteExcludeEachOther)
{
    Bounds bounds;
    bounds.setInfinite(true);
    EXPECT_TRUE(is(bounds, Kind::Infinite));
    // Setting one flag clears the other. Clearing the flag that is set leaves neither, which
    // counts as finite.
    bounds.setEmpty(true);
    EXPECT_TRUE(is(bounds, Kind::Empty));
    bounds.setEmpty(false);
    EXPECT_TRUE(is(bounds, Kind::Finite));
    bounds.setInfinite(true);
    bounds.setInfinite(false);
    EXPECT_TRUE(is(bounds, Kind::Finite));
}

TEST(Bounds, ThroughABaseReferenceOnlyTransformAndTheRayTestReachTheDerivedType)
{
    BoundingBox target(Vector3(0.0f), Vector3(1.0f));
    const BoundingBox source(Vector3(5.0f), Vector3(6.0f));
    // The static type of the left operand decides which overloads are considered. Through Bounds&
    // the versions taking a BoundingBox are out of reach, even though both objects are boxes.
    Bounds& asBounds = target;
    asBounds = source;
    EXPECT_EQ(target.getLower(), Vector3(0.0f)) << "the base slot changes nothing";
    EXPECT_EQ(target.getUpper(), Vector3(1.0f));
    EXPECT_FALSE(asBounds == static_cast<const Bounds&>(target));
    asBounds.combine(source);
    EXPECT_EQ(target.getUpper(), Vector3(1.0f));
    // The box is tested against itself, where the derived test would answer true, so false shows
    // that the base version ran.
    EXPECT_FALSE(asBounds.intersect(static_cast<const Bounds&>(target)));

    // The overridden slots do their work.
    EXPECT_TRUE(asBounds.intersect(Ray(Vector3(0.5f, 0.5f, -5.0f), Vector3::UNIT_Z())));
    BoundingSphere ball(Vector3(1.0f, 0.0f, 0.0f), 1.0f);
    Bounds& ballAsBounds = ball;
    EXPECT_FALSE(ballAsBounds.intersect(Ray(Vector3(5.0f, 5.0f, 0.0f), Vector3::UNIT_X())));
}

TEST(BoundingBox, NewBoxIsEmptyAndEachSetterMakesItFinite)
{
    BoundingBox fresh;
    EXPECT_TRUE(is(fresh, Kind::Empty));
    // The corners start reversed, at plus and minus infinity, so taking a minimum or maximum with
    // them yields the other operand.
    EXPECT_EQ(fresh.getLower(), Vector3(Math::POS_INFINITY()));
    EXPECT_EQ(fresh.getUpper(), Vector3(Math::NEG_INFINITY()));
    fresh.setLower(Vector3(-1.0f));
    EXPECT_TRUE(is(fresh, Kind::Finite)) << "before the upper corner is set";
    fresh.setInfinite(true);
    // The lower corner set earlier survives setInfinite, so the centre below is halfway between -1
    // and 3.
    fresh.setUpper(Vector3(3.0f));
    EXPECT_TRUE(is(fresh, Kind::Finite));
    EXPECT_EQ(fresh.getCenter(), Vector3(1.0f));
    EXPECT_TRUE(is(BoundingBox(Vector3(0.0f), Vector3(1.0f)), Kind::Finite));

    BoundingSphere ball;
    EXPECT_TRUE(is(ball, Kind::Empty));
    // The radius alone makes the sphere finite; no centre has been set.
    ball.setRadius(2.0f);
    EXPECT_TRUE(is(ball, Kind::Finite));
    EXPECT_TRUE(is(BoundingSphere(Vector3(0.0f), 1.0f), Kind::Finite));
}

// Assignment between all kinds of source: the kind always follows the source, the fields only when
// the source is finite.
struct AssignCase
{
    const char* name;
    Kind source;
};

// The same three source kinds drive all four assignments, between boxes and spheres in either
// direction.
const AssignCase ASSIGN_CASES[] = {{"empty", Kind::Empty}, {"infinite", Kind::Infinite}, {"finite", Kind::Finite}};

struct BoundsAssign : testing::TestWithParam<AssignCase>
{
};

TEST_P(BoundsAssign, FollowsTheSourceKind)
{
    const Kind kind = GetParam().source;
    const bool finite = kind == Kind::Finite;

    // The target starts finite with values no source has, so neither its old kind nor its old
    // corners can pass for the result.
    BoundingBox fromBox = box(Kind::Finite, Vector3(7.0f), Vector3(8.0f));
    fromBox = box(kind, Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(is(fromBox, kind));
    // For the other kinds equality would not look at the fields, so comparing them would prove
    // nothing beyond the kind check above.
    if (finite)
    {
        EXPECT_EQ(fromBox, BoundingBox(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)));
    }

    BoundingBox fromSphere = box(Kind::Finite, Vector3(7.0f), Vector3(8.0f));
    // A sphere becomes the box around it, centre minus and plus radius: x = 1 with radius 0.5
    // gives 0.5 to 1.5.
    fromSphere = sphere(kind, Vector3(1.0f, 2.0f, 3.0f), 0.5f);
    EXPECT_TRUE(is(fromSphere, kind));
    if (finite)
    {
        EXPECT_EQ(fromSphere, BoundingBox(Vector3(0.5f, 1.5f, 2.5f), Vector3(1.5f, 2.5f, 3.5f)));
    }

    BoundingSphere ballFromSphere = sphere(Kind::Finite, Vector3(7.0f), 8.0f);
    ballFromSphere = sphere(kind, Vector3(1.0f, 2.0f, 3.0f), 0.5f);
    EXPECT_TRUE(is(ballFromSphere, kind));
    if (finite)
    {
        EXPECT_EQ(ballFromSphere, BoundingSphere(Vector3(1.0f, 2.0f, 3.0f), 0.5f));
    }

    // From a box: its centre and half its diagonal (the box 0..(2, 4, 4) has diagonal 6).
    BoundingSphere ballFromBox = sphere(Kind::Finite, Vector3(7.0f), 8.0f);
    // The diagonal comes from sqrt(4 + 16 + 16) = 6, so the radius is exactly 3 and the exact
    // comparison below holds.
    ballFromBox = box(kind, Vector3(0.0f), Vector3(2.0f, 4.0f, 4.0f));
    EXPECT_TRUE(is(ballFromBox, kind));
    if (finite)
    {
        EXPECT_EQ(ballFromBox, BoundingSphere(Vector3(1.0f, 2.0f, 2.0f), 3.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, BoundsAssign, testing::ValuesIn(ASSIGN_CASES), holvek::test::CaseName());

TEST(BoundsEquality, KindFirstThenExactFields)
{
    // Two empty or two infinite volumes are equal whatever their fields hold.
    EXPECT_TRUE(box(Kind::Empty, Vector3(0.0f)) == box(Kind::Empty, Vector3(5.0f)));
    EXPECT_TRUE(box(Kind::Infinite, Vector3(0.0f)) == box(Kind::Infinite, Vector3(5.0f)));
    // An empty box is not equal to a finite one, even with the same corners underneath.
    EXPECT_FALSE(box(Kind::Empty) == box(Kind::Finite));
    EXPECT_TRUE(box(Kind::Empty) != box(Kind::Finite));
    EXPECT_FALSE(box(Kind::Infinite) == box(Kind::Finite));
    EXPECT_FALSE(box(Kind::Infinite) == box(Kind::Empty));
    EXPECT_TRUE(box(Kind::Finite) == box(Kind::Finite));
    // One differing coordinate, z at 1 against 1.5, is enough to make two finite boxes unequal.
    EXPECT_TRUE(box(Kind::Finite) != box(Kind::Finite, Vector3(0.0f), Vector3(1.0f, 1.0f, 1.5f)));

    EXPECT_TRUE(sphere(Kind::Empty, Vector3(0.0f)) == sphere(Kind::Empty, Vector3(5.0f)));
    EXPECT_FALSE(sphere(Kind::Empty) == sphere(Kind::Finite));
    EXPECT_FALSE(sphere(Kind::Infinite) == sphere(Kind::Finite));
    EXPECT_TRUE(sphere(Kind::Finite) == sphere(Kind::Finite));
    EXPECT_TRUE(sphere(Kind::Finite) != sphere(Kind::Finite, Vector3(0.0f), 1.5f));

    // Across the types never, not even for two empty volumes.
    EXPECT_FALSE(box(Kind::Empty) == sphere(Kind::Empty));
    EXPECT_TRUE(box(Kind::Empty) != sphere(Kind::Empty));
    EXPECT_FALSE(sphere(Kind::Infinite) == box(Kind::Infinite));
    EXPECT_TRUE(sphere(Kind::Infinite) != box(Kind::Infinite));
}

// Kinds for one combine call: self is the volume that is changed and result is its kind
// afterwards. Finite with finite is left to the separate geometry tests, since its outcome depends
// on the fields.
struct CombineCase
{
    const char* name;
    Kind self;
    Kind other;
    Kind result;
};

// Only finite with finite computes; otherwise infinite wins over everything and empty adds nothing.
const CombineCase COMBINE_CASES[] = {
    {"empty_with_empty", Kind::Empty, Kind::Empty, Kind::Empty},
    {"empty_with_finite", Kind::Empty, Kind::Finite, Kind::Finite},
    {"empty_with_infinite", Kind::Empty, Kind::Infinite, Kind::Infinite},
    {"finite_with_empty", Kind::Finite, Kind::Empty, Kind::Finite},
    {"finite_with_infinite", Kind::Finite, Kind::Infinite, Kind::Infinite},
    {"infinite_with_empty", Kind::Infinite, Kind::Empty, Kind::Infinite},
    {"infinite_with_finite", Kind::Infinite, Kind::Finite, Kind::Infinite},
};

struct BoundsCombineKinds : testing::TestWithParam<CombineCase>
{
};

TEST_P(BoundsCombineKinds, FollowTheKindRules)
{
    const CombineCase& c = GetParam();
    // This volume keeps (0, 0, 0)..(1, 1, 1) or the unit ball; the other lies at 5..6 or (5, 5, 5).
    const BoundingBox otherBox = box(c.other, Vector3(5.0f), Vector3(6.0f));
    const BoundingSphere otherBall = sphere(c.other, Vector3(5.0f), 0.5f);

    // Each of the four pairings starts from a fresh volume, because combine changes the one it is
    // called on.
    BoundingBox withBox = box(c.self);
    withBox.combine(otherBox);
    EXPECT_TRUE(is(withBox, c.result)) << "box with box";
    BoundingBox withBall = box(c.self);
    withBall.combine(otherBall);
    EXPECT_TRUE(is(withBall, c.result)) << "box with sphere";
    BoundingSphere ballWithBall = sphere(c.self);
    ballWithBall.combine(otherBall);
    EXPECT_TRUE(is(ballWithBall, c.result)) << "sphere with sphere";
    BoundingSphere ballWithBox = sphere(c.self);
    ballWithBox.combine(otherBox);
    EXPECT_TRUE(is(ballWithBox, c.result)) << "sphere with box";

    if (c.self == Kind::Empty && c.result == Kind::Finite)
    {
        // An empty volume takes the other's values.
        EXPECT_EQ(withBox, otherBox);
        // The sphere at 5 with radius 0.5 enters the box as its surrounding cube, 4.5 to 5.5.
        EXPECT_EQ(withBall, BoundingBox(Vector3(4.5f), Vector3(5.5f)));
        EXPECT_EQ(ballWithBall, otherBall);
        // The box 5..6 becomes a sphere about its centre 5.5, with half the cube's diagonal as
        // radius, sqrt(3) / 2.
        EXPECT_EQ(ballWithBox.getCenter(), Vector3(5.5f));
        EXPECT_FLOAT_EQ(ballWithBox.getRadius(), std::sqrt(3.0f) * 0.5f);
    }
    // In the table this holds only for an empty other volume. It still has corners at 5 and 6 or a
    // ball at 5 underneath, and none of that may leak into the result.
    if (c.self == Kind::Finite && c.result == Kind::Finite)
    {
        EXPECT_EQ(withBox, box(Kind::Finite)) << "nothing is added";
        EXPECT_EQ(ballWithBall, sphere(Kind::Finite));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoundsCombineKinds, testing::ValuesIn(COMBINE_CASES), holvek::test::CaseName());

TEST(BoundingBox, CombineTakesTheCommonHull)
{
    BoundingBox a(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
    // Each axis takes the smaller lower and the larger upper value: y runs 0..1 and 0.5..3, so it
    // becomes 0..3.
    a.combine(BoundingBox(Vector3(-1.0f, 0.5f, 2.0f), Vector3(0.5f, 3.0f, 4.0f)));
    EXPECT_EQ(a, BoundingBox(Vector3(-1.0f, 0.0f, 0.0f), Vector3(1.0f, 3.0f, 4.0f)));
    // The sphere counts as the box (4, -1, -1) to (6, 1, 1). It extends the maximum in x and the
    // minimum in y and z.
    a.combine(BoundingSphere(Vector3(5.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_EQ(a, BoundingBox(Vector3(-1.0f, -1.0f, -1.0f), Vector3(6.0f, 3.0f, 4.0f)));
}

TEST(BoundingSphere, CombineWithASphere)
{
    BoundingSphere a(Vector3(0.0f), 1.0f);
    // The two balls together span x from -1 to 4. Half of that length is the new radius, 2.5, and
    // its middle is the new centre, 1.5.
    a.combine(BoundingSphere(Vector3(3.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_EQ(a.getCenter(), Vector3(1.5f, 0.0f, 0.0f));
    EXPECT_EQ(a.getRadius(), 2.5f);

    // One inside the other: the larger one is the result, from either side.
    BoundingSphere big(Vector3(0.0f), 5.0f);
    // Containment is distance plus inner radius against outer radius: sqrt(3) + 1 is about 2.73,
    // well below 5. Without this case the midpoint formula would return a smaller ball.
    big.combine(BoundingSphere(Vector3(1.0f), 1.0f));
    EXPECT_EQ(big, BoundingSphere(Vector3(0.0f), 5.0f));
    BoundingSphere small(Vector3(1.0f), 1.0f);
    small.combine(BoundingSphere(Vector3(0.0f), 5.0f));
    EXPECT_EQ(small, BoundingSphere(Vector3(0.0f), 5.0f));
}

TEST(BoundingSphere, CombineWithABoxWalksTheCornersInItsOwnOrder)
{
    // From the ball of radius 0.5 at the origin, the first corner outside is (2, 2, 2), at 2 sqrt 3:
    // the radius becomes sqrt 3 + 0.25 and the centre moves to (1 - 0.25 / sqrt 3) per axis; every
    // later corner is then inside. Walking the corners in CornerEnum order instead would meet
    // (0, 2, 0) first and end at radius 2.34.
    BoundingSphere ball(Vector3(0.0f), 0.5f);
    const BoundingBox cube(Vector3(0.0f), Vector3(2.0f));
    ball.combine(cube);
    // A handful of float operations on values below 4.
    const float sqrt3 = std::sqrt(3.0f);
    EXPECT_NEAR(ball.getRadius(), sqrt3 + 0.25f, 1e-5f);
    EXPECT_TRUE(near(ball.getCenter(), Vector3(1.0f - 0.25f / sqrt3), 1e-5f));

    // Whatever the order, the result holds the old ball and every corner.
    auto generator = test::seededGenerator(84);
    for (int trial = 0; trial < 50; ++trial)
    {
        const Vector3 center = test::randomVector(generator, -3.0f, 3.0f);
        const float radius = test::uniform(generator, 0.1f, 2.0f);
        const Vector3 lower = test::randomVector(generator, -3.0f, 3.0f);
        // The added size is at least 0.1 on each axis, so the upper corner stays above the lower
        // one and the box is never flat.
        const BoundingBox other(lower, lower + test::randomVector(generator, 0.1f, 3.0f));
        BoundingSphere grown(center, radius);
        grown.combine(other);
        // Distances below 20, float step 2e-6 there; the walk repeats a few roundings per corner.
        const float tolerance = 1e-4f;
        // The old ball lies inside the new one when the distance between the centres plus the old
        // radius does not exceed the new radius.
        EXPECT_LE(grown.getCenter().distance(center) + radius, grown.getRadius() + tolerance) << "trial " << trial;
        const Vector3& l = other.getLower();
        const Vector3& u = other.getUpper();
        for (int corner = 0; corner < 8; ++corner)
        {
            // The three bits of the index choose lower or upper for x, y and z. Index 5 is binary
            // 101 and gives upper x, lower y, upper z; 0 to 7 cover all corners.
            const Vector3 p(corner & 1 ? u.x : l.x, corner & 2 ? u.y : l.y, corner & 4 ? u.z : l.z);
            EXPECT_LE(grown.getCenter().distance(p), grown.getRadius() + tolerance) << "trial " << trial;
        }
    }
}

TEST(BoundsIntersect, VolumesOfBothTypes)
{
    const BoundingBox unit(Vector3(0.0f), Vector3(1.0f));
    EXPECT_TRUE(unit.intersect(BoundingBox(Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f))))
        << "touching counts";
    EXPECT_FALSE(unit.intersect(BoundingBox(Vector3(0.0f, 1.01f, 0.0f), Vector3(1.0f, 2.0f, 1.0f))));
    // The sphere at (2, 2, 0.5) is sqrt 2 from the box edge.
    EXPECT_TRUE(unit.intersect(BoundingSphere(Vector3(2.0f, 2.0f, 0.5f), 1.42f)));
    // The nearest point of the box is (1, 1, 0.5), at a distance of about 1.4142, so the radii
    // 1.41 and 1.42 lie just either side of it.
    EXPECT_FALSE(unit.intersect(BoundingSphere(Vector3(2.0f, 2.0f, 0.5f), 1.41f)));
    EXPECT_FALSE(BoundingSphere(Vector3(2.0f, 2.0f, 0.5f), 1.41f).intersect(unit)) << "the same test either way";
    EXPECT_TRUE(BoundingSphere(Vector3(2.0f, 2.0f, 0.5f), 1.42f).intersect(unit));
    // The centres are 3 apart and the radii sum to exactly 3, so touching spheres count too; with
    // 1.9 the sum is 2.9 and they miss.
    EXPECT_TRUE(BoundingSphere(Vector3(0.0f), 1.0f).intersect(BoundingSphere(Vector3(3.0f, 0.0f, 0.0f), 2.0f)));
    EXPECT_FALSE(BoundingSphere(Vector3(0.0f), 1.0f).intersect(BoundingSphere(Vector3(3.0f, 0.0f, 0.0f), 1.9f)));

    // Empty meets nothing, even an infinite volume; infinite meets everything else.
    for (const Kind kind : {Kind::Empty, Kind::Infinite, Kind::Finite})
    {
        EXPECT_FALSE(box(Kind::Empty).intersect(box(kind))) << kindName(kind);
        EXPECT_FALSE(box(kind).intersect(sphere(Kind::Empty))) << kindName(kind);
        EXPECT_FALSE(sphere(Kind::Empty).intersect(sphere(kind))) << kindName(kind);
        EXPECT_FALSE(sphere(kind).intersect(box(Kind::Empty))) << kindName(kind);
        // The checks below expect true, which an empty volume cannot give; it was covered above.
        if (kind == Kind::Empty)
            continue;
        // Far from the default volumes near the origin, so that the finite case can meet the
        // infinite one only through its kind and not through its fields.
        const Vector3 far(100.0f);
        EXPECT_TRUE(box(Kind::Infinite).intersect(box(kind, far, far + Vector3(1.0f)))) << kindName(kind);
        EXPECT_TRUE(box(kind, far, far + Vector3(1.0f)).intersect(sphere(Kind::Infinite))) << kindName(kind);
        EXPECT_TRUE(sphere(Kind::Infinite).intersect(sphere(kind, far))) << kindName(kind);
        EXPECT_TRUE(sphere(kind, far).intersect(box(Kind::Infinite))) << kindName(kind);
    }
}

TEST(BoundsRay, BoxAndSphereRayTests)
{
    const BoundingBox unit(Vector3(-1.0f), Vector3(1.0f));
    EXPECT_TRUE(unit.intersect(Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3::UNIT_Z())));
    EXPECT_TRUE(unit.intersect(Ray(Vector3(0.0f), Vector3::UNIT_Z()))) << "from inside";
    // The line through the ray does cross the box, at negative distances. A ray starts at its
    // origin, so that does not count.
    EXPECT_FALSE(unit.intersect(Ray(Vector3(0.0f, 0.0f, 5.0f), Vector3::UNIT_Z()))) << "wholly behind";
    EXPECT_FALSE(unit.intersect(Ray(Vector3(0.0f, 2.0f, -5.0f), Vector3::UNIT_Z()))) << "beside";
    // A direction component of -0 means the same as +0: parallel to that slab.
    EXPECT_TRUE(unit.intersect(Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(-0.0f, -0.0f, 1.0f))));
    // In floating point 1 / -0 is minus infinity, which would swap the entry and exit of a slab if
    // used unguarded. The origin x = 0.5 lies between -1 and 1, so the parallel slab must not rule
    // out a hit.
    EXPECT_TRUE(unit.intersect(Ray(Vector3(0.5f, 0.0f, 0.0f), Vector3(-0.0f, 1.0f, 0.0f))));
    // A default ray is enough here, because the kind of the volume decides the answer.
    EXPECT_FALSE(box(Kind::Empty).intersect(Ray()));
    EXPECT_TRUE(box(Kind::Infinite).intersect(Ray()));

    const BoundingSphere ball(Vector3(0.0f), 1.0f);
    EXPECT_TRUE(ball.intersect(Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3::UNIT_Z())));
    // From z = 0.5 inside the ball the ray leaves at z = 1, so an exit ahead of the origin is
    // enough for a hit.
    EXPECT_TRUE(ball.intersect(Ray(Vector3(0.0f, 0.0f, 0.5f), Vector3::UNIT_Z()))) << "from inside";
    EXPECT_FALSE(ball.intersect(Ray(Vector3(0.0f, 0.0f, 5.0f), Vector3::UNIT_Z()))) << "wholly behind";
    EXPECT_TRUE(ball.intersect(Ray(Vector3(1.0f, 0.0f, -5.0f), Vector3::UNIT_Z()))) << "touching";
    // The ray runs parallel to z at distance 1.01 from the centre, just beyond the radius; at
    // exactly 1 it is tangent and counts.
    EXPECT_FALSE(ball.intersect(Ray(Vector3(1.01f, 0.0f, -5.0f), Vector3::UNIT_Z())));
    EXPECT_FALSE(sphere(Kind::Empty).intersect(Ray()));
    EXPECT_TRUE(sphere(Kind::Infinite).intersect(Ray()));
}

} // namespace
} // namespace holvek::common
