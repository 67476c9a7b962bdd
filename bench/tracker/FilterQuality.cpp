// The table a user picks a head filter from: the same noisy synthetic head trajectory through no
// filter, the adaptive averaging TrackerFilter and the 1€ filter. Jitter is measured on the noisy
// run while the head is still; lag and overshoot on a noise-free run of the same motion, so they
// show the filter's own response. Both filters take the trajectory's time stamps (filterPoseAt), so
// the table is the same on every run and takes no longer than the arithmetic.
//
//   HolvekFilterQuality            the table
//   HolvekFilterQuality --sweep    further rows of 1€ parameters, for tuning

#include "HeadTrajectory.h"

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerFilter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using holvek::bench::HeadSample;
using holvek::bench::HeadSegments;
using holvek::common::Matrix4;
using holvek::tracker::OneEuroTrackerFilter;
using holvek::tracker::TrackerFilter;
using Clock = std::chrono::steady_clock;

constexpr double DEGREES = 180.0 / 3.14159265358979323846;

struct Quality
{
    double jitterMillimetres;
    double jitterDegrees;
    double driftLagMs;
    double turnLagMs;
    double yawLagMs;
    double overshootMillimetres;
    double overshootDegrees;
    double nanosecondsPerPose;
};

double yawOf(const Matrix4& m)
{
    return std::atan2(m.m[0][2], m.m[2][2]);
}

double angleFromIdentity(const Matrix4& m)
{
    const double cosine = (m.m[0][0] + m.m[1][1] + m.m[2][2] - 1.0) / 2.0;
    return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine)));
}

// The delay (ms) by which the output best matches the truth over [begin, end): the shift tau
// minimising the squared difference between output(t) and truth(t - tau), searched in 0.5 ms steps.
double lagMs(const std::vector<HeadSample>& samples, const std::vector<Matrix4>& out, double begin, double end,
             bool yaw)
{
    double bestTau = 0.0, bestError = HUGE_VAL;
    for (double tau = -0.05; tau <= 0.4; tau += 0.0005)
    {
        double error = 0.0;
        for (std::size_t n = 0; n < samples.size(); ++n)
        {
            if (samples[n].time < begin || samples[n].time >= end)
                continue;
            double position[3], trueYaw;
            holvek::bench::trueHead(samples[n].time - tau, position, trueYaw);
            const double d = yaw ? yawOf(out[n]) - trueYaw : out[n].m[0][3] - position[0];
            error += d * d;
        }
        if (error < bestError)
        {
            bestError = error;
            bestTau = tau;
        }
    }
    return bestTau * 1000.0;
}

// The largest excursion past the target of each move, during the hold that follows it.
void overshoot(const std::vector<HeadSample>& samples, const std::vector<Matrix4>& out, double& metres, double& radians)
{
    metres = 0.0;
    radians = 0.0;
    const double cycle = HeadSegments::MOVE_TIME + HeadSegments::HOLD_TIME;
    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        const double since = samples[n].time - HeadSegments::DRIFT_END;
        if (since < 0.0)
            continue;
        const int move = static_cast<int>(since / cycle);
        if (since - move * cycle < HeadSegments::MOVE_TIME)
            continue;
        const double direction = move % 2 == 0 ? 1.0 : -1.0;
        metres = std::fmax(metres, direction * (out[n].m[0][3] - samples[n].position[0]));
        radians = std::fmax(radians, direction * (yawOf(out[n]) - samples[n].yaw));
    }
}

