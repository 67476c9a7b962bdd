// Members that became inline keep an exported out-of-line copy in the library, for programs built
// while they were not: taking each one's address makes the compiler emit it here. (On Windows this
// file alone is built to export the inline members it sees, see CMakeLists.txt.)
#include "holvek/stereo/StereoFrustum.h"

namespace holvek::stereo
{
namespace
{

using MatrixGetter = void (StereoFrustum::*)(StereoFrustum::StereoEye, common::Matrix4&);

[[gnu::used]] const MatrixGetter s_viewMatrix = &StereoFrustum::getViewMatrix;
[[gnu::used]] const MatrixGetter s_projectionMatrix = &StereoFrustum::getProjectionMatrix;

} // namespace
} // namespace holvek::stereo
