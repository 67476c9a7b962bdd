// Gram-Schmidt, the QDU decomposition, the singular value decomposition, the spectral norm and the
// symmetric eigen solver of Matrix3, with Eigen in double precision as the reference where one exists.

#include "MathTestSupport.h"

#include "holvek/common/Matrix3.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(HOLVEK_TEST_HAVE_EIGEN)
#include <Eigen/Dense>
#endif

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

Matrix3 diagonal(float a, float b, float c)
{
    return Matrix3(a, 0, 0, 0, b, 0, 0, 0, c);
}
Matrix3 diagonal(const Vector3& d)
{
    return diagonal(d.x, d.y, d.z);
}

Matrix3 randomMatrix(std::mt19937& generator, float range)
{
    Matrix3 a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = test::uniform(generator, -range, range);
    return a;
}

Matrix3 randomRotation(std::mt19937& generator)
{
    Matrix3 r;
    r.FromAxisAngle(test::randomUnitVector(generator), Radian(test::uniform(generator, -3.1f, 3.1f)));
    return r;
}

// M^T M = I and det M = +1 within tolerance.
testing::AssertionResult isRotation(const Matrix3& m, float tolerance)
{
    testing::AssertionResult orthonormal = near(m.Transpose() * m, Matrix3::IDENTITY(), tolerance);
    if (!orthonormal)
        return orthonormal;
    if (std::fabs(m.Determinant() - 1) > 3 * tolerance)
        return testing::AssertionFailure() << "determinant " << m.Determinant();
    return testing::AssertionSuccess();
}

TEST(Matrix3Orthonormalize, KeepsTheIdentityAndStraightensSkewedColumns)
{
    Matrix3 identity = Matrix3::IDENTITY();
    identity.Orthonormalize();
    EXPECT_EQ(identity, Matrix3::IDENTITY());

    Matrix3 skewed;
    skewed.FromAxes(Vector3(2, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 3));
    skewed.Orthonormalize();
    EXPECT_TRUE(near(skewed, Matrix3::IDENTITY(), ROUNDING));
}

TEST(Matrix3Orthonormalize, KeepsTheFirstColumnsDirectionAndTheSpanOfTheFirstTwo)
{
    std::mt19937 generator = test::seededGenerator(61);
    for (int i = 0; i < 300; ++i)
    {
        const Matrix3 m = test::randomWellConditioned3(generator);
        Matrix3 q = m;
        q.Orthonormalize();
        // Products of unit columns from a matrix with condition number below 3: a few ulps.
        EXPECT_TRUE(near(q.Transpose() * q, Matrix3::IDENTITY(), 2e-6f));
        EXPECT_TRUE(near(q.GetColumn(0), m.GetColumn(0).normalisedCopy(), 1e-6f));
        const Vector3 plane = m.GetColumn(0).crossProduct(m.GetColumn(1)).normalisedCopy();
        EXPECT_NEAR(q.GetColumn(1).dotProduct(plane), 0, 2e-6f);
        // Gram-Schmidt keeps each column on the side of the ones before it that it started on.
        EXPECT_GT(q.GetColumn(2).dotProduct(m.GetColumn(2)), 0);
    }
}

TEST(Matrix3QDU, SplitsADiagonalMatrixIntoItsScale)
{
    Matrix3 q;
    Vector3 d;
    Vector3 u;
    diagonal(2, 3, 4).QDUDecomposition(q, d, u);
    EXPECT_EQ(q, Matrix3::IDENTITY());
    EXPECT_EQ(d, Vector3(2, 3, 4));
    EXPECT_EQ(u, Vector3(0, 0, 0));
}

TEST(Matrix3QDU, RotationTimesScaleTimesShearRebuildsTheMatrix)
{
    std::mt19937 generator = test::seededGenerator(62);
    for (int i = 0; i < 300; ++i)
    {
        Matrix3 m = test::randomWellConditioned3(generator);
        // Half of them mirror: the mirror must end up in the scale, not in the rotation.
        if (i % 2 == 1)
            m = m * diagonal(1, -1, 1);
        Matrix3 q;
        Vector3 d;
        Vector3 u;
        m.QDUDecomposition(q, d, u);
        EXPECT_TRUE(isRotation(q, 2e-6f));
        const Matrix3 shear(1, u.x, u.y, 0, 1, u.z, 0, 0, 1);
        // Entries of size 5 and a product of three matrices: rounding of values up to about 30.
        EXPECT_TRUE(near(q * diagonal(d) * shear, m, 1e-5f));
    }
}

