#include "MathTestSupport.h"

#include "holvek/common/Matrix4.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

TEST(Matrix4, ProjectiveTransformDividesByW)
{
    EXPECT_EQ(Matrix4::IDENTITY() * Vector3(1, 2, 3), Vector3(1, 2, 3));
    Matrix4 halving = Matrix4::IDENTITY();
    halving[3][3] = 2.0f;
    EXPECT_EQ(halving * Vector3(1, 2, 3), Vector3(0.5f, 1, 1.5f));
    // A perspective divide by -z: the point (2, 4, -2) lands on (-1, -2, ...) after w = 2.
    const Matrix4 perspective(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0);
    EXPECT_EQ(perspective * Vector3(2, 4, -2), Vector3(1, 2, -1));
    // The full Vector4 product keeps w.
    EXPECT_EQ(perspective * Vector4(2, 4, -2, 1), Vector4(2, 4, -2, 2));
}

TEST(Matrix4, ConcatenateAppliesTheRightFactorFirst)
{
    const Matrix4 m = Matrix4::getTrans(1, 2, 3).concatenate(Matrix4::getScale(2, 2, 2));
    EXPECT_EQ(m * Vector3(1, 1, 1), Vector3(3, 4, 5));
    EXPECT_EQ(Matrix4::getTrans(1, 2, 3) * Matrix4::getScale(2, 2, 2), m);
    EXPECT_EQ((Matrix4::getScale(2, 2, 2) * Matrix4::getTrans(1, 2, 3)) * Vector3(1, 1, 1), Vector3(4, 6, 8));

    std::mt19937 generator = test::seededGenerator(20);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4 a = test::randomWellConditioned4(generator);
        const Matrix4 b = test::randomWellConditioned4(generator);
        const Vector4 v(test::randomVector(generator));
        // Elements up to 5, products summed over four terms: rounding of numbers of order 100.
        const Vector4 left = (a * b) * v;
        const Vector4 right = a * (b * v);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(left[k], right[k], 1e-4f);
    }
}

TEST(Matrix4, AssigningAMatrix3KeepsTheTranslationConstructingDoesNot)
{
    Matrix3 turn;
    turn.FromAxisAngle(Vector3::UNIT_Z(), Radian(Math::HALF_PI()));
    Matrix4 assigned = Matrix4::getTrans(1, 2, 3);
    assigned[3][3] = 5.0f;
    assigned = turn;
    EXPECT_EQ(assigned.getTrans(), Vector3(1, 2, 3));
    EXPECT_EQ(assigned[3][3], 5.0f);
    const Matrix4 constructed(turn);
    EXPECT_EQ(constructed.getTrans(), Vector3(0, 0, 0));
    EXPECT_TRUE(constructed.isAffine());
    Matrix3 back;
    assigned.extract3x3Matrix(back);
    EXPECT_EQ(back, turn);
}

