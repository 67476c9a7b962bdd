/*
 * Pins the arithmetic of the two and four component vectors with small inputs whose results can be
 * worked out by hand. Results that are exact in float are compared with equality, while
 * normalising and turning by an angle get a tolerance. The random turn is made repeatable by
 * seeding the C generator twice. Colour constants run from a table of accessor functions, which
 * checks both their value and that repeated calls yield the same object.
 */
#include "MathTestSupport.h"

#include "holvek/common/Vector2.h"
#include "holvek/common/Vector4.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace holvek::common
{
namespace
{

using test::ROUNDING;

TEST(Vector2, NormaliseFollowsTheSameThreshold)
{
    Vector2 zero(0.0f, 0.0f);
    EXPECT_EQ(zero.normalise(), 0.0f);
    EXPECT_EQ(zero, Vector2(0.0f, 0.0f));
    // 5e-9 is under the 1e-8 limit: the length is still returned, but the components must stay as
    // they were and not become (1, 0).
    Vector2 tiny(5e-9f, 0.0f);
    EXPECT_EQ(tiny.normalise(), 5e-9f);
    EXPECT_EQ(tiny, Vector2(5e-9f, 0.0f));
    Vector2 v(3.0f, -4.0f);
    EXPECT_FLOAT_EQ(v.normalise(), 5.0f);
    EXPECT_NEAR(v.x, 0.6f, ROUNDING);
    EXPECT_NEAR(v.y, -0.8f, ROUNDING);
}

TEST(Vector2, CrossProductAndPerpendicularTurnLeft)
{
    EXPECT_EQ(Vector2(1, 0).crossProduct(Vector2(0, 1)), 1.0f);
    // Swapping the operands flips the sign: 0*0 - 1*1 = -1.
    EXPECT_EQ(Vector2(0, 1).crossProduct(Vector2(1, 0)), -1.0f);
    // A quarter turn to the left, keeping the length.
    EXPECT_EQ(Vector2(3, 1).perpendicular(), Vector2(-1, 3));
    // The dot product is -1*3 + 3*1 = 0, exact because these are small whole numbers.
    EXPECT_EQ(Vector2(3, 1).perpendicular().dotProduct(Vector2(3, 1)), 0.0f);
}

TEST(Vector2, RandomDeviantTurnsByAngleTimesUnitRandomTimesTwoPi)
{
    const Vector2 v(2.0f, 1.0f);
    // No angle, no turn.
    EXPECT_EQ(v.randomDeviant(0.0f), v);

    std::srand(1234);
    const float fraction = Math::UnitRandom();
    // The same seed again makes the draw inside randomDeviant repeat the fraction read above. Any
    // other use of rand between this line and the call would shift the sequence and break the
    // expected angle.
    std::srand(1234);
    const Vector2 turned = v.randomDeviant(0.25f);
    // With a fraction between 0 and 1 the turn is at most 0.25 * 2 pi, a quarter circle, so atan2
    // returns it without wrapping to a negative angle.
    const float expected = 0.25f * fraction * Math::TWO_PI();
    // Both angles come from atan2 of values of order 1: a few float roundings.
    EXPECT_NEAR(std::atan2(v.crossProduct(turned), v.dotProduct(turned)), expected, 1e-5f);
    EXPECT_NEAR(turned.length(), v.length(), 1e-5f);
}

TEST(Vector2, ComparisonsAndHelpers)
{
    EXPECT_TRUE(Vector2(1, 2) < Vector2(2, 3));
    // x is smaller but y is not (4 against 3), and one failing component is enough to make the
    // comparison false.
    EXPECT_FALSE(Vector2(1, 4) < Vector2(2, 3));
    EXPECT_TRUE(Vector2(3, 4) > Vector2(2, 3));
    // Reflection is v - 2 * (v . n) * n: the dot product is -1, so (1, -1) + 2 * (0, 1) = (1, 1).
    EXPECT_EQ(Vector2(1, -1).reflect(Vector2(0, 1)), Vector2(1, 1));
    EXPECT_EQ(Vector2(0, 0).midPoint(Vector2(2, -4)), Vector2(1, -2));
    Vector2 floor(1, 5);
    floor.makeFloor(Vector2(2, 3));
    EXPECT_EQ(floor, Vector2(1, 3));
    Vector2 ceil(1, 5);
    ceil.makeCeil(Vector2(2, 3));
    EXPECT_EQ(ceil, Vector2(2, 5));
    EXPECT_TRUE(Vector2(1e-7f, 0).isZeroLength());
    EXPECT_TRUE(Vector2(std::nanf(""), 0).isNaN());
    EXPECT_EQ(Vector2(3, 4).distance(Vector2(0, 0)), 5.0f);
    const int ints[2] = {3, -2};
    EXPECT_EQ(Vector2(ints), Vector2(3, -2));
    Vector2 a(1, 2);
    Vector2 b(3, 4);
    a.swap(b);
    EXPECT_EQ(a, Vector2(3, 4));
    // Swapping with itself must leave the values intact.
    a.swap(a);
    EXPECT_EQ(a, Vector2(3, 4));
}

TEST(Vector2, Constants)
{
    EXPECT_EQ(Vector2::ZERO(), Vector2(0, 0));
    EXPECT_EQ(Vector2::UNIT_X(), Vector2(1, 0));
    EXPECT_EQ(Vector2::NEGATIVE_UNIT_Y(), Vector2(0, -1));
    EXPECT_EQ(Vector2::UNIT_SCALE(), Vector2(1, 1));
}

TEST(Vector4, FromAVector3IsAPointWithWOne)
{
    const Vector3 p(1, 2, 3);
    EXPECT_EQ(Vector4(p), Vector4(1, 2, 3, 1));
    // w starts at 0 so that the check shows assignment from a Vector3 writes w = 1 as well, and
    // does not keep the old value.
    Vector4 v(9, 9, 9, 0);
    v = p;
    EXPECT_EQ(v, Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(1, 2, 3, 4).dotProduct(Vector4(1, 1, 1, 1)), 10.0f);
    EXPECT_EQ(Vector4(2, 4, 6, 8) / 2.0f, Vector4(1, 2, 3, 4));
    // Only w is not-a-number here, so a check limited to x, y and z would miss it.
    EXPECT_TRUE(Vector4(0, 0, 0, std::nanf("")).isNaN());
    const int ints[4] = {1, 2, 3, 4};
    EXPECT_EQ(Vector4(ints), Vector4(1, 2, 3, 4));
}

struct ColourCase
{
    const char* name;
    // Holds the accessor itself, not its result, so the test can call it repeatedly and compare
    // the addresses it returns.
    const Vector4& (*constant)();
    Vector4 rgba;
};

const ColourCase COLOURS[] = {
    {"black", &Vector4::BLACK, Vector4(0, 0, 0, 1)},
    {"blue", &Vector4::BLUE, Vector4(0, 0, 1, 1)},
    {"brown", &Vector4::BROWN, Vector4(0.5f, 0.3f, 0.1f, 1)},
    {"cyan", &Vector4::CYAN, Vector4(0, 1, 1, 1)},
    {"green", &Vector4::GREEN, Vector4(0, 1, 0, 1)},
    {"gray", &Vector4::GRAY, Vector4(0.5f, 0.5f, 0.5f, 1)},
    {"magenta", &Vector4::MAGENTA, Vector4(1, 0, 1, 1)},
    {"orange", &Vector4::ORANGE, Vector4(1, 0.5f, 0, 1)},
    {"red", &Vector4::RED, Vector4(1, 0, 0, 1)},
    {"pink", &Vector4::PINK, Vector4(1, 0.1f, 0.7f, 1)},
    {"white", &Vector4::WHITE, Vector4(1, 1, 1, 1)},
    {"yellow", &Vector4::YELLOW, Vector4(1, 1, 0, 1)},
    {"zero", &Vector4::ZERO, Vector4(0, 0, 0, 0)},
    {"unit_scale", &Vector4::UNIT_SCALE, Vector4(1, 1, 1, 1)},
};

struct Vector4Constant : testing::TestWithParam<ColourCase>
{
};

TEST_P(Vector4Constant, HoldsItsValueInOneSharedInstance)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(c.constant(), c.rgba);
    EXPECT_EQ(&c.constant(), &c.constant());
}

INSTANTIATE_TEST_SUITE_P(Colours, Vector4Constant, testing::ValuesIn(COLOURS), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
