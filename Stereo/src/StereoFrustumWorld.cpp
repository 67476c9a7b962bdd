#include "holvek/stereo/StereoFrustum.h"

#include "holvek/common/Matrix3.h"

// Where world space lies: the view matrices are built from display-aligned eyes, so the world they
// see is tracker space moved by the viewport-centre offset, turned back through the display's own
// rotation and the view rotation, and scaled by the world scale.

namespace holvek::stereo
{

using common::Matrix3;
using common::Matrix4;

void StereoFrustum::getTrackerToWorldTransform(Matrix4& trackerToWorld)
{
    recalculateIfNeeded();
    // It depends on the display, the world scale and head tracking alone, not on the head: kept
    // until one of those changes.
    if (!m_trackerToWorldChanged)
    {
        trackerToWorld = m_trackerToWorld;
        return;
    }
    // A view matrix is V with translation -(s * R^T * (eye - c)); the eye must land on its origin,
    // so a tracker point p sits at s * V^T * R^T * (p - c) in world space.
    Matrix3 inverseDisplayRotation;
    m_inverseDisplayRotation.extract3x3Matrix(inverseDisplayRotation);
    const Matrix3 turn = m_viewRotation.Transpose() * inverseDisplayRotation * m_worldScale;
    // Untracked eyes are not moved to the viewport centre, and neither is the world.
    const common::Vector3 origin = m_headTrackingEnabled ? m_viewportCentre : common::Vector3::ZERO();
    m_trackerToWorld = Matrix4(turn);
    m_trackerToWorld.setTrans(-(turn * origin));
    m_trackerToWorldChanged = false;
    trackerToWorld = m_trackerToWorld;
}

} // namespace holvek::stereo
