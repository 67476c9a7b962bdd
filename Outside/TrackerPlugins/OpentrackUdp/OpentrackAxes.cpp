/*
 * Converts one decoded pose to a 4x4 transform by building a rotation from three single-axis
 * quaternions and placing it with the position, mirrored in x and scaled to metres.
 */
#include "OpentrackAxes.h"

#include "holvek/common/Quaternion.h"
#include "holvek/common/Radian.h"
#include "holvek/common/Vector3.h"

namespace holvek::opentrack
{
namespace
{

using common::Quaternion;
using common::Radian;
using common::Vector3;

constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180.0;

Quaternion turn(double degrees, const Vector3& axis)
{
    return Quaternion(Radian(static_cast<float>(degrees * RADIANS_PER_DEGREE)), axis);
}

} // namespace

holvek::common::Matrix4 trackerPoseFromOpentrack(const OpentrackPose& pose)
{
    // The rightmost turn acts first, so roll comes before pitch and yaw; swapping factors changes
    // poses that turn about more than one axis.
    const Quaternion orientation =
        turn(-pose.yaw, Vector3::UNIT_Y()) * turn(pose.pitch, Vector3::UNIT_X()) * turn(pose.roll, Vector3::UNIT_Z());
    const auto metres = [](double centimetres) { return static_cast<float>(centimetres * METRES_PER_CENTIMETRE); };
    holvek::common::Matrix4 result;
    result.makeTransform(Vector3(metres(-pose.x), metres(pose.y), metres(pose.z)), Vector3(1.0f, 1.0f, 1.0f),
                         orientation);
    return result;
}

} // namespace holvek::opentrack
