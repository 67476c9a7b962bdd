#include "MathTestSupport.h"

#include "holvek/common/Matrix3.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

const Matrix3 SENTINEL(9, 8, 7, 6, 5, 4, 3, 2, 1);

struct SingularCase
{
    const char* name;
    Matrix3 matrix;
    float tolerance;
};

const SingularCase SINGULAR_CASES[] = {
    {"zero", Matrix3(0, 0, 0, 0, 0, 0, 0, 0, 0), 1e-6f},
    {"rank_two", Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), 1e-6f},
    // The determinant is exactly 1e-3, and a determinant equal to the tolerance counts as singular.
    {"determinant_at_the_tolerance", Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1e-3f), 1e-3f},
    {"determinant_below_the_tolerance", Matrix3(1e-3f, 0, 0, 0, 1e-3f, 0, 0, 0, 1), 1e-5f},
};

struct Matrix3SingularInverse : testing::TestWithParam<SingularCase>
{
};

TEST_P(Matrix3SingularInverse, FailsAndLeavesTheOutputAsItWas)
{
    const SingularCase& c = GetParam();
    Matrix3 out = SENTINEL;
    EXPECT_FALSE(c.matrix.Inverse(out, c.tolerance));
    EXPECT_EQ(out, SENTINEL);
    EXPECT_EQ(c.matrix.Inverse(c.tolerance), Matrix3::ZERO());
}

INSTANTIATE_TEST_SUITE_P(Cases, Matrix3SingularInverse, testing::ValuesIn(SINGULAR_CASES), holvek::test::CaseName());

TEST(Matrix3, InverseSucceedsJustAboveTheTolerance)
{
    const Matrix3 small(1e-3f, 0, 0, 0, 1e-3f, 0, 0, 0, 1);
    Matrix3 out = SENTINEL;
    EXPECT_TRUE(small.Inverse(out, 1e-7f));
    EXPECT_TRUE(near(out, Matrix3(1000, 0, 0, 0, 1000, 0, 0, 0, 1), 1e-3f));
}

TEST(Matrix3, InverseTimesTheMatrixIsTheIdentity)
{
    std::mt19937 generator = test::seededGenerator(1);
    for (int i = 0; i < 200; ++i)
    {
        const Matrix3 a = test::randomWellConditioned3(generator);
        Matrix3 inverse;
        ASSERT_TRUE(a.Inverse(inverse, 1e-6f));
        // Entries up to 5 and a condition number below 3: each product element sums three terms of
        // order 1 with float rounding, well within 1e-5.
        EXPECT_TRUE(near(inverse * a, Matrix3::IDENTITY(), 1e-5f)) << a;
        EXPECT_TRUE(near(a * inverse, Matrix3::IDENTITY(), 1e-5f)) << a;
    }
}

TEST(Matrix3, InverseMayWriteIntoItsOwnMatrix)
{
    Matrix3 a(2, 0, 0, 0, 4, 0, 1, 0, 1);
    const Matrix3 expected = a.Inverse();
    ASSERT_TRUE(a.Inverse(a, 1e-6f));
    EXPECT_EQ(a, expected);
    EXPECT_TRUE(near(a, Matrix3(0.5f, 0, 0, 0, 0.25f, 0, -0.5f, 0, 1), ROUNDING));
}

TEST(Matrix3, DeterminantIsTheVolumeScale)
{
    EXPECT_EQ(Matrix3::IDENTITY().Determinant(), 1.0f);
    EXPECT_EQ(Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4).Determinant(), 24.0f);
    // Exchanging two columns mirrors.
    EXPECT_EQ(Matrix3(0, 1, 0, 1, 0, 0, 0, 0, 1).Determinant(), -1.0f);
    EXPECT_EQ(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 10).Determinant(), -3.0f);
}

