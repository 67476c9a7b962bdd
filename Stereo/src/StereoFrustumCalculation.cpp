#include "holvek/stereo/StereoFrustum.h"

#include "Implementation/ViewportGeometry.h"

#include "holvek/common/Math.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Radian.h"

// The recalculation of a frustum. Every result is float and its rounding is part of the contract,
// so each step is evaluated exactly in the order written, with the library's own matrix operations.

namespace holvek::stereo
{

using common::Math;
using common::Matrix3;
using common::Matrix4;
using common::Radian;
using common::Vector2;
using common::Vector3;
namespace implementation = common::implementation;

namespace
{

Radian radians(float degrees)
{
    return Radian(degrees * Math::fDeg2Rad());
}

float degrees(const Radian& angle)
{
    return angle.valueRadians() * Math::fRad2Deg();
}

// The 4x4 identity with an upper-left 3x3 and a translation column.
Matrix4 affine(const Matrix3& rotation, const Vector3& translation)
{
    Matrix4 result(rotation);
    result.setTrans(translation);
    return result;
}

} // namespace

void StereoFrustum::buildOffAxisFrustum(Matrix4& projection, float left, float right, float bottom, float top,
                                        float nearClip, float farClip)
{
    projection.set(2.0f * nearClip / (right - left), 0.0f, (right + left) / (right - left), 0.0f, //
                   0.0f, 2.0f * nearClip / (top - bottom), (top + bottom) / (top - bottom), 0.0f, //
                   0.0f, 0.0f, (farClip + nearClip) / (nearClip - farClip),
                   2.0f * farClip * nearClip / (nearClip - farClip), //
                   0.0f, 0.0f, -1.0f, 0.0f);
}

void StereoFrustum::calculateEyeFrustum(StereoEye eye, float nearClip, float farClip)
{
    // The viewport rectangle seen from the eye, scaled back to the near distance.
    const Vector3& e = m_eyePositions[eye];
    const float k = nearClip / e.z;
    Bounds& bounds = m_bounds[eye];
    bounds.left = (-m_halfWidth - e.x) * k * m_worldScale;
    bounds.right = (m_halfWidth - e.x) * k * m_worldScale;
    bounds.top = (m_halfHeight - e.y) * k * m_worldScale;
    bounds.bottom = (-m_halfHeight - e.y) * k * m_worldScale;
    bounds.nearClip = nearClip * m_worldScale;
    bounds.farClip = farClip * m_worldScale;
    buildOffAxisFrustum(m_projectionMatrices[eye], bounds.left, bounds.right, bounds.bottom, bounds.top,
                        bounds.nearClip, bounds.farClip);
}

void StereoFrustum::calculateDisplaySpaces()
{
    // Half extents of the viewport on the display.
    m_halfWidth = m_viewportSizeInMeters.x * 0.5f * m_fieldOfViewScale;
    m_halfHeight = m_viewportSizeInMeters.y * 0.5f * m_fieldOfViewScale;

    // The display's rotation in tracker space, and the offset of the viewport centre from the display
    // centre, as DisplayInfo::getViewportOffset computes them.
    const Matrix3 displayRotation = implementation::displayRotation(m_displayAngle.x, m_displayAngle.y);
    const Vector2 fraction = implementation::viewportCentreFraction(
        m_viewportPosition.x - m_displayPosition.x, m_viewportPosition.y - m_displayPosition.y,
        m_viewportSizeInPixels.x, m_viewportSizeInPixels.y, m_displayResolution.x, m_displayResolution.y);
    m_viewportCentre =
        implementation::viewportCentreOffset(displayRotation, fraction, m_displaySize.x, m_displaySize.y);

    // Tracker to display space, and the rotation back to display-aligned axes.
    m_trackerToDisplay = affine(displayRotation, m_displayOffset).inverse();
    m_inverseDisplayRotation = Matrix4(displayRotation.Transpose());

    // One view rotation for all eyes: the direction from the tracker origin to the display centre,
    // less the display's own angles (the turn of DisplayInfo::getTrackerToCameraSpaceTransform).
    const implementation::TurnTowardDisplay turn = implementation::turnTowardDisplay(m_displayOffset);
    const float yaw = -degrees(Radian(turn.yaw));
    const float pitch = degrees(Radian(turn.pitch));
    m_viewRotation.FromEulerAnglesZYX(Radian(0.0f), radians(yaw) - radians(m_displayAngle.y),
                                      radians(pitch) - radians(m_displayAngle.x));

    m_displayGeometryChanged = false;
    m_trackerToWorldChanged = true;
}

void StereoFrustum::calculateCoordinateSpaces()
{
    // What depends on the display and viewport alone stays from the last recalculation unless they
    // changed.
    if (m_displayGeometryChanged)
        calculateDisplaySpaces();

    // The eyes in tracker space, relative to the viewport centre while the head is tracked.
    const Vector3 headRight = m_headRotationEnabled
                                  ? Vector3(m_headOrientation[0][0], m_headOrientation[1][0], m_headOrientation[2][0])
                                  : Vector3::UNIT_X();
    const float halfSeparation = m_interPupillaryDistance * 0.5f * m_stereoLevel;
    Vector3 left = m_headPosition - headRight * halfSeparation;
    Vector3 right = m_headPosition + headRight * halfSeparation;
    if (m_headTrackingEnabled)
    {
        left = left - m_viewportCentre;
        right = right - m_viewportCentre;
    }

    // Display-aligned eyes for the view matrices.
    const Vector3 leftAligned = m_inverseDisplayRotation * left;
    const Vector3 rightAligned = m_inverseDisplayRotation * right;
    const Vector3 centreAligned = (leftAligned + rightAligned) * 0.5f;

    // Eyes in display space; the centre eye is taken before the zero-parallax offset.
    m_eyePositions[STEREO_EYE_LEFT] = m_trackerToDisplay * left;
    m_eyePositions[STEREO_EYE_RIGHT] = m_trackerToDisplay * right;
    m_eyePositions[STEREO_EYE_CENTER] = (m_eyePositions[STEREO_EYE_LEFT] + m_eyePositions[STEREO_EYE_RIGHT]) * 0.5f;
    m_eyePositions[STEREO_EYE_LEFT].z += m_zeroParallaxOffset;
    m_eyePositions[STEREO_EYE_RIGHT].z += m_zeroParallaxOffset;

    // View matrices, all with the one view rotation.
    m_viewMatrices[STEREO_EYE_LEFT] = affine(m_viewRotation, -(m_worldScale * leftAligned));
    m_viewMatrices[STEREO_EYE_RIGHT] = affine(m_viewRotation, -(m_worldScale * rightAligned));
    m_viewMatrices[STEREO_EYE_CENTER] = affine(m_viewRotation, -(m_worldScale * centreAligned));

    // Put the near (and far) planes of both eyes at one depth: the near distance in front of
    // their midpoint.
    const float depthShift = -0.5f * (m_eyePositions[STEREO_EYE_RIGHT].z - m_eyePositions[STEREO_EYE_LEFT].z);

    // The two eyes get the shifted clip distances, the centre eye the stored ones.
    calculateEyeFrustum(STEREO_EYE_RIGHT, m_nearClip - depthShift, m_farClip - depthShift);
    calculateEyeFrustum(STEREO_EYE_LEFT, m_nearClip + depthShift, m_farClip + depthShift);
    calculateEyeFrustum(STEREO_EYE_CENTER, m_nearClip, m_farClip);

    m_needsRecalculation = false;
}

} // namespace holvek::stereo
