#include "holvek/common/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace holvek::common
{

namespace
{

// The rotation of the upper 3x3 of an affine matrix whose rows are scaled by rowScale (its row lengths).
// The rows are brought back to unit length first: the quaternion of a scaled matrix is not the
// quaternion of its rotation scaled, so normalising it afterwards would not undo the scale.
Quaternion unscaledRotation(const Matrix4& transform, const Vector3& rowScale)
{
    Matrix3 rotation;
    transform.extract3x3Matrix(rotation);
    for (std::size_t r = 0; r < 3; ++r)
    {
        const float invLength = 1.0f / rowScale[r];
        rotation.m[r][0] *= invLength;
        rotation.m[r][1] *= invLength;
        rotation.m[r][2] *= invLength;
    }
    Quaternion q(rotation);
    q.normalise();
    return q;
}

// Four floats handled alike, lane by lane (one SSE register on both targets); each lane is rounded
// as its scalar expression would be.
using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(Quaternion) == sizeof(Lanes) && std::is_trivially_copyable_v<Quaternion>,
              "a quaternion is four floats w, x, y, z");

// Quaternion::Inverse: (w, -x, -y, -z) / Norm(), or zero for a zero quaternion; one division of four
// lanes in place of four.
inline Lanes inverseLanes(const Quaternion& q, float norm)
{
    if (!(norm > 0.0f))
        return Lanes{0.0f, 0.0f, 0.0f, 0.0f};
    return Lanes{q.w, -q.x, -q.y, -q.z} / Lanes{norm, norm, norm, norm};
}

// The square roots of four lanes at once where the targets have SSE (both do).
inline Lanes squareRoots(Lanes v)
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

inline Lanes conjugate(const Quaternion& q)
{
    return Lanes{q.w, -q.x, -q.y, -q.z};
}

// The unit quaternion of q's rotation (w, x, y, z in lanes 0 to 3) with the sign Quaternion(Matrix3)
// gives it from the rotation matrix: w positive while the trace 4 w^2 - 1 is, otherwise the component
// of the largest diagonal element 2 (w^2 + c^2) - 1, that is of the largest square, positive (of
// equal ones the first). Branches, not selects: a tracked pose turns by little from one frame to the
// next, so the choice repeats and is predicted; the common case (a turn of under 120 degrees) tests
// w alone. inverseLength is 1 / |q|.
inline Quaternion asFromMatrix(Lanes q, float inverseLength)
{
    const Lanes u = q * Lanes{inverseLength, inverseLength, inverseLength, inverseLength};
    const float w = u[0];
    float leading = w;
    if (!(w * w > 0.25f))
    {
        const float x = u[1], y = u[2], z = u[3];
        const float xx = x * x, yy = y * y, zz = z * z;
        leading = zz > std::max(xx, yy) ? z : yy > xx ? y : x;
    }
    // The four lanes are w, x, y, z in the quaternion's own order: one store.
    const Lanes result = std::signbit(leading) ? -u : u;
    Quaternion quaternion;
    std::memcpy(static_cast<void*>(&quaternion), &result, sizeof quaternion);
    return quaternion;
}

} // namespace

Transform::Transform()
    : m_position(Vector3::ZERO()), m_scale(Vector3::UNIT_SCALE()), m_orientation(Quaternion::IDENTITY()),
      m_linearVelocity(Vector3::ZERO()), m_angularVelocity(Quaternion::IDENTITY())
{
}

Transform::Transform(const Vector3& position, const Vector3& scale, const Quaternion& orientation,
                     const Vector3& linearVelocity, const Quaternion& angularVelocity)
    : m_position(position), m_scale(scale), m_orientation(orientation), m_linearVelocity(linearVelocity),
      m_angularVelocity(angularVelocity)
{
}

Transform::Transform(const Matrix4& transform, const Matrix4& velocity)
    : m_position(transform.getTrans()), m_scale(transform.getScale()),
      m_orientation(unscaledRotation(transform, m_scale)), m_linearVelocity(velocity.getTrans()),
      m_angularVelocity(velocity.extractQuaternion())
{
    m_angularVelocity.normalise();
}

Transform::~Transform() = default;

void Transform::translate(const Vector3& offset)
{
    m_position += offset;
}

void Transform::rotate(const Quaternion& rotation)
{
    m_orientation = m_orientation * rotation;
    m_orientation.normalise();
}

