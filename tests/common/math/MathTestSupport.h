#pragma once

#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace holvek::common::test
{

// Float rounding of a handful of operations on values of order 1: a few units in the last place of 1.
constexpr float ROUNDING = 1e-6f;

// A fixed seed, so that a failing property reproduces.
inline std::mt19937 seededGenerator(unsigned int salt = 0)
{
    return std::mt19937(20240611u + salt);
}

inline float uniform(std::mt19937& generator, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(generator);
}

inline Vector3 randomVector(std::mt19937& generator, float low = -1.0f, float high = 1.0f)
{
    return Vector3(uniform(generator, low, high), uniform(generator, low, high), uniform(generator, low, high));
}

inline Vector3 randomUnitVector(std::mt19937& generator)
{
    Vector3 v;
    do
        v = randomVector(generator);
    while (v.squaredLength() < 0.01f);
    v.normalise();
    return v;
}

// Entries in [-1, 1] plus 4 on the diagonal: diagonally dominant, so the condition number stays
// below about 4 and a float inverse is accurate to a few units in the last place.
template <typename MatrixType, int N> MatrixType randomWellConditioned(std::mt19937& generator)
{
    MatrixType a;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            a.m[r][c] = uniform(generator, -1.0f, 1.0f) + (r == c ? 4.0f : 0.0f);
    return a;
}

inline Matrix3 randomWellConditioned3(std::mt19937& generator)
{
    return randomWellConditioned<Matrix3, 3>(generator);
}

inline Matrix4 randomWellConditioned4(std::mt19937& generator)
{
    return randomWellConditioned<Matrix4, 4>(generator);
}

// A rotation about a random axis, a scale in [0.5, 2] per axis and a translation in [-10, 10]:
// scale first, then rotation, then translation.
inline Matrix4 randomAffine(std::mt19937& generator)
{
    Matrix3 rotation;
    rotation.FromAxisAngle(randomUnitVector(generator), Radian(uniform(generator, -3.0f, 3.0f)));
    const Vector3 scale = randomVector(generator, 0.5f, 2.0f);
    Matrix4 a(rotation * Matrix3(scale.x, 0.0f, 0.0f, 0.0f, scale.y, 0.0f, 0.0f, 0.0f, scale.z));
    a.setTrans(randomVector(generator, -10.0f, 10.0f));
    return a;
}

inline testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tolerance;
}

template <typename MatrixType, int N>
testing::AssertionResult nearMatrix(const MatrixType& actual, const MatrixType& expected, float tolerance)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (!(std::fabs(actual.m[r][c] - expected.m[r][c]) <= tolerance))
                return testing::AssertionFailure() << "element (" << r << ", " << c << "): " << actual
                                                   << " differs from " << expected << " by more than " << tolerance;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult near(const Matrix3& actual, const Matrix3& expected, float tolerance)
{
    return nearMatrix<Matrix3, 3>(actual, expected, tolerance);
}

inline testing::AssertionResult near(const Matrix4& actual, const Matrix4& expected, float tolerance)
{
    return nearMatrix<Matrix4, 4>(actual, expected, tolerance);
}

} // namespace holvek::common::test
