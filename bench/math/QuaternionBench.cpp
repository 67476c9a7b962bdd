// Quaternion rotation and interpolation, transform matrices and Transform composition and inverse,
// each beside the same computation written with glm.

#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Transform.h"
#include "holvek/common/Vector3.h"

#include "Cycle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <random>
#include <vector>

namespace
{

using holvek::common::Matrix4;
using holvek::common::Quaternion;
using holvek::common::Radian;
using holvek::common::Transform;
using holvek::common::Vector3;

// A working set that fits in the first-level cache, so the figures measure arithmetic.
constexpr std::size_t COUNT = 256;

// The glm counterpart of Transform. It is filled by position in inputs() and in the compose and
// inverse benchmarks, so changing the order of the fields means changing those initialisers too.
// The angular velocity is kept as a quaternion, and the code combines it in the same way as the
// orientation.
struct Pose
{
    glm::vec3 position;
    glm::vec3 scale;
    glm::quat orientation;
    glm::vec3 linearVelocity;
    glm::quat angularVelocity;
};

// Parallel vectors of equal length: a glm entry holds the same values as the entry at that index
// on the other side.
struct Inputs
{
    std::vector<Quaternion> rotations;
    std::vector<glm::quat> glmRotations;
    std::vector<Vector3> points;
    std::vector<glm::vec3> glmPoints;
    std::vector<Transform> transforms;
    std::vector<Pose> glmPoses;
};

glm::vec3 toGlm(const Vector3& v)
{
    return glm::vec3(v.x, v.y, v.z);
}
glm::quat toGlm(const Quaternion& q)
{
    // glm's constructor takes the scalar part first, so w leads here; passing x first would give a
    // different rotation without any compile error.
    return glm::quat(q.w, q.x, q.y, q.z);
}

// Created once, at the first call. The benchmarks call it before their loop starts, so neither the
// random draws nor the conversions are timed.
const Inputs& inputs()
{
    static const Inputs data = []
    {
        Inputs d;
        std::mt19937 generator(11);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        // Captures the generator by reference, so successive calls continue one sequence; a copy
        // would hand out the same vector again and again.
        auto vector = [&] { return Vector3(value(generator), value(generator), value(generator)); };
        auto rotation = [&]
        {
            Vector3 axis = vector();
            // An angle and axis give a unit quaternion only when the axis has unit length, and the
            // rotation formulas measured below rely on unit quaternions.
            axis.normalise();
            // The angle lies between -3 and 3 radians, a little less than half a turn either way:
            // a draw of 0.5 gives 1.5 radians.
            return Quaternion(Radian(3.0f * value(generator)), axis);
        };
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            const Quaternion q = rotation();
            d.rotations.push_back(q);
            d.glmRotations.push_back(toGlm(q));
            const Vector3 p = vector();
            d.points.push_back(p);
            d.glmPoints.push_back(toGlm(p));
            // The arguments are position, scale, orientation, linear velocity and angular
            // velocity. Positions reach 10 along an axis. The scale runs from 1.0 for a draw of -1
            // to 2.0 for a draw of 1, which keeps it clear of zero for the inverse benchmarks,
            // where it is a divisor.
            const Transform t(vector() * 10.0f, Vector3(1.5f + 0.5f * value(generator)), rotation(), vector(),
                              rotation());
            d.transforms.push_back(t);
            // Read back through the getters instead of from the draws, so the glm pose matches
            // what the Transform really holds.
            d.glmPoses.push_back(Pose{toGlm(t.getPosition()), toGlm(t.getScale()), toGlm(t.getOrientation()),
                                      toGlm(t.getLinearVelocity()), toGlm(t.getAngularVelocity())});
        }
        return d;
    }();
    return data;
}

void BM_QuaternionRotateVector_Holvek(benchmark::State& state)
{
    const auto& q = inputs().rotations;
    const auto& p = inputs().points;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Vector3 r = q[i] * p[i];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionRotateVector_Holvek);

void BM_QuaternionRotateVector_Glm(benchmark::State& state)
{
    const auto& q = inputs().glmRotations;
    const auto& p = inputs().glmPoints;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // glm applies the quaternion to the vector with two cross products
                             // and does not build a rotation matrix first.
                             const glm::vec3 r = q[i] * p[i];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionRotateVector_Glm);

