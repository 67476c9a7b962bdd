// Ray against axis-aligned box, both forms (the nearest face crossing, and the slab interval), and ray
// against sphere, each beside the same algorithm written with glm vectors (glm has no ray-box test of
// its own; for the sphere its gtx intersectRaySphere is the peer). The kit's box tests are calls into
// the shared library, its sphere test is inline (as the glm peers are, in the benchmark).

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"

#include "Cycle.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/intersect.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{

using holvek::common::AxisAlignedBox;
using holvek::common::Math;
using holvek::common::Ray;
using holvek::common::Sphere;
using holvek::common::Vector3;

// A working set that fits in the first-level cache, so the figures measure arithmetic. Origins lie in
// [-4, 4]^3, boxes and spheres share their centres near the middle, and each ray is aimed near its
// box, so that hits and misses are both common (the share of box hits is reported).
constexpr std::size_t COUNT = 256;

struct GlmRay
{
    glm::vec3 origin;
    glm::vec3 direction;
};

struct GlmBox
{
    glm::vec3 minimum;
    glm::vec3 maximum;
};

struct Inputs
{
    std::vector<Ray> rays;
    std::vector<AxisAlignedBox> boxes;
    std::vector<Sphere> spheres;
    std::vector<GlmRay> glmRays;
    std::vector<GlmBox> glmBoxes;
    std::vector<glm::vec4> glmSpheres; // centre, radius
    int hits = 0;
};

glm::vec3 toGlm(const Vector3& v)
{
    return glm::vec3(v.x, v.y, v.z);
}

const Inputs& inputs()
{
    static const Inputs data = []
    {
        Inputs d;
        std::mt19937 generator(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const auto vector = [&](float scale)
        { return Vector3(unit(generator) * scale, unit(generator) * scale, unit(generator) * scale); };
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            const Vector3 lower = vector(1.5f);
            const Vector3 upper = lower + Vector3(1.0f) + vector(0.5f);
            const Vector3 centre = (lower + upper) * 0.5f;
            const float radius = 0.6f + 0.2f * unit(generator);
            // Aimed within about a box size of the centre: roughly half of the rays hit.
            const Vector3 origin = vector(4.0f);
            const Vector3 direction = (centre + vector(1.2f) - origin).normalisedCopy();
            d.rays.emplace_back(origin, direction);
            d.boxes.emplace_back(lower, upper);
            d.spheres.emplace_back(centre, radius);
            d.glmRays.push_back({toGlm(origin), toGlm(direction)});
            d.glmBoxes.push_back({toGlm(lower), toGlm(upper)});
            d.glmSpheres.emplace_back(toGlm(centre), radius);
            d.hits += Math::intersects(d.rays.back(), d.boxes.back()).first ? 1 : 0;
        }
        return d;
    }();
    return data;
}

// Cycles through the rays and reports with each figure the share of rays that hit their box.
template <typename Body> void cycleRays(benchmark::State& state, Body body)
{
    holvek::bench::cycle(state, COUNT, body);
    state.counters["hit_share"] = double(inputs().hits) / double(COUNT);
}

// glm's vec3::operator[] is a switch over the index; the peers read components through value_ptr, as
// code that indexes glm vectors in a loop would, so the comparison measures the algorithm.
inline float at(const glm::vec3& v, int i)
{
    return glm::value_ptr(v)[i];
}

// The kit's nearest-face test in glm: inside gives 0; otherwise each face that the origin lies
// outside of and the ray runs towards, the nearest crossing within the face's rectangle.
template <int AXIS> void glmTryFaces(const GlmRay& ray, const GlmBox& box, bool& hit, float& best)
{
    constexpr int U = (AXIS + 1) % 3;
    constexpr int V = (AXIS + 2) % 3;
    const glm::vec3& o = ray.origin;
    const glm::vec3& d = ray.direction;
    const auto face = [&](float plane)
    {
        const float t = (plane - at(o, AXIS)) / at(d, AXIS);
        if (t < 0.0f)
            return;
        const float pu = at(o, U) + at(d, U) * t;
        const float pv = at(o, V) + at(d, V) * t;
        if (pu >= at(box.minimum, U) && pu <= at(box.maximum, U) && pv >= at(box.minimum, V) &&
            pv <= at(box.maximum, V) && (!hit || t < best))
        {
            hit = true;
            best = t;
        }
    };
    if (at(o, AXIS) <= at(box.minimum, AXIS) && at(d, AXIS) > 0.0f)
        face(at(box.minimum, AXIS));
    if (at(o, AXIS) >= at(box.maximum, AXIS) && at(d, AXIS) < 0.0f)
        face(at(box.maximum, AXIS));
}

std::pair<bool, float> glmRayBoxPair(const GlmRay& ray, const GlmBox& box)
{
    const glm::vec3& o = ray.origin;
    if (glm::all(glm::greaterThan(o, box.minimum)) && glm::all(glm::lessThan(o, box.maximum)))
        return {true, 0.0f};
    bool hit = false;
    float best = 0.0f;
    glmTryFaces<0>(ray, box, hit, best);
    glmTryFaces<1>(ray, box, hit, best);
    glmTryFaces<2>(ray, box, hit, best);
    return {hit, best};
}

