#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

// The tracker-to-world transform an application reads each frame to place tracked objects, on a
// frustum that is up to date (its matrices were read for the frame). The glm peer builds the same
// matrix from the same parts: the view rotation, the inverse display rotation, the viewport centre
// and the world scale.

namespace
{

using holvek::common::Matrix4;
using holvek::stereo::StereoFrustum;

void BM_TrackerToWorld_Holvek(benchmark::State& state)
{
    auto* viewport = new holvek::stereo::StereoViewport(0, 0, 1600, 1200);
    StereoFrustum& frustum = *viewport->getStereoFrustum();
    frustum.setWorldScale(2.0f);
    Matrix4 trackerToWorld;
    frustum.getTrackerToWorldTransform(trackerToWorld);
    for (auto _ : state)
    {
        frustum.getTrackerToWorldTransform(trackerToWorld);
        benchmark::DoNotOptimize(trackerToWorld);
        benchmark::ClobberMemory();
    }
    viewport->removeReference();
}
BENCHMARK(BM_TrackerToWorld_Holvek);

// The parts, kept in memory as a frustum keeps them (the compiler may not fold them into constants).
struct GlmParts
{
    glm::mat3 viewRotation;
    glm::mat3 inverseDisplayRotation;
    glm::vec3 viewportCentre;
    float worldScale;
};

void BM_TrackerToWorld_Glm(benchmark::State& state)
{
    // The built-in display's parts: a half turn about z for the view, no display turn.
    GlmParts parts{glm::mat3(glm::rotate(glm::mat4(1.0f), 3.14159265f, glm::vec3(0, 0, 1))), glm::mat3(1.0f),
                   glm::vec3(0.0f), 2.0f};
    glm::mat4 trackerToWorld;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(parts);
        const glm::mat3 turn = glm::transpose(parts.viewRotation) * parts.inverseDisplayRotation * parts.worldScale;
        trackerToWorld = glm::mat4(turn);
        trackerToWorld[3] = glm::vec4(-(turn * parts.viewportCentre), 1.0f);
        benchmark::DoNotOptimize(trackerToWorld);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TrackerToWorld_Glm);

} // namespace
