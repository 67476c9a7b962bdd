/*
 * Draws the scene offscreen through both eyes and writes each frame as two PNG files. The
 * constructor builds context, renderer, eye framebuffers and meshes in that order, since each step
 * needs the ones before it, and stops at the first that fails. That failure, or a later one while
 * writing, stays in m_failure, turns further render calls into no-ops and is printed by report.
 * The head pose is the one the frustum holds when render is called.
 */
#include "DemoPictures.h"

#include "DemoScene.h"
#include "render/Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

using holvek::common::Matrix4;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;
using holvek::stereo::StereoViewport;

namespace demo
{

namespace
{

constexpr int EYE_WIDTH = 1280;
constexpr int SAMPLES = 4;

// Above the viewer's left shoulder, in display space.
const Vector3 TOWARDS_LIGHT(-0.35f, 0.55f, 0.75f);

} // namespace

Mesh stylusMesh(const DisplayPlacement& display, const Matrix4& stylusPose)
{
    const Vector3 tip = display.displayFromTracker() * stylusPose.getTrans();
    // The third column of the pose is its z axis in tracker space. The transposed rotation is its
    // inverse and turns the direction into display space without the offset, which applies to
    // points only.
    const Vector3 pointing =
        display.rotation().Transpose() * -Vector3(stylusPose[0][2], stylusPose[1][2], stylusPose[2][2]);
    return buildStylus(tip, pointing, display.width, display.height);
}

void eyePictureSize(const StereoViewport& viewport, int width, int& outWidth, int& outHeight)
{
    outWidth = width;
    // Adding 0.5 rounds to the nearest pixel: a 1920 x 1080 viewport at width 1280 gives 720. A
    // viewport without width gives a square picture instead of a division by zero.
    outHeight = viewport.getWidth() > 0
                    ? static_cast<int>(static_cast<double>(width) * viewport.getHeight() / viewport.getWidth() + 0.5)
                    : width;
    if (outHeight < 1)
        outHeight = 1;
}

DemoPictures::DemoPictures(StereoViewport& viewport, const DisplayPlacement& display, std::string folder)
    : m_viewport(viewport), m_display(display), m_folder(std::move(folder)), m_context(new OffscreenContext)
{
    if (!m_context->valid())
    {
        m_failure = "no OpenGL context: " + m_context->error();
        return;
    }
    m_renderer.reset(new SceneRenderer);
    if (!m_renderer->valid())
    {
        m_failure = "the shader did not build: " + m_renderer->error();
        return;
    }
    int width = 0;
    int height = 0;
    eyePictureSize(viewport, EYE_WIDTH, width, height);
    m_pair.reset(new StereoPair(width, height, SAMPLES));
    if (!m_pair->complete())
    {
        m_failure = "the eye framebuffers are incomplete";
        return;
    }
    m_scene = m_renderer->upload(buildScene(display.width, display.height));
    // An empty mesh reserves the handle; render replaces its contents each frame.
    m_stylus = m_renderer->upload(Mesh());
    std::printf("\n  drawing with %s\n", m_context->renderer().c_str());
}

void DemoPictures::render(int frame, const Matrix4& stylusPose)
{
    if (!m_failure.empty())
        return;
    // The stylus in display space: its tip, and its pointing axis -z.
    m_renderer->replace(m_stylus, stylusMesh(m_display, stylusPose));

    m_pair->render(*m_renderer, *m_viewport.getStereoFrustum(),
                   worldFromDisplay(*m_viewport.getStereoFrustum(), m_display), {m_scene, m_stylus}, TOWARDS_LIGHT);
    const Image left = m_pair->left().read();
    const Image right = m_pair->right().read();

    char name[64];
    std::snprintf(name, sizeof name, "holvek-demo-frame%d-side-by-side.png", frame);
    const std::string pairPath = (std::filesystem::path(m_folder) / name).string();
    std::snprintf(name, sizeof name, "holvek-demo-frame%d-anaglyph.png", frame);
    const std::string anaglyphPath = (std::filesystem::path(m_folder) / name).string();
    // Cleared so that a failure message cannot carry an error left by an earlier call.
    errno = 0;
    if (!sideBySide(left, right).writePng(pairPath))
        m_failure = "could not write " + pairPath + ": " + std::strerror(errno);
    else if (!anaglyph(left, right).writePng(anaglyphPath))
        m_failure = "could not write " + anaglyphPath + ": " + std::strerror(errno);
    else
    {
        // Paths are added only as a pair, side by side first, because report labels them by even
        // and odd index.
        m_written.push_back(pairPath);
        m_written.push_back(anaglyphPath);
    }
}

int DemoPictures::report() const
{
    for (std::size_t i = 0; i < m_written.size(); ++i)
        std::printf("  %-19s %s\n", i % 2 == 0 ? "left | right" : "red-cyan anaglyph", m_written[i].c_str());
    if (m_failure.empty())
        return 0;
    std::printf("  no (further) stereo pictures: %s\n", m_failure.c_str());
    return 1;
}

} // namespace demo
