#pragma once

// HVStereoOutput: the two eye pictures composed into a stereo display's format, and the format's
// settings element.
#include "holvek/stereooutput/StereoCompositor.h"
#include "holvek/stereooutput/StereoFormat.h"
#include "holvek/stereooutput/StereoOutputExport.h"
#include "holvek/stereooutput/StereoOutputSettings.h"
