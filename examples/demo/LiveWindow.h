#pragma once

#include "DemoTracking.h"
#include "render/StereoCamera.h"

#include <holvek/stereo/StereoViewport.h>

#include <string>

// The demo's live view: a window on the X display (GLX) showing the stereo pair while the head moves,
// composed in the stereo format the settings name (Settings/Hardware/StereoOutput; quad-buffered by
// default, side by side where the X server offers no quad-buffered stereo visual). Full screen, the
// window covers the display the settings name (Settings/Hardware/Displays primary_id) without a
// border; the stereo window, and with it the frustum, moves onto that display.
namespace demo
{

// Empty when the X display of $DISPLAY opens; otherwise what is wrong, for the user.
std::string liveDisplayProblem();

// Shows frames frames (0: until the window is closed or Escape is pressed). Returns the exit status:
// 0, or 1 when there is no X display or no usable GLX visual.
int runLiveWindow(holvek::stereo::StereoViewport& viewport, const DisplayPlacement& display, PoseSource& poses,
                  int frames, bool fullscreen);

} // namespace demo
