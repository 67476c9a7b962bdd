#pragma once

#include <holvek/common/DisplayInfo.h>
#include <holvek/common/Matrix4.h>

// The demo's stylus: where it points on the desktop, per step. The stylus mouse stays off, so the
// demo never moves the cursor of the machine it runs on.
namespace demo
{

// The demo's settings accept no monitor as a stereo display: the display the window is on is made
// intersectable by hand (nothing when there is none).
void letStylusPointAt(const holvek::common::DisplayInfo::Display* display);

// One line: the display, desktop pixel and normalised coordinates the stylus (its pose in tracker
// space) points at, and its distance to the display plane; or that it hits no display.
void printStylusHit(const holvek::common::Matrix4& stylus);

} // namespace demo
