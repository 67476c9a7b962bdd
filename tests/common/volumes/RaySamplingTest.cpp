#include "RaySampling.h"

#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Math.h"
#include "holvek/common/Plane.h"
#include "holvek/common/PlaneBoundedVolume.h"
#include "holvek/common/Sphere.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace holvek::common
{
namespace
{

using test::march;
using test::SAMPLE_STEP;
using test::SampledCrossing;

constexpr int RAYS = 400;
// A reported distance must lie within one sample step of the sampled crossing; in parameter units
// that is SAMPLE_STEP / |direction|. The float computation of the distance itself adds far less
// (coordinates below 10, float step 1e-6), so 1e-4 world units on top covers it.
constexpr float DISTANCE_SLACK = 1e-4f;

float worldGap(float t1, float t2, const Ray& ray) { return std::fabs(t1 - t2) * ray.getDirection().length(); }

// Checks one analytic answer against the samples: no verdict on grazing rays, a hit exactly for
// clear hits, and for hits the entry distance (0 from inside).
struct Tally
{
    int hits = 0;
    int misses = 0;

    void check(const SampledCrossing& seen, const Ray& ray, std::pair<bool, float> answer, int index)
    {
        if (seen.clearMiss)
        {
            ++misses;
            EXPECT_FALSE(answer.first) << "ray " << index << " " << ray << " passes the volume by more than a step";
        }
        else if (seen.clearHit)
        {
            ++hits;
            ASSERT_TRUE(answer.first) << "ray " << index << " " << ray << " enters at t = " << seen.entry;
            EXPECT_LE(worldGap(answer.second, seen.entry, ray), SAMPLE_STEP + DISTANCE_SLACK)
                << "ray " << index << " " << ray << " reported " << answer.second << ", sampled " << seen.entry;
        }
    }

    // The sample set must show both outcomes, or it proves nothing.
    void expectBothOutcomes() const
    {
        EXPECT_GT(hits, RAYS / 10);
        EXPECT_GT(misses, RAYS / 10);
    }
};

AxisAlignedBox randomBox(std::mt19937& generator)
{
    const Vector3 lo = test::randomVector(generator, -2.0f, 0.0f);
    return AxisAlignedBox(lo, lo + test::randomVector(generator, 0.3f, 2.5f));
}

float boxDepth(const Vector3& lo, const Vector3& hi, const Vector3& p)
{
    float depth = INFINITY;
    for (int axis = 0; axis < 3; ++axis)
        depth = std::min(depth, std::min(p[axis] - lo[axis], hi[axis] - p[axis]));
    return depth;
}

TEST(RaySampling, BoxPairAndSlabFormsAgreeWithMarchedPoints)
{
    auto generator = test::seededGenerator(91);
    Tally pair;
    Tally slab;
    for (int i = 0; i < RAYS; ++i)
    {
        const AxisAlignedBox box = randomBox(generator);
        const Ray ray = test::randomRay(generator, i, false);
        const SampledCrossing seen =
            march(ray, [&](const Vector3& p) { return boxDepth(box.getMinimum(), box.getMaximum(), p); });

        pair.check(seen, ray, Math::intersects(ray, box), i);
        EXPECT_EQ(ray.intersects(box), Math::intersects(ray, box));

        float d1 = -1.0f;
        float d2 = -1.0f;
        const bool slabHit = Math::intersects(ray, box, &d1, &d2);
        slab.check(seen, ray, std::make_pair(slabHit, d1), i);
        if (seen.clearHit && slabHit)
        {
            EXPECT_LE(worldGap(d2, seen.exit, ray), SAMPLE_STEP + DISTANCE_SLACK)
                << "ray " << i << " " << ray << " leaves at " << d2 << ", sampled " << seen.exit;
        }
    }
    pair.expectBothOutcomes();
    slab.expectBothOutcomes();
}

TEST(RaySampling, BoundingBoxRayTestAgreesWithMarchedPoints)
{
    auto generator = test::seededGenerator(92);
    Tally tally;
    for (int i = 0; i < RAYS; ++i)
    {
        const AxisAlignedBox box = randomBox(generator);
        const BoundingBox bounds(box.getMinimum(), box.getMaximum());
        const Ray ray = test::randomRay(generator, i, false);
        const SampledCrossing seen =
            march(ray, [&](const Vector3& p) { return boxDepth(box.getMinimum(), box.getMaximum(), p); });
        // The bool form has no distance: lend it the sampled one.
        tally.check(seen, ray, std::make_pair(bounds.intersect(ray), seen.entry), i);
    }
    tally.expectBothOutcomes();
}

TEST(RaySampling, SphereTestsAgreeWithMarchedPoints)
{
    auto generator = test::seededGenerator(93);
    Tally sphereTally;
    Tally boundsTally;
    for (int i = 0; i < RAYS; ++i)
    {
        const Sphere sphere(test::randomVector(generator, -1.5f, 1.5f), test::uniform(generator, 0.3f, 2.0f));
        const auto depth = [&](const Vector3& p) { return sphere.getRadius() - p.distance(sphere.getCenter()); };
        // The bounding sphere's test assumes a unit direction; the Math test takes any length.
        const Ray ray = test::randomRay(generator, i, i % 2 == 0);
        const SampledCrossing seen = march(ray, depth);
        sphereTally.check(seen, ray, Math::intersects(ray, sphere, true), i);
        EXPECT_EQ(ray.intersects(sphere), Math::intersects(ray, sphere, true));

        if (i % 2 == 0)
        {
            const BoundingSphere bounds(sphere.getCenter(), sphere.getRadius());
            boundsTally.check(seen, ray, std::make_pair(bounds.intersect(ray), seen.entry), i);
        }
    }
    sphereTally.expectBothOutcomes();
    EXPECT_GT(boundsTally.hits, 0);
    EXPECT_GT(boundsTally.misses, 0);
}

// A convex volume {p : n_i . (p - centre) <= r_i} with unit normals, so its depth is min_i of
// r_i - n_i . (p - centre). Six of the planes face along the axes, so that the volume stays within
// [-3, 3]^3 (within the sampled reach) and rays with zero direction components run parallel to some.
struct ConvexSample
{
    Vector3 centre;
    std::vector<Vector3> normals;
    std::vector<float> offsets;

    // The planes with the normals pointing out (outside = SIDE_POSITIVE), or flipped (SIDE_NEGATIVE).
    std::vector<Plane> planes(bool normalIsOutside) const
    {
        std::vector<Plane> result;
        for (size_t i = 0; i < normals.size(); ++i)
        {
            const Plane plane(normals[i], normals[i].dotProduct(centre) + offsets[i]);
            result.push_back(normalIsOutside ? plane : Plane(-plane.normal.x, -plane.normal.y, -plane.normal.z, -plane.d));
        }
        return result;
    }

    float depth(const Vector3& p) const
    {
        float depth = INFINITY;
        for (size_t i = 0; i < normals.size(); ++i)
            depth = std::min(depth, offsets[i] - normals[i].dotProduct(p - centre));
        return depth;
    }
};

ConvexSample randomConvex(std::mt19937& generator)
{
    ConvexSample sample;
    sample.centre = test::randomVector(generator, -1.0f, 1.0f);
    for (const Vector3& axis : {Vector3::UNIT_X(), Vector3::UNIT_Y(), Vector3::UNIT_Z()})
        for (const float sign : {1.0f, -1.0f})
        {
            sample.normals.push_back(axis * sign);
            sample.offsets.push_back(test::uniform(generator, 0.5f, 2.0f));
        }
    const int slanted = 1 + static_cast<int>(generator() % 5);
    for (int i = 0; i < slanted; ++i)
    {
        sample.normals.push_back(test::randomUnitVector(generator));
        sample.offsets.push_back(test::uniform(generator, 0.5f, 2.0f));
    }
    return sample;
}

TEST(RaySampling, PlaneBoundedVolumeAgreesWithMarchedPoints)
{
    auto generator = test::seededGenerator(94);
    Tally tally;
    for (int i = 0; i < RAYS; ++i)
    {
        const ConvexSample convex = randomConvex(generator);
        const Ray ray = test::randomRay(generator, i, false);
        const SampledCrossing seen = march(ray, [&](const Vector3& p) { return convex.depth(p); });

        const std::vector<Plane> outward = convex.planes(true);
        const auto answer = Math::intersects(ray, outward, true);
        tally.check(seen, ray, answer, i);

        // The list form, the inward-facing planes and the volume class describe the same volume, so
        // they give the same answer to the bit.
        const std::list<Plane> outwardList(outward.begin(), outward.end());
        EXPECT_EQ(Math::intersects(ray, outwardList, true), answer) << "ray " << i;
        EXPECT_EQ(Math::intersects(ray, convex.planes(false), false), answer) << "ray " << i;
        PlaneBoundedVolume volume(Plane::SIDE_NEGATIVE);
        volume.planes = convex.planes(false);
        EXPECT_EQ(volume.intersects(ray), answer) << "ray " << i;
        EXPECT_EQ(ray.intersects(volume), answer) << "ray " << i;
    }
    tally.expectBothOutcomes();
}

// The side flags of the triangle test, by name.
struct CullCase
{
    const char* name;
    bool positiveSide;
    bool negativeSide;
};

const CullCase CULL_CASES[] = {
    {"both_sides", true, true},
    {"front_only", true, false},
    {"back_only", false, true},
    {"neither", false, false},
};

struct RaySamplingTriangle : testing::TestWithParam<CullCase>
{
};

// The triangle has no inside to sample, so the marched points look for the sign change of the
// distance to its plane; the crossing is then refined and located in double precision.
TEST_P(RaySamplingTriangle, AgreesWithTheMarchedPlaneCrossing)
{
    const CullCase& c = GetParam();
    auto generator = test::seededGenerator(95);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < RAYS; ++i)
    {
        const Vector3 a = test::randomVector(generator, -2.0f, 2.0f);
        const Vector3 b = test::randomVector(generator, -2.0f, 2.0f);
        const Vector3 cc = test::randomVector(generator, -2.0f, 2.0f);
        // Aimed at the triangle's plane near the triangle, so that hits and near misses both occur.
        const Vector3 origin = test::randomVector(generator, -4.0f, 4.0f);
        const Vector3 target =
            a + (b - a) * test::uniform(generator, -0.2f, 1.0f) + (cc - a) * test::uniform(generator, -0.2f, 1.0f);
        const Ray ray(origin, (target - origin).normalisedCopy() * test::uniform(generator, 0.5f, 2.0f));
        const Vector3 normal = (b - a).crossProduct(cc - a);
        const Vector3 unitNormal = normal.normalisedCopy();
        const Vector3 unitDirection = ray.getDirection().normalisedCopy();
        // Grazing rays and slivers: float and double may disagree about the crossing or the edges.
        if (normal.length() < 0.5f || std::fabs(unitNormal.dotProduct(unitDirection)) < 0.05f)
            continue;

        const auto plane = [&](double t) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += double(unitNormal[k]) * (double(ray.getOrigin()[k]) + t * ray.getDirection()[k] - a[k]);
            return s;
        };
        const double step = SAMPLE_STEP / ray.getDirection().length();
        double crossing = -1.0;
        for (int k = 0; k * SAMPLE_STEP < test::SAMPLE_REACH && crossing < 0.0; ++k)
        {
            double lo = k * step;
            double hi = lo + step;
            if ((plane(lo) > 0.0) == (plane(hi) > 0.0))
                continue;
            for (int bisect = 0; bisect < 60; ++bisect)
            {
                const double mid = 0.5 * (lo + hi);
                ((plane(mid) > 0.0) == (plane(lo) > 0.0) ? lo : hi) = mid;
            }
            crossing = 0.5 * (lo + hi);
        }

        // Barycentric weights of the crossing, from signed areas along the normal.
        bool clearlyInside = false;
        bool clearlyOutside = crossing < 0.0;
        if (crossing >= 0.0)
        {
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = ray.getOrigin()[k] + crossing * ray.getDirection()[k];
            const auto area = [&](const Vector3& u, const Vector3& v, const double* w) {
                const double e1[3] = {double(v.x) - u.x, double(v.y) - u.y, double(v.z) - u.z};
                const double e2[3] = {w[0] - u.x, w[1] - u.y, w[2] - u.z};
                const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                         e1[0] * e2[1] - e1[1] * e2[0]};
                return cross[0] * normal.x + cross[1] * normal.y + cross[2] * normal.z;
            };
            const double whole = double(normal.squaredLength());
            const double weights[3] = {area(b, cc, p) / whole, area(cc, a, p) / whole, area(a, b, p) / whole};
            const double least = std::min({weights[0], weights[1], weights[2]});
            clearlyInside = least > 1e-3;
            clearlyOutside = least < -1e-3;
        }
        // The ray meets the front when it runs against the normal.
        const bool front = unitNormal.dotProduct(unitDirection) < 0.0f;
        const bool allowed = front ? c.positiveSide : c.negativeSide;

        const auto answer = Math::intersects(ray, a, b, cc, c.positiveSide, c.negativeSide);
        const auto withNormal = Math::intersects(ray, a, b, cc, unitNormal, c.positiveSide, c.negativeSide);
        if (clearlyOutside || (clearlyInside && !allowed))
        {
            ++misses;
            EXPECT_FALSE(answer.first) << "ray " << i << " " << ray;
            EXPECT_FALSE(withNormal.first) << "ray " << i << " " << ray;
        }
        else if (clearlyInside)
        {
            ++hits;
            ASSERT_TRUE(answer.first) << "ray " << i << " " << ray << " crosses at " << crossing;
            ASSERT_TRUE(withNormal.first) << "ray " << i << " " << ray << " crosses at " << crossing;
            // The float distance n . (a - o) / (n . d): coordinates below 10 give errors near 1e-5,
            // divided by |cos| >= 0.05; 1e-3 world units covers that.
            EXPECT_LE(worldGap(answer.second, float(crossing), ray), 1e-3f) << "ray " << i << " " << ray;
            EXPECT_LE(worldGap(withNormal.second, float(crossing), ray), 1e-3f) << "ray " << i << " " << ray;
        }
    }
    EXPECT_GT(misses, RAYS / 10);
    if (c.positiveSide || c.negativeSide)
        EXPECT_GT(hits, RAYS / 20) << "the sample must contain hits to prove anything";
    else
        EXPECT_EQ(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, RaySamplingTriangle, testing::ValuesIn(CULL_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
