// The Holvek demo: a stereo window on the first display, a head moving in front of it, and what the
// frustum makes of each head position.
#include "DemoReport.h"
#include "TopView.h"

#include <holvek/common.h>
#include <holvek/stereo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using holvek::common::DisplayInfo;
using holvek::common::Math;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Radian;
using holvek::common::Unit;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;
using holvek::stereo::StereoViewport;
using holvek::stereo::StereoWindow;

namespace
{

constexpr int STEPS = 5;

// Where a display sits in tracker space: its centre and its rotation.
struct Placement
{
    Vector3 centre;
    Matrix3 rotation;
    float width;
};

Placement placementOf(const DisplayInfo::Display* display)
{
    // Without a display the frustum keeps its built-in one: 0.4 m wide, centred 0.4572 m along +z.
    Placement p{Vector3(0.0f, 0.0f, 0.4572f), Matrix3::IDENTITY(), 0.4f};
    if (display)
    {
        p.centre = Vector3(display->offset[0], display->offset[1], display->offset[2]);
        p.rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(display->angle[1] * Math::fDeg2Rad()),
                                      Radian(display->angle[0] * Math::fDeg2Rad()));
        p.width = display->physicalWidth;
    }
    return p;
}

// The head on a short arc in front of the display, turned to look at its centre.
Matrix4 headPoseAt(const Placement& display, int step, Vector3& inDisplay)
{
    const float t = static_cast<float>(step) / (STEPS - 1); // 0 .. 1
    inDisplay = Vector3(-0.15f + 0.3f * t, 0.05f, 0.55f - 0.1f * (t - 0.5f) * (t - 0.5f));
    Matrix3 turn;
    turn.FromEulerAnglesZYX(Radian(0.0f), Math::ATan2(inDisplay.x, inDisplay.z), Radian(0.0f));
    Matrix4 pose = display.rotation * turn;
    pose.setTrans(display.centre + display.rotation * inDisplay);
    return pose;
}

std::string topViewPath()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = std::filesystem::current_path();
    return (folder / "holvek-demo-topview.svg").string();
}

} // namespace

int main()
{
    std::printf("Holvek demo: head-tracked stereo frusta\n");

    // The window takes its own snapshot of the displays and covers the first one.
    const DisplayInfo displays;
    demo::printDisplays(displays);
    const DisplayInfo::Display* first = displays.getDisplay(0);
    StereoWindow* window =
        first ? new StereoWindow(first->x, first->y, first->width, first->height) : new StereoWindow(0, 0, 1600, 1200);
    StereoViewport* viewport = new StereoViewport;
    viewport->setUsingWindowSize(true);
    window->addStereoViewport(viewport);
    StereoFrustum* frustum = viewport->getStereoFrustum();

    demo::printTitle("Stereo window");
    std::printf("  window    %u x %u at (%d, %d) on %s\n", window->getWidth(), window->getHeight(), window->getX(),
                window->getY(), window->getCurrentDisplay() ? "display #1" : "no display (built-in geometry)");
    std::printf("  viewport  follows the window: %u x %u\n", viewport->getWidth(), viewport->getHeight());
    std::printf("  frustum   eyes %.3f m apart, stereo level %.1f, near %.2f m, far %.0f m, world scale %.1f\n",
                frustum->getInterPupillaryDistance(Unit::METERS), frustum->getStereoLevel(),
                frustum->getNearClip(Unit::METERS), frustum->getFarClip(Unit::METERS), frustum->getWorldScale());
    std::printf("  matrices  row-major, for column vectors (translation in the last column)\n");

    const Placement display = placementOf(window->getCurrentDisplay());
    demo::TopView topView(display.width);
    for (int step = 0; step < STEPS; ++step)
    {
        Vector3 inDisplay;
        const Matrix4 pose = headPoseAt(display, step, inDisplay);
        frustum->setHeadPose(pose, Unit::METERS);
        demo::printStep(step + 1, STEPS, pose.getTrans(), inDisplay, *frustum);

        Vector3 eyes[3];
        StereoFrustum::Bounds bounds[3];
        for (int e = 0; e < 3; ++e)
        {
            eyes[e] = frustum->getEyePosition(static_cast<StereoFrustum::StereoEye>(e));
            bounds[e] = frustum->getBounds(static_cast<StereoFrustum::StereoEye>(e));
        }
        topView.addEyes(eyes);
        if (step == STEPS / 2)
            topView.setFrusta(eyes, bounds);
    }

    const std::string path = topViewPath();
    demo::printTitle("Top view");
    if (topView.write(path))
        std::printf("  written to %s\n", path.c_str());
    else
        std::printf("  could not write %s\n", path.c_str());

    viewport->removeReference();
    window->removeReference();
    return 0;
}
