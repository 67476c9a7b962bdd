#pragma once

// A synthetic head trajectory with tracker-like noise, the same for every filter: 3 s still, 3 s
// of slow drift, then four fast moves (12 cm and 40 degrees of yaw in 0.35 s, minimum jerk) each
// followed by a 0.65 s hold. Sampled at 60 Hz like a webcam tracker, with 1 mm of Gaussian noise
// per axis on the position and 0.15 degrees per axis on the orientation (a fixed seed).

#include "holvek/common/Matrix4.h"

#include <cmath>
#include <random>
#include <vector>

namespace holvek::bench
{

struct HeadSample
{
    double time;
    double position[3]; // the true position, metres
    double yaw;         // the true yaw, radians (about +y)
    common::Matrix4 measured;
};

struct HeadSegments
{
    static constexpr double STILL_END = 3.0;
    static constexpr double DRIFT_END = 6.0;
    static constexpr double MOVE_TIME = 0.35;
    static constexpr double HOLD_TIME = 0.65;
    static constexpr int MOVES = 4;
    static constexpr double END = DRIFT_END + MOVES * (MOVE_TIME + HOLD_TIME);
    static constexpr double RATE = 60.0;
    static constexpr double POSITION_NOISE = 0.001;                           // metres
    static constexpr double ROTATION_NOISE = 0.15 * 3.14159265358979 / 180.0; // radians
};

// The true pose at time t: position and yaw.
inline void trueHead(double t, double position[3], double& yaw)
{
    const double pi = 3.14159265358979323846;
    position[0] = 0.0;
    position[1] = 0.0;
    position[2] = 0.6;
    yaw = 0.0;
    if (t <= HeadSegments::STILL_END)
        return;
    // Drift: 2 cm/s to the right, 1 cm/s down.
    const double drift = std::fmin(t, HeadSegments::DRIFT_END) - HeadSegments::STILL_END;
    position[0] = 0.02 * drift;
    position[1] = -0.01 * drift;
    if (t <= HeadSegments::DRIFT_END)
        return;
    const double cycle = HeadSegments::MOVE_TIME + HeadSegments::HOLD_TIME;
    const double since = t - HeadSegments::DRIFT_END;
    int move = static_cast<int>(since / cycle);
    if (move >= HeadSegments::MOVES)
        move = HeadSegments::MOVES - 1;
    const double within = std::fmin(1.0, (since - move * cycle) / HeadSegments::MOVE_TIME);
    // Minimum jerk: 10 s^3 - 15 s^4 + 6 s^5, from one end to the other, back and forth.
    const double s = within * within * within * (10.0 - 15.0 * within + 6.0 * within * within);
    const double from = (move % 2 == 0) ? 0.0 : 1.0;
    const double to = 1.0 - from;
    const double u = from + (to - from) * s;
    position[0] += 0.12 * u;
    yaw = 40.0 * pi / 180.0 * u;
}

inline common::Matrix4 poseMatrix(const double position[3], double yaw, const double noiseAngles[3])
{
    // R = Ry(yaw + ny) Rx(nx) Rz(nz), small noise turns on top of the yaw.
    const double cy = std::cos(yaw + noiseAngles[1]), sy = std::sin(yaw + noiseAngles[1]);
    const double cx = std::cos(noiseAngles[0]), sx = std::sin(noiseAngles[0]);
    const double cz = std::cos(noiseAngles[2]), sz = std::sin(noiseAngles[2]);
    const double ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const double rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const double rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    double a[3][3] = {}, r[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                a[i][j] += ry[i][k] * rx[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * rz[k][j];
    const auto f = [](double value) { return static_cast<float>(value); };
    return common::Matrix4(f(r[0][0]), f(r[0][1]), f(r[0][2]), f(position[0]), f(r[1][0]), f(r[1][1]), f(r[1][2]),
                           f(position[1]), f(r[2][0]), f(r[2][1]), f(r[2][2]), f(position[2]), 0, 0, 0, 1);
}

inline std::vector<HeadSample> headTrajectory()
{
    std::mt19937 random(16);
    std::normal_distribution<double> positionNoise(0.0, HeadSegments::POSITION_NOISE);
    std::normal_distribution<double> rotationNoise(0.0, HeadSegments::ROTATION_NOISE);
    std::vector<HeadSample> samples;
    const int count = static_cast<int>(HeadSegments::END * HeadSegments::RATE);
    for (int n = 0; n < count; ++n)
    {
        HeadSample sample;
        sample.time = n / HeadSegments::RATE;
        trueHead(sample.time, sample.position, sample.yaw);
        double noisy[3];
        for (int axis = 0; axis < 3; ++axis)
            noisy[axis] = sample.position[axis] + positionNoise(random);
        const double angles[3] = {rotationNoise(random), rotationNoise(random), rotationNoise(random)};
        sample.measured = poseMatrix(noisy, sample.yaw, angles);
        samples.push_back(sample);
    }
    return samples;
}

} // namespace holvek::bench
