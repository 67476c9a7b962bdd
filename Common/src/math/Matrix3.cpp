#include "holvek/common/Matrix3.h"

#include <ostream>

namespace holvek::common
{

const float Matrix3::ms_fSvdEpsilon = 1e-04f;
const unsigned int Matrix3::ms_iSvdMaxIterations = 32;

namespace
{

// The tolerance of hasScale on squared column lengths.
constexpr float UNIT_SQUARED_LENGTH_TOLERANCE = 1e-04f;

// Below this squared length of 2 sin(angle) * axis (sin(angle) < 1e-3) ToAxisAngle reads the axis from
// the symmetric part of the matrix instead.
constexpr float NEAR_HALF_TURN_SQUARED = 4e-06f;

// Squared length up to which the antisymmetric part of a half turn is only rounding of elements of
// order 1 (sin(float pi) = -8.7e-8 included).
constexpr float ROUNDING_SQUARED = 1e-12f;

} // namespace

const Matrix3& Matrix3::ZERO()
{
    static const Matrix3 value(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

const Matrix3& Matrix3::IDENTITY()
{
    static const Matrix3 value(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

bool Matrix3::operator==(const Matrix3& other) const
{
    return m[0][0] == other.m[0][0] && m[0][1] == other.m[0][1] && m[0][2] == other.m[0][2] &&
           m[1][0] == other.m[1][0] && m[1][1] == other.m[1][1] && m[1][2] == other.m[1][2] &&
           m[2][0] == other.m[2][0] && m[2][1] == other.m[2][1] && m[2][2] == other.m[2][2];
}

bool Matrix3::Inverse(Matrix3& inverse, float tolerance) const
{
    // The adjugate: transposed cofactors.
    const Matrix3 adjugate(m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                           m[0][1] * m[1][2] - m[0][2] * m[1][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                           m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                           m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                           m[0][0] * m[1][1] - m[0][1] * m[1][0]);
    const float det = m[0][0] * adjugate.m[0][0] + m[0][1] * adjugate.m[1][0] + m[0][2] * adjugate.m[2][0];
    if (std::fabs(det) <= tolerance)
        return false;
    inverse = adjugate * (1.0f / det);
    return true;
}

Matrix3 Matrix3::Inverse(float tolerance) const
{
    Matrix3 inverse = ZERO();
    Inverse(inverse, tolerance);
    return inverse;
}

float Matrix3::Determinant() const
{
    const float cofactor00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float cofactor01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float cofactor02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    return m[0][0] * cofactor00 + m[0][1] * cofactor01 + m[0][2] * cofactor02;
}

void Matrix3::ToAxisAngle(Vector3& axis, Radian& angle) const
{
    // cos(angle) = (trace - 1) / 2 for a rotation.
    angle = Math::ACos((m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f);
    if (!(angle.valueRadians() > 0.0f))
    {
        // The identity: any axis serves.
        axis = Vector3(1.0f, 0.0f, 0.0f);
        return;
    }
    // The antisymmetric part of R is sin(angle) times the cross-product matrix of the axis.
    const Vector3 twiceSinAxis(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
    if (angle.valueRadians() < Math::PI() && twiceSinAxis.squaredLength() >= NEAR_HALF_TURN_SQUARED)
    {
        axis = twiceSinAxis;
        axis.normalise();
        return;
    }
    // A half turn: R = 2 a a^T - I, so the axis comes from the largest diagonal element, which keeps
    // the square root away from zero. Turns within about 1e-3 of a half turn take this way too: their
    // antisymmetric part is so small that rounding would decide its direction.
    // Ties go to the earlier axis.
    int largest = m[0][0] >= m[1][1] ? 0 : 1;
    if (!(m[largest][largest] >= m[2][2]))
        largest = 2;
    if (largest == 0)
    {
        axis.x = 0.5f * std::sqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f);
        const float half = 0.5f / axis.x;
        axis.y = half * m[0][1];
        axis.z = half * m[0][2];
    }
    else if (largest == 1)
    {
        axis.y = 0.5f * std::sqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f);
        const float half = 0.5f / axis.y;
        axis.x = half * m[0][1];
        axis.z = half * m[1][2];
    }
    else
    {
        axis.z = 0.5f * std::sqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f);
        const float half = 0.5f / axis.z;
        axis.x = half * m[0][2];
        axis.y = half * m[1][2];
    }
    // Short of a half turn, a and -a are different turns: the antisymmetric part, where it rises above
    // rounding, tells which one this is.
    if (twiceSinAxis.squaredLength() > ROUNDING_SQUARED && axis.dotProduct(twiceSinAxis) < 0.0f)
        axis = -axis;
}

void Matrix3::ToAxisAngle(Vector3& axis, Degree& angle) const
{
    Radian radians;
    ToAxisAngle(axis, radians);
    angle = radians.valueRadians() * Math::fRad2Deg();
}

void Matrix3::FromAxisAngle(const Vector3& axis, const Radian& angle)
{
    const float c = std::cos(angle.valueRadians());
    const float s = std::sin(angle.valueRadians());
    const float t = 1.0f - c;
    m[0][0] = c + t * axis.x * axis.x;
    m[0][1] = t * axis.x * axis.y - s * axis.z;
    m[0][2] = t * axis.x * axis.z + s * axis.y;
    m[1][0] = t * axis.x * axis.y + s * axis.z;
    m[1][1] = c + t * axis.y * axis.y;
    m[1][2] = t * axis.y * axis.z - s * axis.x;
    m[2][0] = t * axis.x * axis.z - s * axis.y;
    m[2][1] = t * axis.y * axis.z + s * axis.x;
    m[2][2] = c + t * axis.z * axis.z;
}

void Matrix3::TensorProduct(const Vector3& u, const Vector3& v, Matrix3& product)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product.m[r][c] = u[r] * v[c];
}

bool Matrix3::hasScale() const
{
    for (int c = 0; c < 3; ++c)
    {
        const float squaredLength = m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c];
        if (!Math::floatEqual(squaredLength, 1.0f, UNIT_SQUARED_LENGTH_TOLERANCE))
            return true;
    }
    return false;
}

void Matrix3::swap(Matrix3& other)
{
    if (&other == this)
        return;
    const Matrix3 t = other;
    other = *this;
    *this = t;
}

std::ostream& operator<<(std::ostream& stream, const Matrix3& a)
{
    stream << "Matrix3(" << a.m[0][0] << ", " << a.m[0][1] << ", " << a.m[0][2] << ", " << a.m[1][0] << ", "
           << a.m[1][1] << ", " << a.m[1][2] << ", " << a.m[2][0] << ", " << a.m[2][1] << ", " << a.m[2][2] << ")";
    return stream;
}

} // namespace holvek::common