void BM_QuaternionProduct_Holvek(benchmark::State& state)
{
    const auto& q = inputs().rotations;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The neighbour is the right operand, and the last index wraps to 0.
                             // Quaternion products depend on the order, so the glm version keeps
                             // the same one.
                             const Quaternion r = q[i] * q[(i + 1) % COUNT];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionProduct_Holvek);

void BM_QuaternionProduct_Glm(benchmark::State& state)
{
    const auto& q = inputs().glmRotations;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const glm::quat r = q[i] * q[(i + 1) % COUNT];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionProduct_Glm);

// Shortest-path slerp on both sides. The kit's angle is atan2(sin, cos), which keeps its accuracy
// near parallel ends where glm::slerp's acos loses it; the peer takes the same formula with glm's
// types (a hand-written slerp could call acos instead), and is checked against the kit first.
glm::quat glmSlerp(const glm::quat& p, glm::quat q, float t)
{
    float cosine = glm::dot(p, q);
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        q = -q;
    }
    if (cosine < 1.0f - holvek::common::Math::SQRT_EPSILON())
    {
        const float sine = std::sqrt(1.0f - cosine * cosine);
        const float angle = std::atan2(sine, cosine);
        const float invSine = 1.0f / sine;
        return p * (std::sin((1.0f - t) * angle) * invSine) + q * (std::sin(t * angle) * invSine);
    }
    return glm::normalize(p * (1.0f - t) + q * t);
}

// Shortest-path slerp on both sides: glm::slerp turns q to -q when that is nearer.
void BM_QuaternionSlerp_Holvek(benchmark::State& state)
{
    const auto& q = inputs().rotations;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The fraction comes first here and last in glm. With 0.3, two
                             // rotations 100 degrees apart give one 30 degrees from q[i]. The
                             // final true asks for the shorter way round; without it the two sides
                             // could compute different rotations.
                             const Quaternion r = Quaternion::Slerp(0.3f, q[i], q[(i + 1) % COUNT], true);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionSlerp_Holvek);

void BM_QuaternionSlerp_Glm(benchmark::State& state)
{
    const auto& q = inputs().glmRotations;
    for (std::size_t i = 0; i < COUNT; ++i)
    {
        const Quaternion a = Quaternion::Slerp(0.3f, inputs().rotations[i], inputs().rotations[(i + 1) % COUNT], true);
        const glm::quat b = glmSlerp(q[i], q[(i + 1) % COUNT], 0.3f);
        // The same steps in float: a few units in the last place of 1.
        if (std::fabs(a.w - b.w) + std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) > 4e-6f)
        {
            state.SkipWithError("the peer's slerp differs from the kit's");
            return;
        }
    }
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const glm::quat r = glmSlerp(q[i], q[(i + 1) % COUNT], 0.3f);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_QuaternionSlerp_Glm);

// Scale, then rotate, then translate.
void BM_Matrix4MakeTransform_Holvek(benchmark::State& state)
{
    const auto& t = inputs().transforms;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             Matrix4 m;
                             // The three getters are called inside the timed body, so their cost
                             // counts towards the result.
                             m.makeTransform(t[i].getPosition(), t[i].getScale(), t[i].getOrientation());
                             benchmark::DoNotOptimize(m);
                         });
}
BENCHMARK(BM_Matrix4MakeTransform_Holvek);

void BM_Matrix4MakeTransform_Glm(benchmark::State& state)
{
    const auto& p = inputs().glmPoses;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // translate and scale multiply on the right of the matrix they are
                             // given, so this is translation times rotation times scale, and a
                             // point meets the scale first. Swapping the calls would scale the
                             // translation as well.
                             const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), p[i].position) *
                                                                glm::mat4_cast(p[i].orientation),
                                                            p[i].scale);
                             benchmark::DoNotOptimize(m);
                         });
}
BENCHMARK(BM_Matrix4MakeTransform_Glm);