TEST(Matrix3QDU, RecoversRotationScaleAndShear)
{
    std::mt19937 generator = test::seededGenerator(63);
    for (int i = 0; i < 300; ++i)
    {
        const Matrix3 rotation = randomRotation(generator);
        const Vector3 scale = test::randomVector(generator, 0.5f, 2.0f);
        const Vector3 shearTerms = test::randomVector(generator, -0.5f, 0.5f);
        const Matrix3 shear(1, shearTerms.x, shearTerms.y, 0, 1, shearTerms.z, 0, 0, 1);
        Matrix3 q;
        Vector3 d;
        Vector3 u;
        (rotation * diagonal(scale) * shear).QDUDecomposition(q, d, u);
        // Gram-Schmidt of columns of length up to 3: rounding of that size, magnified by the skew.
        EXPECT_TRUE(near(q, rotation, 1e-5f));
        EXPECT_TRUE(near(d, scale, 1e-5f));
        EXPECT_TRUE(near(u, shearTerms, 1e-5f));
    }
}

// The stopping rule drops superdiagonal elements up to ms_fSvdEpsilon (1e-4) times the sum of their two
// diagonal neighbours, so a converged result may be off by up to 2e-4 times the largest singular value,
// plus float rounding.
constexpr float SVD_RELATIVE = 2e-4f + 2e-6f;

// The Frobenius norm, an upper bound of the largest singular value within a factor sqrt(3).
float frobenius(const Matrix3& m)
{
    float sum = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            sum += m.m[r][c] * m.m[r][c];
    return std::sqrt(sum);
}

void expectDecomposes(const Matrix3& m, float scale)
{
    Matrix3 l;
    Matrix3 r;
    Vector3 s(-7, -7, -7);
    m.SingularValueDecomposition(l, s, r);
    ASSERT_NE(s, Vector3(7, 7, 7)) << "the iteration did not converge for " << m;
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_GE(s.z, 0);
    // Products of a dozen rotations and reflections: rounding piles up to a few times 1e-7.
    EXPECT_TRUE(near(l.Transpose() * l, Matrix3::IDENTITY(), 2e-6f));
    EXPECT_TRUE(near(r * r.Transpose(), Matrix3::IDENTITY(), 2e-6f));
    Matrix3 composed;
    composed.SingularValueComposition(l, s, r);
    EXPECT_TRUE(near(composed, m, SVD_RELATIVE * scale + 1e-7f));
}

struct SvdCase
{
    const char* name;
    Matrix3 matrix;
    Vector3 singularValues; // in decreasing order
};

const SvdCase SVD_CASES[] = {
    {"identity", Matrix3::IDENTITY(), Vector3(1, 1, 1)},
    {"zero", Matrix3(0, 0, 0, 0, 0, 0, 0, 0, 0), Vector3(0, 0, 0)},
    {"diagonal", diagonal(1, 5, 2), Vector3(5, 2, 1)},
    {"mirror", diagonal(-1, 1, 1), Vector3(1, 1, 1)},
    {"negative_diagonal", diagonal(-3, -2, 4), Vector3(4, 3, 2)},
    // u v^T with |u| = 3, |v| = 5: one singular value 15.
    {"rank_one", Matrix3(2, 0, 0, 1, 0, 0, 2, 0, 0) * Matrix3(3, 4, 0, 0, 0, 0, 0, 0, 0), Vector3(15, 0, 0)},
    {"rank_two", Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(16.848103f, 1.0683695f, 0)},
    // A zero in the middle of the bidiagonal form.
    {"zero_middle_diagonal", Matrix3(1, 1, 0, 0, 0, 1, 0, 0, 1), Vector3(1.4142135f, 1.4142135f, 0)},
    {"permutation", Matrix3(0, 1, 0, 0, 0, 1, 1, 0, 0), Vector3(1, 1, 1)},
};

struct Matrix3Svd : testing::TestWithParam<SvdCase>
{
};

