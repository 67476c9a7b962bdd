#pragma once

#include "MathTestSupport.h"

#include "holvek/common/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace holvek::common::test
{

// A rotation about a uniformly random axis by an angle in [-pi, pi): covers every sign pattern of the
// components, so both hemispheres of w.
inline Quaternion randomRotation(std::mt19937& generator)
{
    return Quaternion(Radian(uniform(generator, -3.14159f, 3.14159f)), randomUnitVector(generator));
}

// Component by component, the sign included.
inline testing::AssertionResult near(const Quaternion& actual, const Quaternion& expected, float tolerance)
{
    if (std::fabs(actual.w - expected.w) <= tolerance && std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance && std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tolerance;
}

// The same rotation: q and -q are both accepted.
inline testing::AssertionResult sameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance)
{
    if (near(actual, expected, tolerance) || near(actual, -expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not the rotation " << expected << " within " << tolerance;
}

inline Matrix3 rotationMatrix(const Quaternion& q)
{
    Matrix3 m;
    q.ToRotationMatrix(m);
    return m;
}

} // namespace holvek::common::test
