#include "MathTestSupport.h"

#include "holvek/common/Vector3.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

struct NormaliseCase
{
    const char* name;
    Vector3 input;
    float length;
    Vector3 result;
};

// The 1e-8 rule: at or below it the vector is left exactly as it was, above it it becomes unit length.
const NormaliseCase NORMALISE_CASES[] = {
    {"zero_is_left_alone", Vector3(0.0f, 0.0f, 0.0f), 0.0f, Vector3(0.0f, 0.0f, 0.0f)},
    {"three_four_five", Vector3(3.0f, 4.0f, 0.0f), 5.0f, Vector3(0.6f, 0.8f, 0.0f)},
    {"below_threshold_is_left_alone", Vector3(0.0f, 5e-9f, 0.0f), 5e-9f, Vector3(0.0f, 5e-9f, 0.0f)},
    {"just_above_threshold_is_scaled", Vector3(0.0f, 0.0f, -2e-8f), 2e-8f, Vector3(0.0f, 0.0f, -1.0f)},
    {"negative_components", Vector3(-2.0f, 0.0f, 0.0f), 2.0f, Vector3(-1.0f, 0.0f, 0.0f)},
};

struct Vector3Normalise : testing::TestWithParam<NormaliseCase>
{
};

TEST_P(Vector3Normalise, ReturnsTheLengthBeforeAndScalesOnlyAboveTheThreshold)
{
    const NormaliseCase& c = GetParam();
    Vector3 v = c.input;
    EXPECT_FLOAT_EQ(v.normalise(), c.length);
    EXPECT_TRUE(near(v, c.result, ROUNDING));
    EXPECT_TRUE(near(c.input.normalisedCopy(), c.result, ROUNDING));
}

INSTANTIATE_TEST_SUITE_P(Rule, Vector3Normalise, testing::ValuesIn(NORMALISE_CASES), holvek::test::CaseName());

// normalisedCopy is written apart from normalise (for the code GCC makes of it): the same bits, on
// every scale from below the threshold to near overflow, and for a NaN component.
TEST(Vector3, NormalisedCopyIsNormaliseToTheBit)
{
    std::mt19937 generator = test::seededGenerator();
    const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 20000; ++i)
    {
        const float scale = std::ldexp(1.0f, static_cast<int>(generator() % 150) - 80);
        Vector3 v = test::randomVector(generator, -1.0f, 1.0f) * scale;
        if (i % 1000 == 0)
            v.y = NAN_VALUE;
        Vector3 inPlace = v;
        inPlace.normalise();
        const Vector3 copy = v.normalisedCopy();
        for (std::size_t axis = 0; axis < 3; ++axis)
        {
            const float a = copy[axis], b = inPlace[axis];
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(float)), 0) << v << " component " << axis;
        }
    }
}

