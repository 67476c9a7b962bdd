#include "holvek/common/DisplayInfo.h"

#include "holvek/common/Degree.h"
#include "holvek/common/Matrix3.h"

#include <cmath>

namespace holvek::common
{

Matrix4 DisplayInfo::getTrackerToCameraSpaceTransform(const Display* display)
{
    if (!display)
        return Matrix4::IDENTITY();
    const float* offset = display->offset;
    Matrix3 rotation;
    rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(std::atan2(offset[0], -offset[2])),
                                Radian(-std::atan2(offset[1], -offset[2])));
    return Matrix4(rotation);
}

Vector3 DisplayInfo::getViewportOffset(const Display* display, int x, int y, int width, int height)
{
    if (!display || display->width <= 0 || display->height <= 0)
        return Vector3::ZERO();
    Matrix3 rotation;
    rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(Degree(display->angle[1])), Radian(Degree(display->angle[0])));
    Vector3 xAxis = rotation * Vector3(1.0f, 0.0f, 0.0f);
    Vector3 yAxis = rotation * Vector3(0.0f, 1.0f, 0.0f);
    float u = (static_cast<float>(x - display->x) + static_cast<float>(width) * 0.5f -
               static_cast<float>(display->width) * 0.5f) /
              static_cast<float>(display->width);
    float v = ((static_cast<float>(display->height) -
                (static_cast<float>(y - display->y) + static_cast<float>(height) * 0.5f)) -
               static_cast<float>(display->height) * 0.5f) /
              static_cast<float>(display->height);
    return xAxis * (u * display->physicalWidth) + yAxis * (v * display->physicalHeight);
}

} // namespace holvek::common
