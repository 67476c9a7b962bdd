#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerFilter.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include "BenchTracker.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The frame of a tracked application: TrackerSystem::captureTargets on one device with two targets
// (filter on, buffering on), then the pose of both; the pose filter alone with a full window; and
// the buffered-pose lookup of the stylus mouse. The glm peer does the same arithmetic over
// std::array rings: the filter's sample ring with its adaptive window and hemisphere-aligned
// quaternion sum, the D * P * B composition, and the pose ring with its walk back in time. The kit
// reaches its plug-in through virtual calls and reads its filter timer twice per pose (stop,
// start); the peer calls directly and reads the clock once.

namespace
{

using holvek::bench::BenchTracker;
using holvek::common::Matrix4;
using holvek::tracker::TrackerFilter;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;

// --- the glm peer -------------------------------------------------------------------------------

class GlmFilter
{
public:
    static constexpr int SIZE = 256;

    GlmFilter()
    {
        for (Sample& s : m_ring)
            s = Sample{glm::vec3(0.0f), glm::quat(0.0f, 0.0f, 0.0f, 0.0f), -1.0};
    }

    glm::mat4 filter(const glm::mat4& in)
    {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        m_index = (m_index + 1) % SIZE;
        m_ring[m_index] = Sample{glm::vec3(in[3]), glm::quat_cast(glm::mat3(in)), now};
        const Sample& newest = m_ring[m_index];
        const Sample& previous = m_ring[(m_index + SIZE - 1) % SIZE];
        const double dt = newest.time - previous.time;
        if (dt <= 0.0 || dt > 0.2)
            m_interval = 0.0;
        else
        {
            const double speed = glm::length(newest.position - previous.position) / dt;
            m_interval += speed < 0.05 ? dt * 1.0 : -0.7;
            m_interval = m_interval > 0.25 ? 0.25 : m_interval < 0.0 ? 0.0 : m_interval;
        }
        const double cutoff = now - m_interval > 0.0 ? now - m_interval : 0.0;
        int first = m_index, count = 1;
        for (int before = (first + SIZE - 1) % SIZE; before != m_index && m_ring[before].time >= cutoff;
             before = (before + SIZE - 1) % SIZE)
        {
            first = before;
            ++count;
        }
        if (count == 1)
            return in;
        glm::vec3 position(0.0f);
        glm::quat sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0, k = first; i < count; ++i, k = (k + 1) % SIZE)
        {
            position += m_ring[k].position;
            const glm::quat& q = m_ring[k].orientation;
            sum += glm::dot(q, newest.orientation) < 0.0f ? -q : q;
        }
        glm::mat4 out = glm::mat4_cast(glm::normalize(sum));
        out[3] = glm::vec4(position / static_cast<float>(count), 1.0f);
        return out;
    }

private:
    struct Sample
    {
        glm::vec3 position;
        glm::quat orientation;
        double time;
    };
    std::array<Sample, SIZE> m_ring;
    int m_index = 0;
    double m_interval = 0.0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

struct GlmPoseData
{
    double time = -1.0;
    glm::mat4 pose{1.0f};
};

struct GlmTarget
{
    glm::mat4 raw{1.0f};
    glm::mat4 base{1.0f};
    GlmFilter filter;
    std::array<GlmPoseData, 100> ring{};
    int index = -1;

    glm::mat4 pose(const glm::mat4& device) { return device * filter.filter(raw) * base; }

    void buffer(double time, const glm::mat4& device)
    {
        index = (index + 1) % static_cast<int>(ring.size());
        ring[index].time = time;
        ring[index].pose = pose(device);
    }

    bool bufferedPose(double lag, glm::mat4& out) const
    {
        if (index < 0)
            return false;
        const int size = static_cast<int>(ring.size());
        int current = index;
        const double newest = ring[index].time;
        for (int step = 1; step < size; ++step)
        {
            const int previous = current == 0 ? size - 1 : current - 1;
            if (ring[previous].time >= ring[current].time)
                return false;
            if (newest - ring[previous].time >= lag)
            {
                out = ring[current].pose;
                return true;
            }
            current = previous;
        }
        return false;
    }
};

struct GlmDevice
{
    glm::mat4 base{1.0f};
    double time = 0.0, previous = 0.0, sinceBuffer = 0.0;
    std::array<GlmTarget, 2> targets;

    GlmDevice()
    {
        base[3] = glm::vec4(0.0f, 0.1f, 0.45f, 1.0f);
        const glm::mat4 turn(glm::vec4(0.8660254f, 0, -0.5f, 0), glm::vec4(0, 1, 0, 0),
                             glm::vec4(0.5f, 0, 0.8660254f, 0), glm::vec4(0, 0.05f, 0.5f, 1));
        targets[0].raw = turn;
        targets[1].raw = turn;
        targets[0].raw[3].x = 0.02f;
        targets[1].raw[3].x = -0.1f;
        targets[1].base[3] = glm::vec4(0.0f, 0.0f, -0.1f, 1.0f);
    }

    void capture()
    {
        time += 0.001;
        const double delta = time - previous;
        previous = time;
        sinceBuffer += delta;
        if (sinceBuffer > 0.01)
        {
            for (GlmTarget& target : targets)
                target.buffer(time, base);
            sinceBuffer = 0.0;
        }
    }
};

// --- the frame ----------------------------------------------------------------------------------

void trackerFrameHolvek(benchmark::State& state)
{
    BenchTracker tracker;
    if (!tracker.ready())
    {
        state.SkipWithError("HVTP_Bench did not load");
        return;
    }
    Matrix4 head, stylus;
    for (auto _ : state)
    {
        tracker.system->captureTargets();
        tracker.head->getPose(head);
        tracker.stylus->getPose(stylus);
        benchmark::DoNotOptimize(head);
        benchmark::DoNotOptimize(stylus);
    }
}
BENCHMARK(trackerFrameHolvek);

void trackerFrameGlm(benchmark::State& state)
{
    GlmDevice device;
    for (auto _ : state)
    {
        device.capture();
        glm::mat4 head = device.targets[0].pose(device.base);
        glm::mat4 stylus = device.targets[1].pose(device.base);
        benchmark::DoNotOptimize(head);
        benchmark::DoNotOptimize(stylus);
    }
}
BENCHMARK(trackerFrameGlm);

// --- the filter with a full window -----------------------------------------------------------------

// A still target filtered faster than 1 kHz: after the warm-up the window spans the whole ring.
void trackerFilterFullWindowHolvek(benchmark::State& state)
{
    TrackerFilter* filter = new TrackerFilter();
    filter->setEnabled(true);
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
    GlmFilter filter;
    const glm::mat4 in(glm::vec4(0.8660254f, 0, -0.5f, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0.5f, 0, 0.8660254f, 0),
                       glm::vec4(0.02f, 0.05f, 0.5f, 1));
    glm::mat4 out;
    for (int i = 0; i < 2 * GlmFilter::SIZE; ++i)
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
    GlmDevice device;
    for (int i = 0; i < 2000; ++i)
        device.capture();
    const double lag = state.range(0) / 1000.0;
    glm::mat4 pose;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(device.targets[1].bufferedPose(lag, pose));
        benchmark::DoNotOptimize(pose);
        // The lookup is inlined here with the same ring and lag every time: without this the
        // compiler may keep what it read from one iteration to the next, which the kit's call cannot.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(trackerBufferedPoseGlm)->Arg(50)->Arg(500);

} // namespace
