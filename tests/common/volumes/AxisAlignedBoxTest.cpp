/*
 * Pins down how an axis-aligned box behaves in its three extents: null, finite and infinite. A box
 * stores two corners whatever its extent, and many checks turn on when those corners count:
 * copying, equality and scaling heed them only for a finite box, while the bounding radius reads
 * them regardless. Table-driven tests cover copies and pairs of boxes, and the transform tests
 * compare against corners multiplied one by one. Comparison is exact where the arithmetic is exact
 * or repeated identically, and has a tolerance where another formula is involved.
 */
#include "../math/MathTestSupport.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Plane.h"
#include "holvek/common/Sphere.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace holvek::common
{
namespace
{

using test::near;

// The half size is 1, so each side is 2 long and each face lies at distance 1 from the origin.
AxisAlignedBox unitBox() { return AxisAlignedBox(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f)); }

// Given only an extent, the box still stores the corners -0.5 and 0.5, which the scale and
// bounding radius tests rely on.
AxisAlignedBox nullBox() { return AxisAlignedBox(AxisAlignedBox::EXTENT_NULL); }

AxisAlignedBox infiniteBox() { return AxisAlignedBox(AxisAlignedBox::EXTENT_INFINITE); }

TEST(AxisAlignedBox, NewBoxIsNullAndAPointMakesItFinite)
{
    AxisAlignedBox box;
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(box.getMinimum(), Vector3(-0.5f));
    EXPECT_EQ(box.getMaximum(), Vector3(0.5f));
    // The stored corners span 1 on each axis, yet volume and size are zero because the extent is
    // consulted first.
    EXPECT_EQ(box.volume(), 0.0f);
    EXPECT_EQ(box.getSize(), Vector3::ZERO());
    EXPECT_FALSE(box.contains(Vector3::ZERO())) << "a null box holds no point, not even inside its corners";

    // The first point replaces both corners. A hull with the stored -0.5 and 0.5 would give a
    // minimum of -0.5 instead of (1, 2, 3).
    box.merge(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(box.isFinite());
    EXPECT_EQ(box.getMinimum(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.getMaximum(), Vector3(1.0f, 2.0f, 3.0f));
    // From here on each axis grows separately: x becomes -1..1, y becomes 2..5 and z becomes 0..3.
    box.merge(Vector3(-1.0f, 5.0f, 0.0f));
    EXPECT_EQ(box.getMinimum(), Vector3(-1.0f, 2.0f, 0.0f));
    EXPECT_EQ(box.getMaximum(), Vector3(1.0f, 5.0f, 3.0f));

    // An infinite box already covers the point, so merging must not shrink it to a finite one.
    AxisAlignedBox everything = infiniteBox();
    everything.merge(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(everything.isInfinite());
}

TEST(AxisAlignedBox, SharedNullAndInfiniteBoxes)
{
    EXPECT_TRUE(AxisAlignedBox::BOX_NULL.isNull());
    EXPECT_TRUE(AxisAlignedBox::BOX_INFINITE.isInfinite());
    EXPECT_TRUE(AxisAlignedBox::BOX_INFINITE.contains(Vector3(1e30f, -1e30f, 0.0f)));
    EXPECT_EQ(AxisAlignedBox::BOX_INFINITE.volume(), Math::POS_INFINITY());
    EXPECT_EQ(AxisAlignedBox::BOX_INFINITE.getHalfSize(), Vector3(Math::POS_INFINITY()));
}

// One source extent, with the corners expected in the copy rather than those of the source.
struct CopyCase
{
    const char* name;
    AxisAlignedBox::Extent extent;
    Vector3 minimum;
    Vector3 maximum;
};

// A copy keeps the corners only of a finite box; other copies carry (0, 0, 0) to (1, 1, 1).
const CopyCase COPY_CASES[] = {
    {"finite", AxisAlignedBox::EXTENT_FINITE, Vector3(-2.0f, -3.0f, -4.0f), Vector3(2.0f, 3.0f, 4.0f)},
    {"null", AxisAlignedBox::EXTENT_NULL, Vector3(0.0f), Vector3(1.0f)},
    {"infinite", AxisAlignedBox::EXTENT_INFINITE, Vector3(0.0f), Vector3(1.0f)},
};

struct AxisAlignedBoxCopy : testing::TestWithParam<CopyCase>
{
    // Builds a finite box first and changes the extent afterwards. The corners -(2, 3, 4) and (2,
    // 3, 4) then remain underneath a null or infinite source, so a copy that took them over would
    // be noticed.
    static AxisAlignedBox source(AxisAlignedBox::Extent extent)
    {
        AxisAlignedBox box(Vector3(-2.0f, -3.0f, -4.0f), Vector3(2.0f, 3.0f, 4.0f));
        if (extent == AxisAlignedBox::EXTENT_NULL)
            box.setNull();
        else if (extent == AxisAlignedBox::EXTENT_INFINITE)
            box.setInfinite();
        return box;
    }
};

TEST_P(AxisAlignedBoxCopy, KeepsTheExtentAndOnlyFiniteCorners)
{
    const CopyCase& c = GetParam();
    const AxisAlignedBox original = source(c.extent);
    const AxisAlignedBox copy(original);
    // Equality ignores the corners of null and infinite boxes, so the corners are compared
    // separately below.
    EXPECT_EQ(copy == original, true);
    EXPECT_EQ(copy.isNull(), c.extent == AxisAlignedBox::EXTENT_NULL);
    EXPECT_EQ(copy.isInfinite(), c.extent == AxisAlignedBox::EXTENT_INFINITE);
    EXPECT_EQ(copy.getMinimum(), c.minimum);
    EXPECT_EQ(copy.getMaximum(), c.maximum);
}

TEST_P(AxisAlignedBoxCopy, AssignmentCopiesCornersOnlyFromAFiniteSource)
{
    const CopyCase& c = GetParam();
    // Corners 7 and 8 occur in no source, which makes it plain whether the target kept its own
    // values. A copy-constructed box has no earlier corners to keep, hence the different
    // expectations in the two tests.
    AxisAlignedBox target(Vector3(7.0f), Vector3(8.0f));
    target = source(c.extent);
    EXPECT_EQ(target.isNull(), c.extent == AxisAlignedBox::EXTENT_NULL);
    EXPECT_EQ(target.isInfinite(), c.extent == AxisAlignedBox::EXTENT_INFINITE);
    const bool finite = c.extent == AxisAlignedBox::EXTENT_FINITE;
    // A null or infinite source leaves the target's own corners in place.
    EXPECT_EQ(target.getMinimum(), finite ? Vector3(-2.0f, -3.0f, -4.0f) : Vector3(7.0f));
    EXPECT_EQ(target.getMaximum(), finite ? Vector3(2.0f, 3.0f, 4.0f) : Vector3(8.0f));
}

INSTANTIATE_TEST_SUITE_P(Extents, AxisAlignedBoxCopy, testing::ValuesIn(COPY_CASES), holvek::test::CaseName());

TEST(AxisAlignedBox, CornersFollowTheNumberingAndTheCacheBelongsToEachBox)
{
    const AxisAlignedBox box(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(box.getCorner(AxisAlignedBox::CORNER_XMIN_YMIN_ZMIN), box.getMinimum());
    EXPECT_EQ(box.getCorner(static_cast<AxisAlignedBox::CornerEnum>(4)), box.getMaximum());
    // Numbers 0 to 3 go round the face at minimum z, starting at the minimum corner; 4 to 7 go
    // round the face at maximum z, starting at the maximum corner.
    const Vector3 expected[8] = {Vector3(1, 2, 3), Vector3(1, 5, 3), Vector3(4, 5, 3), Vector3(4, 2, 3),
                                 Vector3(4, 5, 6), Vector3(1, 5, 6), Vector3(1, 2, 6), Vector3(4, 2, 6)};

    // The copy gets a cache of its own: destroying the original must leave the copy's corners readable
    // (under the address sanitizer a shared cache shows as a use after free or a double free).
    auto original = std::make_unique<AxisAlignedBox>(box);
    // The original's corners are requested before the copies are made, so that its cache exists by
    // then and could be shared by mistake.
    const Vector3* originalCorners = original->getAllCorners();
    ASSERT_NE(originalCorners, nullptr);
    AxisAlignedBox copy(*original);
    AxisAlignedBox assigned;
    assigned = *original;
    const Vector3* copyCorners = copy.getAllCorners();
    ASSERT_NE(copyCorners, nullptr);
    EXPECT_NE(copyCorners, originalCorners);
    EXPECT_NE(assigned.getAllCorners(), originalCorners);
    original.reset();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(copyCorners[i], expected[i]) << "corner " << i;

    // The cache is refreshed on every call and keeps its address.
    copy.setMaximum(10.0f, 10.0f, 10.0f);
    // Anyone holding the pointer sees the new corners after the next call. Corner 4 is the
    // maximum, so it reads 10 on each axis.
    EXPECT_EQ(copy.getAllCorners(), copyCorners);
    EXPECT_EQ(copyCorners[4], Vector3(10.0f));
}

TEST(AxisAlignedBox, SettersMakeTheBoxFiniteButSingleCoordinatesKeepTheExtent)
{
    AxisAlignedBox box;
    box.setMinimumX(-3.0f);
    // getMaximum hands out a reference, so this write goes straight into the stored corner and
    // cannot touch the extent.
    box.getMaximum().y = 9.0f;
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(box.getMinimum().x, -3.0f);
    // Setting one whole corner is enough to make the box finite; the other keeps what was stored,
    // here including the x of -3 replaced by this very call.
    box.setMinimum(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(box.isFinite());
    box.setInfinite();
    box.setMaximum(Vector3(1.0f));
    EXPECT_TRUE(box.isFinite());
    box.setNull();
    box.setExtents(5.0f, 5.0f, 5.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(box.isFinite()) << "minimum above maximum is not checked";
    EXPECT_EQ(box.getMinimum(), Vector3(5.0f));
}

enum class Shape
{
    Null,
    Infinite,
    Finite
};

// The corners matter only for Shape::Finite; table rows pass O as a filler for the other two.
AxisAlignedBox make(Shape shape, const Vector3& minimum, const Vector3& maximum)
{
    switch (shape)
    {
    case Shape::Null:
        return nullBox();
    case Shape::Infinite:
        return infiniteBox();
    case Shape::Finite:
        // Leaves the switch for the return below, so that the function also ends in a return for
        // the compiler.
        break;
    }
    return AxisAlignedBox(minimum, maximum);
}

// Two operands and the expected results of the four operations on them. Merge, intersection and
// overlap do not depend on the order, but containment is asked one way: whether a holds b.
struct PairCase
{
    const char* name;
    Shape a;
    Vector3 aMin, aMax;
    Shape b;
    Vector3 bMin, bMax;
    // a.merge(b)
    Shape merged;
    Vector3 mergedMin, mergedMax;
    // a.intersection(b)
    Shape common;
    Vector3 commonMin, commonMax;
    bool intersects;
    bool aContainsB;
};

// These stand above PAIR_CASES because objects in one translation unit are initialised in order of
// definition, and the table copies them.
const Vector3 O(0.0f);
const Vector3 I(1.0f);
const Vector3 II(2.0f);

// In the first row 0..2 and 1..3 merge to 0..3 and share 1..2. One separated axis is enough to
// keep boxes apart: the third row overlaps in x and y, but z runs 0..1 against 1.5..2. For the
// extents, null adds nothing to a merge and empties an intersection, while infinite wins a merge
// and leaves the other box as the intersection. Finite and infinite boxes contain a null one.
const PairCase PAIR_CASES[] = {
    {"overlapping", Shape::Finite, O, II, Shape::Finite, I, Vector3(3.0f), Shape::Finite, O, Vector3(3.0f),
     Shape::Finite, I, II, true, false},
    // Touching boxes intersect but share no volume.
    {"touching_at_a_face", Shape::Finite, O, I, Shape::Finite, Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f),
     Shape::Finite, O, Vector3(2.0f, 1.0f, 1.0f), Shape::Null, O, O, true, false},
    {"apart_on_one_axis", Shape::Finite, O, I, Shape::Finite, Vector3(0.0f, 0.0f, 1.5f), Vector3(1.0f, 1.0f, 2.0f),
     Shape::Finite, O, Vector3(1.0f, 1.0f, 2.0f), Shape::Null, O, O, false, false},
    {"inner", Shape::Finite, O, Vector3(3.0f), Shape::Finite, I, II, Shape::Finite, O, Vector3(3.0f), Shape::Finite, I,
     II, true, true},
    {"same", Shape::Finite, O, I, Shape::Finite, O, I, Shape::Finite, O, I, Shape::Finite, O, I, true, true},
    {"null_into_finite", Shape::Finite, O, I, Shape::Null, O, O, Shape::Finite, O, I, Shape::Null, O, O, false, true},
    {"finite_into_null", Shape::Null, O, O, Shape::Finite, I, II, Shape::Finite, I, II, Shape::Null, O, O, false,
     false},
    {"infinite_into_finite", Shape::Finite, O, I, Shape::Infinite, O, O, Shape::Infinite, O, O, Shape::Finite, O, I,
     true, false},
    {"finite_into_infinite", Shape::Infinite, O, O, Shape::Finite, I, II, Shape::Infinite, O, O, Shape::Finite, I, II,
     true, true},
    {"null_into_infinite", Shape::Infinite, O, O, Shape::Null, O, O, Shape::Infinite, O, O, Shape::Null, O, O, false,
     true},
    {"infinite_into_null", Shape::Null, O, O, Shape::Infinite, O, O, Shape::Infinite, O, O, Shape::Null, O, O, false,
     false},
    {"infinite_pair", Shape::Infinite, O, O, Shape::Infinite, O, O, Shape::Infinite, O, O, Shape::Infinite, O, O, true,
     true},
};

struct AxisAlignedBoxPair : testing::TestWithParam<PairCase>
{
};

TEST_P(AxisAlignedBoxPair, MergeIntersectionAndContainment)
{
    const PairCase& c = GetParam();
    const AxisAlignedBox a = make(c.a, c.aMin, c.aMax);
    const AxisAlignedBox b = make(c.b, c.bMin, c.bMax);

    // merge changes the box it is called on, so it works on a copy; a is still needed for the
    // checks below, and intersection returns a new box.
    AxisAlignedBox merged = a;
    merged.merge(b);
    // Filler corners in null and infinite rows do no harm here, because equality compares corners
    // only for finite boxes.
    EXPECT_EQ(merged, make(c.merged, c.mergedMin, c.mergedMax)) << merged;

    const AxisAlignedBox common = a.intersection(b);
    EXPECT_EQ(common, make(c.common, c.commonMin, c.commonMax)) << common;

    EXPECT_EQ(a.intersects(b), c.intersects);
    EXPECT_EQ(b.intersects(a), c.intersects) << "the overlap test is symmetric";
    EXPECT_EQ(a.contains(b), c.aContainsB);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisAlignedBoxPair, testing::ValuesIn(PAIR_CASES), holvek::test::CaseName());

TEST(AxisAlignedBox, PointsOnTheFacesAreInside)
{
    const AxisAlignedBox box = unitBox();
    EXPECT_TRUE(box.contains(Vector3(1.0f, -1.0f, 0.0f)));
    EXPECT_TRUE(box.intersects(Vector3(0.0f)));
    // A single axis outside is enough to fail, here z. The excess of 0.0001 is far above the float
    // step near 1, about 1.2e-7.
    EXPECT_FALSE(box.contains(Vector3(1.0f, 0.0f, 1.0001f)));
    EXPECT_FALSE(box.contains(Vector3(-1.0001f, 0.0f, 0.0f)));
}

TEST(AxisAlignedBox, SizeVolumeAndScaleAboutTheOrigin)
{
    AxisAlignedBox box(Vector3(1.0f, 2.0f, 3.0f), Vector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(box.getSize(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.getHalfSize(), Vector3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(box.getCenter(), Vector3(1.5f, 3.0f, 4.5f));
    EXPECT_EQ(box.volume(), 6.0f);
    // About the origin: the centre moves too.
    box.scale(Vector3(2.0f, 1.0f, -1.0f));
    // Each corner is multiplied component by component: (1, 2, 3) times (2, 1, -1) gives (2, 2,
    // -3).
    EXPECT_EQ(box.getMinimum(), Vector3(2.0f, 2.0f, -3.0f));
    EXPECT_EQ(box.getMaximum(), Vector3(4.0f, 4.0f, -6.0f));

    AxisAlignedBox null = nullBox();
    null.scale(Vector3(2.0f));
    EXPECT_EQ(null.getMinimum(), Vector3(-0.5f)) << "only a finite box is scaled";
}

TEST(AxisAlignedBox, EqualityLooksAtCornersOnlyOfFiniteBoxes)
{
    // Both boxes are null, but one stores -0.5 and 0.5 and the other 5 and 6, so only a comparison
    // that skips the corners finds them equal.
    AxisAlignedBox a = nullBox();
    AxisAlignedBox b(Vector3(5.0f), Vector3(6.0f));
    b.setNull();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(unitBox() == nullBox());
    EXPECT_FALSE(infiniteBox() == nullBox());
    AxisAlignedBox moved = unitBox();
    moved.setMaximumZ(1.5f);
    EXPECT_TRUE(moved != unitBox());
}

// Projective division included: the last row is not (0, 0, 0, 1).
Matrix4 perspectiveLike()
{
    // The divisor is 0.25 z + 2. With z between -3 and 3 it stays between 1.25 and 2.75, so no
    // corner used below is divided by zero.
    return Matrix4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.25f, 2.0f);
}

TEST(AxisAlignedBoxTransform, IsTheBoxAroundTheTransformedCorners)
{
    // A fixed seed repeats the same trials on each run, so a reported trial number can be
    // reproduced.
    auto generator = test::seededGenerator(81);
    for (int trial = 0; trial < 50; ++trial)
    {
        const Vector3 a = test::randomVector(generator, -3.0f, 3.0f);
        const Vector3 b = test::randomVector(generator, -3.0f, 3.0f);
        // The two random points are sorted per axis, since either may be the larger on any of them
        // and the box needs its minimum below its maximum.
        Vector3 lo = a;
        lo.makeFloor(b);
        Vector3 hi = a;
        hi.makeCeil(b);
        const AxisAlignedBox original(lo, hi);
        // Trials 0, 5, 10 and so on take the projective matrix, ten of the fifty; the rest are
        // affine.
        const Matrix4 m = trial % 5 == 0 ? perspectiveLike() : test::randomAffine(generator);

        // Starting from the opposite infinities lets the first corner set both bounds, whatever
        // its sign.
        Vector3 expectedLo(Math::POS_INFINITY());
        Vector3 expectedHi(Math::NEG_INFINITY());
        const Vector3* corners = original.getAllCorners();
        ASSERT_NE(corners, nullptr);
        for (int i = 0; i < 8; ++i)
        {
            expectedLo.makeFloor(m * corners[i]);
            expectedHi.makeCeil(m * corners[i]);
        }
        AxisAlignedBox moved = original;
        moved.transform(m);
        ASSERT_TRUE(moved.isFinite());
        // The same products in the same rounding: exact.
        EXPECT_EQ(moved.getMinimum(), expectedLo) << "trial " << trial;
        EXPECT_EQ(moved.getMaximum(), expectedHi) << "trial " << trial;

        // transformAffine is compared only for affine matrices; the projective trials end here.
        if (!m.isAffine())
            continue;
        // The centre-and-extent form bounds the same corners. Coordinates reach about 20 (scale 2 times
        // |corner| 5 plus translation 10), where a float step is 2e-6; a few roundings stay below 1e-4.
        AxisAlignedBox affine = original;
        affine.transformAffine(m);
        EXPECT_TRUE(near(affine.getMinimum(), expectedLo, 1e-4f)) << "trial " << trial;
        EXPECT_TRUE(near(affine.getMaximum(), expectedHi, 1e-4f)) << "trial " << trial;
    }
}

TEST(AxisAlignedBoxTransform, LeavesNullAndInfiniteBoxesAlone)
{
    const Matrix4 shift = Matrix4::getTrans(5.0f, 0.0f, 0.0f);
    // The loop variable is a copy, so by the copy rule its corners are (0, 0, 0) and (1, 1, 1),
    // not the -0.5 and 0.5 of a new null box.
    for (AxisAlignedBox box : {nullBox(), infiniteBox()})
    {
        const AxisAlignedBox before = box;
        box.transform(shift);
        box.transformAffine(shift);
        EXPECT_EQ(box, before);
        // Equality would not notice moved corners on these extents. A shift applied by mistake
        // would show here as x = 5.
        EXPECT_EQ(box.getMinimum(), Vector3(0.0f)) << "the corners of the copy are untouched too";
    }
}

TEST(AxisAlignedBox, SphereAndPlaneTests)
{
    const AxisAlignedBox box = unitBox();
    // Centre 2 from the face x = 1: reaches it with radius 1, misses with less.
    EXPECT_TRUE(box.intersects(Sphere(Vector3(2.0f, 0.0f, 0.0f), 1.0f)));
    EXPECT_FALSE(box.intersects(Sphere(Vector3(2.0f, 0.0f, 0.0f), 0.99f)));
    // Near a corner the distance is the diagonal one: sqrt(3) * 1 from (2, 2, 2).
    EXPECT_FALSE(box.intersects(Sphere(Vector3(2.0f), 1.7f)));
    EXPECT_TRUE(box.intersects(Sphere(Vector3(2.0f), 1.75f)));
    // The sphere encloses the stored corners completely and still does not meet a null box. The
    // infinite box is met even by a sphere of radius 0.
    EXPECT_FALSE(nullBox().intersects(Sphere(Vector3(0.0f), 100.0f)));
    EXPECT_TRUE(infiniteBox().intersects(Sphere(Vector3(1e6f), 0.0f)));

    EXPECT_TRUE(box.intersects(Plane(Vector3::UNIT_X(), 1.0f))) << "a plane through a face touches the box";
    EXPECT_FALSE(box.intersects(Plane(Vector3::UNIT_X(), 1.01f)));
    // The plane x + y + z = 2.9 passes near the corner (1, 1, 1), where x + y + z = 3.
    EXPECT_TRUE(box.intersects(Plane(Vector3(1.0f, 1.0f, 1.0f), 2.9f)));
    // The largest x + y + z in the box is 3, so 2.9 cuts it and 3.1 misses. The normal has length
    // sqrt(3), not 1; that works because both sides of the comparison carry the same factor.
    EXPECT_FALSE(box.intersects(Plane(Vector3(1.0f, 1.0f, 1.0f), 3.1f)));
    EXPECT_FALSE(nullBox().intersects(Plane(Vector3::UNIT_X(), 0.0f)));
    EXPECT_TRUE(infiniteBox().intersects(Plane(Vector3::UNIT_X(), 1e6f)));
}

// Takes the larger absolute value per axis and returns the length of that vector: 9 + 16 + 144 =
// 169, hence 13. For the null box the stored 0.5 on three axes gives sqrt(3 * 0.25), about 0.866.
TEST(AxisAlignedBox, BoundingRadiusIsAboutTheOrigin)
{
    // The farther corner per axis: (3, 4, 12) has length 13.
    EXPECT_FLOAT_EQ(Math::boundingRadiusFromAABB(AxisAlignedBox(Vector3(-3.0f, 1.0f, -12.0f), Vector3(2.0f, 4.0f, 5.0f))),
                    13.0f);
    // The extent is not looked at: a null box reports the radius of its stored corners.
    EXPECT_FLOAT_EQ(Math::boundingRadiusFromAABB(nullBox()), std::sqrt(0.75f));
}

} // namespace
} // namespace holvek::common