TEST(Vector3, PerpendicularCrossesWithUnitXUnlessParallelToIt)
{
    EXPECT_EQ(Vector3(1.0f, 0.0f, 0.0f).perpendicular(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Vector3(0.0f, 0.0f, 1.0f).perpendicular(), Vector3(0.0f, 1.0f, 0.0f));
    // Nearly along x: the cross product with UNIT_X is far too short to give a direction.
    const Vector3 nearlyX(1.0f, 1e-7f, 0.0f);
    EXPECT_TRUE(near(nearlyX.perpendicular(), Vector3(0.0f, 0.0f, 1.0f), ROUNDING));

    std::mt19937 generator = test::seededGenerator();
    for (int i = 0; i < 200; ++i)
    {
        const Vector3 v = test::randomVector(generator, -10.0f, 10.0f);
        const Vector3 p = v.perpendicular();
        EXPECT_NEAR(p.length(), 1.0f, ROUNDING) << v;
        // |v| up to 17: the dot product of a unit vector with it rounds to a few 1e-6.
        EXPECT_NEAR(p.dotProduct(v), 0.0f, 1e-5f) << v;
    }
}

TEST(Vector3, OrderingHoldsOnlyWhenEveryComponentAgrees)
{
    EXPECT_TRUE(Vector3(1, 2, 3) < Vector3(2, 3, 4));
    EXPECT_FALSE(Vector3(1, 5, 3) < Vector3(2, 3, 4));
    EXPECT_FALSE(Vector3(2, 3, 4) > Vector3(1, 5, 3));
    EXPECT_TRUE(Vector3(2, 3, 4) > Vector3(1, 2, 3));
    // Equal components are neither smaller nor greater.
    EXPECT_FALSE(Vector3(1, 2, 3) < Vector3(1, 3, 4));
    EXPECT_FALSE(Vector3(1, 2, 3) > Vector3(1, 2, 3));
}

TEST(Vector3, MaxValueReturnsTheLargestComponent)
{
    EXPECT_EQ(Vector3(2, 2, 1).maxValue(), 2.0f);
    EXPECT_EQ(Vector3(1, 2, 2).maxValue(), 2.0f);
    EXPECT_EQ(Vector3(3, -1, 2).maxValue(), 3.0f);
    EXPECT_EQ(Vector3(-3, -1, -2).maxValue(), -1.0f);
    // Of equal values the later component wins: -0 in x loses to +0 in z.
    EXPECT_FALSE(std::signbit(Vector3(-0.0f, -1.0f, 0.0f).maxValue()));
}

struct AngleCase
{
    const char* name;
    Vector3 a;
    Vector3 b;
    float radians;
};

const AngleCase ANGLE_CASES[] = {
    // The length product is raised to 1e-6 and the dot product is 0: acos(0).
    {"two_zero_vectors", Vector3(0, 0, 0), Vector3(0, 0, 0), 1.5707964f},
    {"perpendicular", Vector3(2, 0, 0), Vector3(0, 0, 3), 1.5707964f},
    // The quotient rounds above 1; without the clamp acos would give not-a-number.
    {"same_direction", Vector3(1, 1, 1), Vector3(1, 1, 1), 0.0f},
    {"opposite", Vector3(1, 1, 1), Vector3(-3, -3, -3), 3.1415927f},
    {"forty_five_degrees", Vector3(1, 0, 0), Vector3(1, 1, 0), 0.78539819f},
};

struct Vector3AngleBetween : testing::TestWithParam<AngleCase>
{
};

TEST_P(Vector3AngleBetween, IsInZeroToPiWithoutNotANumber)
{
    const AngleCase& c = GetParam();
    const float angle = c.a.angleBetween(c.b).valueRadians();
    // acos near 0 and pi is steep: the 1e-7 rounding of the quotient becomes up to 5e-4 radians.
    EXPECT_NEAR(angle, c.radians, 5e-4f);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LE(angle, Math::PI());
}

INSTANTIATE_TEST_SUITE_P(Cases, Vector3AngleBetween, testing::ValuesIn(ANGLE_CASES), holvek::test::CaseName());

TEST(Vector3, CrossProductIsRightHanded)
{
    EXPECT_EQ(Vector3::UNIT_X().crossProduct(Vector3::UNIT_Y()), Vector3::UNIT_Z());
    EXPECT_EQ(Vector3::UNIT_Y().crossProduct(Vector3::UNIT_Z()), Vector3::UNIT_X());
    EXPECT_EQ(Vector3::UNIT_Z().crossProduct(Vector3::UNIT_X()), Vector3::UNIT_Y());
    EXPECT_EQ(Vector3::UNIT_Y().crossProduct(Vector3::UNIT_X()), Vector3::NEGATIVE_UNIT_Z());
}

TEST(Vector3, ComponentwiseHelpers)
{
    EXPECT_EQ(Vector3(1, -1, 0).reflect(Vector3::UNIT_Y()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3(1, 2, 3).midPoint(Vector3(3, 4, -3)), Vector3(2, 3, 0));
    Vector3 floor(1, 5, -2);
    floor.makeFloor(Vector3(2, 3, -4));
    EXPECT_EQ(floor, Vector3(1, 3, -4));
    Vector3 ceil(1, 5, -2);
    ceil.makeCeil(Vector3(2, 3, -4));
    EXPECT_EQ(ceil, Vector3(2, 5, -2));
    EXPECT_EQ(Vector3(1, -2, 3).absDotProduct(Vector3(-1, 1, 1)), 6.0f);
    EXPECT_EQ(Vector3(1, 2, 3) * Vector3(2, 0.5f, -1), Vector3(2, 1, -3));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(1, 2, 3) * 2.0f);
    Vector3 shifted(1, 2, 3);
    shifted += 1.0f;
    shifted -= 0.5f;
    EXPECT_EQ(shifted, Vector3(1.5f, 2.5f, 3.5f));
    EXPECT_EQ(-Vector3(1, -2, 4), Vector3(-1, 2, -4));
}

TEST(Vector3, DivisionByAScalarMultipliesByTheReciprocal)
{
    // 5 / 3 and 5 * (1 / 3) round to different floats; one division per vector is the contract.
    const float reciprocal = 1.0f / 3.0f;
    const Vector3 v(5.0f, 7.0f, 10.0f);
    const Vector3 expected(5.0f * reciprocal, 7.0f * reciprocal, 10.0f * reciprocal);
    EXPECT_EQ(v / 3.0f, expected);
    Vector3 w = v;
    w /= 3.0f;
    EXPECT_EQ(w, expected);
}

TEST(Vector3, TolerantComparisons)
{
    const Vector3 a(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(a.positionEquals(Vector3(1.0005f, 2.0f, 2.9995f), 1e-3f));
    EXPECT_FALSE(a.positionEquals(Vector3(1.0f, 2.002f, 3.0f), 1e-3f));
    // Relative to the lengths: a difference of 0.1 is close for points 1000 away, not for points near 1.
    EXPECT_TRUE(Vector3(1000, 0, 0).positionCloses(Vector3(1000.1f, 0, 0), 1e-6f));
    EXPECT_FALSE(Vector3(1, 0, 0).positionCloses(Vector3(1.1f, 0, 0), 1e-6f));
    const Vector3 tilted = Vector3(1.0f, 0.001f, 0.0f).normalisedCopy();
    EXPECT_TRUE(Vector3::UNIT_X().directionEquals(tilted, Radian(0.002f)));
    EXPECT_FALSE(Vector3::UNIT_X().directionEquals(tilted, Radian(0.0005f)));
    EXPECT_FALSE(Vector3::UNIT_X().directionEquals(Vector3::NEGATIVE_UNIT_X(), Radian(1.0f)));
}

TEST(Vector3, ZeroLengthAndNotANumber)
{
    EXPECT_TRUE(Vector3(1e-7f, 0.0f, 0.0f).isZeroLength());
    EXPECT_FALSE(Vector3(1e-5f, 0.0f, 0.0f).isZeroLength());
    EXPECT_FALSE(Vector3(1, 2, 3).isNaN());
    EXPECT_TRUE(Vector3(1, std::nanf(""), 3).isNaN());
}

TEST(Vector3, IndexPointerAndConstructorsShareTheComponents)
{
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 5.0f;
    EXPECT_EQ(v.y, 5.0f);
    // Applications hand ptr() to interfaces that read three packed floats.
    EXPECT_EQ(v.ptr() + 2, &v.z);
    const float floats[3] = {4, 5, 6};
    const int ints[3] = {-1, 0, 7};
    EXPECT_EQ(Vector3(floats), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3(ints), Vector3(-1, 0, 7));
    EXPECT_EQ(Vector3(2.5f), Vector3(2.5f, 2.5f, 2.5f));
    v = 0.5f;
    EXPECT_EQ(v, Vector3(0.5f, 0.5f, 0.5f));
}

TEST(Vector3, SwapExchangesAndIgnoresItself)
{
    Vector3 a(1, 2, 3);
    Vector3 b(4, 5, 6);
    a.swap(b);
    EXPECT_EQ(a, Vector3(4, 5, 6));
    EXPECT_EQ(b, Vector3(1, 2, 3));
    a.swap(a);
    EXPECT_EQ(a, Vector3(4, 5, 6));
}

TEST(Vector3, ConstantsAreSharedInstances)
{
    EXPECT_EQ(&Vector3::ZERO(), &Vector3::ZERO());
    EXPECT_EQ(Vector3::ZERO(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::UNIT_SCALE(), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3::NEGATIVE_UNIT_Y(), Vector3(0, -1, 0));
    EXPECT_EQ(-Vector3::UNIT_X(), Vector3::NEGATIVE_UNIT_X());
}

} // namespace
} // namespace holvek::common
