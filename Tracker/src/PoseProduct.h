#pragma once

// The product of two poses as Matrix4::concatenate computes it, element for element the same four
// products and three sums in the same order, written row by row on vectors of four floats so that
// a row of the result stays in one register (the inline concatenate, twice in one expression,
// leaves the compiler juggling sixteen scalars per product).

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/TrackerDevice.h"

namespace holvek::tracker
{

using FloatRow = float __attribute__((vector_size(16)));

inline FloatRow loadRow(const float* row)
{
    FloatRow vector;
    __builtin_memcpy(&vector, row, sizeof(vector));
    return vector;
}

inline common::Matrix4 poseProduct(const common::Matrix4& a, const common::Matrix4& b)
{
    const FloatRow b0 = loadRow(b.m[0]), b1 = loadRow(b.m[1]), b2 = loadRow(b.m[2]), b3 = loadRow(b.m[3]);
    common::Matrix4 result;
    for (int i = 0; i < 4; ++i)
    {
        const FloatRow row = a.m[i][0] * b0 + a.m[i][1] * b1 + a.m[i][2] * b2 + a.m[i][3] * b3;
        __builtin_memcpy(result.m[i], &row, sizeof(row));
    }
    return result;
}

// A target's pose in tracker space from its local pose: D * local * B, with D the device's base
// transform (the identity without a device) and B the target's own.
inline common::Matrix4 placedPose(const TrackerDevice* device, const common::Matrix4& local,
                                  const common::Matrix4& targetBase)
{
    const common::Matrix4& deviceBase = device ? device->getBaseTransform() : common::Matrix4::IDENTITY();
    return poseProduct(poseProduct(deviceBase, local), targetBase);
}

} // namespace holvek::tracker
