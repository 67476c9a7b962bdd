/*
 * Moves finite boxes and spheres by a pose; empty and infinite ones stay as they are. A box is
 * refitted to the axes around its moved corners, so repeated rotations can make it grow.
 */
#include "holvek/common/BoundingBox.h"
#include "holvek/common/BoundingSphere.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Transform.h"

namespace holvek::common
{

void BoundingBox::transform(const Transform& pose)
{
    if (m_empty || m_infinite)
        return;
    const Matrix4 m = pose.getMatrix();
    const Vector3& l = m_lower;
    const Vector3& u = m_upper;
    const Vector3 corners[8] = {Vector3(l.x, l.y, l.z), Vector3(l.x, l.y, u.z), Vector3(l.x, u.y, l.z),
                                Vector3(l.x, u.y, u.z), Vector3(u.x, l.y, l.z), Vector3(u.x, l.y, u.z),
                                Vector3(u.x, u.y, l.z), Vector3(u.x, u.y, u.z)};
    // Starting from a moved corner rather than from zero keeps the origin out of the result unless
    // the box reaches it.
    Vector3 lower = m * corners[0];
    Vector3 upper = lower;
    for (int i = 1; i < 8; ++i)
    {
        const Vector3 moved = m * corners[i];
        lower.makeFloor(moved);
        upper.makeCeil(moved);
    }
    m_lower = lower;
    m_upper = upper;
}

// Only a uniform scale keeps a sphere a sphere; the largest factor gives one that still holds the
// scaled volume.
void BoundingSphere::transform(const Transform& pose)
{
    if (m_empty || m_infinite)
        return;
    m_center = pose.getMatrix() * m_center;
    // Scale (1, 3, 2) turns radius 2 into 6.
    m_radius = m_radius * pose.getScale().maxValue();
}

} // namespace holvek::common
