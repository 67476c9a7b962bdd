#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Math.h"
#include "holvek/common/Radian.h"

#include <iosfwd>

namespace holvek::common
{

/// An angle in degrees. Arithmetic with a Radian converts the Radian to degrees first.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Degree
{
public:
    /// Construction and assignment from degrees (a float), another Degree or a Radian (converted).
    ///@{
    explicit Degree(float d = 0.0f) : m_deg(d) {}
    // Implicit on purpose of use: the comparisons below have no Radian overload and accept a
    // Radian through this conversion.
    Degree(const Radian& r) : m_deg(r.valueDegrees()) {}
    Degree(const Degree& d) = default;
    Degree& operator=(float d)
    {
        m_deg = d;
        return *this;
    }
    Degree& operator=(const Degree& d) = default;
    Degree& operator=(const Radian& r)
    {
        m_deg = r.valueDegrees();
        return *this;
    }
    ///@}

    /// The angle in degrees, or converted to radians.
    ///@{
    float valueDegrees() const { return m_deg; }
    float valueRadians() const { return m_deg * Math::fDeg2Rad(); }
    ///@}

    /// Arithmetic in degrees; a Radian operand is converted to degrees first.
    ///@{
    const Degree& operator+() const { return *this; }
    Degree operator-() const { return Degree(-m_deg); }
    // The sum is not wrapped: 350 plus 20 holds 370, which does not equal Degree(10).
    Degree operator+(const Degree& d) const { return Degree(m_deg + d.m_deg); }
    Degree operator+(const Radian& r) const { return Degree(m_deg + r.valueDegrees()); }
    Degree operator-(const Degree& d) const { return Degree(m_deg - d.m_deg); }
    Degree operator-(const Radian& r) const { return Degree(m_deg - r.valueDegrees()); }
    Degree& operator+=(const Degree& d)
    {
        m_deg += d.m_deg;
        return *this;
    }
    Degree& operator+=(const Radian& r)
    {
        m_deg += r.valueDegrees();
        return *this;
    }
    Degree& operator-=(const Degree& d)
    {
        m_deg -= d.m_deg;
        return *this;
    }
    Degree& operator-=(const Radian& r)
    {
        m_deg -= r.valueDegrees();
        return *this;
    }
    Degree operator*(float f) const { return Degree(m_deg * f); }
    Degree operator*(const Degree& d) const { return Degree(m_deg * d.m_deg); }
    Degree& operator*=(float f)
    {
        m_deg *= f;
        return *this;
    }
    Degree operator/(float f) const { return Degree(m_deg / f); }
    Degree& operator/=(float f)
    {
        m_deg /= f;
        return *this;
    }
    ///@}

    /// Comparison of the values in degrees, exact.
    ///@{
    bool operator<(const Degree& d) const { return m_deg < d.m_deg; }
    bool operator<=(const Degree& d) const { return m_deg <= d.m_deg; }
    // Exact float comparison, so an angle that went through radians and back can differ by
    // rounding and compare unequal.
    bool operator==(const Degree& d) const { return m_deg == d.m_deg; }
    bool operator!=(const Degree& d) const { return m_deg != d.m_deg; }
    bool operator>=(const Degree& d) const { return m_deg >= d.m_deg; }
    bool operator>(const Degree& d) const { return m_deg > d.m_deg; }
    ///@}

private:
    float m_deg;
};

/// Writes "Degree(" value ")" in the stream's current float formatting.
/// \relates Degree
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Degree& d);

// Defined here because the body calls valueRadians, which needs the complete Degree class; inline
// allows the header in several source files.
inline Radian::Radian(const Degree& d) : m_rad(d.valueRadians()) {}

inline Radian& Radian::operator=(const Degree& d)
{
    m_rad = d.valueRadians();
    return *this;
}

} // namespace holvek::common