TEST_P(Matrix3Svd, DecomposesIntoOrthonormalFactorsAndTheSingularValues)
{
    const SvdCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(expectDecomposes(c.matrix, c.singularValues.x));

    Matrix3 l;
    Matrix3 r;
    Vector3 s(0, 0, 0);
    c.matrix.SingularValueDecomposition(l, s, r);
    std::array<float, 3> sorted = {s.x, s.y, s.z};
    std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return a > b; });
    // Weyl: the dropped superdiagonal moves each singular value by no more than its size.
    const float tolerance = SVD_RELATIVE * c.singularValues.x + 1e-6f;
    EXPECT_NEAR(sorted[0], c.singularValues.x, tolerance);
    EXPECT_NEAR(sorted[1], c.singularValues.y, tolerance);
    EXPECT_NEAR(sorted[2], c.singularValues.z, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, Matrix3Svd, testing::ValuesIn(SVD_CASES), holvek::test::CaseName());

TEST(Matrix3Svd, RandomMatricesComposeBackFromTheirDecomposition)
{
    std::mt19937 generator = test::seededGenerator(64);
    for (int i = 0; i < 1000; ++i)
    {
        const float range = i % 3 == 0 ? 100.0f : 1.0f;
        Matrix3 m = randomMatrix(generator, range);
        // Every fifth one loses rank: its third row is a combination of the first two.
        if (i % 5 == 0)
            for (int c = 0; c < 3; ++c)
                m.m[2][c] = 0.3f * m.m[0][c] - 1.7f * m.m[1][c];
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(expectDecomposes(m, frobenius(m)));
    }
}

TEST(Matrix3Svd, WithoutConvergenceTheSingularValuesStayAsPassedIn)
{
    // Not-a-number fails every convergence test, so all 32 steps run without writing S; a negative
    // value passed in is still flipped with its row of R.
    Matrix3 m = Matrix3::IDENTITY();
    m.m[0][1] = std::nanf("");
    Matrix3 l;
    Matrix3 r;
    Vector3 s(-2, 3, 4);
    m.SingularValueDecomposition(l, s, r);
    EXPECT_EQ(s, Vector3(2, 3, 4));
}

TEST(Matrix3SpectralNorm, IsTheLargestSingularValue)
{
    EXPECT_NEAR(diagonal(1, 5, 2).SpectralNorm(), 5, 5 * ROUNDING);
    EXPECT_NEAR(diagonal(-7, 1, 2).SpectralNorm(), 7, 7 * ROUNDING);
    EXPECT_EQ(Matrix3(0, 0, 0, 0, 0, 0, 0, 0, 0).SpectralNorm(), 0);
    // M^T M has the eigenvalues 1.5, 1 and 0.5 and the largest element 1: the characteristic
    // polynomial vanishes at 1, which is not its largest root.
    const float c = std::sqrt(0.5f);
    const Matrix3 turned(c, -c, 0, c, c, 0, 0, 0, 1);
    const Matrix3 m = diagonal(std::sqrt(1.5f), std::sqrt(0.5f), 1) * turned;
    EXPECT_NEAR(m.SpectralNorm(), std::sqrt(1.5f), 1e-5f);
}

TEST(Matrix3EigenSolveSymmetric, DiagonalMatrixGivesItsDiagonalAndTheAxes)
{
    float values[3];
    Vector3 vectors[3];
    diagonal(1, 2, 3).EigenSolveSymmetric(values, vectors);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(vectors[0], Vector3::UNIT_X());
    EXPECT_EQ(vectors[1], Vector3::UNIT_Y());
    EXPECT_EQ(vectors[2], Vector3::UNIT_Z());
}

// R diag(values) R^T for random rotations R: the eigenpairs are known exactly.
struct EigenCase
{
    const char* name;
    Vector3 values;
};

const EigenCase EIGEN_CASES[] = {
    {"distinct", Vector3(-2, 1, 4)}, {"two_equal", Vector3(2, 2, 5)},         {"all_equal", Vector3(3, 3, 3)},
    {"one_zero", Vector3(0, 1, 2)},  {"wide_range", Vector3(1e-3f, 1, 1e3f)},
};

struct Matrix3Eigen : testing::TestWithParam<EigenCase>
{
};

