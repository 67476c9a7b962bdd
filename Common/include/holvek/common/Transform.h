#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector3.h"

namespace holvek::common
{

/// A pose (position, scale, orientation) with its velocity (linear and angular). The pose maps a
/// local point p to position + orientation * (scale * p), componentwise scale; the velocity is a
/// second pose of the same shape with unit scale.
///
/// Thread safety: a plain value: any thread; one object is shared between threads only for reading.
class HV_COMMON_API Transform
{
public:
    /// Position ZERO, scale UNIT_SCALE, orientation IDENTITY, no velocity.
    Transform();
    /// From its five fields; by default no velocity (linear ZERO, angular IDENTITY).
    Transform(const Vector3& position, const Vector3& scale, const Quaternion& orientation,
              const Vector3& linearVelocity = Vector3::ZERO(),
              const Quaternion& angularVelocity = Quaternion::IDENTITY());
    /// From an affine pose matrix and a velocity matrix: translations, the row lengths of the
    /// pose's upper 3x3 as the scale, and the normalised rotations of both.
    Transform(const Matrix4& transform, const Matrix4& velocity);
    /// Copies and destroys as a value.
    ///@{
    Transform(const Transform& other) = default;
    Transform& operator=(const Transform& other) = default;
    virtual ~Transform();
    ///@}

    /// The five fields, set and read as they are.
    ///@{
    void setPosition(const Vector3& position) { m_position = position; }
    const Vector3& getPosition() const { return m_position; }
    void setScale(const Vector3& scale) { m_scale = scale; }
    const Vector3& getScale() const { return m_scale; }
    void setOrientation(const Quaternion& orientation) { m_orientation = orientation; }
    const Quaternion& getOrientation() const { return m_orientation; }
    void setLinearVelocity(const Vector3& linearVelocity) { m_linearVelocity = linearVelocity; }
    const Vector3& getLinearVelocity() const { return m_linearVelocity; }
    void setAngularVelocity(const Quaternion& angularVelocity) { m_angularVelocity = angularVelocity; }
    const Quaternion& getAngularVelocity() const { return m_angularVelocity; }
    ///@}

    /// position += offset.
    void translate(const Vector3& offset);
    /// orientation = orientation * rotation, normalised: rotation acts first, in local axes.
    void rotate(const Quaternion& rotation);
    /// Multiplies every scale component by factor.
    void scale(float factor);

    /// Matrix4::makeTransform(position, scale, orientation): scale, then rotate, then translate.
    Matrix4 getMatrix() const;
    /// Matrix4::makeTransform(linearVelocity, UNIT_SCALE, angularVelocity).
    Matrix4 getVelocityMatrix() const;

    /// The inverse pose and velocity, built from Matrix4::makeInverseTransform; exact for uniform
    /// scale.
    Transform inverse() const;
    /// This (the parent) composed with child: the child's pose is mapped through this one; scales
    /// multiply componentwise and the orientation product is not normalised.
    Transform operator*(const Transform& child) const;

    /// Exact comparison of all five fields.
    ///@{
    bool operator==(const Transform& other) const;
    bool operator!=(const Transform& other) const { return !operator==(other); }
    ///@}

    /// Within SQRT_EPSILON: positions, scales and linear velocities per component, rotations by
    /// angle.
    bool equals(const Transform& other) const;

    /// The shared default transform, built on first use.
    static const Transform& IDENTITY();

private:
    Vector3 m_position;
    Vector3 m_scale;
    Quaternion m_orientation;
    Vector3 m_linearVelocity;
    Quaternion m_angularVelocity;
};

} // namespace holvek::common
