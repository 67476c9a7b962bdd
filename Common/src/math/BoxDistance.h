#pragma once

#include "holvek/common/Vector3.h"

namespace holvek::common::detail
{

// The squared distance from point to the box lower..upper (0 inside): per axis the gap to the nearer
// face when the point lies beyond it.
inline float squaredDistanceToBox(const Vector3& point, const Vector3& lower, const Vector3& upper)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < lower[axis])
        {
            const float gap = point[axis] - lower[axis];
            sum += gap * gap;
        }
        else if (point[axis] > upper[axis])
        {
            const float gap = point[axis] - upper[axis];
            sum += gap * gap;
        }
    }
    return sum;
}

} // namespace holvek::common::detail
