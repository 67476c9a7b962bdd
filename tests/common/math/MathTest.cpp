#include "MathTestSupport.h"

#include "holvek/common/Math.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"
#include "holvek/common/Vector4.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

struct ClampCase
{
    const char* name;
    Radian (*function)(float);
    float argument;
    float radians;
};

const ClampCase CLAMP_CASES[] = {
    {"acos_above_one", &Math::ACos, 1.5f, 0.0f},           {"acos_one", &Math::ACos, 1.0f, 0.0f},
    {"acos_minus_one", &Math::ACos, -1.0f, 3.14159274f},   {"acos_below_minus_one", &Math::ACos, -7.0f, 3.14159274f},
    {"acos_half", &Math::ACos, 0.5f, 1.04719758f},         {"asin_below_minus_one", &Math::ASin, -2.0f, -1.57079637f},
    {"asin_above_one", &Math::ASin, 1.0001f, 1.57079637f}, {"asin_half", &Math::ASin, 0.5f, 0.52359879f},
};

struct MathClampedInverse : testing::TestWithParam<ClampCase>
{
};

TEST_P(MathClampedInverse, GivesTheEndOfTheRangeOutsideMinusOneToOne)
{
    const ClampCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.function(c.argument).valueRadians(), c.radians);
}

INSTANTIATE_TEST_SUITE_P(Cases, MathClampedInverse, testing::ValuesIn(CLAMP_CASES), holvek::test::CaseName());

