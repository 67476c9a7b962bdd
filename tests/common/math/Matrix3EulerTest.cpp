#include "MathTestSupport.h"

#include "holvek/common/Matrix3.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;

using FromEuler = void (Matrix3::*)(const Radian&, const Radian&, const Radian&);
using ToEuler = bool (Matrix3::*)(Radian&, Radian&, Radian&) const;

struct EulerOrder
{
    const char* name;
    FromEuler from;
    ToEuler to;
    // The axes of the three factors, left to right: RA(a1) * RB(a2) * RC(a3).
    Vector3 axes[3];
};

const EulerOrder ORDERS[] = {
    {"XYZ",
     &Matrix3::FromEulerAnglesXYZ,
     &Matrix3::ToEulerAnglesXYZ,
     {Vector3::UNIT_X(), Vector3::UNIT_Y(), Vector3::UNIT_Z()}},
    {"XZY",
     &Matrix3::FromEulerAnglesXZY,
     &Matrix3::ToEulerAnglesXZY,
     {Vector3::UNIT_X(), Vector3::UNIT_Z(), Vector3::UNIT_Y()}},
    {"YXZ",
     &Matrix3::FromEulerAnglesYXZ,
     &Matrix3::ToEulerAnglesYXZ,
     {Vector3::UNIT_Y(), Vector3::UNIT_X(), Vector3::UNIT_Z()}},
    {"YZX",
     &Matrix3::FromEulerAnglesYZX,
     &Matrix3::ToEulerAnglesYZX,
     {Vector3::UNIT_Y(), Vector3::UNIT_Z(), Vector3::UNIT_X()}},
    {"ZXY",
     &Matrix3::FromEulerAnglesZXY,
     &Matrix3::ToEulerAnglesZXY,
     {Vector3::UNIT_Z(), Vector3::UNIT_X(), Vector3::UNIT_Y()}},
    {"ZYX",
     &Matrix3::FromEulerAnglesZYX,
     &Matrix3::ToEulerAnglesZYX,
     {Vector3::UNIT_Z(), Vector3::UNIT_Y(), Vector3::UNIT_X()}},
};

struct Matrix3Euler : testing::TestWithParam<EulerOrder>
{
    static Matrix3 build(const EulerOrder& order, float a1, float a2, float a3)
    {
        Matrix3 r;
        (r.*order.from)(Radian(a1), Radian(a2), Radian(a3));
        return r;
    }

    // The same rotation from three right-handed turns about the order's axes.
    static Matrix3 turns(const EulerOrder& order, float a1, float a2, float a3)
    {
        Matrix3 r1, r2, r3;
        r1.FromAxisAngle(order.axes[0], Radian(a1));
        r2.FromAxisAngle(order.axes[1], Radian(a2));
        r3.FromAxisAngle(order.axes[2], Radian(a3));
        return r1 * r2 * r3;
    }
};

TEST_P(Matrix3Euler, FromMultipliesTheTurnsInTheOrderOfTheLetters)
{
    const EulerOrder& order = GetParam();
    std::mt19937 generator = test::seededGenerator(10);
    for (int i = 0; i < 50; ++i)
    {
        const float a1 = test::uniform(generator, -3.0f, 3.0f);
        const float a2 = test::uniform(generator, -3.0f, 3.0f);
        const float a3 = test::uniform(generator, -3.0f, 3.0f);
        // Two products of rotations: elements of order 1 with a few float roundings each.
        EXPECT_TRUE(near(build(order, a1, a2, a3), turns(order, a1, a2, a3), 1e-5f));
    }
    // The last letter acts first: a quarter turn about it alone, then one about the first letter.
    const Matrix3 r = build(order, Math::HALF_PI(), 0.0f, Math::HALF_PI());
    Matrix3 first, last;
    first.FromAxisAngle(order.axes[0], Radian(Math::HALF_PI()));
    last.FromAxisAngle(order.axes[2], Radian(Math::HALF_PI()));
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(near(r * v, first * (last * v), 1e-5f));
}

