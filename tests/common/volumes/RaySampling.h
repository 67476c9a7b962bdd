#pragma once

#include "../math/MathTestSupport.h"

#include "holvek/common/Ray.h"
#include "holvek/common/Vector3.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace holvek::common::test
{

// Spacing of the marched points, in world units. A ray whose deepest point lies within this of the
// surface is grazing: the samples cannot tell a touch from a near miss, so it is not judged.
constexpr float SAMPLE_STEP = 0.01f;
// Far enough to pass every test volume (all within [-3, 3]^3) from every origin (within [-4, 4]^3).
constexpr float SAMPLE_REACH = 20.0f;

// What point sampling sees along a ray: whether it clearly enters the volume or clearly stays out, and
// the first and last parameters t at which a sample lies inside (or on) the volume.
struct SampledCrossing
{
    bool clearHit = false;
    bool clearMiss = false;
    float entry = -1.0f;
    float exit = -1.0f;
};

// depth(p) is positive inside the volume, negative outside, and changes by at most the distance moved
// (true for convex volumes built from unit-normal planes, boxes and balls). Along a line it is then
// concave, so a ray that reaches deeper than SAMPLE_STEP stays inside over a chord of at least twice
// that, and the first sample inside lies within one step of the true entry.
template <typename Depth> SampledCrossing march(const Ray& ray, Depth depth)
{
    const float speed = ray.getDirection().length();
    const float step = SAMPLE_STEP / speed;
    const int count = static_cast<int>(SAMPLE_REACH / SAMPLE_STEP);
    SampledCrossing seen;
    float deepest = -INFINITY;
    for (int i = 0; i <= count; ++i)
    {
        const float t = step * static_cast<float>(i);
        const float d = depth(ray.getPoint(t));
        deepest = std::max(deepest, d);
        if (d >= 0.0f)
        {
            if (seen.entry < 0.0f)
                seen.entry = t;
            seen.exit = t;
        }
    }
    seen.clearHit = deepest > SAMPLE_STEP;
    seen.clearMiss = deepest < -SAMPLE_STEP;
    return seen;
}

// A ray from within [-4, 4]^3 aimed near the test volumes. Every fifth ray has one or two direction
// components set to +0 or -0, for the parallel branches. With unitLength false the direction's length
// lies in [0.5, 2], so distances must come out in units of it.
inline Ray randomRay(std::mt19937& generator, int index, bool unitLength)
{
    const Vector3 origin = randomVector(generator, -4.0f, 4.0f);
    const Vector3 target = randomVector(generator, -2.5f, 2.5f);
    Vector3 direction = target - origin;
    if (index % 5 == 0)
    {
        const int axis = index / 5 % 3;
        direction[axis] = index % 2 == 0 ? 0.0f : -0.0f;
        if (index % 3 == 0)
            direction[(axis + 1) % 3] = -0.0f;
    }
    if (direction.isZeroLength())
        direction = Vector3::UNIT_X();
    direction.normalise();
    if (!unitLength)
        direction *= uniform(generator, 0.5f, 2.0f);
    return Ray(origin, direction);
}

} // namespace holvek::common::test