TEST(Math, ConstantsAreTheFloatValues)
{
    EXPECT_EQ(Math::PI(), 3.14159274f);
    EXPECT_EQ(Math::TWO_PI(), 6.28318548f);
    EXPECT_EQ(Math::HALF_PI(), 1.57079637f);
    EXPECT_EQ(Math::fDeg2Rad(), Math::PI() / 180.0f);
    EXPECT_EQ(Math::fRad2Deg(), 180.0f / Math::PI());
    EXPECT_FLOAT_EQ(Math::LOG2(), 0.693147181f);
    EXPECT_EQ(Math::POS_INFINITY(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Math::NEG_INFINITY(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Math::EPSILON(), 1e-6f);
    EXPECT_EQ(Math::SQRT_EPSILON(), 0.001f);
}

TEST(Math, IntegerAndSignFunctions)
{
    EXPECT_EQ(Math::IAbs(-3), 3);
    EXPECT_EQ(Math::ISign(-3), -1);
    EXPECT_EQ(Math::ISign(0), 0);
    EXPECT_EQ(Math::ISign(9), 1);
    // Ceil and floor round towards +infinity and -infinity, not towards zero.
    EXPECT_EQ(Math::ICeil(-1.5f), -1);
    EXPECT_EQ(Math::IFloor(-1.5f), -2);
    EXPECT_EQ(Math::ICeil(1.25f), 2);
    EXPECT_EQ(Math::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Math::Sign(0.0f), 0.0f);
    EXPECT_EQ(Math::Sign(Radian(2.0f)).valueRadians(), 1.0f);
    EXPECT_EQ(Math::Sign(Degree(-2.0f)).valueDegrees(), -1.0f);
    EXPECT_EQ(Math::Abs(Degree(-30.0f)).valueDegrees(), 30.0f);
    EXPECT_EQ(Math::Abs(Radian(-3.0f)).valueRadians(), 3.0f);
    EXPECT_EQ(Math::Sqrt(Radian(9.0f)).valueRadians(), 3.0f);
    EXPECT_EQ(Math::Sqrt(Degree(16.0f)).valueDegrees(), 4.0f);
}

TEST(Math, LogarithmsPowersAndRoots)
{
    EXPECT_FLOAT_EQ(Math::Log2(8.0f), 3.0f);
    EXPECT_FLOAT_EQ(Math::LogN(10.0f, 1000.0f), 3.0f);
    EXPECT_FLOAT_EQ(Math::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(Math::InvSqrt(4.0f), 0.5f);
    EXPECT_EQ(Math::Sqr(-3.0f), 9.0f);
    EXPECT_FLOAT_EQ(Math::Exp(Math::Log(5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(Math::ATan2(1.0f, -1.0f).valueRadians(), 3.0f * Math::PI() / 4.0f);
    EXPECT_FLOAT_EQ(Math::DegreesToRadians(90.0f), Math::HALF_PI());
    EXPECT_FLOAT_EQ(Math::RadiansToDegrees(Math::PI()), 180.0f);
}

TEST(Math, FloatEqualIncludesTheTolerance)
{
    EXPECT_TRUE(Math::floatEqual(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(Math::floatEqual(1.0f, 1.5001f, 0.5f));
    EXPECT_TRUE(Math::isNaN(std::nanf("")));
    EXPECT_FALSE(Math::isNaN(Math::POS_INFINITY()));
}

TEST(Math, GaussianDistributionIsTheNormalDensity)
{
    // 1 / sqrt(2 pi) at the centre, e^(-1/2) of that one scale away, and the scale divides the height.
    EXPECT_NEAR(Math::gaussianDistribution(0.0f, 0.0f, 1.0f), 0.398942280f, ROUNDING);
    EXPECT_NEAR(Math::gaussianDistribution(3.0f, 1.0f, 2.0f), 0.398942280f * 0.606530660f / 2.0f, ROUNDING);
    EXPECT_NEAR(Math::gaussianDistribution(-1.0f, 1.0f, 2.0f), Math::gaussianDistribution(3.0f, 1.0f, 2.0f), ROUNDING);
}

TEST(Math, RandomNumbersStayInTheirRanges)
{
    std::srand(42);
    float sum = 0.0f;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
    {
        const float unit = Math::UnitRandom();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        sum += unit;
        const float ranged = Math::RangeRandom(-3.0f, 5.0f);
        ASSERT_GE(ranged, -3.0f);
        ASSERT_LE(ranged, 5.0f);
        const float symmetric = Math::SymmetricRandom();
        ASSERT_GE(symmetric, -1.0f);
        ASSERT_LE(symmetric, 1.0f);
    }
    // The whole range is used: the mean of 20000 uniform draws lies within 0.02 of 1/2 (over 9 standard
    // deviations); a generator scaled by the wrong maximum lands far from it.
    EXPECT_NEAR(sum / draws, 0.5f, 0.02f);
}

// The table forms read a Math object's tables; the fixture owns one for the test.
class MathTables : public testing::Test
{
protected:
    static constexpr unsigned int SIZE = 4096;
    // One table step (2 pi / size) is the resolution, and 1% more covers the rounding of a * factor.
    static float step() { return 1.01f * Math::TWO_PI() / SIZE; }

    Math m_math{SIZE};
};

TEST_F(MathTables, NegativeAnglesCountBackFromTheLastEntry)
{
    // trunc(0.0001 * 651.9) = 0, so index size - 0 - 1: the sine and tangent of -2 pi / size.
    const float last = -Math::TWO_PI() / SIZE;
    EXPECT_NEAR(Math::Sin(-0.0001f, true), std::sin(last), ROUNDING);
    EXPECT_NEAR(Math::Tan(-0.0001f, true), std::tan(last), ROUNDING);
    EXPECT_NEAR(Math::Sin(Radian(-0.0001f), true), std::sin(last), ROUNDING);
    // Positive angles truncate towards the entry below.
    EXPECT_EQ(Math::Sin(0.0001f, true), 0.0f);
    EXPECT_EQ(Math::Tan(0.0f, true), 0.0f);
}

TEST_F(MathTables, LookupsStayWithinOneTableStep)
{
    const float angles[] = {0.3f, 1.0f, 2.5f, 4.0f, 6.0f, -0.3f, -1.0f, -2.5f, -6.0f, 100.0f, -100.0f};
    for (float a : angles)
    {
        // sin and cos change by at most the angle difference.
        EXPECT_NEAR(Math::Sin(a, true), std::sin(a), step()) << a;
        EXPECT_NEAR(Math::Cos(a, true), std::cos(a), step()) << a;
        EXPECT_NEAR(Math::Cos(Radian(a), true), std::cos(a), step()) << a;
        // tan changes by up to 1 / cos^2 times the angle difference (these angles keep away from the poles).
        const float c = std::cos(a);
        EXPECT_NEAR(Math::Tan(a, true), std::tan(a), step() * 1.5f / (c * c)) << a;
    }
}

TEST_F(MathTables, LibraryFormsIgnoreTheTables)
{
    EXPECT_EQ(Math::Sin(0.7f), std::sin(0.7f));
    EXPECT_EQ(Math::Cos(Radian(0.7f)), std::cos(0.7f));
    EXPECT_EQ(Math::Tan(0.7f, false), std::tan(0.7f));
}

TEST_F(MathTables, AnglesWithoutATableEntryGiveNotANumber)
{
    EXPECT_TRUE(Math::isNaN(Math::Sin(std::nanf(""), true)));
    EXPECT_TRUE(Math::isNaN(Math::Tan(Math::POS_INFINITY(), true)));
    // Beyond the range of an int index the reduction still lands inside the table.
    EXPECT_LE(Math::Abs(Math::Sin(1e7f, true)), 1.0f);
    EXPECT_LE(Math::Abs(Math::Sin(-1e7f, true)), 1.0f);
    // a * factor overflows float: no index can be formed.
    EXPECT_TRUE(Math::isNaN(Math::Cos(3e37f, true)));
}

TEST(MathTableLifetime, DestroyingAnOlderMathKeepsTheNewerTables)
{
    auto* first = new Math(16);
    auto* second = new Math(8);
    delete first;
    // With 8 entries the entry at 1.0 rad is index trunc(1.0 * 8 / 2pi) = 1: sin(pi / 4).
    EXPECT_NEAR(Math::Sin(1.0f, true), std::sin(Math::PI() / 4.0f), ROUNDING);
    delete second;
    // No Math object left: the table forms answer not-a-number instead of reading freed memory.
    EXPECT_TRUE(Math::isNaN(Math::Sin(1.0f, true)));
}

struct TriangleCase
{
    const char* name;
    Vector2 point;
    Vector2 a, b, c;
    bool inside;
};

const TriangleCase TRIANGLE_CASES[] = {
    {"inside", Vector2(0.25f, 0.25f), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), true},
    {"outside", Vector2(1, 1), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), false},
    {"on_the_hypotenuse", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), true},
    {"on_a_corner", Vector2(1, 0), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), true},
    // Cross products within 1e-3 of zero put the point on the edge.
    {"within_the_edge_tolerance", Vector2(-0.0005f, 0.5f), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), true},
    {"beyond_the_edge_tolerance", Vector2(-0.01f, 0.5f), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), false},
    {"clockwise_inside", Vector2(0.25f, 0.25f), Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), true},
    {"clockwise_outside", Vector2(-1, -1), Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), false},
    {"beyond_a_corner_along_an_edge", Vector2(2, 0), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), false},
    {"degenerate_triangle", Vector2(5, 3), Vector2(1, 1), Vector2(1, 1), Vector2(1, 1), true},
};