void BM_TransformCompose_Holvek(benchmark::State& state)
{
    const auto& t = inputs().transforms;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             // The left operand is the outer transform, as a is in the glm version
                             // below.
                             const Transform r = t[i] * t[(i + 1) % COUNT];
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_TransformCompose_Holvek);

// The same five fields composed with glm types.
void BM_TransformCompose_Glm(benchmark::State& state)
{
    const auto& p = inputs().glmPoses;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Pose& a = p[i];
                             const Pose& b = p[(i + 1) % COUNT];
                             // The position of b is scaled, rotated and shifted by a: with scale
                             // 2, no rotation, a at x = 1 and b at x = 3, the result is 2 * 3 + 1
                             // = 7. The velocities follow the same pattern with the angular
                             // velocity as the rotation, but without the scale.
                             const Pose r{a.orientation * (a.scale * b.position) + a.position, a.scale * b.scale,
                                          a.orientation * b.orientation,
                                          a.angularVelocity * b.linearVelocity + a.linearVelocity,
                                          a.angularVelocity * b.angularVelocity};
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_TransformCompose_Glm);

// The inverse goes through the two inverse matrices and back to a pose.
void BM_TransformInverse_Holvek(benchmark::State& state)
{
    const auto& t = inputs().transforms;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Transform r = t[i].inverse();
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_TransformInverse_Holvek);

// The inverse pose as a glm user writes it from the fields: conjugate rotation, reciprocal scale.
// The kit's inverse is the pose of the two inverse matrices, whose rotations come out of a matrix
// of unit length and whose scales are row lengths: the peer normalises its two rotations and takes
// the scale's magnitude as well, work a hand-written inverse could skip. It also gives each rotation
// the sign the matrix-to-quaternion conversion gives it (w positive while w^2 > 1/4, else the
// largest of x, y, z), so that both give the same quaternions, not merely the same rotations.
glm::quat signedAsFromMatrix(const glm::quat& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float leading = q.w * q.w > 0.25f ? q.w : zz > std::max(xx, yy) ? q.z : yy > xx ? q.y : q.x;
    return std::signbit(leading) ? -q : q;
}

Pose glmInverse(const Pose& a)
{
    const glm::vec3 invScale = 1.0f / a.scale;
    const glm::quat invOrientation = glm::inverse(a.orientation);
    const glm::quat invAngular = glm::inverse(a.angularVelocity);
    return Pose{invOrientation * (-a.position * invScale), glm::abs(invScale),
                signedAsFromMatrix(glm::normalize(glm::conjugate(a.orientation))), invAngular * -a.linearVelocity,
                signedAsFromMatrix(glm::normalize(glm::conjugate(a.angularVelocity)))};
}

// The two agree, quaternions with their signs.
bool sameInverses(benchmark::State& state)
{
    const auto& t = inputs().transforms;
    const auto& p = inputs().glmPoses;
    for (std::size_t i = 0; i < COUNT; ++i)
    {
        const Transform a = t[i].inverse();
        const Pose b = glmInverse(p[i]);
        const auto far = [](const Vector3& u, const glm::vec3& v)
        { return glm::length(glm::vec3(u.x, u.y, u.z) - v) > 1e-5f; };
        const auto turned = [](const Quaternion& q, const glm::quat& r)
        { return glm::length(glm::vec4(q.w - r.w, q.x - r.x, q.y - r.y, q.z - r.z)) > 1e-6f; };
        if (far(a.getPosition(), b.position) || far(a.getScale(), b.scale) ||
            far(a.getLinearVelocity(), b.linearVelocity) || turned(a.getOrientation(), b.orientation) ||
            turned(a.getAngularVelocity(), b.angularVelocity))
        {
            state.SkipWithError("the peer's inverse pose differs from the kit's");
            return false;
        }
    }
    return true;
}

void BM_TransformInverse_Glm(benchmark::State& state)
{
    if (!sameInverses(state))
        return;
    const auto& p = inputs().glmPoses;
    holvek::bench::cycle(state, COUNT,
                         [&](std::size_t i)
                         {
                             const Pose r = glmInverse(p[i]);
                             benchmark::DoNotOptimize(r);
                         });
}
BENCHMARK(BM_TransformInverse_Glm);

} // namespace
