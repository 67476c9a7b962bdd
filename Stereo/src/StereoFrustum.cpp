/*
 * Holds the viewer, display and viewport settings from which the bounds and position of each eye
 * are derived, and puts off the derivation until a result is read. Setters that can refuse a value
 * test it before they store anything, so a false return leaves the frustum as it was. Accepted
 * values are stored, lengths in metres, and mark cached state as stale; getBounds, getEyePosition
 * and getZeroParallaxOffsetForPosition then call recalculateIfNeeded before they read it. Separate
 * flags for display geometry and for the tracker-to-world matrix stand beside the general one.
 * Viewport pixels become metres through the display's size and resolution, so a new display has to
 * be stored before the viewport is converted.
 */
#include "holvek/stereo/StereoFrustum.h"

#include "Implementation/DisplayCapabilities.h"
#include "holvek/common/Matrix3.h"

#include <cmath>

namespace holvek::stereo
{

using common::Matrix3;
using common::Matrix4;
using common::Unit;
using common::Vector2;
using common::Vector3;

namespace
{

// Metres per unit; 0 for a value outside Unit::Type, which every length setter refuses.
float toMeters(Unit::Type unit)
{
    return Unit::getUnitToMeterScale(unit);
}

// A pose holding a NaN or an infinity (a tracker glitch) would blank every result until the next one.
bool isFinite(const Matrix4& pose)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(pose[r][c]))
                return false;
    return true;
}

// A switch marks the frustum for recalculation only when it really changes.
void toggle(bool& flag, bool value, bool& needsRecalculation)
{
    if (value == flag)
        return;
    flag = value;
    needsRecalculation = true;
}

// Stores a value that its setter accepts whatever it is, and marks the frustum for recalculation.
bool accept(float& field, float value, bool& needsRecalculation)
{
    field = value;
    needsRecalculation = true;
    return true;
}

} // namespace

// Lengths start in metres: 6 cm between the eyes, clip planes at 0.1 m and 100 km. The viewport
// has no size until onViewportResize supplies one. The identity matrices and zero vectors among
// the derived members are placeholders, and the three change flags start true so that they are not
// taken for finished results.
StereoFrustum::StereoFrustum()
    : m_interPupillaryDistance(0.06f), m_stereoLevel(1.0f), m_worldScale(1.0f), m_fieldOfViewScale(1.0f),
      m_zeroParallaxOffset(0.0f), m_nearClip(0.1f), m_farClip(100000.0f),
      m_projectionMatrices{Matrix4::IDENTITY(), Matrix4::IDENTITY(), Matrix4::IDENTITY()}, m_bounds{},
      m_viewportPosition(0.0f, 0.0f), m_viewportSizeInMeters(0.0f, 0.0f), m_viewportSizeInPixels(0.0f, 0.0f),
      m_displaySize(DefaultFrustumDisplay::WIDTH, DefaultFrustumDisplay::HEIGHT),
      m_displayResolution(static_cast<float>(DefaultFrustumDisplay::RESOLUTION_WIDTH),
                          static_cast<float>(DefaultFrustumDisplay::RESOLUTION_HEIGHT)),
      m_displayPosition(0.0f, 0.0f), m_displayOffset(DefaultFrustumDisplay::OFFSET[0], DefaultFrustumDisplay::OFFSET[1],
                                                     DefaultFrustumDisplay::OFFSET[2]),
      m_displayAngle(0.0f, 0.0f), m_headPosition(0.0f, 0.0f, 0.0f), m_headOrientation(Matrix4::IDENTITY()),
      m_headTrackingEnabled(true), m_headRotationEnabled(true), m_needsRecalculation(true),
      m_trackerToDisplay(Matrix4::IDENTITY()), m_viewMatrices{Matrix4::IDENTITY(), Matrix4::IDENTITY(),
                                                              Matrix4::IDENTITY()},
      m_eyePositions{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)},
      m_displayGeometryChanged(true), m_halfWidth(0.0f), m_halfHeight(0.0f), m_viewportCentre(0.0f, 0.0f, 0.0f),
      m_inverseDisplayRotation(Matrix4::IDENTITY()), m_viewRotation(Matrix3::IDENTITY()), m_trackerToWorldChanged(true),
      m_trackerToWorld(Matrix4::IDENTITY())
{
}

StereoFrustum::~StereoFrustum() = default;

bool StereoFrustum::setInterPupillaryDistance(float distance, Unit::Type unit)
{
    const float scale = toMeters(unit);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with negative distances. Zero is accepted and means no separation between the eyes.
    if (!(distance >= 0.0f) || scale == 0.0f)
        return false;
    m_interPupillaryDistance = distance * scale;
    m_needsRecalculation = true;
    return true;
}

float StereoFrustum::getInterPupillaryDistance(Unit::Type unit) const
{
    return m_interPupillaryDistance * Unit::getMeterToUnitScale(unit);
}

