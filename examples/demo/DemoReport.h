#pragma once

#include <holvek/common/DisplayInfo.h>
#include <holvek/common/Matrix4.h>
#include <holvek/stereo/StereoFrustum.h>

// Console output of the demo: the display list, and per step of the head path the eyes, their
// bounds and their matrices.
namespace demo
{

void printTitle(const char* title);
void printDisplays(const holvek::common::DisplayInfo& displays);
void printStep(int step, int steps, const holvek::common::Vector3& headInTracker,
               const holvek::common::Vector3& headInDisplay, holvek::stereo::StereoFrustum& frustum);

} // namespace demo
