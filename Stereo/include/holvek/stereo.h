#pragma once

// Every public header of HVStereo.
#include "holvek/stereo/ILeftRightPatternWindow.h"
#include "holvek/stereo/StereoExport.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/stereo/StereoViewport.h"
#include "holvek/stereo/StereoWindow.h"