bool StereoFrustum::setStereoLevel(float level)
{
    return accept(m_stereoLevel, level, m_needsRecalculation);
}

float StereoFrustum::getStereoLevel() const
{
    return m_stereoLevel;
}

bool StereoFrustum::setWorldScale(float scale)
{
    // The tracker-to-world matrix has its own flag, which accept does not raise, so it is set here
    // as well.
    m_trackerToWorldChanged = true;
    return accept(m_worldScale, scale, m_needsRecalculation);
}

float StereoFrustum::getWorldScale() const
{
    return m_worldScale;
}

bool StereoFrustum::setFieldOfViewScale(float scale)
{
    m_fieldOfViewScale = scale;
    // Unlike the stereo level, this scale goes through the display geometry path, because a plain
    // recalculation request would not mark that geometry as changed.
    markDisplayGeometryChanged();
    return true;
}

float StereoFrustum::getFieldOfViewScale() const
{
    return m_fieldOfViewScale;
}

bool StereoFrustum::setZeroParallaxOffset(float offset)
{
    return accept(m_zeroParallaxOffset, offset, m_needsRecalculation);
}

float StereoFrustum::getZeroParallaxOffset() const
{
    return m_zeroParallaxOffset;
}

bool StereoFrustum::setNearClip(float distance, Unit::Type unit)
{
    const float scale = toMeters(unit);
    if (!(distance > 0.0f) || scale == 0.0f)
        return false;
    m_nearClip = distance * scale;
    m_needsRecalculation = true;
    return true;
}

float StereoFrustum::getNearClip(Unit::Type unit) const
{
    return m_nearClip * Unit::getMeterToUnitScale(unit);
}

bool StereoFrustum::setFarClip(float distance, Unit::Type unit)
{
    const float scale = toMeters(unit);
    if (!(distance > 0.0f) || scale == 0.0f)
        return false;
    const float meters = distance * scale;
    // The comparison is made after conversion, since the near clip is held in metres. With the
    // initial near clip of 0.1, a distance of 5 in a unit of 0.01 m gives 0.05 and is refused;
    // equal distances are refused too.
    if (!(meters > m_nearClip))
        return false;
    m_farClip = meters;
    m_needsRecalculation = true;
    return true;
}

float StereoFrustum::getFarClip(Unit::Type unit) const
{
    return m_farClip * Unit::getMeterToUnitScale(unit);
}

bool StereoFrustum::setHeadPose(const Matrix4& pose, Unit::Type unit)
{
    const float scale = toMeters(unit);
    // With tracking switched off new poses are refused and the last accepted one stays stored.
    if (!m_headTrackingEnabled || scale == 0.0f || !isFinite(pose))
        return false;
    // The translation is read from the fourth column and only it is scaled; the rotation has no
    // unit. A translation of (10, 0, 50) in a unit of 0.01 m is stored as (0.1, 0, 0.5).
    m_headPosition = Vector3(pose[0][3], pose[1][3], pose[2][3]) * scale;
    // Resetting first means that a pose taken with rotation disabled leaves no earlier orientation
    // behind: the head then counts as unrotated.
    m_headOrientation = Matrix4::IDENTITY();
    if (m_headRotationEnabled)
    {
        Matrix3 rotation;
        pose.extract3x3Matrix(rotation);
        m_headOrientation = rotation;
    }
    m_needsRecalculation = true;
    return true;
}

bool StereoFrustum::getHeadPose(Matrix4& pose, Unit::Type unit) const
{
    const float scale = Unit::getMeterToUnitScale(unit);
    if (!m_headTrackingEnabled || scale == 0.0f)
        return false;
    // The orientation is assigned first because it overwrites the caller's matrix; the translation
    // set before it would be lost. The caller gets the pose as stored, so without the rotation if
    // that was disabled when the pose arrived.
    pose = m_headOrientation;
    pose.setTrans(m_headPosition * scale);
    return true;
}

void StereoFrustum::setHeadTrackingEnabled(bool enabled)
{
    // The comparison has to come before toggle, which overwrites the old value. Or-ing with the
    // flag keeps a change that is still pending, for instance from setWorldScale.
    m_trackerToWorldChanged = m_trackerToWorldChanged || enabled != m_headTrackingEnabled;
    toggle(m_headTrackingEnabled, enabled, m_needsRecalculation);
}

bool StereoFrustum::isHeadTrackingEnabled() const
{
    return m_headTrackingEnabled;
}

void StereoFrustum::setHeadRotationEnabled(bool enabled)
{
    toggle(m_headRotationEnabled, enabled, m_needsRecalculation);
}

bool StereoFrustum::isHeadRotationEnabled() const
{
    return m_headRotationEnabled;
}

