// The Holvek demo: a stereo window on the first display, a head moving in front of it as the
// simulated tracker reports it, and what the frustum makes of each head position.
#include "DemoReport.h"
#include "TopView.h"

#include <holvek/common.h>
#include <holvek/stereo.h>
#include <holvek/tracker.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

using holvek::common::DisplayInfo;
using holvek::common::Math;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Radian;
using holvek::common::Unit;
using holvek::common::Vector3;
using holvek::stereo::DefaultFrustumDisplay;
using holvek::stereo::StereoFrustum;
using holvek::stereo::StereoViewport;
using holvek::stereo::StereoWindow;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;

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
    // Without a display the frustum keeps its built-in one.
    const float* centre = DefaultFrustumDisplay::OFFSET;
    Placement p{Vector3(centre[0], centre[1], centre[2]), Matrix3::IDENTITY(), DefaultFrustumDisplay::WIDTH};
    if (display)
    {
        p.centre = Vector3(display->offset[0], display->offset[1], display->offset[2]);
        p.rotation.FromEulerAnglesZYX(Radian(0.0f), Radian(display->angle[1] * Math::fDeg2Rad()),
                                      Radian(display->angle[0] * Math::fDeg2Rad()));
        p.width = display->physicalWidth;
    }
    return p;
}

// The display's placement as the tracker device's base transform: tracker space (display-centred)
// to the frame of the frustum.
Matrix4 baseTransformOf(const Placement& display)
{
    Matrix4 base(display.rotation);
    base.setTrans(display.centre);
    return base;
}

// The tracker system reads the demo's own settings (demo/Holvek/Settings.xml beside the kit's
// libraries): it takes them as the user profile's.
TrackerSystem* createTrackerSystem()
{
    const std::filesystem::path library(holvek::common::PathResolver::getCommonDllPath());
    const std::string profile = (library.parent_path() / "demo").string();
#if defined(_WIN32)
    _putenv_s("UserProfile", profile.c_str());
#else
    setenv("UserProfile", profile.c_str(), 1);
#endif
    return new TrackerSystem();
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
    StereoWindow* window = first ? new StereoWindow(first->x, first->y, first->width, first->height)
                                 : new StereoWindow(0, 0, DefaultFrustumDisplay::RESOLUTION_WIDTH,
                                                    DefaultFrustumDisplay::RESOLUTION_HEIGHT);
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
    TrackerSystem* tracker = createTrackerSystem();
    TrackerTarget* head = tracker->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    if (!head || !head->getTrackerDevice()->isEnabled())
    {
        std::printf("  no head tracker: the simulated tracker plug-in HVTP_Simulated did not load\n");
        tracker->removeReference();
        viewport->removeReference();
        window->removeReference();
        return 1;
    }
    head->getTrackerDevice()->setBaseTransform(baseTransformOf(display));
    head->getTrackerFilter()->setEnabled(true);
    demo::printTitle("Head tracker");
    std::printf("  device    %s, plug-in %s, head target \"%s\" (id %d), filter on\n",
                head->getTrackerDevice()->getName(), head->getTrackerDevice()->getPluginName(), head->getName(),
                head->getId());

    demo::TopView topView(display.width);
    for (int step = 0; step < STEPS; ++step)
    {
        // A frame: capture, then read the head in the frustum's frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tracker->captureTargets();
        Matrix4 pose;
        head->getPose(pose);
        const Vector3 inDisplay = display.rotation.Transpose() * (pose.getTrans() - display.centre);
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

    tracker->removeReference();
    viewport->removeReference();
    window->removeReference();
    return 0;
}
