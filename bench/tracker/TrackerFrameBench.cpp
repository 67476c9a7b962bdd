// The whole frame of a head-tracked application: TrackerSystem::captureTargets on one device with a
// head and a stylus (filter on, buffering on), the pose of both, the head's pose into the stereo
// frustum with the view and projection matrices of the three eyes, and the tracker-to-world
// transform that places the stylus. Three variants: the adaptive averaging filter, the 1€ filter,
// and the head read with getPredictedPose(0.016) in place of getPose.
//
// The glm peer is that frame as a competent engineer writes it for one device: direct calls, the
// display part of the frustum and the tracker-to-world transform computed once, a compact ring of
// 40-byte samples, the same averaging and 1€ formulas, a ring of time-stamped poses, and
// constant-velocity prediction. Work the kit's behaviour forces on it, which a hand-written program
// could skip, the peer does too:
// - every filtered pose reads the clock once (each filter times its own samples, and the buffering
//   inside the capture feeds it as well as the application's read, so a frame filters a target
//   twice every eleventh capture);
// - the averaging window is summed again for every pose, in time order;
// - a pose with a NaN or an infinity is refused, the plug-in's raw one and the frustum's head pose.
// Before anything is timed the peer runs beside the kit and every matrix is compared.

#include "BenchTracker.h"
#include "GlmTrackingPeer.h"
#include "PeerCheck.h"

#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerFilter.h"

#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <chrono>
#include <cmath>

namespace
{

using holvek::bench::BenchTracker;
using holvek::bench::GlmAveraging;
using holvek::bench::GlmClockedOneEuro;
using holvek::bench::GlmDisplay;
using holvek::bench::GlmEyes;
using holvek::bench::GlmTracking;
using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::stereo::StereoFrustum;
using holvek::tracker::OneEuroTrackerFilter;
using holvek::tracker::TrackerTarget;

enum class Variant
{
    AVERAGING,
    ONE_EURO,
    PREDICTED
};

// --- the glm peer (GlmTrackingPeer.h) ---------------------------------------------------------

struct GlmFrame
{
    glm::mat4 head, stylus, trackerToWorld;
    GlmEyes eyes;
};

template <typename Filter> void glmFrame(GlmTracking<Filter>& tracking, bool predicted, GlmFrame& out)
{
    tracking.capture();
    if (!predicted || !tracking.head.predicted(0.016, out.head))
        out.head = tracking.head.pose(tracking.device);
    out.stylus = tracking.stylus.pose(tracking.device);
    holvek::bench::glmStereoFrame(tracking.display, out.head, out.eyes);
    out.trackerToWorld = tracking.display.trackerToWorld;
}

// --- the kit ------------------------------------------------------------------------------------

struct HolvekFrame
{
    Matrix4 head, stylus, trackerToWorld, view[3], projection[3];
};

class HolvekTracking
{
public:
    explicit HolvekTracking(Variant variant) : m_variant(variant)
    {
        m_viewport = new holvek::stereo::StereoViewport(0, 0, 1600, 1200);
        if (variant == Variant::ONE_EURO)
            for (TrackerTarget* target : {m_tracker.head, m_tracker.stylus})
                if (target)
                {
                    OneEuroTrackerFilter* filter = new OneEuroTrackerFilter();
                    target->setTrackerFilter(filter);
                    filter->removeReference();
                }
    }
    ~HolvekTracking() { m_viewport->removeReference(); }
    bool ready() const { return m_tracker.ready(); }

