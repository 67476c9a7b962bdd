#pragma once

#include "EyeFramebuffer.h"
#include "SceneRenderer.h"
#include "StereoCamera.h"

#include <holvek/stereo/StereoFrustum.h>

#include <initializer_list>

// The left and right eye pictures of one frame: each eye's framebuffer, drawn with that eye's view
// and projection matrices from the frustum.
namespace demo
{

class StereoPair
{
public:
    StereoPair(int width, int height, int samples) : m_left(width, height, samples), m_right(width, height, samples) {}

    bool complete() const { return m_left.complete() && m_right.complete(); }

    // Draws the meshes (display-space geometry, see StereoCamera.h) into both eyes.
    // worldFromDisplay = worldFromTracker * trackerFromDisplay.
    void render(SceneRenderer& renderer, holvek::stereo::StereoFrustum& frustum,
                const holvek::common::Matrix4& worldFromDisplay, std::initializer_list<int> meshes,
                const holvek::common::Vector3& towardsLight, float pointSize = 1.0f,
                const holvek::common::Vector3& background = holvek::common::Vector3(0.05f, 0.06f, 0.08f));

    EyeFramebuffer& left() { return m_left; }
    EyeFramebuffer& right() { return m_right; }

private:
    EyeFramebuffer m_left;
    EyeFramebuffer m_right;
};

} // namespace demo