TEST(Matrix3, ColumnsAreTheImagesOfTheAxes)
{
    Matrix3 a;
    a.FromAxes(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    EXPECT_EQ(a * Vector3::UNIT_X(), Vector3(1, 2, 3));
    EXPECT_EQ(a * Vector3::UNIT_Z(), Vector3(7, 8, 9));
    EXPECT_EQ(a.GetColumn(1), Vector3(4, 5, 6));
    EXPECT_EQ(a[0][1], 4.0f);
    a.SetColumn(2, Vector3(-1, -2, -3));
    EXPECT_EQ(a.GetColumn(2), Vector3(-1, -2, -3));
    // A row vector on the left multiplies the transpose.
    const Vector3 v(1, -1, 2);
    EXPECT_EQ(v * a, a.Transpose() * v);
}

TEST(Matrix3, ProductAppliesTheRightFactorFirst)
{
    Matrix3 turn;
    turn.FromAxisAngle(Vector3::UNIT_Z(), Radian(Math::HALF_PI()));
    const Matrix3 stretch(2, 0, 0, 0, 1, 0, 0, 0, 1);
    // Stretch x first, then turn: (1, 0, 0) -> (2, 0, 0) -> (0, 2, 0).
    EXPECT_TRUE(near((turn * stretch) * Vector3::UNIT_X(), Vector3(0, 2, 0), ROUNDING));
    std::mt19937 generator = test::seededGenerator(2);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix3 a = test::randomWellConditioned3(generator);
        const Matrix3 b = test::randomWellConditioned3(generator);
        const Vector3 v = test::randomVector(generator);
        // Values up to 25 per element: a few float roundings of numbers of order 100.
        EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
    }
}

TEST(Matrix3, ElementwiseOperators)
{
    const Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(a + a, a * 2.0f);
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a - a, Matrix3::ZERO());
    EXPECT_EQ(-a, a * -1.0f);
    EXPECT_NE(a, a.Transpose());
    const float values[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    EXPECT_EQ(Matrix3(values), a);
}

TEST(Matrix3, TensorProductIsTheOuterProduct)
{
    Matrix3 product;
    Matrix3::TensorProduct(Vector3(1, 2, 3), Vector3(4, 5, 6), product);
    EXPECT_EQ(product, Matrix3(4, 5, 6, 8, 10, 12, 12, 15, 18));
    // (u v^T) w = u (v . w).
    const Vector3 w(1, -1, 2);
    EXPECT_EQ(product * w, Vector3(1, 2, 3) * Vector3(4, 5, 6).dotProduct(w));
}

TEST(Matrix3, HasScaleLooksAtSquaredColumnLengths)
{
    Matrix3 turn;
    turn.FromAxisAngle(Vector3(1, 2, 2) / 3.0f, Radian(0.7f));
    EXPECT_FALSE(turn.hasScale());
    EXPECT_FALSE(Matrix3::IDENTITY().hasScale());
    // Squared length 1.00008: within 1e-4 of 1.
    EXPECT_FALSE(Matrix3(1.00004f, 0, 0, 0, 1, 0, 0, 0, 1).hasScale());
    EXPECT_TRUE(Matrix3(1, 0, 0, 0, 1.01f, 0, 0, 0, 1).hasScale());
    // A column (0.6, 0.8, 0.5) in rows that are not unit: the columns decide.
    EXPECT_TRUE(Matrix3(0.6f, 0, 0, 0.8f, 1, 0, 0.5f, 0, 1).hasScale());
}

TEST(Matrix3, SwapExchangesAndIgnoresItself)
{
    Matrix3 a = Matrix3::IDENTITY();
    Matrix3 b = SENTINEL;
    a.swap(b);
    EXPECT_EQ(a, SENTINEL);
    EXPECT_EQ(b, Matrix3::IDENTITY());
    a.swap(a);
    EXPECT_EQ(a, SENTINEL);
}

struct HalfTurnCase
{
    const char* name;
    Vector3 axis;
};

const HalfTurnCase HALF_TURNS[] = {
    // Each picks a different largest diagonal element of R = 2 a a^T - I.
    {"about_x", Vector3(1, 0, 0)},
    {"about_y", Vector3(0, 1, 0)},
    {"about_z", Vector3(0, 0, 1)},
    // m00 = m11: the tie goes to x.
    {"about_xy_diagonal", Vector3(0.70710678f, 0.70710678f, 0)},
    {"mostly_z", Vector3(0.6f, 0, 0.8f)},
    {"mostly_y", Vector3(0, 0.8f, 0.6f)},
    // Its trace rounds above -1: the angle comes out 3.4e-4 short of pi, and the antisymmetric part,
    // pure rounding, would give an axis 4 degrees off.
    {"trace_off_by_rounding", Vector3(0.3f, 0.1f, 0.9486833f)},
};

struct Matrix3HalfTurn : testing::TestWithParam<HalfTurnCase>
{
};

