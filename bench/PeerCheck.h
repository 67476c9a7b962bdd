#pragma once

#include "holvek/common/Matrix4.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace holvek::bench
{

// The largest difference between a kit matrix (row-major, m[row][col]) and a glm one (m[col][row]),
// relative to the element's size where that is above 1.
inline double largestDifference(const common::Matrix4& kit, const glm::mat4& peer)
{
    double largest = 0.0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const double a = kit.m[row][col], b = peer[col][row];
            const double size = std::fabs(a) > 1.0 ? std::fabs(a) : 1.0;
            const double difference = std::fabs(a - b) / size;
            // NaN on either side is a disagreement.
            largest = difference == difference ? (difference > largest ? difference : largest) : 1e30;
        }
    return largest;
}

// Float results of the same steps in a different order differ by a few units in the last place
// (float's is 6e-8 near 1), and a projection matrix divides by differences of eye coordinates,
// which can double that: a ratio only means something when the two agree this closely.
constexpr double PEER_TOLERANCE = 1e-6;

// Checks the peer before anything is timed; a peer that disagrees stops the benchmark with what
// differed, so no ratio is printed for unequal work.
class PeerCheck
{
public:
    void compare(const char* what, const common::Matrix4& kit, const glm::mat4& peer)
    {
        const double difference = largestDifference(kit, peer);
        if (difference > PEER_TOLERANCE && m_failure.empty())
        {
            char text[160];
            std::snprintf(text, sizeof text, "the peer's %s differs from the kit's by %.3g", what, difference);
            m_failure = text;
        }
    }
    // True when everything agreed; otherwise the benchmark is skipped with the first difference.
    bool passed(benchmark::State& state) const
    {
        if (m_failure.empty())
            return true;
        state.SkipWithError(m_failure.c_str());
        return false;
    }

private:
    std::string m_failure;
};

} // namespace holvek::bench