TEST_P(Matrix3Euler, ToInvertsFromWhereTheSolutionIsUnique)
{
    const EulerOrder& order = GetParam();
    std::mt19937 generator = test::seededGenerator(11);
    for (int i = 0; i < 200; ++i)
    {
        const float a1 = test::uniform(generator, -3.1f, 3.1f);
        // Kept 0.05 away from +-pi/2, where a1 and a3 are no longer separable.
        const float a2 = test::uniform(generator, -1.52f, 1.52f);
        const float a3 = test::uniform(generator, -3.1f, 3.1f);
        Radian b1, b2, b3;
        EXPECT_TRUE((build(order, a1, a2, a3).*order.to)(b1, b2, b3));
        // atan2 and asin of elements rounded to 1e-7; asin near its ends magnifies that by
        // 1 / cos(a2) < 20, so 1e-4 radians holds everywhere in this range.
        EXPECT_NEAR(b1.valueRadians(), a1, 1e-4f);
        EXPECT_NEAR(b2.valueRadians(), a2, 1e-4f);
        EXPECT_NEAR(b3.valueRadians(), a3, 1e-4f);
    }
}

TEST_P(Matrix3Euler, GimbalLockKeepsTheRotationWithTheThirdAngleZero)
{
    const EulerOrder& order = GetParam();
    for (const float a2 : {Math::HALF_PI(), -Math::HALF_PI()})
    {
        for (const float a1 : {0.4f, -1.1f, 2.5f})
        {
            // sin(+-HALF_PI()) rounds to exactly +-1, and the element read for a2 is that sine times
            // exact zeros and ones of the other two turns: ASin lands on +-pi/2 exactly.
            Matrix3 locked = build(order, a1, a2, 0.7f);
            Radian b1, b2, b3;
            EXPECT_FALSE((locked.*order.to)(b1, b2, b3)) << "a2 = " << a2;
            EXPECT_EQ(b3.valueRadians(), 0.0f);
            EXPECT_FLOAT_EQ(b2.valueRadians(), a2);
            // Only a1 +- a3 is defined at the lock: the angles found must build the same rotation.
            EXPECT_TRUE(near(build(order, b1.valueRadians(), b2.valueRadians(), b3.valueRadians()), locked, 1e-5f))
                << "a1 = " << a1 << ", a2 = " << a2;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, Matrix3Euler, testing::ValuesIn(ORDERS), holvek::test::CaseName());

TEST(Matrix3EulerZYX, QuarterTurnAboutZ)
{
    Matrix3 r;
    r.FromEulerAnglesZYX(Radian(Math::HALF_PI()), Radian(0.0f), Radian(0.0f));
    EXPECT_TRUE(near(r * Vector3::UNIT_X(), Vector3::UNIT_Y(), ROUNDING));
    Radian a1, a2, a3;
    EXPECT_TRUE(r.ToEulerAnglesZYX(a1, a2, a3));
    EXPECT_FLOAT_EQ(a1.valueRadians(), Math::HALF_PI());
    EXPECT_EQ(a2.valueRadians(), 0.0f);
    EXPECT_EQ(a3.valueRadians(), 0.0f);
}

TEST(Matrix3EulerXYZ, ElementAtOneIsALock)
{
    // m02 = 1: a quarter turn about y, here after a turn of 0.3 about x.
    const Matrix3 r(0, 0, 1, std::sin(0.3f), std::cos(0.3f), 0, -std::cos(0.3f), std::sin(0.3f), 0);
    Radian a1, a2, a3;
    EXPECT_FALSE(r.ToEulerAnglesXYZ(a1, a2, a3));
    EXPECT_EQ(a3.valueRadians(), 0.0f);
    EXPECT_EQ(a2.valueRadians(), Math::HALF_PI());
    EXPECT_FLOAT_EQ(a1.valueRadians(), 0.3f);
}

} // namespace
} // namespace holvek::common