const StereoFrustum::Bounds& StereoFrustum::getBounds(StereoEye eye)
{
    recalculateIfNeeded();
    // Any value other than left or right selects the centre entry, which also keeps the index
    // inside the array. The result refers to the frustum's own storage, so copy it to keep it
    // across later changes.
    return m_bounds[eye == STEREO_EYE_LEFT || eye == STEREO_EYE_RIGHT ? eye : STEREO_EYE_CENTER];
}

const Vector3& StereoFrustum::getEyePosition(StereoEye eye)
{
    recalculateIfNeeded();
    return m_eyePositions[eye == STEREO_EYE_LEFT || eye == STEREO_EYE_RIGHT ? eye : STEREO_EYE_CENTER];
}

float StereoFrustum::getZeroParallaxOffsetForPosition(const Vector3& position)
{
    recalculateIfNeeded();
    // The position is taken into display space and its z negated: a transformed z of -0.05 gives
    // an offset of 0.05. Nothing is stored; pass the result to setZeroParallaxOffset to apply it.
    return -(m_trackerToDisplay * position).z;
}

bool StereoFrustum::onViewportResize(int width, int height)
{
    m_viewportSizeInPixels = Vector2(static_cast<float>(width), static_cast<float>(height));
    // Pixels times metres per pixel, for each axis: 960 pixels on a display 0.5 m wide with 1920
    // columns make 0.25 m. setDisplayDimensions accepts no resolution below 1, which keeps the
    // divisor from being zero.
    m_viewportSizeInMeters = Vector2(m_viewportSizeInPixels.x * m_displaySize.x / m_displayResolution.x,
                                     m_viewportSizeInPixels.y * m_displaySize.y / m_displayResolution.y);
    markDisplayGeometryChanged();
    return true;
}

bool StereoFrustum::onViewportMove(float displayWidth, float displayHeight, int resolutionWidth, int resolutionHeight)
{
    if (!setDisplayDimensions(displayWidth, displayHeight, resolutionWidth, resolutionHeight))
        return false;
    // The pixel size is unchanged, but its size in metres depends on the display just stored, so
    // the conversion is run again. The same 960 pixels grow from 0.25 m to 0.5 m when a
    // 1920-column display is 1 m wide instead of 0.5 m.
    return onViewportResize(static_cast<int>(m_viewportSizeInPixels.x), static_cast<int>(m_viewportSizeInPixels.y));
}

void StereoFrustum::setViewportPosition(int x, int y)
{
    m_viewportPosition = Vector2(static_cast<float>(x), static_cast<float>(y));
    markDisplayGeometryChanged();
}

void StereoFrustum::setDisplayPosition(const Vector2& position)
{
    m_displayPosition = position;
    markDisplayGeometryChanged();
}

bool StereoFrustum::setDisplayOffset(const Vector3& offset, Unit::Type unit)
{
    const float scale = toMeters(unit);
    if (offset.z == 0.0f || scale == 0.0f)
        return false;
    m_displayOffset = offset * scale;
    markDisplayGeometryChanged();
    return true;
}

bool StereoFrustum::setDisplayAngle(const Vector2& degrees)
{
    // Both ends of the range are allowed, and NaN fails both comparisons.
    auto withinQuarterTurn = [](float angle) { return angle >= -90.0f && angle <= 90.0f; };
    if (!withinQuarterTurn(degrees.x) || !withinQuarterTurn(degrees.y))
        return false;
    m_displayAngle = degrees;
    markDisplayGeometryChanged();
    return true;
}

bool StereoFrustum::setDisplayDimensions(float width, float height, int resolutionWidth, int resolutionHeight)
{
    // Sizes are in metres, above 0 and up to 100 inclusive, which also shuts out NaN and infinity.
    // All four values are tested before any is stored, so size and resolution always change
    // together.
    auto validSize = [](float meters) { return meters > 0.0f && meters <= 100.0f; };
    auto validResolution = [](int pixels) { return pixels >= 1 && pixels <= 10000; };
    if (!validSize(width) || !validSize(height) || !validResolution(resolutionWidth) ||
        !validResolution(resolutionHeight))
        return false;
    m_displaySize = Vector2(width, height);
    m_displayResolution = Vector2(static_cast<float>(resolutionWidth), static_cast<float>(resolutionHeight));
    // Picked up by the next recalculation, whatever triggers it.
    m_displayGeometryChanged = true;
    return true;
}

bool StereoFrustum::setDisplayDimensions(platform::DeviceContext deviceContext)
{
    if (!deviceContext)
        return false;
    // HVCommon asks the display backend, which this library does not link.
    const common::implementation::DisplayDimensions d = common::implementation::getDisplayDimensions(deviceContext);
    // The queried values pass through the same range checks as a caller's own, so a result outside
    // them returns false and keeps the previous display.
    return setDisplayDimensions(d.width, d.height, d.resolutionWidth, d.resolutionHeight);
}

} // namespace holvek::stereo
