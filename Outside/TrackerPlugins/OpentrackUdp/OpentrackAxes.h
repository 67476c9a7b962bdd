#pragma once

#include "OpentrackDatagram.h"

#include "holvek/common/Matrix4.h"

// How opentrack's six values become a head pose in the kit's tracker space.
//
// Tracker space is right-handed, in metres: x to the viewer's right, y up, z out of the screen
// towards the viewer; a head with the identity orientation looks along -z, at the screen.
// opentrack's own trackers and outputs agree on what its values mean, as the user feels them:
//   TX > 0  the head moves to the user's LEFT  -> -x     TY > 0  up -> +y
//   TZ > 0  the head moves back, away from the screen -> +z
//   yaw > 0    the face turns to the right (about the vertical axis)
//   pitch > 0  the chin lifts
//   roll > 0   the top of the head tips to the user's LEFT (left ear towards the left shoulder)
// In tracker space yaw is -yaw about +y, pitch +pitch about +x and roll +roll about +z, applied
// in the order roll, pitch, yaw (yaw outermost), so
//   R = Ry(-yaw) * Rx(pitch) * Rz(roll)   (column vectors, Rx(a) the right-handed turn by a)
// and the pose is [R | 0.01 * (-TX, TY, TZ)] with the last row (0, 0, 0, 1).
//
// Worked examples: (TX, TY, TZ) = (10, -5, 20) cm puts the head at (-0.1, -0.05, 0.2) m; yaw 90
// looks along +x (to the viewer's right); pitch 30 looks along (0, sin 30, -cos 30) =
// (0, 0.5, -0.866); roll 30 turns the head's up axis to (-0.5, 0.866, 0).

namespace holvek::opentrack
{

constexpr double METRES_PER_CENTIMETRE = 0.01;

// The rotation and translation above, with the kit's quaternions (float).
holvek::common::Matrix4 trackerPoseFromOpentrack(const OpentrackPose& pose);

} // namespace holvek::opentrack
