#pragma once

#include "holvek/common/Matrix3.h"
#include "holvek/common/Quaternion.h"

namespace holvek::common::detail
{

// The 3x3 rotation of a unit quaternion (Quaternion::ToRotationMatrix), as a value.
inline Matrix3 rotationMatrix(const Quaternion& rotation)
{
    Matrix3 matrix;
    rotation.ToRotationMatrix(matrix);
    return matrix;
}

} // namespace holvek::common::detail
