/*
 * Derives the camera rotation and a viewport's offset from a display record, using the shared
 * inline geometry; a null record gives identity or zero.
 */
#include "holvek/common/DisplayInfo.h"

#include "Implementation/ViewportGeometry.h"

namespace holvek::common
{

Matrix4 DisplayInfo::getTrackerToCameraSpaceTransform(const Display* display)
{
    if (!display)
        return Matrix4::IDENTITY();
    const implementation::TurnTowardDisplay turn =
        implementation::turnTowardDisplay(Vector3(display->offset[0], display->offset[1], display->offset[2]));
    Matrix3 rotation;
    // Pitch is negated: an offset of (0, -0.345, -0.222) has a pitch of about -57.2 degrees and is
    // passed as +57.2.
    rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(turn.yaw), Radian(-turn.pitch));
    return Matrix4(rotation);
}

Vector3 DisplayInfo::getViewportOffset(const Display* display, int x, int y, int width, int height)
{
    if (!display || display->width <= 0 || display->height <= 0)
        return Vector3::ZERO();
    const Matrix3 rotation = implementation::displayRotation(display->angle[0], display->angle[1]);
    // A 960 pixel wide viewport at the left edge of a 1920 pixel display has u = (480 - 960) /
    // 1920 = -0.25.
    const Vector2 fraction = implementation::viewportCentreFraction(
        static_cast<float>(x - display->x), static_cast<float>(y - display->y), static_cast<float>(width),
        static_cast<float>(height), static_cast<float>(display->width), static_cast<float>(display->height));
    return implementation::viewportCentreOffset(rotation, fraction, display->physicalWidth, display->physicalHeight);
}

} // namespace holvek::common
