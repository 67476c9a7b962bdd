// Slerp, SlerpExtraSpins, nlerp, Squad and Intermediate.

#include "QuaternionTestSupport.h"

#include "holvek/common/Quaternion.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace holvek::common
{
namespace
{

using test::near;
using test::sameRotation;

// The angle between two unit quaternions on the sphere of quaternions (half the rotation angle).
float arc(const Quaternion& a, const Quaternion& b)
{
    float c = a.Dot(b) / std::sqrt(a.Norm() * b.Norm());
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c);
}

// A rotation far enough from p that Slerp takes its arc branch (|cos| below 0.999).
Quaternion farRotation(std::mt19937& generator, const Quaternion& p)
{
    Quaternion q;
    do
        q = test::randomRotation(generator);
    while (std::fabs(p.Dot(q)) > 0.99f);
    return q;
}

// Sines and cosines of angles up to pi, a dozen roundings on unit values.
constexpr float INTERPOLATION = 2e-6f;

// Slerp and nlerp share their ends, their shortest-path rule and their halfway point.
struct InterpolationCase
{
    const char* name;
    Quaternion (*interpolate)(float t, const Quaternion& p, const Quaternion& q, bool shortestPath);
};

const InterpolationCase INTERPOLATION_CASES[] = {{"slerp", &Quaternion::Slerp}, {"nlerp", &Quaternion::nlerp}};

struct QuaternionInterpolation : testing::TestWithParam<InterpolationCase>
{
};

TEST_P(QuaternionInterpolation, StartsAtPEndsAtQAndPassesHalfWayAtOneHalf)
{
    const auto interpolate = GetParam().interpolate;
    std::mt19937 generator = test::seededGenerator(31);
    for (int i = 0; i < 300; ++i)
    {
        const Quaternion p = test::randomRotation(generator);
        const Quaternion q = farRotation(generator, p);
        EXPECT_TRUE(near(interpolate(0, p, q, false), p, INTERPOLATION));
        EXPECT_TRUE(near(interpolate(1, p, q, false), q, INTERPOLATION));
        // The shortest path ends at whichever of q and -q is nearer to p.
        const Quaternion nearEnd = p.Dot(q) < 0 ? -q : q;
        EXPECT_TRUE(near(interpolate(1, p, q, true), nearEnd, INTERPOLATION));
        const Quaternion middle = interpolate(0.5f, p, q, true);
        EXPECT_NEAR(middle.Norm(), 1, 4 * INTERPOLATION);
        // acos of dot products near 1 magnifies their rounding (see the speed test below).
        EXPECT_NEAR(arc(p, middle), arc(middle, nearEnd), 2e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionInterpolation, testing::ValuesIn(INTERPOLATION_CASES),
                         holvek::test::CaseName());

TEST(QuaternionSlerp, MovesAtConstantAngularSpeedOnAUnitArc)
{
    std::mt19937 generator = test::seededGenerator(32);
    const int steps = 10;
    for (int i = 0; i < 100; ++i)
    {
        const Quaternion p = test::randomRotation(generator);
        const Quaternion q = farRotation(generator, p);
        const bool shortest = (i % 2) == 0;
        const Quaternion end = shortest && p.Dot(q) < 0 ? -q : q;
        const float step = arc(p, end) / steps;
        Quaternion previous = p;
        for (int k = 1; k <= steps; ++k)
        {
            const Quaternion current = Quaternion::Slerp(static_cast<float>(k) / steps, p, q, shortest);
            EXPECT_NEAR(current.Norm(), 1, 4 * INTERPOLATION);
            // acos of a dot product near 1 magnifies its rounding: 1e-7 in the cosine is 4e-4 rad at
            // a step of 3e-4 rad, and about 1e-5 rad at the typical steps of 0.05 to 0.3 rad.
            EXPECT_NEAR(arc(previous, current), step, 2e-4f);
            previous = current;
        }
    }
}

TEST(QuaternionSlerp, HalfWayFromIdentityToAHalfTurnIsAQuarterTurn)
{
    const Quaternion halfTurnAboutX(0, 1, 0, 0);
    const Quaternion middle = Quaternion::Slerp(0.5f, Quaternion::IDENTITY(), halfTurnAboutX, true);
    EXPECT_TRUE(near(middle, Quaternion(Radian(Math::HALF_PI()), Vector3::UNIT_X()), INTERPOLATION));
}

TEST(QuaternionSlerp, NearlyParallelEndsUseTheNormalisedChord)
{
    // cos = 0.9995 lies above 1 - 0.001: the sine would be too small to divide by.
    const Quaternion p = Quaternion::IDENTITY();
    const Quaternion q(0.9995f, std::sqrt(1 - 0.9995f * 0.9995f), 0, 0);
    const float t = 0.25f;
    Quaternion chord = p * (1 - t) + q * t;
    chord.normalise();
    EXPECT_TRUE(near(Quaternion::Slerp(t, p, q), chord, 1e-7f));

    // Equal ends, where the arc formula would divide zero by zero.
    const Quaternion r(Radian(0.8f), Vector3::UNIT_Y());
    const Quaternion same = Quaternion::Slerp(0.3f, r, r);
    EXPECT_FALSE(same.isNaN());
    EXPECT_TRUE(near(same, r, INTERPOLATION));
}

TEST(QuaternionSlerp, ShortestPathTurnsTheShortWayRound)
{
    // 200 degrees about z one way is 160 degrees the other way.
    const Quaternion p = Quaternion::IDENTITY();
    const Quaternion q(Radian(200.0f * Math::fDeg2Rad()), Vector3::UNIT_Z());
    const Quaternion shortMiddle = Quaternion::Slerp(0.5f, p, q, true);
    const Quaternion longMiddle = Quaternion::Slerp(0.5f, p, q, false);
    EXPECT_TRUE(
        sameRotation(shortMiddle, Quaternion(Radian(-80.0f * Math::fDeg2Rad()), Vector3::UNIT_Z()), INTERPOLATION));
    EXPECT_TRUE(
        sameRotation(longMiddle, Quaternion(Radian(100.0f * Math::fDeg2Rad()), Vector3::UNIT_Z()), INTERPOLATION));
}

struct SpinCase
{
    const char* name;
    int extraSpins;
};

const SpinCase SPIN_CASES[] = {{"no_spin", 0}, {"one_spin", 1}, {"two_spins", 2}, {"one_spin_backwards", -1}};

struct QuaternionSlerpExtraSpins : testing::TestWithParam<SpinCase>
{
};

TEST_P(QuaternionSlerpExtraSpins, TravelsTheArcAndHalfACirclePerSpin)
{
    const int spins = GetParam().extraSpins;
    const Quaternion p(Radian(0.3f), Vector3::UNIT_X());
    const Quaternion q(Radian(1.5f), Vector3(0, 0.6f, 0.8f));
    EXPECT_TRUE(near(Quaternion::SlerpExtraSpins(0, p, q, spins), p, INTERPOLATION));
    // Each extra spin is pi on the sphere of quaternions: the end is q or -q, the same rotation.
    EXPECT_TRUE(sameRotation(Quaternion::SlerpExtraSpins(1, p, q, spins), q, 4 * INTERPOLATION));

    const int steps = 200;
    float travelled = 0;
    Quaternion previous = p;
    for (int k = 1; k <= steps; ++k)
    {
        const Quaternion current = Quaternion::SlerpExtraSpins(static_cast<float>(k) / steps, p, q, spins);
        travelled += arc(previous, current);
        previous = current;
    }
    // 200 acos of dot products near 1, each good to about 1e-4 rad (see the Slerp speed test).
    // Backward spins run the other way round: the arc is then covered against the spin.
    EXPECT_NEAR(travelled, std::fabs(arc(p, q) + Math::PI() * static_cast<float>(spins)), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionSlerpExtraSpins, testing::ValuesIn(SPIN_CASES), holvek::test::CaseName());

TEST(QuaternionSlerpExtraSpins, NearlyEqualEndsGiveTheStart)
{
    const Quaternion p(Radian(0.3f), Vector3::UNIT_X());
    EXPECT_EQ(Quaternion::SlerpExtraSpins(0.5f, p, p, 2), p);
}

TEST(QuaternionSquad, EvenlySpacedKeysOnOneArcGiveSlerp)
{
    // Keys every 0.4 rad about one axis: the control points coincide with the keys.
    const Vector3 axis = Vector3(1, 2, 2) / 3.0f;
    Quaternion keys[4];
    for (int k = 0; k < 4; ++k)
        keys[k] = Quaternion(Radian(0.4f * static_cast<float>(k)), axis);
    Quaternion a1;
    Quaternion b1;
    Quaternion a2;
    Quaternion b2;
    Quaternion::Intermediate(keys[0], keys[1], keys[2], a1, b1);
    Quaternion::Intermediate(keys[1], keys[2], keys[3], a2, b2);
    // Log near the identity loses digits (see Exp and Log); 2e-5 covers it.
    EXPECT_TRUE(near(a1, keys[1], 2e-5f));
    EXPECT_TRUE(near(b2, keys[2], 2e-5f));

    for (int k = 0; k <= 8; ++k)
    {
        const float t = static_cast<float>(k) / 8;
        EXPECT_TRUE(
            near(Quaternion::Squad(t, keys[1], a1, b2, keys[2]), Quaternion::Slerp(t, keys[1], keys[2]), 4e-5f));
    }
}

TEST(QuaternionSquad, PassesThroughItsKeys)
{
    std::mt19937 generator = test::seededGenerator(34);
    for (int i = 0; i < 100; ++i)
    {
        Quaternion keys[4];
        keys[0] = test::randomRotation(generator);
        for (int k = 1; k < 4; ++k)
        {
            // Neighbouring keys within the same hemisphere, as an animation would keep them.
            keys[k] = keys[k - 1] *
                      Quaternion(Radian(test::uniform(generator, 0.2f, 1.0f)), test::randomUnitVector(generator));
        }
        Quaternion a;
        Quaternion unusedB;
        Quaternion unusedA;
        Quaternion b;
        Quaternion::Intermediate(keys[0], keys[1], keys[2], a, unusedB);
        Quaternion::Intermediate(keys[1], keys[2], keys[3], unusedA, b);
        EXPECT_TRUE(sameRotation(Quaternion::Squad(0, keys[1], a, b, keys[2]), keys[1], 4 * INTERPOLATION));
        EXPECT_TRUE(sameRotation(Quaternion::Squad(1, keys[1], a, b, keys[2]), keys[2], 4 * INTERPOLATION));
        EXPECT_NEAR(Quaternion::Squad(0.4f, keys[1], a, b, keys[2]).Norm(), 1, 1e-5f);
    }
}

} // namespace
} // namespace holvek::common
