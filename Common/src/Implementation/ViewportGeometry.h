#pragma once

#include "holvek/common/Math.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Radian.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"

#include <cmath>

// The display geometry that DisplayInfo and the stereo frustum both derive: the display's rotation,
// the viewport centre as a fraction of the display, its offset from the display centre and the turn
// from the tracker origin toward the display. Inline, so that both libraries evaluate the same
// operations in the same order and get the same bits.

namespace holvek::common::implementation
{

// The display's rotation in tracker space: Matrix3::FromEulerAnglesZYX(0, angleY, angleX), the
// angles about the tracker's y and x axes in degrees.
inline Matrix3 displayRotation(float angleXDegrees, float angleYDegrees)
{
    Matrix3 rotation;
    rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(angleYDegrees * Math::fDeg2Rad()),
                                Radian(angleXDegrees * Math::fDeg2Rad()));
    return rotation;
}

// The centre of a viewport as a fraction of the display from the display's centre: u to the right
// in display widths, v upward in display heights (desktop y grows downward). left and top place the
// viewport's top-left corner relative to the display's, in pixels.
inline Vector2 viewportCentreFraction(float left, float top, float width, float height, float resolutionWidth,
                                      float resolutionHeight)
{
    const float u = (left + width * 0.5f - resolutionWidth * 0.5f) / resolutionWidth;
    const float v = ((resolutionHeight - (top + height * 0.5f)) - resolutionHeight * 0.5f) / resolutionHeight;
    return Vector2(u, v);
}

// The tracker-space offset (metres) of that centre from the display centre:
// X' * (u * physicalWidth) + Y' * (v * physicalHeight), with X', Y' the display's rotated axes.
inline Vector3 viewportCentreOffset(const Matrix3& rotation, const Vector2& fraction, float physicalWidth,
                                    float physicalHeight)
{
    const Vector3 xAxis = rotation * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 yAxis = rotation * Vector3(0.0f, 1.0f, 0.0f);
    return xAxis * (fraction.x * physicalWidth) + yAxis * (fraction.y * physicalHeight);
}

// The direction from the tracker origin to a display centre as two angles, radians: about the
// tracker's y axis, atan2(x, -z), and about its x axis, atan2(y, -z).
struct TurnTowardDisplay
{
    float yaw;
    float pitch;
};

inline TurnTowardDisplay turnTowardDisplay(const Vector3& displayCentre)
{
    return TurnTowardDisplay{std::atan2(displayCentre.x, -displayCentre.z),
                             std::atan2(displayCentre.y, -displayCentre.z)};
}

} // namespace holvek::common::implementation
