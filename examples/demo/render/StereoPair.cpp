/*
 * Draws the same meshes once for each eye, with that eye's matrix and between begin() and end() of
 * that eye's framebuffer.
 */
#include "StereoPair.h"

using holvek::common::Matrix4;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;

namespace demo
{

void StereoPair::render(SceneRenderer& renderer, StereoFrustum& frustum, const Matrix4& worldFromDisplay,
                        std::initializer_list<int> meshes, const Vector3& towardsLight, float pointSize,
                        const Vector3& background)
{
    for (StereoFrustum::StereoEye eye : {StereoFrustum::STEREO_EYE_LEFT, StereoFrustum::STEREO_EYE_RIGHT})
    {
        EyeFramebuffer& target = eye == StereoFrustum::STEREO_EYE_LEFT ? m_left : m_right;
        // One matrix serves the whole list, since the meshes all share display space.
        const Matrix4 clipFromDisplay = clipFrom(frustum, eye, worldFromDisplay);
        target.begin(background.x, background.y, background.z);
        for (int mesh : meshes)
            renderer.draw(mesh, clipFromDisplay, towardsLight, pointSize);
        target.end();
    }
}

} // namespace demo
