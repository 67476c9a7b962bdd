#pragma once

#include "DemoTracking.h"
#include "render/StereoCamera.h"

#include <holvek/stereo/StereoViewport.h>

#include <string>

// The demo's live view: a window on the X display (GLX) showing the stereo pair while the head moves.
// Where the X server offers a quad-buffered stereo visual the two eyes go to the left and right back
// buffers (for shutter glasses); otherwise they are shown side by side. The frustum keeps the
// geometry of its stereo window (the whole display), whatever size the X window has.
namespace demo
{

// Empty when the X display of $DISPLAY opens; otherwise what is wrong, for the user.
std::string liveDisplayProblem();

// Shows frames frames (0: until the window is closed or Escape is pressed). Returns the exit status:
// 0, or 1 when there is no X display or no usable GLX visual.
int runLiveWindow(holvek::stereo::StereoViewport& viewport, const DisplayPlacement& display, PoseSource& poses,
                  int frames);

} // namespace demo