TEST_P(Matrix3HalfTurn, RecoversTheAxisFromTheDiagonal)
{
    const Vector3 axis = GetParam().axis;
    Matrix3 r;
    r.FromAxisAngle(axis, Radian(Math::PI()));
    Vector3 outAxis;
    Radian outAngle;
    r.ToAxisAngle(outAxis, outAngle);
    // The trace of the rounded matrix may miss -1 by an ulp, which acos turns into up to 4e-4 radians.
    EXPECT_NEAR(outAngle.valueRadians(), Math::PI(), 4e-4f);
    // A half turn about a and about -a are the same rotation. sin(float pi) = -8.7e-8 leaves an
    // antisymmetric residue of that size in the off-diagonal elements: 1e-5 covers it with the rounding.
    const Vector3 sameSign = outAxis.dotProduct(axis) < 0.0f ? -outAxis : outAxis;
    EXPECT_TRUE(near(sameSign, axis, 1e-5f)) << outAxis;
    EXPECT_NEAR(outAxis.length(), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Axes, Matrix3HalfTurn, testing::ValuesIn(HALF_TURNS), holvek::test::CaseName());

TEST(Matrix3, AxisAngleOfTheIdentityAndOfAHalfTurnAboutZ)
{
    Vector3 axis;
    Radian angle;
    Matrix3::IDENTITY().ToAxisAngle(axis, angle);
    EXPECT_EQ(angle.valueRadians(), 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));

    Matrix3 halfTurn;
    halfTurn.FromAxisAngle(Vector3(0, 0, 1), Radian(Math::PI()));
    halfTurn.ToAxisAngle(axis, angle);
    EXPECT_EQ(angle.valueRadians(), Math::PI());
    EXPECT_EQ(axis, Vector3(0, 0, 1));
    Degree degrees;
    halfTurn.ToAxisAngle(axis, degrees);
    EXPECT_FLOAT_EQ(degrees.valueDegrees(), 180.0f);
}

TEST(Matrix3, FromAxisAngleTurnsRightHanded)
{
    Matrix3 r;
    r.FromAxisAngle(Vector3::UNIT_Z(), Radian(Math::HALF_PI()));
    EXPECT_TRUE(near(r * Vector3::UNIT_X(), Vector3::UNIT_Y(), ROUNDING));
    r.FromAxisAngle(Vector3::UNIT_X(), Radian(Math::HALF_PI()));
    EXPECT_TRUE(near(r * Vector3::UNIT_Y(), Vector3::UNIT_Z(), ROUNDING));
}

TEST(Matrix3, AxisAngleRoundTrip)
{
    std::mt19937 generator = test::seededGenerator(3);
    for (int i = 0; i < 200; ++i)
    {
        const Vector3 axis = test::randomUnitVector(generator);
        // Away from 0 and pi, where the axis is ill-determined.
        const float angle = test::uniform(generator, 0.05f, 3.0f);
        Matrix3 r;
        r.FromAxisAngle(axis, Radian(angle));
        EXPECT_FALSE(r.hasScale());
        EXPECT_NEAR(r.Determinant(), 1.0f, 1e-5f);
        Vector3 outAxis;
        Radian outAngle;
        r.ToAxisAngle(outAxis, outAngle);
        // acos of a trace with rounding 1e-7 near cos = +-1 is steep: 1e-3 radians at the ends.
        EXPECT_NEAR(outAngle.valueRadians(), angle, 1e-3f) << axis;
        EXPECT_TRUE(near(outAxis, axis, 1e-3f)) << angle;
    }
}

TEST(Matrix3, AxisAngleJustShortOfAHalfTurnKeepsTheAxisSign)
{
    // 2e-3 short of pi: read from the diagonal, with the sign from the antisymmetric part (a turn about
    // -a by this angle would be a different rotation).
    const Vector3 axis = Vector3(-0.6f, -0.0f, -0.8f);
    Matrix3 r;
    r.FromAxisAngle(axis, Radian(Math::PI() - 2e-3f));
    Vector3 outAxis;
    Radian outAngle;
    r.ToAxisAngle(outAxis, outAngle);
    EXPECT_NEAR(outAngle.valueRadians(), Math::PI() - 2e-3f, 1e-4f);
    // The diagonal formulas are exact only at pi; 2e-3 short of it they are off by up to sin(2e-3) / 2.
    EXPECT_TRUE(near(outAxis, axis, 1.5e-3f)) << outAxis;
    Matrix3 rebuilt;
    rebuilt.FromAxisAngle(outAxis, outAngle);
    EXPECT_TRUE(near(rebuilt, r, 3e-3f));
}

} // namespace
} // namespace holvek::common
