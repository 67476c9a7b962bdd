/*
 * Checks the angle types Radian and Degree: conversion by construction and by assignment,
 * arithmetic, signs and comparison. In mixed sums and differences the left operand sets the unit
 * of the result and the right one is converted to it. Most results that pass through a conversion
 * factor are compared with EXPECT_FLOAT_EQ, which allows for rounding in the last places.
 */
#include "holvek/common/Degree.h"
#include "holvek/common/Radian.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

TEST(Angle, ConversionsUseTheFloatFactorsOfMath)
{
    // 180 * (pi / 180) rounds back to the float pi.
    EXPECT_EQ(Degree(180.0f).valueRadians(), Math::PI());
    // Building one type from the other converts the value and does not copy the number: 90 becomes
    // pi / 2.
    EXPECT_FLOAT_EQ(Radian(Degree(90.0f)).valueRadians(), Math::HALF_PI());
    EXPECT_FLOAT_EQ(Degree(Radian(Math::PI())).valueDegrees(), 180.0f);
    EXPECT_FLOAT_EQ(Radian(Math::HALF_PI()).valueDegrees(), 90.0f);
    Radian r;
    r = Degree(45.0f);
    EXPECT_FLOAT_EQ(r.valueRadians(), Math::PI() / 4.0f);
    Degree d;
    d = Radian(Math::PI());
    EXPECT_FLOAT_EQ(d.valueDegrees(), 180.0f);
}

TEST(Angle, DefaultIsZero)
{
    EXPECT_EQ(Radian().valueRadians(), 0.0f);
    EXPECT_EQ(Degree().valueDegrees(), 0.0f);
}

TEST(Angle, DegreeArithmeticConvertsRadiansToDegreesFirst)
{
    EXPECT_FLOAT_EQ((Degree(90.0f) + Radian(Math::HALF_PI())).valueDegrees(), 180.0f);
    EXPECT_FLOAT_EQ((Degree(90.0f) - Radian(Math::HALF_PI())).valueDegrees(), 0.0f);
    Degree d(10.0f);
    // Pi is added as 180, giving 190; the Degree taken off next needs no conversion and leaves 90.
    d += Radian(Math::PI());
    EXPECT_FLOAT_EQ(d.valueDegrees(), 190.0f);
    d -= Degree(100.0f);
    EXPECT_FLOAT_EQ(d.valueDegrees(), 90.0f);
    // A Radian plus a Degree is a Radian.
    EXPECT_FLOAT_EQ((Radian(Math::PI()) + Degree(180.0f)).valueRadians(), Math::TWO_PI());
}

TEST(Angle, ProductsQuotientsAndSigns)
{
    // A product of two angles multiplies the stored numbers and keeps the unit. These small values
    // are exact in float, hence EXPECT_EQ.
    EXPECT_EQ((Radian(2.0f) * Radian(3.0f)).valueRadians(), 6.0f);
    EXPECT_EQ((Radian(2.0f) * 3.0f).valueRadians(), 6.0f);
    EXPECT_EQ((Radian(3.0f) / 2.0f).valueRadians(), 1.5f);
    EXPECT_EQ((Degree(2.0f) * Degree(3.0f)).valueDegrees(), 6.0f);
    EXPECT_EQ((-Degree(2.0f)).valueDegrees(), -2.0f);
    EXPECT_EQ((+Radian(2.0f)).valueRadians(), 2.0f);
    Radian r(4.0f);
    // 4 * 2 = 8, 8 / 4 = 2, 2 - 0.5 = 1.5.
    r *= 2.0f;
    r /= 4.0f;
    r -= Radian(0.5f);
    EXPECT_EQ(r.valueRadians(), 1.5f);
}

TEST(Angle, ComparisonsUseTheStoredValues)
{
    EXPECT_TRUE(Radian(1.0f) < Radian(2.0f));
    EXPECT_TRUE(Radian(2.0f) <= Radian(2.0f));
    EXPECT_TRUE(Radian(2.0f) >= Radian(2.0f));
    EXPECT_TRUE(Radian(3.0f) > Radian(2.0f));
    EXPECT_TRUE(Radian(3.0f) != Radian(2.0f));
    EXPECT_TRUE(Degree(30.0f) == Degree(30.0f));
    EXPECT_TRUE(Degree(30.0f) < Degree(31.0f));
    EXPECT_FALSE(Degree(30.0f) > Degree(31.0f));
}

} // namespace
} // namespace holvek::common
