// Quaternion construction, conversion to and from matrices and angle-axis, products, Exp and Log,
// comparison, angle read-outs and text output.

#include "QuaternionTestSupport.h"

#include "holvek/common/Matrix3.h"
#include "holvek/common/Quaternion.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <sstream>

namespace holvek::common
{
namespace
{

using test::near;
using test::rotationMatrix;
using test::ROUNDING;
using test::sameRotation;

// A rotation matrix built from a quaternion and turned back goes through a dozen products and a
// square root of values of order 1: a few units in the last place, about 1e-6 with margin.
constexpr float ROUND_TRIP = 2e-6f;

TEST(Quaternion, DefaultAndConstantsAreTheIdentityAndZero)
{
    EXPECT_EQ(Quaternion(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Quaternion::IDENTITY(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Quaternion::ZERO(), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(&Quaternion::IDENTITY(), &Quaternion::IDENTITY());
}

TEST(Quaternion, StorageStartsWithTheScalarPart)
{
    const float values[4] = {1, 2, 3, 4};
    Quaternion q(values);
    EXPECT_EQ(q, Quaternion(1, 2, 3, 4));
    EXPECT_EQ(q[0], 1);
    EXPECT_EQ(q[3], 4);
    EXPECT_EQ(q.ptr(), &q.w);
    q[2] = 7;
    EXPECT_EQ(q.y, 7);

    Quaternion other(5, 6, 7, 8);
    q.swap(other);
    EXPECT_EQ(q, Quaternion(5, 6, 7, 8));
    EXPECT_EQ(other, Quaternion(1, 2, 7, 4));
}

TEST(Quaternion, QuarterTurnAboutZTakesXToY)
{
    const Quaternion q(Radian(Math::HALF_PI()), Vector3::UNIT_Z());
    EXPECT_TRUE(near(q * Vector3::UNIT_X(), Vector3::UNIT_Y(), ROUNDING));

    Matrix3 euler;
    euler.FromEulerAnglesZYX(Radian(Math::HALF_PI()), Radian(0), Radian(0));
    EXPECT_TRUE(near(rotationMatrix(q), euler, ROUNDING));
}

// The Hamilton identities: i j = k, j k = i, k i = j, and reversed order negates.
struct ProductCase
{
    const char* name;
    Quaternion a;
    Quaternion b;
    Quaternion product;
};

const ProductCase PRODUCT_CASES[] = {
    {"i_j_is_k", Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0), Quaternion(0, 0, 0, 1)},
    {"j_k_is_i", Quaternion(0, 0, 1, 0), Quaternion(0, 0, 0, 1), Quaternion(0, 1, 0, 0)},
    {"k_i_is_j", Quaternion(0, 0, 0, 1), Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0)},
    {"j_i_is_minus_k", Quaternion(0, 0, 1, 0), Quaternion(0, 1, 0, 0), Quaternion(0, 0, 0, -1)},
    {"i_i_is_minus_one", Quaternion(0, 1, 0, 0), Quaternion(0, 1, 0, 0), Quaternion(-1, 0, 0, 0)},
    {"scalar_times_vector", Quaternion(2, 0, 0, 0), Quaternion(0, 1, 2, 3), Quaternion(0, 2, 4, 6)},
};

struct QuaternionProduct : testing::TestWithParam<ProductCase>
{
};

TEST_P(QuaternionProduct, FollowsTheHamiltonRules)
{
    const ProductCase& c = GetParam();
    EXPECT_EQ(c.a * c.b, c.product);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionProduct, testing::ValuesIn(PRODUCT_CASES), holvek::test::CaseName());

TEST(Quaternion, RotatingAVectorAgreesWithTheMatrixAndTheRightFactorActsFirst)
{
    std::mt19937 generator = test::seededGenerator(21);
    for (int i = 0; i < 500; ++i)
    {
        const Quaternion p = test::randomRotation(generator);
        const Quaternion q = test::randomRotation(generator);
        const Vector3 v = test::randomVector(generator);
        // |v| <= sqrt(3); about ten roundings of that size.
        const float tolerance = 4e-6f;
        EXPECT_TRUE(near(q * v, rotationMatrix(q) * v, tolerance));
        EXPECT_TRUE(near((p * q) * v, p * (q * v), tolerance));
    }
}

// One case per branch of the conversion: a positive trace, and a largest diagonal element in each of
// the three places (turns of 170 degrees about an axis close to x, y or z).
struct MatrixBranchCase
{
    const char* name;
    Radian angle;
    Vector3 axis;
};

const MatrixBranchCase BRANCH_CASES[] = {
    {"positive_trace", Radian(0.5f), Vector3(0.267261f, 0.534522f, 0.801784f)},
    {"largest_x", Radian(2.967f), Vector3(0.98995f, 0.1f, 0.1f)},
    {"largest_y", Radian(2.967f), Vector3(0.1f, 0.98995f, 0.1f)},
    {"largest_z", Radian(2.967f), Vector3(0.1f, 0.1f, 0.98995f)},
    {"half_turn_about_x", Radian(Math::PI()), Vector3(1, 0, 0)},
};

struct QuaternionMatrixBranch : testing::TestWithParam<MatrixBranchCase>
{
};

TEST_P(QuaternionMatrixBranch, RoundTripsThroughTheRotationMatrix)
{
    const MatrixBranchCase& c = GetParam();
    const Quaternion q(c.angle, c.axis.normalisedCopy());
    EXPECT_TRUE(sameRotation(Quaternion(rotationMatrix(q)), q, ROUND_TRIP));
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionMatrixBranch, testing::ValuesIn(BRANCH_CASES), holvek::test::CaseName());

TEST(Quaternion, HalfTurnAboutXComesOutExactly)
{
    // Trace -1: the branch of the largest diagonal element, here x.
    EXPECT_EQ(Quaternion(Matrix3(1, 0, 0, 0, -1, 0, 0, 0, -1)), Quaternion(0, 1, 0, 0));
}

TEST(Quaternion, RandomRotationsRoundTripThroughMatricesAndAxes)
{
    std::mt19937 generator = test::seededGenerator(22);
    for (int i = 0; i < 1000; ++i)
    {
        const Quaternion q = test::randomRotation(generator);
        const Matrix3 m = rotationMatrix(q);
        EXPECT_TRUE(sameRotation(Quaternion(m), q, ROUND_TRIP));

        EXPECT_TRUE(near(q.xAxis(), m.GetColumn(0), ROUNDING));
        EXPECT_TRUE(near(q.yAxis(), m.GetColumn(1), ROUNDING));
        EXPECT_TRUE(near(q.zAxis(), m.GetColumn(2), ROUNDING));

        Vector3 axes[3];
        q.ToAxes(axes);
        EXPECT_TRUE(sameRotation(Quaternion(axes), q, ROUND_TRIP));
        EXPECT_TRUE(sameRotation(Quaternion(axes[0], axes[1], axes[2]), q, ROUND_TRIP));
    }
}

TEST(Quaternion, AngleAxisRoundTrips)
{
    std::mt19937 generator = test::seededGenerator(23);
    for (int i = 0; i < 500; ++i)
    {
        const Vector3 axis = test::randomUnitVector(generator);
        const float angle = test::uniform(generator, 0.01f, 3.1f);
        Radian outAngle;
        Vector3 outAxis;
        Quaternion(Radian(angle), axis).ToAngleAxis(outAngle, outAxis);
        // acos near its ends loses digits: 1e-6 in w becomes up to 1e-4 rad at 0.01 rad.
        EXPECT_NEAR(outAngle.valueRadians(), angle, 2e-4f);
        EXPECT_TRUE(near(outAxis, axis, 2e-5f));

        Degree degrees;
        Quaternion(Radian(angle), axis).ToAngleAxis(degrees, outAxis);
        EXPECT_NEAR(degrees.valueDegrees(), angle * Math::fRad2Deg(), 2e-4f * Math::fRad2Deg());
    }
}

TEST(Quaternion, IdentityHasAngleZeroAboutX)
{
    Radian angle(5);
    Vector3 axis(0, 0, 0);
    Quaternion::IDENTITY().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle.valueRadians(), 0);
    EXPECT_EQ(axis, Vector3::UNIT_X());
}

TEST(Quaternion, NormaliseReturnsTheSquaredLength)
{
    Quaternion q(2, 0, 0, 0);
    EXPECT_EQ(q.normalise(), 4);
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0));

