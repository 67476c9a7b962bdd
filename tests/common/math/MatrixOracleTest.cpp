// Inverses and determinants against Eigen in double precision, an independent implementation.

#include "MathTestSupport.h"

#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"

#include <gtest/gtest.h>

#if defined(HOLVEK_TEST_HAVE_EIGEN)
#include <Eigen/Dense>
#endif

namespace holvek::common
{
namespace
{

#if defined(HOLVEK_TEST_HAVE_EIGEN)

template <int N, typename MatrixType> Eigen::Matrix<double, N, N> toEigen(const MatrixType& a)
{
    Eigen::Matrix<double, N, N> e;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            e(r, c) = a.m[r][c];
    return e;
}

template <int N, typename MatrixType>
testing::AssertionResult matchesEigen(const MatrixType& actual, const Eigen::Matrix<double, N, N>& expected,
                                      double tolerance)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (!(std::fabs(actual.m[r][c] - expected(r, c)) <= tolerance))
                return testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << actual.m[r][c]
                                                   << ", Eigen gives " << expected(r, c);
    return testing::AssertionSuccess();
}

// Well-conditioned inputs (condition number below about 4) give float results within a few float
// epsilons (1.2e-7) times the element sizes of the exact ones: 2e-6 for elements below 1.
constexpr double INVERSE_TOLERANCE = 2e-6;
// Determinants of diagonally dominant matrices are of order 4^N; the float expansion rounds each of
// its few dozen terms, 1e-6 of the value covers that.
constexpr double RELATIVE_DETERMINANT_TOLERANCE = 1e-6;

TEST(MatrixOracle, Matrix4InverseAndDeterminant)
{
    std::mt19937 generator = test::seededGenerator(30);
    for (int i = 0; i < 500; ++i)
    {
        const Matrix4 a = test::randomWellConditioned4(generator);
        const Eigen::Matrix4d e = toEigen<4>(a);
        EXPECT_TRUE(matchesEigen<4>(a.inverse(), e.inverse(), INVERSE_TOLERANCE)) << a;
        EXPECT_NEAR(a.determinant(), e.determinant(), std::fabs(e.determinant()) * RELATIVE_DETERMINANT_TOLERANCE);
        // adj(A) = det(A) A^-1.
        const Eigen::Matrix4d adjugate = e.determinant() * e.inverse();
        EXPECT_TRUE(matchesEigen<4>(a.adjoint(), adjugate, std::fabs(e.determinant()) * INVERSE_TOLERANCE)) << a;
        EXPECT_TRUE(matchesEigen<4>(a * a, e * e, 30.0 * INVERSE_TOLERANCE * 25.0)) << a;
    }
}

TEST(MatrixOracle, Matrix4InverseAffine)
{
    std::mt19937 generator = test::seededGenerator(31);
    for (int i = 0; i < 500; ++i)
    {
        const Matrix4 a = test::randomAffine(generator);
        // Translations up to 17 times inverse scales up to 2: absolute errors up to 35 times larger.
        EXPECT_TRUE(matchesEigen<4>(a.inverseAffine(), toEigen<4>(a).inverse(), 35.0 * INVERSE_TOLERANCE)) << a;
    }
}

TEST(MatrixOracle, Matrix3InverseIsTheAdjugateOverTheDeterminant)
{
    std::mt19937 generator = test::seededGenerator(32);
    for (int i = 0; i < 500; ++i)
    {
        const Matrix3 a = test::randomWellConditioned3(generator);
        const Eigen::Matrix3d e = toEigen<3>(a);
        Matrix3 inverse;
        ASSERT_TRUE(a.Inverse(inverse, 1e-6f));
        EXPECT_TRUE(matchesEigen<3>(inverse, e.inverse(), INVERSE_TOLERANCE)) << a;
        EXPECT_NEAR(a.Determinant(), e.determinant(), std::fabs(e.determinant()) * RELATIVE_DETERMINANT_TOLERANCE);
    }
}

#else

TEST(MatrixOracle, Skipped)
{
    GTEST_SKIP() << "Eigen was not found for this build, so the comparisons against it are not compiled";
}

#endif

} // namespace
} // namespace holvek::common
