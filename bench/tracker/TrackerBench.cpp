#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include "BenchTracker.h"
#include "GlmTrackingPeer.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

// The averaging pose filter alone with a full window, and the buffered-pose lookup of the stylus
// mouse, each beside the glm peer of GlmTrackingPeer.h (the whole tracking frame is in
// TrackerFrameBench.cpp). The kit reaches its plug-in through virtual calls; the peer calls
// directly.

namespace
{

using holvek::bench::BenchTracker;
using holvek::bench::GlmAveraging;
using holvek::bench::GlmTracking;
using holvek::common::Matrix4;
using holvek::tracker::TrackerFilter;

// --- the filter with a full window -----------------------------------------------------------------

// A still target filtered faster than 1 kHz: after the warm-up the window spans the whole ring.
void trackerFilterFullWindowHolvek(benchmark::State& state)
{
    TrackerFilter* filter = new TrackerFilter();
    filter->setEnabled(true);
    // Matrix4 takes its values row by row, so the 0.5 and -0.5 stand in the opposite order to the
    // glm columns of the peer.
    const Matrix4 in(0.8660254f, 0, 0.5f, 0.02f, 0, 1, 0, 0.05f, -0.5f, 0, 0.8660254f, 0.5f, 0, 0, 0, 1);
    Matrix4 out;
    for (int i = 0; i < 2 * TrackerFilter::POSE_BUFFER_SIZE; ++i)
        filter->filterPose(in, out);
    for (auto _ : state)
    {
        filter->filterPose(in, out);
        benchmark::DoNotOptimize(out);
    }
    filter->removeReference();
}
BENCHMARK(trackerFilterFullWindowHolvek);

void trackerFilterFullWindowGlm(benchmark::State& state)
{
    GlmAveraging filter;
    const glm::mat4 in(glm::vec4(0.8660254f, 0, -0.5f, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0.5f, 0, 0.8660254f, 0),
                       glm::vec4(0.02f, 0.05f, 0.5f, 1));
    glm::mat4 out;
    for (int i = 0; i < 2 * GlmAveraging::SIZE; ++i)
        out = filter.filter(in);
    for (auto _ : state)
    {
        out = filter.filter(in);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(trackerFilterFullWindowGlm);

// --- the buffered-pose lookup ----------------------------------------------------------------------

// A full ring (poses 11 ms apart) and a lag in milliseconds: 50 walks about 5 elements, 500 about 45.
void trackerBufferedPoseHolvek(benchmark::State& state)
{
    BenchTracker tracker;
    if (!tracker.ready())
    {
        state.SkipWithError("HVTP_Bench did not load");
        return;
    }
    for (int i = 0; i < 2000; ++i)
        tracker.system->captureTargets();
    const double lag = state.range(0) / 1000.0;
    Matrix4 pose;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tracker.stylus->getBufferedPose(lag, lag, pose));
        benchmark::DoNotOptimize(pose);
        // As for the peer: the ring is read again each time.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(trackerBufferedPoseHolvek)->Arg(50)->Arg(500);

void trackerBufferedPoseGlm(benchmark::State& state)
{
    GlmTracking<GlmAveraging> device;
    for (int i = 0; i < 2000; ++i)
        device.capture();
    const double lag = state.range(0) / 1000.0;
    glm::mat4 pose;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(device.stylus.bufferedPose(lag, pose));
        benchmark::DoNotOptimize(pose);
        // The lookup is inlined here with the same ring and lag every time: without this the
        // compiler may keep what it read from one iteration to the next, which the kit's call cannot.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(trackerBufferedPoseGlm)->Arg(50)->Arg(500);

} // namespace
