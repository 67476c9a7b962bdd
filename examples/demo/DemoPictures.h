#pragma once

#include "render/OffscreenContext.h"
#include "render/SceneRenderer.h"
#include "render/StereoCamera.h"
#include "render/StereoPair.h"

#include <holvek/stereo/StereoViewport.h>

#include <memory>
#include <string>
#include <vector>

// The demo's stereo pictures, drawn headless: for each head position the scene through the left and
// right eye of the viewport's frustum, written as a side-by-side PNG and a red-cyan anaglyph PNG.
namespace demo
{

// The stylus of a tracker-space pose, in display space: its tip and its ray along the pose's -z axis.
Mesh stylusMesh(const DisplayPlacement& display, const holvek::common::Matrix4& stylusPose);

// The eye pictures' size: the viewport's shape, width pixels wide.
void eyePictureSize(const holvek::stereo::StereoViewport& viewport, int width, int& outWidth, int& outHeight);

class DemoPictures
{
public:
    DemoPictures(holvek::stereo::StereoViewport& viewport, const DisplayPlacement& display, std::string folder);

    // Draws the frame for the frustum's current head pose and the stylus pose (tracker space) and
    // writes its two files.
    void render(int frame, const holvek::common::Matrix4& stylusPose);
    // Prints what was written (or why nothing was); 0 when every picture was written.
    int report() const;

private:
    holvek::stereo::StereoViewport& m_viewport;
    DisplayPlacement m_display;
    std::string m_folder;
    std::unique_ptr<OffscreenContext> m_context;
    std::unique_ptr<SceneRenderer> m_renderer;
    std::unique_ptr<StereoPair> m_pair;
    int m_scene = -1;
    int m_stylus = -1;
    std::string m_failure;
    std::vector<std::string> m_written;
};

} // namespace demo