void Transform::scale(float factor)
{
    m_scale = m_scale * factor;
}

Matrix4 Transform::getMatrix() const
{
    Matrix4 matrix;
    matrix.makeTransform(m_position, m_scale, m_orientation);
    return matrix;
}

Matrix4 Transform::getVelocityMatrix() const
{
    Matrix4 matrix;
    matrix.makeTransform(m_linearVelocity, Vector3::UNIT_SCALE(), m_angularVelocity);
    return matrix;
}

Transform Transform::inverse() const
{
    // What Transform(makeInverseTransform(position, scale, orientation), makeInverseTransform(linear
    // velocity, unit scale, angular velocity)) gives, worked out on the fields instead of through the
    // two matrices: the translations are the same expressions (the same bits), the scale is the
    // length of each row of diag(1 / scale) R, which is |1 / scale| (the matrix route rounds the row
    // lengths a little), and the orientations are the normalised inverses with the sign the
    // matrix-to-quaternion conversion would give them (within a few units in the last place). The
    // velocity's unit scale multiplies by exactly 1, so it is left out.
    const Lanes invScale = Lanes{1.0f, 1.0f, 1.0f, 1.0f} / Lanes{m_scale.x, m_scale.y, m_scale.z, 1.0f};
    // Quaternion::Norm of the orientation in lane 0 and of the angular velocity in lane 1, each
    // summed in its order.
    const Quaternion& o = m_orientation;
    const Quaternion& v = m_angularVelocity;
    const Lanes w{o.w, v.w, 1.0f, 1.0f}, x{o.x, v.x, 0.0f, 0.0f}, y{o.y, v.y, 0.0f, 0.0f}, z{o.z, v.z, 0.0f, 0.0f};
    const Lanes norms = w * w + x * x + y * y + z * z;
    const Lanes invRotation = inverseLanes(o, norms[0]);
    const Lanes invAngular = inverseLanes(v, norms[1]);
    // The unit inverses straight from the fields, (w, -x, -y, -z) / |q|, the two lengths with one
    // division: off the division of the inverses, which only the translations need.
    const Lanes inverseLengths = Lanes{1.0f, 1.0f, 1.0f, 1.0f} / squareRoots(norms);
    const Quaternion rotation(invRotation[0], invRotation[1], invRotation[2], invRotation[3]);
    const Quaternion angular(invAngular[0], invAngular[1], invAngular[2], invAngular[3]);
    return Transform(rotation * ((-m_position) * Vector3(invScale[0], invScale[1], invScale[2])),
                     Vector3(std::fabs(invScale[0]), std::fabs(invScale[1]), std::fabs(invScale[2])),
                     asFromMatrix(conjugate(m_orientation), inverseLengths[0]), angular * (-m_linearVelocity),
                     asFromMatrix(conjugate(m_angularVelocity), inverseLengths[1]));
}

Transform Transform::operator*(const Transform& child) const
{
    // Built in place: default construction first would cost the five shared constants for nothing.
    return Transform(m_orientation * (m_scale * child.m_position) + m_position, m_scale * child.m_scale,
                     m_orientation * child.m_orientation, m_angularVelocity * child.m_linearVelocity + m_linearVelocity,
                     m_angularVelocity * child.m_angularVelocity);
}

bool Transform::operator==(const Transform& other) const
{
    return m_position == other.m_position && m_scale == other.m_scale && m_orientation == other.m_orientation &&
           m_linearVelocity == other.m_linearVelocity && m_angularVelocity == other.m_angularVelocity;
}

bool Transform::equals(const Transform& other) const
{
    const float tolerance = Math::SQRT_EPSILON();
    const Radian angleTolerance(tolerance);
    // All five tests are made; the result is their conjunction.
    const bool position = m_position.positionEquals(other.m_position, tolerance);
    const bool scale = m_scale.positionEquals(other.m_scale, tolerance);
    const bool orientation = m_orientation.equals(other.m_orientation, angleTolerance);
    const bool linearVelocity = m_linearVelocity.positionEquals(other.m_linearVelocity, tolerance);
    const bool angularVelocity = m_angularVelocity.equals(other.m_angularVelocity, angleTolerance);
    return position && scale && orientation && linearVelocity && angularVelocity;
}

const Transform& Transform::IDENTITY()
{
    static const Transform identity;
    return identity;
}

} // namespace holvek::common