// The kit's slab test in glm: axes ordered by |direction|, the largest clipped first, the others
// skipped when parallel (below 1e-6) and the origin within their slab.
bool glmRayBoxSlab(const GlmRay& ray, const GlmBox& box, float& d1, float& d2)
{
    const glm::vec3& o = ray.origin;
    const glm::vec3& d = ray.direction;
    const glm::vec3 a = glm::abs(d);
    int imax = 0, imid = 1, imin = 2;
    if (a.x < a.z)
    {
        imax = 2;
        imin = 0;
    }
    if (a.y < at(a, imin))
    {
        imid = imin;
        imin = 1;
    }
    else if (a.y > at(a, imax))
    {
        imid = imax;
        imax = 1;
    }
    float start = 0.0f;
    float end = std::numeric_limits<float>::infinity();
    const auto clip = [&](int axis)
    {
        const float r = 1.0f / at(d, axis);
        float s = (at(box.minimum, axis) - at(o, axis)) * r;
        float e = (at(box.maximum, axis) - at(o, axis)) * r;
        if (s > e)
            std::swap(s, e);
        if (s > end || e < start)
            return false;
        start = std::max(start, s);
        end = std::min(end, e);
        return true;
    };
    if (!clip(imax))
        return false;
    for (const int axis : {imid, imin})
    {
        if (at(a, axis) < 1e-6f)
        {
            if (at(o, axis) < at(box.minimum, axis) || at(o, axis) > at(box.maximum, axis))
                return false;
        }
        else if (!clip(axis))
            return false;
    }
    d1 = start;
    d2 = end;
    return true;
}

void BM_RayBoxPair_Holvek(benchmark::State& state)
{
    const auto& in = inputs();
    cycleRays(state, [&](std::size_t i) { benchmark::DoNotOptimize(Math::intersects(in.rays[i], in.boxes[i])); });
}
BENCHMARK(BM_RayBoxPair_Holvek);

void BM_RayBoxPair_Glm(benchmark::State& state)
{
    const auto& in = inputs();
    cycleRays(state, [&](std::size_t i) { benchmark::DoNotOptimize(glmRayBoxPair(in.glmRays[i], in.glmBoxes[i])); });
}
BENCHMARK(BM_RayBoxPair_Glm);

void BM_RayBoxSlab_Holvek(benchmark::State& state)
{
    const auto& in = inputs();
    cycleRays(state,
              [&](std::size_t i)
              {
                  float d1 = 0.0f;
                  float d2 = 0.0f;
                  benchmark::DoNotOptimize(Math::intersects(in.rays[i], in.boxes[i], &d1, &d2));
                  benchmark::DoNotOptimize(d1);
                  benchmark::DoNotOptimize(d2);
              });
}
BENCHMARK(BM_RayBoxSlab_Holvek);

void BM_RayBoxSlab_Glm(benchmark::State& state)
{
    const auto& in = inputs();
    cycleRays(state,
              [&](std::size_t i)
              {
                  float d1 = 0.0f;
                  float d2 = 0.0f;
                  benchmark::DoNotOptimize(glmRayBoxSlab(in.glmRays[i], in.glmBoxes[i], d1, d2));
                  benchmark::DoNotOptimize(d1);
                  benchmark::DoNotOptimize(d2);
              });
}
BENCHMARK(BM_RayBoxSlab_Glm);

void BM_RaySphere_Holvek(benchmark::State& state)
{
    const auto& in = inputs();
    cycleRays(state,
              [&](std::size_t i) { benchmark::DoNotOptimize(Math::intersects(in.rays[i], in.spheres[i], true)); });
}
BENCHMARK(BM_RaySphere_Holvek);

// glm's own test (glm::intersectRaySphere) wants a unit direction and answers differently from
// inside the sphere; the kit takes any direction and answers 0 from inside with discardInside. The
// peer is those steps written with glm's types (the textbook roots of the quadratic in the ray's
// parameter; the kit's half-coefficient form gives the same bits), checked against the kit before it
// is timed.
std::pair<bool, float> glmRaySphere(const GlmRay& ray, const glm::vec4& sphere)
{
    const glm::vec3 o = ray.origin - glm::vec3(sphere);
    const float radius = sphere.w;
    const float oo = glm::dot(o, o);
    if (oo <= radius * radius)
        return {true, 0.0f};
    const float a = glm::dot(ray.direction, ray.direction);
    const float b = 2.0f * glm::dot(o, ray.direction);
    const float c = oo - radius * radius;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return {false, 0.0f};
    const float root = std::sqrt(disc);
    float t = (-b - root) / (2.0f * a);
    if (t < 0.0f)
        t = (-b + root) / (2.0f * a);
    if (t < 0.0f)
        return {false, 0.0f};
    return {true, t};
}

void BM_RaySphere_Glm(benchmark::State& state)
{
    const auto& in = inputs();
    for (std::size_t i = 0; i < in.rays.size(); ++i)
    {
        const auto kit = Math::intersects(in.rays[i], in.spheres[i], true);
        const auto peer = glmRaySphere(in.glmRays[i], in.glmSpheres[i]);
        if (kit.first != peer.first || std::fabs(kit.second - peer.second) > 1e-5f * (1.0f + kit.second))
        {
            state.SkipWithError("the peer's ray-sphere answer differs from the kit's");
            return;
        }
    }
    cycleRays(state, [&](std::size_t i) { benchmark::DoNotOptimize(glmRaySphere(in.glmRays[i], in.glmSpheres[i])); });
}
BENCHMARK(BM_RaySphere_Glm);

} // namespace
