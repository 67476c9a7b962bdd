// Members that became inline keep an exported out-of-line copy in the library, for programs built
// while they were not: taking each one's address makes the compiler emit it here
// (holvek_inline_exports).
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
