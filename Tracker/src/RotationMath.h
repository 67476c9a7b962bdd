#pragma once

// Double-precision rotation helpers shared by the 1€ filter and the pose queries of TrackerTarget.
// Quaternions are four doubles w, x, y, z; the unit quaternion (cos(a/2), sin(a/2) axis) turns a
// column vector by a about the axis, right-handed, as the kit's Quaternion does.

#include "holvek/common/Matrix4.h"

#include <cmath>

namespace holvek::tracker::rotation
{

constexpr double PI = 3.14159265358979323846;

// The 1€ filter's alpha for a first-order low-pass of cutoff hertz sampled dt apart:
// 1 / (1 + tau / dt), tau = 1 / (2 pi cutoff).
inline double smoothingFactor(double cutoff, double dt)
{
    const double r = 2.0 * PI * cutoff * dt;
    return r / (r + 1.0);
}

// The unit orientation of the upper-left 3x3 of a pose (its rotation), computed in double from the
// trace or, when the trace is small, from the largest diagonal element (so nothing cancels), and
// normalised. A matrix with scale gives the orientation of its rotation only approximately.
// The textbook form divides the four components by 4 q_i (the largest) and then by the length; both
// are common factors, so the four numerators are divided by their length alone: one square root and
// one division.
inline void quaternionFromMatrix(const common::Matrix4& pose, double q[4])
{
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = pose.m[i][j];
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0)
    {
        q[0] = trace + 1.0; // 4 w^2
        q[1] = m[2][1] - m[1][2];
        q[2] = m[0][2] - m[2][0];
        q[3] = m[1][0] - m[0][1];
    }
    else
    {
        int i = 0;
        if (m[1][1] > m[0][0])
            i = 1;
        if (m[2][2] > m[i][i])
            i = 2;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        q[1 + i] = m[i][i] - m[j][j] - m[k][k] + 1.0; // 4 q_i^2
        // No rotation has a negative square here: such a matrix gives the identity, as below.
        if (q[1 + i] < 0.0)
        {
            q[0] = 1.0;
            q[1] = q[2] = q[3] = 0.0;
            return;
        }
        q[0] = m[k][j] - m[j][k];
        q[1 + j] = m[j][i] + m[i][j];
        q[1 + k] = m[k][i] + m[i][k];
    }
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(length > 0.0))
    {
        q[0] = 1.0;
        q[1] = q[2] = q[3] = 0.0;
        return;
    }
    const double inverse = 1.0 / length;
    for (int n = 0; n < 4; ++n)
        q[n] *= inverse;
}

inline double dot(const double p[4], const double q[4])
{
    return p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
}

// Turns q onto the hemisphere of reference (q and -q are the same rotation).
inline void alignHemisphere(double q[4], const double reference[4])
{
    if (dot(q, reference) < 0.0)
        for (int i = 0; i < 4; ++i)
            q[i] = -q[i];
}

// The product a * b (b acts first).
inline void multiply(const double a[4], const double b[4], double out[4])
{
    const double w = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    const double x = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    const double y = a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3];
    const double z = a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1];
    out[0] = w;
    out[1] = x;
    out[2] = y;
    out[3] = z;
}

// The turn that takes the unit quaternion from to the unit quaternion to, in the fixed frame
// (to = turn * from), on the hemisphere of w >= 0; returns angle / sin(angle / 2), by which its
// vector part becomes the rotation vector. The ratio tends to 2 as the turn vanishes (sine at most
// 1e-12: the square decides, so a still target waits for no square root).
inline double shorterTurn(const double from[4], const double to[4], double turn[4])
{
    const double conjugate[4] = {from[0], -from[1], -from[2], -from[3]};
    multiply(to, conjugate, turn);
    if (turn[0] < 0.0)
        for (int i = 0; i < 4; ++i)
            turn[i] = -turn[i];
    const double sineSquared = turn[1] * turn[1] + turn[2] * turn[2] + turn[3] * turn[3];
    if (!(sineSquared > 1e-24))
        return 2.0;
    const double sine = std::sqrt(sineSquared);
    return 2.0 * std::atan2(sine, turn[0]) / sine;
}

// The rotation vector (axis times angle in radians, angle in [0, pi]) of that turn.
inline void rotationVector(const double from[4], const double to[4], double out[3])
{
    double turn[4];
    const double scale = shorterTurn(from, to, turn);
    for (int i = 0; i < 3; ++i)
        out[i] = turn[i + 1] * scale;
}

// The angular velocity (rad/s, fixed frame) that turns from into to in dt seconds.
inline void angularVelocity(const double from[4], const double to[4], double dt, double out[3])
{
    rotationVector(from, to, out);
    for (int i = 0; i < 3; ++i)
        out[i] /= dt;
}

// q turned further by the rotation vector v (axis times angle), in the fixed frame: exp(v / 2) * q.
inline void turnBy(const double q[4], const double v[3], double out[4])
{
    const double angle = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double half = 0.5 * angle;
    // sin(angle / 2) / angle, which tends to 1/2.
    const double scale = angle > 1e-12 ? std::sin(half) / angle : 0.5;
    const double turn[4] = {std::cos(half), v[0] * scale, v[1] * scale, v[2] * scale};
    multiply(turn, q, out);
}

// Spherical interpolation from p (t = 0) to q (t = 1) along the shorter arc, at constant angular
// speed; nearly equal ends are interpolated linearly and normalised. out may alias p or q.
inline void slerp(const double p[4], const double q[4], double t, double out[4])
{
    double target[4] = {q[0], q[1], q[2], q[3]};
    alignHemisphere(target, p);
    const double cosine = dot(p, target);
    // Ends this close: the linear blend of two unit quaternions is shorter than 1 by at most
    // t (1 - t) (1 - cosine) <= 2.5e-13, far below what a float pose shows, and needs no normalising.
    if (cosine >= 1.0 - 1e-12)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = (1.0 - t) * p[i] + t * target[i];
        return;
    }
    double a = 1.0 - t;
    double b = t;
    if (cosine < 0.9999)
    {
        const double angle = std::acos(cosine);
        const double inverseSine = 1.0 / std::sqrt(1.0 - cosine * cosine);
        a = std::sin((1.0 - t) * angle) * inverseSine;
        b = std::sin(t * angle) * inverseSine;
    }
    double result[4];
    double length = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        result[i] = a * p[i] + b * target[i];
        length += result[i] * result[i];
    }
    const double inverse = 1.0 / std::sqrt(length);
    for (int i = 0; i < 4; ++i)
        out[i] = result[i] * inverse;
}

// [R(q) | position] with the last row (0, 0, 0, 1), R(q) the rotation matrix of the unit quaternion.
inline void rigidMatrix(const double q[4], const double position[3], common::Matrix4& out)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const auto f = [](double value) { return static_cast<float>(value); };
    out = common::Matrix4(f(1.0 - 2.0 * (y * y + z * z)), f(2.0 * (x * y - w * z)), f(2.0 * (x * z + w * y)),
                          f(position[0]), f(2.0 * (x * y + w * z)), f(1.0 - 2.0 * (x * x + z * z)),
                          f(2.0 * (y * z - w * x)), f(position[1]), f(2.0 * (x * z - w * y)), f(2.0 * (y * z + w * x)),
                          f(1.0 - 2.0 * (x * x + y * y)), f(position[2]), 0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace holvek::tracker::rotation