    void frame(HolvekFrame& out)
    {
        m_tracker.system->captureTargets();
        if (m_variant != Variant::PREDICTED || !m_tracker.head->getPredictedPose(0.016, out.head))
            m_tracker.head->getPose(out.head);
        m_tracker.stylus->getPose(out.stylus);
        StereoFrustum& frustum = *m_viewport->getStereoFrustum();
        frustum.setHeadPose(out.head, Unit::METERS);
        for (int e = 0; e < 3; ++e)
        {
            frustum.getViewMatrix(static_cast<StereoFrustum::StereoEye>(e), out.view[e]);
            frustum.getProjectionMatrix(static_cast<StereoFrustum::StereoEye>(e), out.projection[e]);
        }
        frustum.getTrackerToWorldTransform(out.trackerToWorld);
    }

private:
    Variant m_variant;
    BenchTracker m_tracker;
    holvek::stereo::StereoViewport* m_viewport = nullptr;
};

// Both sides for a few hundred frames (the rings filled, the averaging window grown), every matrix
// compared.
template <typename Filter>
bool agree(benchmark::State& state, HolvekTracking& kit, GlmTracking<Filter>& peer, bool predicted)
{
    holvek::bench::PeerCheck check;
    HolvekFrame a;
    GlmFrame b;
    for (int i = 0; i < 300; ++i)
    {
        kit.frame(a);
        glmFrame(peer, predicted, b);
        check.compare("head pose", a.head, b.head);
        check.compare("stylus pose", a.stylus, b.stylus);
        check.compare("tracker-to-world transform", a.trackerToWorld, b.trackerToWorld);
        for (int e = 0; e < 3; ++e)
        {
            check.compare("view matrix", a.view[e], b.eyes.view[e]);
            check.compare("projection matrix", a.projection[e], b.eyes.projection[e]);
        }
    }
    return check.passed(state);
}

template <Variant VARIANT> void trackingFrameHolvek(benchmark::State& state)
{
    HolvekTracking kit(VARIANT);
    if (!kit.ready())
    {
        state.SkipWithError("HVTP_Bench did not load");
        return;
    }
    HolvekFrame frame;
    for (auto _ : state)
    {
        kit.frame(frame);
        benchmark::DoNotOptimize(frame);
    }
}

template <Variant VARIANT> void trackingFrameGlm(benchmark::State& state)
{
    using Filter = std::conditional_t<VARIANT == Variant::ONE_EURO, GlmClockedOneEuro, GlmAveraging>;
    GlmTracking<Filter> peer;
    {
        HolvekTracking kit(VARIANT);
        if (!kit.ready())
        {
            state.SkipWithError("HVTP_Bench did not load");
            return;
        }
        GlmTracking<Filter> checked;
        if (!agree(state, kit, checked, VARIANT == Variant::PREDICTED))
            return;
    }
    GlmFrame frame;
    for (auto _ : state)
    {
        glmFrame(peer, VARIANT == Variant::PREDICTED, frame);
        benchmark::DoNotOptimize(frame);
    }
}

void BM_TrackingFrameAveraging_Holvek(benchmark::State& state)
{
    trackingFrameHolvek<Variant::AVERAGING>(state);
}
void BM_TrackingFrameAveraging_Glm(benchmark::State& state)
{
    trackingFrameGlm<Variant::AVERAGING>(state);
}
void BM_TrackingFrameOneEuro_Holvek(benchmark::State& state)
{
    trackingFrameHolvek<Variant::ONE_EURO>(state);
}
void BM_TrackingFrameOneEuro_Glm(benchmark::State& state)
{
    trackingFrameGlm<Variant::ONE_EURO>(state);
}
void BM_TrackingFramePredicted_Holvek(benchmark::State& state)
{
    trackingFrameHolvek<Variant::PREDICTED>(state);
}
void BM_TrackingFramePredicted_Glm(benchmark::State& state)
{
    trackingFrameGlm<Variant::PREDICTED>(state);
}
BENCHMARK(BM_TrackingFrameAveraging_Holvek);
BENCHMARK(BM_TrackingFrameAveraging_Glm);
BENCHMARK(BM_TrackingFrameOneEuro_Holvek);
BENCHMARK(BM_TrackingFrameOneEuro_Glm);
BENCHMARK(BM_TrackingFramePredicted_Holvek);
BENCHMARK(BM_TrackingFramePredicted_Glm);

} // namespace