Quality measure(const std::vector<HeadSample>& noisy, const std::vector<Matrix4>& noisyOut,
                const std::vector<HeadSample>& clean, const std::vector<Matrix4>& cleanOut, double nanoseconds)
{
    Quality q{};
    double squares = 0.0, angleSquares = 0.0;
    int count = 0;
    for (std::size_t n = 0; n < noisy.size(); ++n)
    {
        // From 1 s on, once every filter has settled.
        if (noisy[n].time < 1.0 || noisy[n].time >= HeadSegments::STILL_END)
            continue;
        for (int axis = 0; axis < 3; ++axis)
        {
            const double d = noisyOut[n].m[axis][3] - noisy[n].position[axis];
            squares += d * d;
        }
        const double angle = angleFromIdentity(noisyOut[n]);
        angleSquares += angle * angle;
        ++count;
    }
    q.jitterMillimetres = std::sqrt(squares / count) * 1000.0;
    q.jitterDegrees = std::sqrt(angleSquares / count) * DEGREES;
    q.driftLagMs = lagMs(clean, cleanOut, HeadSegments::STILL_END + 0.5, HeadSegments::DRIFT_END, false);
    q.turnLagMs = lagMs(clean, cleanOut, HeadSegments::DRIFT_END, HeadSegments::END, false);
    q.yawLagMs = lagMs(clean, cleanOut, HeadSegments::DRIFT_END, HeadSegments::END, true);
    double metres, radians;
    overshoot(clean, cleanOut, metres, radians);
    q.overshootMillimetres = metres * 1000.0;
    q.overshootDegrees = radians * DEGREES;
    q.nanosecondsPerPose = nanoseconds;
    return q;
}

std::vector<HeadSample> withoutNoise(std::vector<HeadSample> samples)
{
    const double none[3] = {0.0, 0.0, 0.0};
    for (HeadSample& s : samples)
        s.measured = holvek::bench::poseMatrix(s.position, s.yaw, none);
    return samples;
}

// A filter fed with time stamps: run over the trajectory, and timed over many passes of it.
using TimedFilter = std::function<void(const Matrix4&, double, Matrix4&)>;

std::vector<Matrix4> run(const std::vector<HeadSample>& samples, const TimedFilter& filter)
{
    std::vector<Matrix4> out(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n)
        filter(samples[n].measured, samples[n].time, out[n]);
    return out;
}

double nanosecondsPerPose(const std::vector<HeadSample>& samples, const TimedFilter& filter)
{
    const int passes = 200;
    Matrix4 out;
    float sink = 0.0f;
    const Clock::time_point start = Clock::now();
    for (int pass = 0; pass < passes; ++pass)
        for (const HeadSample& s : samples)
        {
            filter(s.measured, s.time + pass * HeadSegments::END, out);
            sink += out.m[0][3];
        }
    const double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (sink == 12345.0f)
        std::printf(" ");
    return elapsed / (passes * samples.size());
}

// Three filters from make(): one on the noisy and one on the clean run, the third for the cost.
template <typename Make>
Quality qualityOf(const std::vector<HeadSample>& noisy, const std::vector<HeadSample>& clean, Make make)
{
    auto* a = make();
    auto* b = make();
    auto* c = make();
    const std::vector<Matrix4> noisyOut =
        run(noisy, [a](const Matrix4& in, double t, Matrix4& out) { a->filterPoseAt(in, t, out); });
    const std::vector<Matrix4> cleanOut =
        run(clean, [b](const Matrix4& in, double t, Matrix4& out) { b->filterPoseAt(in, t, out); });
    const double cost =
        nanosecondsPerPose(noisy, [c](const Matrix4& in, double t, Matrix4& out) { c->filterPoseAt(in, t, out); });
    a->removeReference();
    b->removeReference();
    c->removeReference();
    return measure(noisy, noisyOut, clean, cleanOut, cost);
}

Quality oneEuro(const std::vector<HeadSample>& noisy, const std::vector<HeadSample>& clean, float minCutoff, float beta,
                float derivativeCutoff,
                OneEuroTrackerFilter::SpeedSource speed = OneEuroTrackerFilter::SPEED_FROM_FILTERED_VALUE)
{
    auto make = [&]()
    {
        OneEuroTrackerFilter* filter = new OneEuroTrackerFilter();
        filter->setSpeedSource(speed);
        filter->setMinCutoff(minCutoff);
        filter->setBeta(beta);
        filter->setDerivativeCutoff(derivativeCutoff);
        return filter;
    };
    return qualityOf(noisy, clean, make);
}

