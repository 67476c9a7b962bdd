// Head-tracked stereo in one viewport: settings, a stereo window, head poses in, matrices out.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>
#include <holvek/tracker.h>

#include <cstdio>

using namespace holvek;
using common::Matrix4;
using stereo::StereoFrustum;

// One eye's matrices into a shader's two mat4 uniforms. The kit's matrices are row-major for column
// vectors, so OpenGL transposes them on upload (GL_TRUE).
void uploadEye(StereoFrustum& frustum, StereoFrustum::StereoEye eye, GLint viewLocation, GLint projectionLocation)
{
    Matrix4 view, projection;
    frustum.getViewMatrix(eye, view);
    frustum.getProjectionMatrix(eye, projection);
    glUniformMatrix4fv(viewLocation, 1, GL_TRUE, &view.m[0][0]);
    glUniformMatrix4fv(projectionLocation, 1, GL_TRUE, &projection.m[0][0]);
}

int main()
{
    // The kit writes its warnings here, such as a settings file it cannot read.
    common::Log::create("getting-started.log", common::Log::ENTRY_INFO, false);
    internal::Settings settings(true);
    if (settings.foundUnreadableFile())
        std::printf("%s: %s\n", settings.getLoadFailurePath(), settings.getLoadFailureReason());

    // The application's window on the desktop (here: the first display, or 1600 x 1200 at 0, 0)
    // and one viewport that follows its size. The window finds its display and hands the display's
    // placement from the settings to the viewport's frustum.
    const common::DisplayInfo displays;
    const common::DisplayInfo::Display* first = displays.getDisplay(0);
    auto* window = first ? new stereo::StereoWindow(first->x, first->y, first->width, first->height)
                         : new stereo::StereoWindow(0, 0, 1600, 1200);
    auto* viewport = new stereo::StereoViewport;
    viewport->setUsingWindowSize(true);
    window->addStereoViewport(viewport);
    StereoFrustum& frustum = *viewport->getStereoFrustum();

    // The tracker devices of the settings, and the target they name as the head (its device's
    // plug-in is loaded and started now).
    auto* tracking = new tracker::TrackerSystem;
    tracker::TrackerTarget* head = tracking->getDefaultTrackerTarget(tracker::TrackerTarget::TARGET_TYPE_HEAD);
    if (!head)
        std::printf("no head target in the settings: the head stays at the tracker origin\n");
    tracker::TrackerTarget* stylus = tracking->getDefaultTrackerTarget(tracker::TrackerTarget::TARGET_TYPE_PRIMARY);

    for (int frame = 0; frame < 3; ++frame)
    {
        // Each frame: capture, then the head pose (tracker space, metres) into the frustum.
        tracking->captureTargets();
        Matrix4 pose;
        if (head && head->getPose(pose))
            frustum.setHeadPose(pose, common::Unit::METERS);

        // The first read after a new pose recalculates the frustum, once for all three eyes.
        const common::Vector3& left = frustum.getEyePosition(StereoFrustum::STEREO_EYE_LEFT);
        std::printf("frame %d: left eye (%.3f, %.3f, %.3f) m from the viewport centre\n", frame, left.x, left.y,
                    left.z);

        // A tracked stylus is drawn where it physically is: its model matrix is trackerToWorld * pose.
        Matrix4 trackerToWorld, stylusPose;
        frustum.getTrackerToWorldTransform(trackerToWorld);
        if (stylus && stylus->getPose(stylusPose))
        {
            const Matrix4 model = trackerToWorld * stylusPose;
            std::printf("         stylus at (%.3f, %.3f, %.3f) in the world\n", model[0][3], model[1][3], model[2][3]);
        }

        // With the application's OpenGL context current (its toolkit made one), each eye is drawn.
        if (glGetString(GL_VERSION))
        {
            const GLint viewLocation = 0, projectionLocation = 1; // from glGetUniformLocation
            uploadEye(frustum, StereoFrustum::STEREO_EYE_LEFT, viewLocation, projectionLocation);
            // ... draw the scene into the left buffer, then the same for STEREO_EYE_RIGHT.
        }
    }

    tracking->removeReference();
    viewport->removeReference();
    window->removeReference();
    common::Log::close();
    return 0;
}
