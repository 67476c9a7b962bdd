// The singular value decomposition and the symmetric eigen solver of Matrix3 beside Eigen's
// JacobiSVD and SelfAdjointEigenSolver in single precision.

#include "holvek/common/Matrix3.h"

#include "Cycle.h"
#include <Eigen/Dense>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

using holvek::common::Matrix3;
using holvek::common::Vector3;

// Both the number of matrices built and the modulus handed to cycle, so the two stay in step; it
// must not be zero.
constexpr std::size_t COUNT = 256;

// Index i means the same matrix in a vector and its eigen counterpart, which is what makes the
// paired timings comparable.
struct Inputs
{
    std::vector<Matrix3> general;
    std::vector<Eigen::Matrix3f> eigenGeneral;
    std::vector<Matrix3> symmetric;
    std::vector<Eigen::Matrix3f> eigenSymmetric;
};

// Built on the first call and shared afterwards. The benchmarks take their reference before
// entering cycle, so the construction stays outside the timed loop.
const Inputs& inputs()
{
    static const Inputs data = []
    {
        Inputs d;
        // The fixed seed repeats the same matrices from run to run with a given standard library.
        std::mt19937 generator(13);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            Matrix3 m;
            Eigen::Matrix3f e;
            // One draw is stored in both matrices. Copying by row and column index makes Eigen's
            // column-major storage irrelevant.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    e(r, c) = m.m[r][c] = value(generator);
            d.general.push_back(m);
            d.eigenGeneral.push_back(e);
            // Adding the transpose makes the matrix symmetric, as both eigen solvers require:
            // entries 0.5 at (0,1) and -0.2 at (1,0) become 0.3 at both places.
            const Matrix3 s = m + m.Transpose();
            Eigen::Matrix3f es;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    es(r, c) = s.m[r][c];
            d.symmetric.push_back(s);
            d.eigenSymmetric.push_back(es);
        }
        return d;
    }();
    return data;
}

// Both compute the singular values and both orthogonal factors.
void BM_Matrix3Svd_Holvek(benchmark::State& state)
{
    const auto& m = inputs().general;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             Matrix3 l;
                             Matrix3 r;
                             Vector3 s;
                             m[i].SingularValueDecomposition(l, s, r);
                             // Consuming the three results keeps the compiler from discarding the
                             // work that produced them.
                             benchmark::DoNotOptimize(l);
                             benchmark::DoNotOptimize(s);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix3Svd_Holvek);

void BM_Matrix3Svd_Eigen(benchmark::State& state)
{
    const auto& m = inputs().eigenGeneral;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // JacobiSVD leaves out U and V unless asked, which would make this
                             // side do less work and leave matrixU and matrixV without a result to
                             // return.
                             const Eigen::JacobiSVD<Eigen::Matrix3f> svd(m[i],
                                                                         Eigen::ComputeFullU | Eigen::ComputeFullV);
                             benchmark::DoNotOptimize(svd.singularValues());
                             benchmark::DoNotOptimize(svd.matrixU());
                             benchmark::DoNotOptimize(svd.matrixV());
                         });
}
BENCHMARK(BM_Matrix3Svd_Eigen);

// Both compute the eigenvalues and the eigenvectors.
void BM_Matrix3EigenSolveSymmetric_Holvek(benchmark::State& state)
{
    const auto& m = inputs().symmetric;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             float values[3];
                             Vector3 vectors[3];
                             m[i].EigenSolveSymmetric(values, vectors);
                             benchmark::DoNotOptimize(values);
                             benchmark::DoNotOptimize(vectors);
                         });
}
BENCHMARK(BM_Matrix3EigenSolveSymmetric_Holvek);

void BM_Matrix3EigenSolveSymmetric_Eigen(benchmark::State& state)
{
    const auto& m = inputs().eigenSymmetric;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The constructor does the whole solve, and computes eigenvectors by
                             // default; the accessors below just return references to the stored
                             // results.
                             const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> solver(m[i]);
                             benchmark::DoNotOptimize(solver.eigenvalues());
                             benchmark::DoNotOptimize(solver.eigenvectors());
                         });
}
BENCHMARK(BM_Matrix3EigenSolveSymmetric_Eigen);

} // namespace
