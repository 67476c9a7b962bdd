#include "holvek/common/Matrix3.h"

// Euler angles: FromEulerAnglesABC(a1, a2, a3) = RA(a1) * RB(a2) * RC(a3), and its inverses.

namespace holvek::common
{

namespace
{

Matrix3 rotationX(const Radian& angle)
{
    const float c = std::cos(angle.valueRadians());
    const float s = std::sin(angle.valueRadians());
    return Matrix3(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

Matrix3 rotationY(const Radian& angle)
{
    const float c = std::cos(angle.valueRadians());
    const float s = std::sin(angle.valueRadians());
    return Matrix3(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

Matrix3 rotationZ(const Radian& angle)
{
    const float c = std::cos(angle.valueRadians());
    const float s = std::sin(angle.valueRadians());
    return Matrix3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The elements from which one order's angles are read: a2 = asin(sinA2), a1 = atan2(a1Y, a1X),
// a3 = atan2(a3Y, a3X). At a2 = +-pi/2 only a1 - a3 (or a1 + a3) is defined; with a3 = 0 it is read as
// atan2(lockY, lockX) for a2 = +pi/2 and as atan2(lockNegativeY, lockNegativeX) for a2 = -pi/2. Each
// pair is worked out from RA(a1) * RB(+-pi/2) * RC(a3) for its order, so that the angles returned at
// the lock rebuild the same rotation.
struct EulerTerms
{
    float sinA2;
    float a1Y, a1X;
    float a3Y, a3X;
    float lockY, lockX;
    float lockNegativeY, lockNegativeX;
};

bool solveEuler(const EulerTerms& t, Radian& a1, Radian& a2, Radian& a3)
{
    a2 = Math::ASin(t.sinA2);
    const float halfPi = Math::HALF_PI();
    if (a2.valueRadians() < halfPi && a2.valueRadians() > -halfPi)
    {
        a1 = Math::ATan2(t.a1Y, t.a1X);
        a3 = Math::ATan2(t.a3Y, t.a3X);
        return true;
    }
    // Gimbal lock: the solution is not unique, so a3 is taken as 0.
    a1 = a2.valueRadians() >= halfPi ? Math::ATan2(t.lockY, t.lockX) : Math::ATan2(t.lockNegativeY, t.lockNegativeX);
    a3 = 0.0f;
    return false;
}

} // namespace

bool Matrix3::ToEulerAnglesXYZ(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({m[0][2], -m[1][2], m[2][2], -m[0][1], m[0][0], m[1][0], m[1][1], -m[1][0], m[1][1]}, a1, a2, a3);
}

bool Matrix3::ToEulerAnglesXZY(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({-m[0][1], m[2][1], m[1][1], m[0][2], m[0][0], m[2][0], m[2][2], -m[2][0], m[2][2]}, a1, a2, a3);
}

bool Matrix3::ToEulerAnglesYXZ(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({-m[1][2], m[0][2], m[2][2], m[1][0], m[1][1], m[0][1], m[0][0], -m[0][1], m[0][0]}, a1, a2, a3);
}

bool Matrix3::ToEulerAnglesYZX(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({m[1][0], -m[2][0], m[0][0], -m[1][2], m[1][1], m[2][1], m[2][2], -m[2][1], m[2][2]}, a1, a2, a3);
}

bool Matrix3::ToEulerAnglesZXY(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({m[2][1], -m[0][1], m[1][1], -m[2][0], m[2][2], m[0][2], m[0][0], -m[0][2], m[0][0]}, a1, a2, a3);
}

bool Matrix3::ToEulerAnglesZYX(Radian& a1, Radian& a2, Radian& a3) const
{
    return solveEuler({-m[2][0], m[1][0], m[0][0], m[2][1], m[2][2], -m[0][1], m[0][2], -m[0][1], -m[0][2]}, a1, a2,
                      a3);
}

void Matrix3::FromEulerAnglesXYZ(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationX(a1) * rotationY(a2) * rotationZ(a3);
}

void Matrix3::FromEulerAnglesXZY(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationX(a1) * rotationZ(a2) * rotationY(a3);
}

void Matrix3::FromEulerAnglesYXZ(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationY(a1) * rotationX(a2) * rotationZ(a3);
}

void Matrix3::FromEulerAnglesYZX(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationY(a1) * rotationZ(a2) * rotationX(a3);
}

void Matrix3::FromEulerAnglesZXY(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationZ(a1) * rotationX(a2) * rotationY(a3);
}

void Matrix3::FromEulerAnglesZYX(const Radian& a1, const Radian& a2, const Radian& a3)
{
    *this = rotationZ(a1) * rotationY(a2) * rotationX(a3);
}

} // namespace holvek::common
