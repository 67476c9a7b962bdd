#include "holvek/tracker/OneEuroTrackerFilter.h"

#include "holvek/common/Matrix4.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace holvek::tracker
{
namespace
{

using common::Matrix4;

constexpr double PI = 3.14159265358979323846;

// Rotations as 3x3 matrices in double, so that this reference shares no quaternion code with the
// filter: the turn between two orientations is R * Rprev^T, its rotation vector comes from the
// log map, and Slerp by a is exp(a log(R * Rhat^T)) * Rhat, the same geodesic.
struct Rotation
{
    double m[3][3];
};

Rotation multiply(const Rotation& a, const Rotation& b)
{
    Rotation r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

Rotation transpose(const Rotation& a)
{
    Rotation r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

// Rodrigues: the turn by |v| about v / |v|.
Rotation exponential(const double v[3])
{
    const double angle = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    Rotation r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (angle == 0.0)
        return r;
    const double k[3] = {v[0] / angle, v[1] / angle, v[2] / angle};
    const double K[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
    const double s = std::sin(angle), c = 1.0 - std::cos(angle);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            double kk = 0.0;
            for (int l = 0; l < 3; ++l)
                kk += K[i][l] * K[l][j];
            r.m[i][j] += s * K[i][j] + c * kk;
        }
    return r;
}

// The rotation vector of a turn of less than a half turn.
void logarithm(const Rotation& r, double v[3])
{
    const double cosine = std::fmax(-1.0, std::fmin(1.0, (r.m[0][0] + r.m[1][1] + r.m[2][2] - 1.0) / 2.0));
    const double angle = std::acos(cosine);
    const double scale = angle < 1e-9 ? 0.5 : angle / (2.0 * std::sin(angle));
    v[0] = (r.m[2][1] - r.m[1][2]) * scale;
    v[1] = (r.m[0][2] - r.m[2][0]) * scale;
    v[2] = (r.m[1][0] - r.m[0][1]) * scale;
}

struct Sample
{
    double time;
    Matrix4 pose;
};

double alpha(double cutoff, double dt)
{
    const double tau = 1.0 / (2.0 * PI * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

// The 1€ filter as published, run over the recording: per-axis position filters and, for the
// orientation, the smoothed angular velocity vector setting the cutoff of a geodesic low-pass. The
// speed is measured from the previous filtered value (the authors' reference since 2023), or with
// fromRaw from the previous raw sample (the older form).
std::vector<Matrix4> referenceOutput(const std::vector<Sample>& input, double minCutoff, double beta,
                                     double derivativeCutoff, bool fromRaw)
{
    std::vector<Matrix4> output;
    double rawPosition[3], position[3], speed[3] = {0, 0, 0}, angularSpeed[3] = {0, 0, 0};
    Rotation rawRotation{}, rotation{};
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        const Matrix4& in = input[n].pose;
        Rotation sampleRotation{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                sampleRotation.m[i][j] = in.m[i][j];
        if (n == 0)
        {
            for (int axis = 0; axis < 3; ++axis)
                rawPosition[axis] = position[axis] = in.m[axis][3];
            rawRotation = rotation = sampleRotation;
            output.push_back(in);
            continue;
        }
        const double dt = input[n].time - input[n - 1].time;
        const double ad = alpha(derivativeCutoff, dt);
        for (int axis = 0; axis < 3; ++axis)
        {
            const double x = in.m[axis][3];
            const double before = fromRaw ? rawPosition[axis] : position[axis];
            speed[axis] = speed[axis] + ad * ((x - before) / dt - speed[axis]);
            const double a = alpha(minCutoff + beta * std::fabs(speed[axis]), dt);
            position[axis] = position[axis] + a * (x - position[axis]);
            rawPosition[axis] = x;
        }
        double turn[3];
        logarithm(multiply(sampleRotation, transpose(fromRaw ? rawRotation : rotation)), turn);
        double length = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            angularSpeed[i] = angularSpeed[i] + ad * (turn[i] / dt - angularSpeed[i]);
            length += angularSpeed[i] * angularSpeed[i];
        }
        const double a = alpha(minCutoff + beta * std::sqrt(length), dt);
        double towards[3];
        logarithm(multiply(sampleRotation, transpose(rotation)), towards);
        for (double& component : towards)
            component *= a;
        rotation = multiply(exponential(towards), rotation);
        rawRotation = sampleRotation;
        const auto f = [](double value) { return static_cast<float>(value); };
        output.push_back(Matrix4(f(rotation.m[0][0]), f(rotation.m[0][1]), f(rotation.m[0][2]), f(position[0]),
                                 f(rotation.m[1][0]), f(rotation.m[1][1]), f(rotation.m[1][2]), f(position[1]),
                                 f(rotation.m[2][0]), f(rotation.m[2][1]), f(rotation.m[2][2]), f(position[2]), 0, 0, 0,
                                 1));
    }
    return output;
}

// A head recorded at an uneven 60 Hz: still with tracker noise, then drifting, then turning fast
// about a tilted axis while moving; the noise is a fixed pseudo-random sequence, the same on
// every platform.
std::vector<Sample> recording()
{
    std::vector<Sample> samples;
    double time = 3.0;
    for (int n = 0; n < 240; ++n)
    {
        time += 1.0 / 60.0 + 0.002 * std::sin(n * 1.7);
        const double noise = 0.001 * std::sin(n * 12.9898 + 78.233);
        const double moving = n < 80 ? 0.0 : (n < 160 ? 0.3 * (n - 80) / 80.0 : 1.0);
        const double turning = n < 160 ? 0.0 : std::sin((n - 160) * 0.15);
        const double x = 0.02 + noise + 0.1 * moving;
        const double y = -0.01 + 0.7 * noise + 0.05 * turning;
        const double z = 0.6 - 0.5 * noise + 0.02 * moving;
        const double v[3] = {0.3 * turning + 0.003 * noise * 100, 1.2 * turning + 0.1 * moving, 0.2 * turning};
        const Rotation r = exponential(v);
        const auto f = [](double value) { return static_cast<float>(value); };
        samples.push_back(
            {time, Matrix4(f(r.m[0][0]), f(r.m[0][1]), f(r.m[0][2]), f(x), f(r.m[1][0]), f(r.m[1][1]), f(r.m[1][2]),
                           f(y), f(r.m[2][0]), f(r.m[2][1]), f(r.m[2][2]), f(z), 0, 0, 0, 1)});
    }
    return samples;
}

struct ParameterCase
{
    const char* name;
    float minCutoff;
    float beta;
    float derivativeCutoff;
    OneEuroTrackerFilter::SpeedSource speedSource;
};

class OneEuroAgainstItsFormulas : public testing::TestWithParam<ParameterCase>
{
};

// Both sides compute in double from the same float inputs, by different routes (quaternions there,
// matrices here), and round their output to float: they agree to an ulp of float near 1 (1.2e-7).
// 1e-6 leaves room for that and still catches a wrong formula (the speed taken from the raw
// instead of the filtered previous sample, or the other way round, is 3e-6 off within a few samples
// on this recording, and more later).
constexpr double OUTPUT_TOLERANCE = 1e-6;

TEST_P(OneEuroAgainstItsFormulas, MatchesAnIndependentComputationOnARecording)
{
    const ParameterCase& c = GetParam();
    const std::vector<Sample> input = recording();
    const std::vector<Matrix4> expected = referenceOutput(input, c.minCutoff, c.beta, c.derivativeCutoff,
                                                          c.speedSource == OneEuroTrackerFilter::SPEED_FROM_RAW_SAMPLE);
    OneEuroTrackerFilter* filter = new OneEuroTrackerFilter();
    ASSERT_TRUE(filter->setSpeedSource(c.speedSource));
    ASSERT_TRUE(filter->setMinCutoff(c.minCutoff));
    ASSERT_TRUE(filter->setBeta(c.beta));
    ASSERT_TRUE(filter->setDerivativeCutoff(c.derivativeCutoff));
    double largest = 0.0;
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        Matrix4 out;
        filter->filterPoseAt(input[n].pose, input[n].time, out);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                largest = std::fmax(largest, std::fabs(out.m[i][j] - expected[n].m[i][j]));
                ASSERT_NEAR(out.m[i][j], expected[n].m[i][j], OUTPUT_TOLERANCE)
                    << "sample " << n << " [" << i << "][" << j << "]";
            }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", largest);
    RecordProperty("largest_difference", text);
    filter->removeReference();
}

constexpr auto FILTERED = OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE;
constexpr auto RAW = OneEuroTrackerFilter::SPEED_FROM_RAW_SAMPLE;

const ParameterCase PARAMETER_CASES[] = {
    ParameterCase{"Defaults", OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF, OneEuroTrackerFilter::DEFAULT_BETA,
                  OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF, FILTERED},
    ParameterCase{"NoSpeedTerm", 2.0f, 0.0f, 1.0f, FILTERED},
    ParameterCase{"StrongSpeedTerm", 0.2f, 200.0f, 3.0f, FILTERED},
    ParameterCase{"OlderFormDefaults", OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF, OneEuroTrackerFilter::DEFAULT_BETA,
                  OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF, RAW},
    ParameterCase{"OlderFormStrongSpeedTerm", 0.2f, 200.0f, 3.0f, RAW}};

INSTANTIATE_TEST_SUITE_P(Parameters, OneEuroAgainstItsFormulas, testing::ValuesIn(PARAMETER_CASES),
                         holvek::test::CaseName());

bool sameBits(const Matrix4& a, const Matrix4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

class OneEuroTrackerFilterTest : public testing::Test
{
protected:
    void TearDown() override { m_filter->removeReference(); }
    OneEuroTrackerFilter* m_filter = new OneEuroTrackerFilter();
    const std::vector<Sample> m_input = recording();
};

TEST_F(OneEuroTrackerFilterTest, StartsEnabledWithTheDefaultsAndPassesTheFirstPoseThrough)
{
    EXPECT_TRUE(m_filter->isEnabled());
    EXPECT_EQ(m_filter->getMinCutoff(), OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF);
    EXPECT_EQ(m_filter->getBeta(), OneEuroTrackerFilter::DEFAULT_BETA);
    EXPECT_EQ(m_filter->getDerivativeCutoff(), OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF);
    EXPECT_EQ(m_filter->getSpeedSource(), OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE);
    // A scaled input: the first output is the input itself, scale and all.
    Matrix4 in = m_input[0].pose;
    in.m[0][0] *= 2.0f;
    Matrix4 out;
    m_filter->filterPose(in, out);
    EXPECT_TRUE(sameBits(out, in));
}

TEST_F(OneEuroTrackerFilterTest, ARefusedParameterChangesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (float refused : {0.0f, -1.0f, nan, infinity})
    {
        EXPECT_FALSE(m_filter->setMinCutoff(refused)) << refused;
        EXPECT_FALSE(m_filter->setDerivativeCutoff(refused)) << refused;
    }
    for (float refused : {-0.001f, nan, infinity})
        EXPECT_FALSE(m_filter->setBeta(refused)) << refused;
    EXPECT_FALSE(m_filter->setSpeedSource(static_cast<OneEuroTrackerFilter::SpeedSource>(2)));
    EXPECT_EQ(m_filter->getSpeedSource(), OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE);
    EXPECT_TRUE(m_filter->setBeta(0.0f));
    EXPECT_EQ(m_filter->getMinCutoff(), OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF);
    EXPECT_EQ(m_filter->getDerivativeCutoff(), OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF);
    EXPECT_EQ(m_filter->getBeta(), 0.0f);
}

TEST_F(OneEuroTrackerFilterTest, DisabledCopiesBitForBitAndKeepsItsState)
{
    Matrix4 first, out;
    m_filter->filterPoseAt(m_input[0].pose, m_input[0].time, first);
    m_filter->filterPoseAt(m_input[1].pose, m_input[1].time, out);
    const Matrix4 smoothed = out;
    m_filter->setEnabled(false);
    m_filter->filterPoseAt(m_input[50].pose, m_input[50].time, out);
    EXPECT_TRUE(sameBits(out, m_input[50].pose));
    m_filter->filterPose(m_input[60].pose, out);
    EXPECT_TRUE(sameBits(out, m_input[60].pose));
    // Enabled again, a sample at the same time as the last filtered one repeats its output.
    m_filter->setEnabled(true);
    m_filter->filterPoseAt(m_input[2].pose, m_input[1].time, out);
    EXPECT_TRUE(sameBits(out, smoothed));
}

TEST_F(OneEuroTrackerFilterTest, APauseLongerThanTheRestartGapStartsAfresh)
{
    Matrix4 out;
    for (int n = 0; n < 100; ++n)
        m_filter->filterPoseAt(m_input[n].pose, m_input[n].time, out);
    // Just within the gap the output is still smoothed...
    const double last = m_input[99].time;
    m_filter->filterPoseAt(m_input[200].pose, last + 0.99 * OneEuroTrackerFilter::RESTART_GAP, out);
    EXPECT_FALSE(sameBits(out, m_input[200].pose));
    // ...beyond it the new pose comes through unchanged, and so after reset.
    m_filter->filterPoseAt(m_input[210].pose, last + 2.0 * OneEuroTrackerFilter::RESTART_GAP + 0.001, out);
    EXPECT_TRUE(sameBits(out, m_input[210].pose));
    m_filter->reset();
    m_filter->filterPoseAt(m_input[220].pose, last + 0.5, out);
    EXPECT_TRUE(sameBits(out, m_input[220].pose));
}

TEST_F(OneEuroTrackerFilterTest, SteadiesAStillHeadAndFollowsAMovingOne)
{
    // The first 80 samples are still with +-1 mm of noise about x = 0.02 m.
    Matrix4 out;
    double rawSpread = 0.0, filteredSpread = 0.0;
    for (int n = 0; n < 80; ++n)
    {
        m_filter->filterPoseAt(m_input[n].pose, m_input[n].time, out);
        if (n >= 40)
        {
            rawSpread = std::fmax(rawSpread, std::fabs(m_input[n].pose.m[0][3] - 0.02));
            filteredSpread = std::fmax(filteredSpread, std::fabs(out.m[0][3] - 0.02));
        }
    }
    EXPECT_LT(filteredSpread, rawSpread / 3.0);
    // At the end of the 10 cm drift the output has caught up to within a few millimetres.
    for (int n = 80; n < 160; ++n)
        m_filter->filterPoseAt(m_input[n].pose, m_input[n].time, out);
    EXPECT_NEAR(out.m[0][3], m_input[159].pose.m[0][3], 0.005);
}

} // namespace
} // namespace holvek::tracker
