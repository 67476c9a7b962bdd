// The cost of filtering one head pose: the 1€ filter of the kit beside the same filter written with
// glm (double-precision vectors and quaternions), and the adaptive averaging TrackerFilter. All run
// over the poses of the synthetic head trajectory of the quality table.

#include "GlmTrackingPeer.h"
#include "HeadTrajectory.h"
#include "PeerCheck.h"

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerFilter.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace
{

using holvek::bench::GlmOneEuro;
using holvek::bench::HeadSample;
using holvek::bench::HeadSegments;
using holvek::common::Matrix4;
using holvek::tracker::OneEuroTrackerFilter;
using holvek::tracker::TrackerFilter;

// Built once, on the first call, and then kept. The vector does not change afterwards, so
// addresses of its elements stay valid, which the glm benchmark relies on.
const std::vector<HeadSample>& samples()
{
    static const std::vector<HeadSample> trajectory = holvek::bench::headTrajectory();
    return trajectory;
}

// Each iteration filters the next pose; the time stamps run on across passes of the trajectory.
template <typename Body> void overTrajectory(benchmark::State& state, Body body)
{
    // Fetched ahead of the loop, so that building the trajectory is not timed.
    const std::vector<HeadSample>& trajectory = samples();
    std::size_t n = 0;
    double offset = 0.0;
    for (auto _ : state)
    {
        body(trajectory[n], trajectory[n].time + offset);
        if (++n == trajectory.size())
        {
            n = 0;
            // A pass lasts 10 s and its last sample is at 599/60 s, so the next pass starts one
            // normal step of 1/60 s later and dt stays positive. The pose itself jumps back over
            // the drift, 6 cm in x and 3 cm in y.
            offset += HeadSegments::END;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_OneEuroFilterPose_Holvek(benchmark::State& state)
{
    OneEuroTrackerFilter* filter = new OneEuroTrackerFilter();
    Matrix4 out;
    overTrajectory(state,
                   [&](const HeadSample& sample, double time)
                   {
                       filter->filterPoseAt(sample.measured, time, out);
                       benchmark::DoNotOptimize(out);
                   });
    filter->removeReference();
}
BENCHMARK(BM_OneEuroFilterPose_Holvek);

void BM_OneEuroFilterPose_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> inputs;
    for (const HeadSample& sample : samples())
    {
        glm::mat4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[c][r] = sample.measured.m[r][c];
        inputs.push_back(m);
    }
    // Both filters over the whole trajectory first: the outputs agree, or nothing is timed.
    {
        OneEuroTrackerFilter* kit = new OneEuroTrackerFilter();
        GlmOneEuro peer;
        holvek::bench::PeerCheck check;
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            Matrix4 a;
            glm::mat4 b;
            kit->filterPoseAt(samples()[i].measured, samples()[i].time, a);
            peer.filter(inputs[i], samples()[i].time, b);
            check.compare("1€ filtered pose", a, b);
        }
        kit->removeReference();
        if (!check.passed(state))
            return;
    }
    GlmOneEuro filter;
    glm::mat4 out;
    const HeadSample* first = &samples()[0];
    overTrajectory(state,
                   [&](const HeadSample& sample, double time)
                   {
                       filter.filter(inputs[static_cast<std::size_t>(&sample - first)], time, out);
                       benchmark::DoNotOptimize(out);
                   });
}
BENCHMARK(BM_OneEuroFilterPose_Glm);

// On its own clock, called back to back: the samples seem to come microseconds apart, so the
// window stays short; the quality table gives its cost at the tracker's real rate.
void BM_AveragingFilterBackToBack_Holvek(benchmark::State& state)
{
    TrackerFilter* filter = new TrackerFilter();
    filter->setEnabled(true);
    Matrix4 out;
    overTrajectory(state,
                   [&](const HeadSample& sample, double)
                   {
                       // filterPose takes no time, so the stamp from overTrajectory is left
                       // unused.
                       filter->filterPose(sample.measured, out);
                       benchmark::DoNotOptimize(out);
                   });
    filter->removeReference();
}
BENCHMARK(BM_AveragingFilterBackToBack_Holvek);

} // namespace
