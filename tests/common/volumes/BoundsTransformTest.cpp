#include "../math/MathTestSupport.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Transform.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;

// A pose with a turn about a random axis, a scale in [0.5, 2] per axis and a shift in [-5, 5].
Transform randomPose(std::mt19937& generator)
{
    const Quaternion turn(Radian(test::uniform(generator, -3.0f, 3.0f)), test::randomUnitVector(generator));
    const Vector3 scale = test::randomVector(generator, 0.5f, 2.0f);
    return Transform(test::randomVector(generator, -5.0f, 5.0f), scale, turn);
}

TEST(BoundingBoxTransform, IsTheBoxAroundTheMovedCorners)
{
    auto generator = test::seededGenerator(85);
    for (int trial = 0; trial < 50; ++trial)
    {
        const Vector3 lower = test::randomVector(generator, -3.0f, 3.0f);
        const Vector3 upper = lower + test::randomVector(generator, 0.1f, 3.0f);
        const Transform pose = randomPose(generator);
        BoundingBox moved(lower, upper);
        moved.transform(pose);

        // The same corners through the same matrix: the axis-aligned box agrees to the bit.
        AxisAlignedBox reference(lower, upper);
        reference.transform(pose.getMatrix());
        EXPECT_EQ(moved.getLower(), reference.getMinimum()) << "trial " << trial;
        EXPECT_EQ(moved.getUpper(), reference.getMaximum()) << "trial " << trial;

        // Each face of the result is touched by a moved corner, and every corner lies within it.
        const Matrix4 m = pose.getMatrix();
        Vector3 lowest(Math::POS_INFINITY());
        Vector3 highest(Math::NEG_INFINITY());
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector3 p = m * Vector3(corner & 1 ? upper.x : lower.x, corner & 2 ? upper.y : lower.y,
                                          corner & 4 ? upper.z : lower.z);
            lowest.makeFloor(p);
            highest.makeCeil(p);
        }
        EXPECT_EQ(moved.getLower(), lowest) << "trial " << trial;
        EXPECT_EQ(moved.getUpper(), highest) << "trial " << trial;
    }
}

TEST(BoundingSphereTransform, MovesTheCentreAndScalesByTheLargestFactor)
{
    const Transform pose(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 3.0f, 2.0f),
                         Quaternion(Radian(Math::HALF_PI()), Vector3::UNIT_Z()));
    BoundingSphere ball(Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    ball.transform(pose);
    // (1, 0, 0) scaled stays (1, 0, 0), turned a quarter about z becomes (0, 1, 0), then shifted.
    // The quarter-turn matrix holds cos(pi/2) in float, about -4e-8.
    EXPECT_TRUE(near(ball.getCenter(), Vector3(1.0f, 3.0f, 3.0f), 1e-6f));
    EXPECT_EQ(ball.getRadius(), 1.5f);

    // Points of the old sphere land inside the new one, however the scale stretches them.
    auto generator = test::seededGenerator(86);
    for (int trial = 0; trial < 50; ++trial)
    {
        const BoundingSphere original(test::randomVector(generator, -3.0f, 3.0f), test::uniform(generator, 0.1f, 2.0f));
        const Transform move = randomPose(generator);
        BoundingSphere moved = original;
        moved.transform(move);
        const Matrix4 m = move.getMatrix();
        for (int k = 0; k < 10; ++k)
        {
            const Vector3 onSurface = original.getCenter() + test::randomUnitVector(generator) * original.getRadius();
            // Coordinates below 20: a few float steps of 2e-6.
            EXPECT_LE((m * onSurface).distance(moved.getCenter()), moved.getRadius() + 1e-4f) << "trial " << trial;
        }
    }
}

TEST(BoundsTransform, LeavesEmptyAndInfiniteVolumesAlone)
{
    const Transform shift(Vector3(5.0f, 0.0f, 0.0f), Vector3::UNIT_SCALE(), Quaternion::IDENTITY());
    BoundingBox emptyBox;
    emptyBox.transform(shift);
    EXPECT_TRUE(emptyBox.isEmpty());
    EXPECT_EQ(emptyBox.getLower(), Vector3(Math::POS_INFINITY()));
    BoundingBox infiniteBox(Vector3(0.0f), Vector3(1.0f));
    infiniteBox.setInfinite(true);
    infiniteBox.transform(shift);
    EXPECT_EQ(infiniteBox.getLower(), Vector3(0.0f));
    BoundingSphere infiniteBall(Vector3(0.0f), 1.0f);
    infiniteBall.setInfinite(true);
    infiniteBall.transform(shift);
    EXPECT_EQ(infiniteBall.getCenter(), Vector3(0.0f));

    // The base slot reaches the override.
    BoundingSphere ball(Vector3(0.0f), 1.0f);
    static_cast<Bounds&>(ball).transform(shift);
    EXPECT_EQ(ball.getCenter(), Vector3(5.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace holvek::common
