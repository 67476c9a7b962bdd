#pragma once

#include "render/Mesh.h"

#include <holvek/common/Vector3.h>

// The demo's scene, in display space (metres from the display centre, x right, y up along the
// display, z towards the viewer). It is made so that depth is plain to see:
//   - a box behind the display whose opening is the display itself, 0.25 m deep, with a 5 cm grid on
//     its floor, ceiling, side walls and back wall;
//   - things in it at several depths (posts receding along the floor, a ball, a crate);
//   - a cube that the display plane cuts through its middle, half behind and half in front;
//   - a ball and a small cube floating in front of the display, out towards the viewer.
namespace demo
{

Mesh buildScene(float displayWidth, float displayHeight);

// How deep the box reaches behind the display.
constexpr float SCENE_DEPTH = 0.25f;

// The stylus as the tracker sees it: a short body behind its tip, and its ray along the pose's -z
// axis until it leaves the box (or 0.35 m when it points past the display). The point where the ray
// crosses the display plane gets a marker.
Mesh buildStylus(const holvek::common::Vector3& tip, const holvek::common::Vector3& direction, float displayWidth,
                 float displayHeight);

} // namespace demo
