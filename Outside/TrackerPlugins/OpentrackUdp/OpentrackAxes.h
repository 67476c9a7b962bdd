#pragma once

#include "OpentrackDatagram.h"

#include "holvek/common/Matrix4.h"

// How opentrack's six values become a head pose in the kit's tracker space.
//
// Tracker space is right-handed, in metres: x to the viewer's right, y up, z out of the screen
// towards the viewer; a head with the identity orientation looks along -z, at the screen.
// opentrack's values are read as the viewer feels them:
//   x > 0  head moves to the right         -> +x     y > 0  head moves up     -> +y
//   z > 0  head moves back, away from the screen -> +z
//   yaw > 0    face turns to the right (about the vertical axis)
//   pitch > 0  face tilts up (chin up)
//   roll > 0   head tilts to the right (right ear towards the right shoulder)
// As rotations of tracker space: yaw is -yaw about +y, pitch is +pitch about +x, roll is -roll
// about +z, and they are applied in the order roll, pitch, yaw (yaw outermost), so
//   R = Ry(-yaw) * Rx(pitch) * Rz(-roll)   (column vectors, Rx(a) the right-handed turn by a)
// and the pose is [R | 0.01 * (x, y, z)] with the last row (0, 0, 0, 1).
//
// Worked example: (x, y, z) = (10, -5, 20) cm, yaw 90, pitch 0, roll 0 puts the head at
// (0.1, -0.05, 0.2) m looking along +x (to the viewer's right); yaw 0, pitch 30 looks along
// (0, sin 30, -cos 30) = (0, 0.5, -0.866); roll 30 turns the head's up axis to (0.5, 0.866, 0).

namespace holvek::opentrack
{

constexpr double METRES_PER_CENTIMETRE = 0.01;

// The rotation and translation above, computed in double and stored as floats.
holvek::common::Matrix4 trackerPoseFromOpentrack(const OpentrackPose& pose);

} // namespace holvek::opentrack
