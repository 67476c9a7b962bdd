// Matrix4 product, inverse and projective point transform, and Vector3::normalise, each beside the
// same computation in glm. glm stores columns, so each glm matrix holds the transpose of the kit's
// row-major array, which makes M * v and A * B the same mathematics in both.

#include "holvek/common/Matrix4.h"
#include "holvek/common/Vector3.h"

#include "Cycle.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace
{

using holvek::common::Matrix4;
using holvek::common::Vector3;

// A working set of inputs that fits in the first-level cache, so the figures measure arithmetic.
constexpr std::size_t COUNT = 256;

// Entry i of a glm vector is made from entry i of its partner, so both libraries work on equal
// numbers.
struct Inputs
{
    std::vector<Matrix4> matrices;
    std::vector<glm::mat4> glmMatrices;
    std::vector<Vector3> points;
    std::vector<glm::vec3> glmPoints;
};

// The static is filled once, on first use. Callers fetch it ahead of cycle, which keeps the random
// generation out of the measured time.
const Inputs& inputs()
{
    static const Inputs data = []
    {
        Inputs d;
        // A constant seed, so that repeated runs with the same standard library time the same
        // inputs.
        std::mt19937 generator(7);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            // The bottom row is filled at random as well, so these are general matrices, not
            // affine ones: a shortcut that assumes a last row of 0, 0, 0, 1 would give wrong
            // results here.
            Matrix4 m;
            glm::mat4 g;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                {
                    // Diagonally dominant: invertible, and w stays away from zero.
                    m[r][c] = value(generator) + (r == c ? 4.0f : 0.0f);
                    // The first index of a glm matrix is the column, hence the swap: the entry in
                    // row 0, column 3 goes to g[3][0].
                    g[c][r] = m[r][c];
                }
            d.matrices.push_back(m);
            d.glmMatrices.push_back(g);
            // The order in which the three arguments draw their values is up to the compiler. The
            // glm point is therefore copied from p rather than drawn separately.
            const Vector3 p(value(generator), value(generator), value(generator));
            d.points.push_back(p);
            d.glmPoints.emplace_back(p.x, p.y, p.z);
        }
        return d;
    }();
    return data;
}

void BM_Matrix4Product_Holvek(benchmark::State& state)
{
    const auto& m = inputs().matrices;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // Each matrix is multiplied by its successor, and the modulus closes
                             // the circle: at i = 255 the right operand is matrix 0, not one past
                             // the end.
                             const Matrix4 r = m[i] * m[(i + 1) % COUNT];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4Product_Holvek);

void BM_Matrix4Product_Glm(benchmark::State& state)
{
    const auto& m = inputs().glmMatrices;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The operands stand in the same order as on the other side, since a
                             // matrix product does not commute.
                             const glm::mat4 r = m[i] * m[(i + 1) % COUNT];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4Product_Glm);

void BM_Matrix4Inverse_Holvek(benchmark::State& state)
{
    const auto& m = inputs().matrices;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Matrix4 r = m[i].inverse();
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4Inverse_Holvek);

void BM_Matrix4Inverse_Glm(benchmark::State& state)
{
    const auto& m = inputs().glmMatrices;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // glm inverts the full 4x4 matrix here; its cheaper affineInverse
                             // would not fit the random bottom row.
                             const glm::mat4 r = glm::inverse(m[i]);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4Inverse_Glm);

// The point (x, y, z, 1) through the full matrix, divided by the resulting w.
void BM_Matrix4TransformPoint_Holvek(benchmark::State& state)
{
    const auto& m = inputs().matrices;
    const auto& p = inputs().points;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Vector3 r = m[i] * p[i];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4TransformPoint_Holvek);

void BM_Matrix4TransformPoint_Glm(benchmark::State& state)
{
    const auto& m = inputs().glmMatrices;
    const auto& p = inputs().glmPoints;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The appended 1 lets the translation column take part.
                             const glm::vec4 h = m[i] * glm::vec4(p[i], 1.0f);
                             // One division and three multiplications instead of three divisions:
                             // for h = (2, 4, 6, 2) the factor is 0.5 and the point (1, 2, 3).
                             const glm::vec3 r = glm::vec3(h) * (1.0f / h.w);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_Matrix4TransformPoint_Glm);

void BM_Vector3Normalise_Holvek(benchmark::State& state)
{
    const auto& p = inputs().points;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // A value, as glm's result is.
                             const Vector3 result = p[i].normalisedCopy();
                             benchmark::DoNotOptimize(result);
                         });
}
BENCHMARK(BM_Vector3Normalise_Holvek);

// glm::normalize with the kit's rule for vectors of (nearly) no length, which stay as they are
// instead of turning into NaN: the check a normalisation of tracked data needs.
glm::vec3 glmNormalise(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length > 1e-08f ? v * (1.0f / length) : v;
}

void BM_Vector3Normalise_Glm(benchmark::State& state)
{
    const auto& p = inputs().glmPoints;
    // The same operations in the same order: the same bits, a zero vector included.
    for (std::size_t i = 0; i <= COUNT; ++i)
    {
        const Vector3 kit = (i < COUNT ? inputs().points[i] : Vector3::ZERO()).normalisedCopy();
        const glm::vec3 peer = glmNormalise(i < COUNT ? p[i] : glm::vec3(0.0f));
        if (kit.x != peer.x || kit.y != peer.y || kit.z != peer.z)
        {
            state.SkipWithError("the peer's normalised vector differs from the kit's");
            return;
        }
    }
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const glm::vec3 v = glmNormalise(p[i]);
                             benchmark::DoNotOptimize(v);
                         });
}
BENCHMARK(BM_Vector3Normalise_Glm);

} // namespace