TEST_P(Matrix3Eigen, EigenpairsSatisfyTheEquationAndFormARightHandedSet)
{
    const Vector3 expected = GetParam().values;
    const float scale = std::max({std::fabs(expected.x), std::fabs(expected.y), std::fabs(expected.z)});
    std::mt19937 generator = test::seededGenerator(65);
    for (int i = 0; i < 300; ++i)
    {
        const Matrix3 r = randomRotation(generator);
        Matrix3 a = r * diagonal(expected) * r.Transpose();
        // Exactly symmetric, as the solver reads only the upper triangle.
        a.m[1][0] = a.m[0][1];
        a.m[2][0] = a.m[0][2];
        a.m[2][1] = a.m[1][2];
        // Every tenth matrix has a corner element below the tridiagonal step's threshold.
        if (i % 10 == 0)
            a.m[0][2] = a.m[2][0] = 0;
        float values[3];
        Vector3 vectors[3];
        a.EigenSolveSymmetric(values, vectors);

        std::array<float, 3> sorted = {values[0], values[1], values[2]};
        std::sort(sorted.begin(), sorted.end());
        const float scaledRounding = 4e-6f * scale;
        if (i % 10 != 0)
        {
            std::array<float, 3> want = {expected.x, expected.y, expected.z};
            std::sort(want.begin(), want.end());
            // Eigenvalues of a symmetric matrix move no more than its rounding: a few ulps of the largest.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(sorted[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], scaledRounding);
        }
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(vectors[k].length(), 1, 2e-6f);
            EXPECT_TRUE(near(a * vectors[k], vectors[k] * values[k], scaledRounding));
        }
        const Matrix3 basis(vectors[0].x, vectors[1].x, vectors[2].x, vectors[0].y, vectors[1].y, vectors[2].y,
                            vectors[0].z, vectors[1].z, vectors[2].z);
        // Orthonormal and right-handed, also where equal eigenvalues leave the vectors free.
        EXPECT_TRUE(isRotation(basis, 2e-6f));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Matrix3Eigen, testing::ValuesIn(EIGEN_CASES), holvek::test::CaseName());

#if defined(HOLVEK_TEST_HAVE_EIGEN)

Eigen::Matrix3d toEigen(const Matrix3& a)
{
    Eigen::Matrix3d e;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            e(r, c) = a.m[r][c];
    return e;
}

TEST(Matrix3DecompositionOracle, SingularValuesAndSpectralNormMatchEigen)
{
    std::mt19937 generator = test::seededGenerator(66);
    for (int i = 0; i < 1000; ++i)
    {
        const Matrix3 m = randomMatrix(generator, i % 2 == 0 ? 1.0f : 50.0f);
        const Eigen::Vector3d reference = Eigen::JacobiSVD<Eigen::Matrix3d>(toEigen(m)).singularValues();

        Matrix3 l;
        Matrix3 r;
        Vector3 s(0, 0, 0);
        m.SingularValueDecomposition(l, s, r);
        std::array<float, 3> sorted = {s.x, s.y, s.z};
        std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return a > b; });
        const double largest = reference(0);
        // Weyl: the dropped superdiagonal and float rounding move each singular value by no more than
        // their size.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sorted[static_cast<std::size_t>(k)], reference(k), SVD_RELATIVE * largest) << m;
        // Newton's method stops once the characteristic polynomial of M^T M / pmax is below 1e-6, which
        // leaves the root off by 1e-6 over the slope there, the product of its distances to the other
        // two eigenvalues; where those come close it reaches 1e-4 relative. Starting below the largest
        // root instead ends on another root, off by 0.1 % to 30 % for a few in a hundred matrices.
        EXPECT_NEAR(m.SpectralNorm(), largest, 1e-4 * largest) << m;
    }
}

TEST(Matrix3DecompositionOracle, EigenvaluesMatchEigen)
{
    std::mt19937 generator = test::seededGenerator(67);
    for (int i = 0; i < 1000; ++i)
    {
        Matrix3 a = randomMatrix(generator, 10.0f);
        a.m[1][0] = a.m[0][1];
        a.m[2][0] = a.m[0][2];
        a.m[2][1] = a.m[1][2];
        const Eigen::Vector3d reference = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(toEigen(a)).eigenvalues();
        float values[3];
        Vector3 vectors[3];
        a.EigenSolveSymmetric(values, vectors);
        std::sort(values, values + 3);
        const double scale = std::max(std::fabs(reference(0)), std::fabs(reference(2)));
        // A few ulps of the largest eigenvalue, as the QL iteration runs to float precision.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(values[k], reference(k), 4e-6 * scale) << a;
    }
}

#else

TEST(Matrix3DecompositionOracle, SingularValuesAndSpectralNormMatchEigen)
{
    GTEST_SKIP() << "Eigen was not found for this build, so the comparisons against it are not compiled";
}

TEST(Matrix3DecompositionOracle, EigenvaluesMatchEigen)
{
    GTEST_SKIP() << "Eigen was not found for this build, so the comparisons against it are not compiled";
}

#endif

} // namespace
} // namespace holvek::common