TEST(Matrix4, TranslationAndScaleAccessors)
{
    Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.setTrans(Vector3(-1, -2, -3));
    EXPECT_EQ(m, Matrix4(1, 2, 3, -1, 5, 6, 7, -2, 9, 10, 11, -3, 13, 14, 15, 16));
    m.setScale(Vector3(0, 0, 0));
    EXPECT_EQ(m, Matrix4(0, 2, 3, -1, 5, 0, 7, -2, 9, 10, 0, -3, 13, 14, 15, 16));
    m.makeTrans(Vector3(4, 5, 6));
    EXPECT_EQ(m, Matrix4::getTrans(Vector3(4, 5, 6)));
    EXPECT_EQ(m * Vector3(0, 0, 0), Vector3(4, 5, 6));
    EXPECT_EQ(Matrix4::getScale(Vector3(2, 3, 4)) * Vector3(1, 1, 1), Vector3(2, 3, 4));
    m.set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(m, Matrix4::IDENTITY());
    EXPECT_EQ(Matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16).transpose(),
              Matrix4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(Matrix4, GetScaleReadsRowsHasScaleReadsColumns)
{
    // A scale of 2 along y, then a quarter turn about z.
    const Matrix4 m(0, -2, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(m.getScale(), Vector3(2, 1, 1));
    EXPECT_TRUE(m.hasScale());
    EXPECT_FALSE(m.hasNegativeScale());
    Matrix4 turn(Matrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    turn.setTrans(Vector3(5, 5, 5));
    EXPECT_FALSE(turn.hasScale());
    EXPECT_TRUE(Matrix4::getScale(1, -1, 1).hasNegativeScale());
}

TEST(Matrix4, AffineShortcutsMatchTheFullOperations)
{
    std::mt19937 generator = test::seededGenerator(21);
    for (int i = 0; i < 100; ++i)
    {
        const Matrix4 a = test::randomAffine(generator);
        const Matrix4 b = test::randomAffine(generator);
        ASSERT_TRUE(a.isAffine());
        // Dropping the last row only drops exact zero terms.
        EXPECT_EQ(a.concatenateAffine(b), a * b);
        const Vector3 p = test::randomVector(generator, -5.0f, 5.0f);
        EXPECT_EQ(a.transformAffine(p), a * p);
        const Vector4 v(p.x, p.y, p.z, 0.25f);
        const Vector4 t = a.transformAffine(v);
        const Vector4 full = a * v;
        EXPECT_EQ(Vector3(t.x, t.y, t.z), Vector3(full.x, full.y, full.z));
        EXPECT_EQ(t.w, 0.25f);
    }
    EXPECT_FALSE(Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1e-9f, 1).isAffine());
}

TEST(Matrix4, InverseTimesTheMatrixIsTheIdentity)
{
    std::mt19937 generator = test::seededGenerator(22);
    for (int i = 0; i < 200; ++i)
    {
        const Matrix4 a = test::randomWellConditioned4(generator);
        // Entries up to 5, condition number below about 4: four-term sums of order-1 products in
        // float stay within 1e-5 of the identity.
        EXPECT_TRUE(near(a.inverse() * a, Matrix4::IDENTITY(), 1e-5f)) << a;
        EXPECT_TRUE(near(a * a.inverse(), Matrix4::IDENTITY(), 1e-5f)) << a;
    }
}

TEST(Matrix4, InverseAffineEqualsInverseOnAffineMatrices)
{
    std::mt19937 generator = test::seededGenerator(23);
    for (int i = 0; i < 200; ++i)
    {
        const Matrix4 a = test::randomAffine(generator);
        const Matrix4 inverse = a.inverseAffine();
        // Scales down to 0.5 give inverse elements up to 2 and translations up to 35: the two
        // orders of rounding agree to a few 1e-6 relative, 1e-4 absolute on the translation.
        EXPECT_TRUE(near(inverse, a.inverse(), 1e-4f)) << a;
        EXPECT_TRUE(near(inverse * a, Matrix4::IDENTITY(), 1e-5f)) << a;
        EXPECT_EQ(inverse[3][0], 0.0f);
        EXPECT_EQ(inverse[3][3], 1.0f);
        EXPECT_TRUE(inverse.isAffine());
    }
}

TEST(Matrix4, SingularInverseIsNotFinite)
{
    // No test is made: a singular matrix shows itself through non-finite elements, never as a
    // plausible finite answer.
    const Matrix4 inverse = Matrix4::ZERO().inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FALSE(std::isfinite(inverse[r][c]));
    EXPECT_FALSE(std::isfinite(Matrix4::getScale(1, 0, 1).inverseAffine()[1][1]));
}

TEST(Matrix4, AdjointTimesTheMatrixIsTheDeterminantTimesTheIdentity)
{
    EXPECT_EQ(Matrix4::getScale(2, 3, 4).determinant(), 24.0f);
    EXPECT_EQ(Matrix4::getScale(2, 3, 4).adjoint(), Matrix4(12, 0, 0, 0, 0, 8, 0, 0, 0, 0, 6, 0, 0, 0, 0, 24));
    std::mt19937 generator = test::seededGenerator(24);
    for (int i = 0; i < 100; ++i)
    {
        const Matrix4 a = test::randomWellConditioned4(generator);
        const float det = a.determinant();
        // Determinants of order 256: each product element is a sum of terms of that order.
        EXPECT_TRUE(near(a.adjoint() * a, Matrix4::IDENTITY() * det, std::fabs(det) * 1e-5f)) << a;
        EXPECT_NEAR((a * a).determinant(), det * det, det * det * 1e-5f);
    }
}

TEST(Matrix4, ClipSpaceToImageSpaceFlipsY)
{
    const Matrix4& m = Matrix4::CLIPSPACE2DTOIMAGESPACE();
    // Clip-space top left (-1, 1) is the image origin; bottom right (1, -1) is (1, 1).
    EXPECT_EQ(m * Vector3(-1, 1, 0), Vector3(0, 0, 0));
    EXPECT_EQ(m * Vector3(1, -1, 0.5f), Vector3(1, 1, 0.5f));
    EXPECT_EQ(m * Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(&m, &Matrix4::CLIPSPACE2DTOIMAGESPACE());
}

TEST(Matrix4, ElementwiseOperatorsAndSwap)
{
    const Matrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(a + a, a * 2.0f);
    EXPECT_EQ(a - a, Matrix4::ZERO());
    EXPECT_NE(a, a.transpose());
    Matrix4 b = Matrix4::IDENTITY();
    Matrix4 c = a;
    b.swap(c);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, Matrix4::IDENTITY());
    b.swap(b);
    EXPECT_EQ(b, a);
}

} // namespace
} // namespace holvek::common
