#pragma once

// Every public header of HVStereo.
#include "holvek/stereo/StereoExport.h"