// The averaging filter with a threshold, on the time stamps: one on the noisy and one on the clean
// run, and its cost at the tracker's rate (the window then spans up to 15 samples).
Quality averaging(const std::vector<HeadSample>& noisy, const std::vector<HeadSample>& clean, float threshold)
{
    auto make = [&]()
    {
        TrackerFilter* filter = new TrackerFilter();
        filter->setEnabled(true);
        filter->setThreshold(threshold);
        return filter;
    };
    return qualityOf(noisy, clean, make);
}

void printRow(const std::string& name, const Quality& q)
{
    std::printf("%-40s %7.2f %6.3f   %7.1f   %7.1f %7.1f   %6.2f %6.2f   %8.1f\n", name.c_str(), q.jitterMillimetres,
                q.jitterDegrees, q.driftLagMs, q.turnLagMs, q.yawLagMs, q.overshootMillimetres, q.overshootDegrees,
                q.nanosecondsPerPose);
}

} // namespace

int main(int argc, char** argv)
{
    const bool sweep = argc > 1 && std::strcmp(argv[1], "--sweep") == 0;
    const std::vector<HeadSample> noisy = holvek::bench::headTrajectory();
    const std::vector<HeadSample> clean = withoutNoise(noisy);

    std::printf("Head filters on a synthetic trajectory: %.0f Hz, noise %.1f mm and %.2f deg per axis; 3 s still,\n"
                "3 s drifting at 2.2 cm/s, then 4 moves of 12 cm and 40 deg yaw in %.2f s. Jitter: RMS error while\n"
                "still (noisy run). Lag: best time shift onto the truth; overshoot: past the target after each\n"
                "move (noise-free run). Every filter takes the trajectory's time stamps. Cost: back to back over the\n"
                "trajectory.\n\n",
                HeadSegments::RATE, HeadSegments::POSITION_NOISE * 1000.0, HeadSegments::ROTATION_NOISE * DEGREES,
                HeadSegments::MOVE_TIME);
    std::printf("%-40s %14s   %7s   %15s   %13s   %8s\n", "", "jitter, still", "lag", "lag, fast moves", "overshoot",
                "cost");
    std::printf("%-40s %7s %6s   %7s   %7s %7s   %6s %6s   %8s\n", "filter", "mm", "deg", "drift ms", "pos ms",
                "yaw ms", "mm", "deg", "ns/pose");

    TrackerFilter reference;

    const TimedFilter copy = [](const Matrix4& in, double, Matrix4& out) { out = in; };
    printRow("raw (no filter)",
             measure(noisy, run(noisy, copy), clean, run(clean, copy), nanosecondsPerPose(noisy, copy)));
    printRow("adaptive averaging (defaults)", averaging(noisy, clean, reference.getThreshold()));
    printRow("adaptive averaging (threshold 0.2 m/s)", averaging(noisy, clean, 0.2f));

    char name[96];
    std::snprintf(name, sizeof name, "1 euro (defaults: %.1f Hz, beta %.0f, %.0f Hz)",
                  OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF, OneEuroTrackerFilter::DEFAULT_BETA,
                  OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF);
    printRow(name, oneEuro(noisy, clean, OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF, OneEuroTrackerFilter::DEFAULT_BETA,
                           OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF));
    printRow("1 euro, older form (speed from raw)",
             oneEuro(noisy, clean, OneEuroTrackerFilter::DEFAULT_MIN_CUTOFF, OneEuroTrackerFilter::DEFAULT_BETA,
                     OneEuroTrackerFilter::DEFAULT_DERIVATIVE_CUTOFF, OneEuroTrackerFilter::SPEED_FROM_RAW_SAMPLE));
    if (sweep)
        for (float minCutoff : {0.3f, 0.5f, 1.0f, 2.0f})
            for (float beta : {5.0f, 10.0f, 20.0f, 40.0f, 80.0f})
            {
                std::snprintf(name, sizeof name, "1 euro (%.1f Hz, beta %.0f, 1 Hz)", minCutoff, beta);
                printRow(name, oneEuro(noisy, clean, minCutoff, beta, 1.0f));
            }
    return 0;
}