struct MathPointInTriangle : testing::TestWithParam<TriangleCase>
{
};

TEST_P(MathPointInTriangle, In2DAndInAnyPlaneOf3D)
{
    const TriangleCase& c = GetParam();
    EXPECT_EQ(Math::pointInTri2D(c.point, c.a, c.b, c.c), c.inside);
    // The same triangle lifted to z = 2, the point above the plane: only the projection along the normal
    // counts, whichever way the normal points.
    const auto lift = [](const Vector2& v, float z) { return Vector3(v.x, v.y, z); };
    for (const Vector3& normal : {Vector3::UNIT_Z(), Vector3::NEGATIVE_UNIT_Z()})
        EXPECT_EQ(Math::pointInTri3D(lift(c.point, 7.0f), lift(c.a, 2.0f), lift(c.b, 2.0f), lift(c.c, 2.0f), normal),
                  c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, MathPointInTriangle, testing::ValuesIn(TRIANGLE_CASES), holvek::test::CaseName());

TEST(Math, FaceNormalsFollowTheWindingAndGiveThePlane)
{
    const Vector3 p1(0, 0, 2), p2(2, 0, 2), p3(0, 2, 2);
    EXPECT_EQ(Math::calculateBasicFaceNormal(p1, p2, p3), Vector3(0, 0, 1));
    EXPECT_EQ(Math::calculateBasicFaceNormal(p1, p3, p2), Vector3(0, 0, -1));
    EXPECT_EQ(Math::calculateBasicFaceNormalWithoutNormalize(p1, p2, p3), Vector3(0, 0, 4));
    // The plane n.p + d = 0 holds at every corner.
    const Vector4 plane = Math::calculateFaceNormal(p1, p2, p3);
    EXPECT_EQ(plane, Vector4(0, 0, 1, -2));
    const Vector4 raw = Math::calculateFaceNormalWithoutNormalize(p1, p2, p3);
    EXPECT_EQ(raw, Vector4(0, 0, 4, -8));
    for (const Vector3& p : {p1, p2, p3})
        EXPECT_EQ(raw.dotProduct(Vector4(p)), 0.0f);
}

TEST(Math, TangentPointsWhereTheTextureUIncreases)
{
    const Vector3 p1(0, 0, 0), p2(1, 0, 0), p3(0, 1, 0);
    // u along +x: the tangent is +x.
    EXPECT_TRUE(near(Math::calculateTangentSpaceVector(p1, p2, p3, 0, 0, 1, 0, 0, 1), Vector3(1, 0, 0), ROUNDING));
    // A mirrored mapping (u along -x) flips the tangent with it.
    EXPECT_TRUE(near(Math::calculateTangentSpaceVector(p1, p2, p3, 0, 0, -1, 0, 0, 1), Vector3(-1, 0, 0), ROUNDING));
    // u along +y, v along +x.
    EXPECT_TRUE(near(Math::calculateTangentSpaceVector(p1, p2, p3, 0, 0, 0, 1, 1, 0), Vector3(0, 1, 0), ROUNDING));
}

} // namespace
} // namespace holvek::common
