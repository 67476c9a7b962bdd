#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"

#include <iosfwd>

namespace holvek::common
{

class Degree;

/// An angle in radians. Converts implicitly from and to Degree, so either kind can be passed where an
/// angle is expected.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Radian
{
public:
    /// Construction and assignment from radians (a float), another Radian or a Degree (converted).
    ///@{
    explicit Radian(float r = 0.0f) : m_rad(r) {}
    Radian(const Degree& d);
    Radian& operator=(float r)
    {
        m_rad = r;
        return *this;
    }
    Radian& operator=(const Radian& r) = default;
    Radian(const Radian& r) = default;
    Radian& operator=(const Degree& d);
    ///@}

    /// The angle in radians, or converted to degrees.
    ///@{
    float valueRadians() const { return m_rad; }
    float valueDegrees() const { return m_rad * Math::fRad2Deg(); }
    ///@}

    /// Arithmetic in radians; a Degree converts to Radian implicitly.
    ///@{
    const Radian& operator+() const { return *this; }
    Radian operator-() const { return Radian(-m_rad); }
    Radian operator+(const Radian& r) const { return Radian(m_rad + r.m_rad); }
    Radian operator-(const Radian& r) const { return Radian(m_rad - r.m_rad); }
    Radian& operator+=(const Radian& r)
    {
        m_rad += r.m_rad;
        return *this;
    }
    Radian& operator-=(const Radian& r)
    {
        m_rad -= r.m_rad;
        return *this;
    }
    Radian operator*(float f) const { return Radian(m_rad * f); }
    Radian operator*(const Radian& r) const { return Radian(m_rad * r.m_rad); }
    Radian& operator*=(float f)
    {
        m_rad *= f;
        return *this;
    }
    Radian operator/(float f) const { return Radian(m_rad / f); }
    Radian& operator/=(float f)
    {
        m_rad /= f;
        return *this;
    }
    ///@}

    /// Comparison of the values in radians, exact.
    ///@{
    bool operator<(const Radian& r) const { return m_rad < r.m_rad; }
    bool operator<=(const Radian& r) const { return m_rad <= r.m_rad; }
    bool operator==(const Radian& r) const { return m_rad == r.m_rad; }
    bool operator!=(const Radian& r) const { return m_rad != r.m_rad; }
    bool operator>=(const Radian& r) const { return m_rad >= r.m_rad; }
    bool operator>(const Radian& r) const { return m_rad > r.m_rad; }
    ///@}

private:
    float m_rad;
};

/// Writes "Radian(" value ")" in the stream's current float formatting.
/// \relates Radian
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Radian& r);

} // namespace holvek::common

// The members of Radian that take a Degree are defined beside Degree.
#include "holvek/common/Degree.h"
