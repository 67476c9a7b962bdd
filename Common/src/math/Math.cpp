/*
 * Wraps the C library's maths in typed angles and adds random numbers and the normal distribution.
 * The random functions all draw from UnitRandom, and so share the state of std::rand.
 */
#include "holvek/common/Math.h"

#include <cstdlib>

namespace holvek::common
{

Radian Math::Abs(const Radian& value)
{
    return Radian(std::fabs(value.valueRadians()));
}

Degree Math::Abs(const Degree& value)
{
    return Degree(std::fabs(value.valueDegrees()));
}

Radian Math::Sign(const Radian& value)
{
    return Radian(Sign(value.valueRadians()));
}

Degree Math::Sign(const Degree& value)
{
    return Degree(Sign(value.valueDegrees()));
}

Radian Math::Sqrt(const Radian& value)
{
    return Radian(std::sqrt(value.valueRadians()));
}

Degree Math::Sqrt(const Degree& value)
{
    // The root is taken of the number in degrees, so 4 degrees give 2 degrees; the same angle held
    // in radians gives another result.
    return Degree(std::sqrt(value.valueDegrees()));
}

Radian Math::ACos(float value)
{
    // Rounding can push a cosine slightly past 1 or -1, where std::acos would return not-a-number.
    // A not-a-number input passes both checks and comes back as such.
    if (value <= -1.0f)
        return Radian(PI());
    if (value >= 1.0f)
        return Radian(0.0f);
    return Radian(std::acos(value));
}

Radian Math::ASin(float value)
{
    if (value <= -1.0f)
        return Radian(-HALF_PI());
    if (value >= 1.0f)
        return Radian(HALF_PI());
    return Radian(std::asin(value));
}

Radian Math::ATan(float value)
{
    return Radian(std::atan(value));
}

Radian Math::ATan2(float y, float x)
{
    return Radian(std::atan2(y, x));
}

float Math::Sin(const Radian& angle, bool useTables)
{
    return Sin(angle.valueRadians(), useTables);
}

float Math::Cos(const Radian& angle, bool useTables)
{
    return Cos(angle.valueRadians(), useTables);
}

float Math::Tan(const Radian& angle, bool useTables)
{
    return Tan(angle.valueRadians(), useTables);
}

float Math::UnitRandom()
{
    // Divided by the generator's own maximum: 32767 with the Windows C library, larger elsewhere,
    // so that the result stays within [0, 1] on every platform.
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

float Math::RangeRandom(float low, float high)
{
    // Both ends can occur, and swapped bounds still cover the same range.
    return low + (high - low) * UnitRandom();
}

float Math::SymmetricRandom()
{
    return 2.0f * UnitRandom() - 1.0f;
}

float Math::gaussianDistribution(float x, float offset, float scale)
{
    // Here scale is the standard deviation and must not be zero; with scale 1 the peak at x =
    // offset is about 0.399.
    const float numerator = std::exp(-Sqr(x - offset) / (2.0f * Sqr(scale)));
    const float denominator = scale * std::sqrt(TWO_PI());
    return numerator / denominator;
}

} // namespace holvek::common
