#include "holvek/common/Transform.h"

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
    Matrix4 pose;
    pose.makeInverseTransform(m_position, m_scale, m_orientation);
    Matrix4 velocity;
    velocity.makeInverseTransform(m_linearVelocity, Vector3::UNIT_SCALE(), m_angularVelocity);
    return Transform(pose, velocity);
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
