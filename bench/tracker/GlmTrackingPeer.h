#pragma once

// The glm peer of a tracked application, shared by the tracker benchmarks: the adaptive averaging
// and 1€ filters as a competent engineer writes them (a compact ring, the same formulas), a
// target's pose D * filter(P) * B with its ring of time-stamped poses, and the device that captures
// both targets of HVTP_Bench every millisecond and buffers them every 10 ms.

#include "PeerCheck.h"
#include "stereo/GlmStereoPeer.h"

#include "holvek/tracker/OneEuroTrackerFilter.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <chrono>
#include <cmath>

namespace holvek::bench
{

inline double secondsSince(std::chrono::steady_clock::time_point start)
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

    static constexpr int SIZE = 256;

private:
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

inline double alpha(double cutoff, double dt)
{
    const double r = 2.0 * 3.14159265358979323846 * cutoff * dt;
    return r / (r + 1.0);
}

// The 1€ filter on glm::dvec3 and glm::dquat, speeds from the previous filtered value, at the time
// stamps given; like the kit's, a gap of more than 0.2 s (or the first pose) starts it afresh and a
// time that does not move on gives the last output again.
class GlmOneEuro
{
public:
    void filter(const glm::mat4& in, double time, glm::mat4& out)
    {
        const glm::dvec3 p(in[3]);
        glm::dquat q = glm::normalize(glm::quat_cast(glm::dmat3(glm::mat3(in))));
        const double dt = time - m_time;
        if (!m_started || !(dt <= 0.2))
        {
            m_position = p;
            m_orientation = q;
            m_speed = m_angularVelocity = glm::dvec3(0.0);
            m_time = time;
            m_started = true;
            out = in;
            return;
        }
        if (dt > 0.0)
        {
            m_time = time;
            const double ad = alpha(m_derivativeCutoff, dt);
            m_speed += ad * ((p - m_position) / dt - m_speed);
            const glm::dvec3 cutoff = m_minCutoff + m_beta * glm::abs(m_speed);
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
            m_orientation =
                glm::slerp(m_orientation, q, alpha(m_minCutoff + m_beta * glm::length(m_angularVelocity), dt));
        }
        out = glm::mat4(glm::mat4_cast(glm::quat(m_orientation)));
        out[3] = glm::vec4(glm::vec3(m_position), 1.0f);
    }

private:
    double m_minCutoff = holvek::tracker::OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF;
    double m_beta = holvek::tracker::OneEuroTrackerFilter::DEFAULT_BETA;
    double m_derivativeCutoff = holvek::tracker::OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF;
    bool m_started = false;
    double m_time = 0.0;
    glm::dvec3 m_position{0.0}, m_speed{0.0}, m_angularVelocity{0.0};
    glm::dquat m_orientation{1.0, 0.0, 0.0, 0.0};
};

// GlmOneEuro timed by the clock as a target's filter: one reading per filtered pose.
class GlmClockedOneEuro
{
public:
    glm::mat4 filter(const glm::mat4& in)
    {
        glm::mat4 out;
        m_filter.filter(in, secondsSince(m_start), out);
        return out;
    }

private:
    GlmOneEuro m_filter;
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
        if (isFinite(raw))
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

    // The first pose buffered after the moment lag seconds before the newest one: the walk back
    // over the ring while each element is strictly older than the one after it.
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

template <typename Filter> struct GlmTracking
{
    glm::mat4 device{1.0f};
    double time = 0.0, previous = 0.0, sinceBuffer = 0.0;
    GlmTarget<Filter> head, stylus;
    GlmDisplay display = glmDisplay();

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

} // namespace holvek::bench
