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
#include "PeerCheck.h"
#include "stereo/GlmStereoPeer.h"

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
using holvek::bench::GlmDisplay;
using holvek::bench::GlmEyes;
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

// --- the glm peer -------------------------------------------------------------------------------

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The adaptive averaging filter over a compact ring.
class GlmAveraging
{
public:
    glm::mat4 filter(const glm::mat4& in)
    {
        const double now = secondsSince(m_start);
        m_index = (m_index + 1) & (SIZE - 1);
        Sample& newest = m_ring[m_index];
        newest = Sample{glm::vec3(in[3]), glm::quat_cast(glm::mat3(in)), now};
        const Sample& previous = m_ring[(m_index - 1) & (SIZE - 1)];
        const double dt = now - previous.time;
        if (dt <= 0.0 || dt > 0.2)
            m_interval = 0.0;
        else
        {
            m_interval += glm::length(newest.position - previous.position) / dt < 0.05 ? dt : -0.7;
            m_interval = m_interval > 0.25 ? 0.25 : m_interval < 0.0 ? 0.0 : m_interval;
        }
        const double cutoff = now - m_interval > 0.0 ? now - m_interval : 0.0;
        // Back from the newest while inside the window, summing as it goes.
        glm::vec3 position = newest.position;
        glm::quat sum = newest.orientation;
        int count = 1;
        for (int k = (m_index - 1) & (SIZE - 1); count < SIZE && m_ring[k].time >= cutoff; k = (k - 1) & (SIZE - 1))
        {
            position += m_ring[k].position;
            const glm::quat& q = m_ring[k].orientation;
            sum += glm::dot(q, newest.orientation) < 0.0f ? -q : q;
            ++count;
        }
        if (count == 1)
            return in;
        glm::mat4 out = glm::mat4_cast(glm::normalize(sum));
        out[3] = glm::vec4(position / static_cast<float>(count), 1.0f);
        return out;
    }

private:
    static constexpr int SIZE = 256;
    struct Sample
    {
        glm::vec3 position;
        glm::quat orientation;
        double time = -1.0;
    };
    std::array<Sample, SIZE> m_ring{};
    int m_index = 0;
    double m_interval = 0.0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

double alpha(double cutoff, double dt)
{
    const double r = 2.0 * 3.14159265358979323846 * cutoff * dt;
    return r / (r + 1.0);
}

// The 1€ filter on glm::dvec3 and glm::dquat, speeds from the previous filtered value.
class GlmOneEuro
{
public:
    glm::mat4 filter(const glm::mat4& in)
    {
        const double now = secondsSince(m_start);
        const glm::dvec3 p(in[3]);
        glm::dquat q = glm::normalize(glm::quat_cast(glm::dmat3(glm::mat3(in))));
        const double dt = now - m_time;
        if (!m_started || !(dt <= 0.2))
        {
            m_position = p;
            m_orientation = q;
            m_speed = m_angularVelocity = glm::dvec3(0.0);
            m_time = now;
            m_started = true;
            return in;
        }
        if (dt > 0.0)
        {
            m_time = now;
            const double ad = alpha(1.0, dt);
            m_speed += ad * ((p - m_position) / dt - m_speed);
            const glm::dvec3 cutoff = 1.0 + 40.0 * glm::abs(m_speed);
            m_position += glm::dvec3(alpha(cutoff.x, dt), alpha(cutoff.y, dt), alpha(cutoff.z, dt)) * (p - m_position);
            if (glm::dot(q, m_orientation) < 0.0)
                q = -q;
            glm::dquat turn = q * glm::conjugate(m_orientation);
            if (turn.w < 0.0)
                turn = -turn;
            const glm::dvec3 axis(turn.x, turn.y, turn.z);
            const double sine = glm::length(axis);
            const double scale = sine > 1e-12 ? 2.0 * std::atan2(sine, turn.w) / sine : 2.0;
            m_angularVelocity += ad * (axis * (scale / dt) - m_angularVelocity);
            m_orientation = glm::slerp(m_orientation, q, alpha(1.0 + 40.0 * glm::length(m_angularVelocity), dt));
        }
        glm::mat4 out = glm::mat4(glm::mat4_cast(glm::quat(m_orientation)));
        out[3] = glm::vec4(glm::vec3(m_position), 1.0f);
        return out;
    }

private:
    bool m_started = false;
    double m_time = 0.0;
    glm::dvec3 m_position{0.0}, m_speed{0.0}, m_angularVelocity{0.0};
    glm::dquat m_orientation{1.0, 0.0, 0.0, 0.0};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

struct GlmPoseData
{
    double time = -1.0;
    glm::mat4 pose{1.0f};
};

template <typename Filter> struct GlmTarget
{
    glm::mat4 raw{1.0f};
    glm::mat4 base{1.0f};
    Filter filter;
    std::array<GlmPoseData, 100> ring{};
    int index = -1;
    int buffered = 0;

    glm::mat4 last{1.0f};

    // Like the kit's, a raw pose with a NaN or an infinity is refused and the last good one used.
    glm::mat4 pose(const glm::mat4& device)
    {
        if (holvek::bench::isFinite(raw))
            last = raw;
        return device * filter.filter(last) * base;
    }

    void buffer(double time, const glm::mat4& device)
    {
        index = index + 1 == static_cast<int>(ring.size()) ? 0 : index + 1;
        ring[index].time = time;
        ring[index].pose = pose(device);
        ++buffered;
    }

    // Constant linear and angular velocity between the two newest buffered poses.
    bool predicted(double ahead, glm::mat4& out) const
    {
        if (buffered < 2)
            return false;
        const GlmPoseData& b = ring[index];
        const GlmPoseData& a = ring[index == 0 ? ring.size() - 1 : index - 1];
        const double h = ahead < 0.1 ? ahead : 0.1;
        const double dt = b.time - a.time;
        const glm::dvec3 pa(a.pose[3]), pb(b.pose[3]);
        const glm::dvec3 position = pb + (pb - pa) / dt * h;
        const glm::dquat qa = glm::normalize(glm::quat_cast(glm::dmat3(glm::mat3(a.pose))));
        const glm::dquat qb = glm::normalize(glm::quat_cast(glm::dmat3(glm::mat3(b.pose))));
        glm::dquat turn = qb * glm::conjugate(qa);
        if (turn.w < 0.0)
            turn = -turn;
        const glm::dvec3 axis(turn.x, turn.y, turn.z);
        const double sine = glm::length(axis);
        const double angle = 2.0 * std::atan2(sine, turn.w) / dt * h;
        const glm::dquat ahead_turn =
            sine > 1e-12 ? glm::angleAxis(angle, axis / sine) : glm::dquat(1.0, 0.0, 0.0, 0.0);
        out = glm::mat4(glm::mat4_cast(glm::quat(ahead_turn * qb)));
        out[3] = glm::vec4(glm::vec3(position), 1.0f);
        return true;
    }
};

template <typename Filter> struct GlmTracking
{
    glm::mat4 device{1.0f};
    double time = 0.0, previous = 0.0, sinceBuffer = 0.0;
    GlmTarget<Filter> head, stylus;
    GlmDisplay display = holvek::bench::glmDisplay();

    GlmTracking()
    {
        device[3] = glm::vec4(0.0f, 0.1f, 0.45f, 1.0f);
        // HVTP_Bench's targets: turned 30 degrees about y, at x = 0.02 and x = -0.1.
        const glm::mat4 turn(glm::vec4(0.8660254f, 0, -0.5f, 0), glm::vec4(0, 1, 0, 0),
                             glm::vec4(0.5f, 0, 0.8660254f, 0), glm::vec4(0, 0.05f, 0.5f, 1));
        head.raw = stylus.raw = turn;
        head.raw[3].x = 0.02f;
        stylus.raw[3].x = -0.1f;
        stylus.base[3] = glm::vec4(0.0f, 0.0f, -0.1f, 1.0f);
    }

    void capture()
    {
        time += 0.001;
        sinceBuffer += time - previous;
        previous = time;
        if (sinceBuffer > 0.01)
        {
            head.buffer(time, device);
            stylus.buffer(time, device);
            sinceBuffer = 0.0;
        }
    }
};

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
    using Filter = std::conditional_t<VARIANT == Variant::ONE_EURO, GlmOneEuro, GlmAveraging>;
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