    Quaternion general(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(general.normalise(), 30);
    EXPECT_NEAR(general.Norm(), 1, ROUNDING);
}

TEST(Quaternion, InverseUndoesTheProduct)
{
    EXPECT_EQ(Quaternion::ZERO().Inverse(), Quaternion::ZERO());
    EXPECT_EQ(Quaternion(2, 0, 0, 0).Inverse(), Quaternion(0.5f, 0, 0, 0));

    std::mt19937 generator = test::seededGenerator(24);
    for (int i = 0; i < 200; ++i)
    {
        const Quaternion unit = test::randomRotation(generator);
        // Any length: the inverse divides by the squared length.
        const Quaternion q = unit * test::uniform(generator, 0.2f, 5.0f);
        EXPECT_TRUE(near(q * q.Inverse(), Quaternion::IDENTITY(), ROUND_TRIP));
        EXPECT_TRUE(near(unit.UnitInverse(), unit.Inverse(), ROUNDING));
    }
}

TEST(Quaternion, ExpAndLogAreInverseForAnglesBelowPi)
{
    std::mt19937 generator = test::seededGenerator(25);
    for (int i = 0; i < 500; ++i)
    {
        const Vector3 axis = test::randomUnitVector(generator);
        const float halfAngle = test::uniform(generator, 0.01f, 3.1f);
        const Quaternion pure(0, axis.x * halfAngle, axis.y * halfAngle, axis.z * halfAngle);
        const Quaternion rotation = pure.Exp();
        // Exp of (0, a axis) is the rotation by 2a about axis.
        EXPECT_TRUE(near(rotation, Quaternion(Radian(2 * halfAngle), axis), ROUND_TRIP));
        // acos of w loses digits near w = +-1: up to 1e-6 / sin(a), 1e-4 at a = 0.01.
        EXPECT_TRUE(near(rotation.Log(), pure, 1e-4f));
        EXPECT_EQ(rotation.Log().w, 0);
    }
}

TEST(Quaternion, ExpAndLogKeepTinyVectorPartsInsteadOfDividingBySmallSines)
{
    const Quaternion tiny(0, 1e-5f, -2e-5f, 3e-5f);
    const Quaternion e = tiny.Exp();
    EXPECT_FALSE(e.isNaN());
    EXPECT_EQ(e.x, tiny.x);
    EXPECT_EQ(e.z, tiny.z);

    EXPECT_EQ(Quaternion::IDENTITY().Log(), Quaternion::ZERO());
    EXPECT_EQ(Quaternion::ZERO().Exp(), Quaternion::IDENTITY());
    // w beyond 1 (a non-unit quaternion) takes the same branch.
    EXPECT_EQ(Quaternion(2, 1, 0, 0).Log(), Quaternion(0, 1, 0, 0));
}

TEST(Quaternion, EqualsTreatsQAndMinusQAsTheSameRotation)
{
    const Quaternion q(Radian(1.2f), Vector3(0, 0.6f, 0.8f));
    EXPECT_TRUE(q.equals(-q, Radian(0.001f)));
    EXPECT_TRUE(q.equals(q, Radian(0.001f)));
    EXPECT_FALSE(q == -q);

    // The compared angle is acos of the dot product, half the angle between the rotations.
    const Quaternion turned = q * Quaternion(Radian(0.01f), Vector3::UNIT_X());
    EXPECT_FALSE(q.equals(turned, Radian(0.004f)));
    EXPECT_TRUE(q.equals(turned, Radian(0.006f)));
    EXPECT_FALSE(q.equals(Quaternion(Radian(1.3f), Vector3(0, 0.6f, 0.8f)), Radian(0.01f)));
}

// A turn below a quarter turn about one axis shows as that angle, and as nothing about the other two.
// (Beyond a quarter turn the other two axes point backwards and read as pi in the reprojected form.)
struct AxisAngleCase
{
    const char* name;
    Vector3 axis;
    float angle;
    float roll;
    float pitch;
    float yaw;
};

const AxisAngleCase AXIS_ANGLE_CASES[] = {
    {"roll_about_z", Vector3::UNIT_Z(), 0.7f, 0.7f, 0, 0},
    {"pitch_about_x", Vector3::UNIT_X(), -1.1f, 0, -1.1f, 0},
    {"yaw_about_y", Vector3::UNIT_Y(), 0.4f, 0, 0, 0.4f},
    {"negative_yaw", Vector3::UNIT_Y(), -0.9f, 0, 0, -0.9f},
};

struct QuaternionAngles : testing::TestWithParam<AxisAngleCase>
{
};

TEST_P(QuaternionAngles, ReadTheTurnAboutEachAxis)
{
    const AxisAngleCase& c = GetParam();
    const Quaternion q(Radian(c.angle), c.axis);
    for (const bool reproject : {true, false})
    {
        SCOPED_TRACE(reproject ? "reprojected" : "from the quaternion");
        // atan2 and asin of values rounded to 1e-7: a few units in the last place of the angle.
        EXPECT_NEAR(q.getRoll(reproject).valueRadians(), c.roll, ROUNDING);
        EXPECT_NEAR(q.getPitch(reproject).valueRadians(), c.pitch, ROUNDING);
        EXPECT_NEAR(q.getYaw(reproject).valueRadians(), c.yaw, ROUNDING);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionAngles, testing::ValuesIn(AXIS_ANGLE_CASES), holvek::test::CaseName());

TEST(Quaternion, ReprojectedAnglesAreThoseOfTheTurnedAxes)
{
    std::mt19937 generator = test::seededGenerator(26);
    for (int i = 0; i < 300; ++i)
    {
        const Quaternion q = test::randomRotation(generator);
        const Vector3 x = q.xAxis();
        const Vector3 y = q.yAxis();
        const Vector3 z = q.zAxis();
        // The turned x axis seen from above z, y seen along x, z seen along y. Angles of vectors
        // shorter than 0.1 in their plane lose digits; 1e-4 covers them.
        EXPECT_NEAR(q.getRoll().valueRadians(), std::atan2(x.y, x.x), 1e-4f);
        EXPECT_NEAR(q.getPitch().valueRadians(), std::atan2(y.z, y.y), 1e-4f);
        EXPECT_NEAR(q.getYaw().valueRadians(), std::atan2(z.x, z.z), 1e-4f);
    }
}

TEST(Quaternion, EulerAnglesAreThoseOfTheXYZOrder)
{
    std::mt19937 generator = test::seededGenerator(27);
    for (int i = 0; i < 300; ++i)
    {
        const Vector3 angles(test::uniform(generator, -3.0f, 3.0f), test::uniform(generator, -1.4f, 1.4f),
                             test::uniform(generator, -3.0f, 3.0f));
        Matrix3 m;
        m.FromEulerAnglesXYZ(Radian(angles.x), Radian(angles.y), Radian(angles.z));
        // Away from gimbal lock (|a2| <= 1.4) atan2 of rounded elements: 1e-5 with margin.
        EXPECT_TRUE(near(Quaternion(m).computeEulerAngles(), angles, 1e-5f));
    }
}

TEST(Quaternion, WritesScalarPartFirst)
{
    std::ostringstream stream;
    stream << Quaternion(1, 2.5f, -3, 4);
    EXPECT_EQ(stream.str(), "Quaternion(1, 2.5, -3, 4)");
}

TEST(Quaternion, IsNaNLooksAtEveryComponent)
{
    const float nan = std::nanf("");
    EXPECT_FALSE(Quaternion(1, 2, 3, 4).isNaN());
    EXPECT_TRUE(Quaternion(nan, 0, 0, 0).isNaN());
    EXPECT_TRUE(Quaternion(1, 0, 0, nan).isNaN());
}

} // namespace
} // namespace holvek::common
