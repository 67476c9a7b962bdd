/*
 * Blends between unit quaternions, along the arc or along the chord, and builds smooth curves
 * through a series of them. Squad layers three Slerp calls, and Intermediate prepares the inner
 * control points it takes. Where shortestPath is set, an end with a negative dot product is
 * negated first, which keeps its rotation but shortens the way.
 */
#include "holvek/common/Quaternion.h"

namespace holvek::common
{

Quaternion Quaternion::Slerp(float t, const Quaternion& p, const Quaternion& q, bool shortestPath)
{
    float cosine = p.Dot(q);
    Quaternion target = q;
    if (cosine < 0.0f && shortestPath)
    {
        cosine = -cosine;
        target = -q;
    }
    if (Math::Abs(cosine) < 1.0f - Math::SQRT_EPSILON())
    {
        const float sine = std::sqrt(1.0f - cosine * cosine);
        const float angle = std::atan2(sine, cosine);
        const float invSine = 1.0f / sine;
        // The weights keep the result at unit length and the speed even: at 60 degrees and t = 0.5
        // both are 0.5 / 0.866 = 0.577.
        const float coefficientP = std::sin((1.0f - t) * angle) * invSine;
        const float coefficientQ = std::sin(t * angle) * invSine;
        return coefficientP * p + coefficientQ * target;
    }
    // Nearly parallel: the sine is too small to divide by, and the chord is as good as the arc.
    Quaternion result = (1.0f - t) * p + t * target;
    result.normalise();
    return result;
}

Quaternion Quaternion::SlerpExtraSpins(float t, const Quaternion& p, const Quaternion& q, int extraSpins)
{
    const float angle = Math::ACos(p.Dot(q)).valueRadians();
    if (Math::Abs(angle) < Math::SQRT_EPSILON())
        return p;
    const float sine = std::sin(angle);
    // Half a circle of phase per spin is one full turn of the rotation. At t = 1 an odd count ends
    // on -q, which is the same rotation as q.
    const float phase = Math::PI() * static_cast<float>(extraSpins) * t;
    const float invSine = 1.0f / sine;
    const float coefficientP = std::sin((1.0f - t) * angle - phase) * invSine;
    const float coefficientQ = std::sin(t * angle + phase) * invSine;
    return coefficientP * p + coefficientQ * q;
}

Quaternion Quaternion::nlerp(float t, const Quaternion& p, const Quaternion& q, bool shortestPath)
{
    Quaternion result;
    if (p.Dot(q) < 0.0f && shortestPath)
        result = p + t * ((-q) - p);
    else
        result = p + t * (q - p);
    // The chord runs inside the unit sphere, so the length is restored; the turning speed is not
    // constant over t.
    result.normalise();
    return result;
}

Quaternion Quaternion::Squad(float t, const Quaternion& p, const Quaternion& a, const Quaternion& b,
                             const Quaternion& q, bool shortestPath)
{
    // Zero at both ends and 0.5 at the middle, so the curve meets p and q exactly and the inner
    // points only bend it between.
    const float slerpT = 2.0f * t * (1.0f - t);
    const Quaternion outer = Slerp(t, p, q, shortestPath);
    const Quaternion inner = Slerp(t, a, b, false);
    return Slerp(slerpT, outer, inner, false);
}

void Quaternion::Intermediate(const Quaternion& q0, const Quaternion& q1, const Quaternion& q2, Quaternion& a,
                              Quaternion& b)
{
    const Quaternion q1Inverse = q1.UnitInverse();
    const Quaternion p0 = q0.UnitInverse() * q1;
    const Quaternion p1 = q1Inverse * q2;
    // Compares the step into q1 with the step out of it. Equal steps cancel, and a and b both
    // become q1.
    const Quaternion arg = 0.25f * (p0.Log() - p1.Log());
    a = q1 * arg.Exp();
    b = q1 * (-arg).Exp();
}

} // namespace holvek::common
