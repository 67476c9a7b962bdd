// The session of session.c through the kit's C++ classes, printing the same records: what the C
// interface must give. HVCApiTests compares the two programs' output, the Python tests their own.
//
//   HVCApiSessionReference <log file>

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Log.h"
#include "holvek/internal/Settings.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cstdio>
#include <string>

using namespace holvek;
using common::Matrix4;
using stereo::StereoFrustum;
using tracker::TrackerTarget;

namespace
{

// This must equal FRAMES in session.c, because the two programs' outputs are compared record by
// record and an extra frame on one side would shift the rest.
const int FRAMES = 6;

// Nine significant digits are enough to tell two different floats apart, so comparing the text is
// as strict as comparing the numbers: 0.065f comes out as 0.0649999976, not as 0.065. The format
// must stay the same as in session.c.
void printFloats(const char* label, const float* values, int count)
{
    std::printf("%s", label);
    for (int index = 0; index < count; ++index)
        std::printf(" %.9g", values[index]);
    std::printf("\n");
}

// Reads the matrix as 16 consecutive floats from its first element, so row 0 comes first, then
// rows 1 to 3. The C interface must fill its float[16] in the same order for the records to match.
void printMatrix(const char* label, const Matrix4& matrix)
{
    printFloats(label, &matrix.m[0][0], 16);
}

void printDisplays()
{
    const common::DisplayInfo displays;
    std::printf("displays %d\n", displays.getNumDisplays());
    for (int index = 0; index < displays.getNumDisplays(); ++index)
    {
        const common::DisplayInfo::Display& d = *displays.getDisplay(index);
        std::printf("display %d id %d rect %d %d %d %d stereo %d edid %s%s\n", index, d.displayId, d.x, d.y, d.width,
                    d.height, d.isHolvekDisplay ? 1 : 0, d.manufacturerCode, d.modelNumber);
        // The order is part of the record: the two sizes, three offsets, then two angles.
        // session.c packs its array the same way.
        const float placement[7] = {d.physicalWidth, d.physicalHeight, d.offset[0], d.offset[1],
                                    d.offset[2],     d.angle[0],       d.angle[1]};
        printFloats("placement", placement, 7);
    }
}

// The role is printed as the enum's number, so this record also checks that the C interface's role
// constants agree with the C++ enumerators.
void printTarget(const char* label, TrackerTarget& target)
{
    std::printf("%s %s id %d role %d device %s\n", label, target.getName(), target.getId(),
                static_cast<int>(target.getType()), target.getTrackerDevice()->getName());
}

// Shows the matrices as they follow from the last head pose given to the frustum, so printFrame
// sets that pose first. The eye value doubles as the index into eyeNames, which needs left, right
// and center to be 0, 1 and 2.
void printFrustum(StereoFrustum& frustum)
{
    const char* const eyeNames[3] = {"left", "right", "center"};
    char label[64];
    for (int eye = StereoFrustum::STEREO_EYE_LEFT; eye <= StereoFrustum::STEREO_EYE_CENTER; ++eye)
    {
        const auto which = static_cast<StereoFrustum::StereoEye>(eye);
        Matrix4 matrix;
        frustum.getViewMatrix(which, matrix);
        std::snprintf(label, sizeof label, "view-%s", eyeNames[eye]);
        printMatrix(label, matrix);
        frustum.getProjectionMatrix(which, matrix);
        std::snprintf(label, sizeof label, "projection-%s", eyeNames[eye]);
        printMatrix(label, matrix);
        const common::Vector3& position = frustum.getEyePosition(which);
        const float xyz[3] = {position.x, position.y, position.z};
        std::snprintf(label, sizeof label, "eye-%s", eyeNames[eye]);
        printFloats(label, xyz, 3);
        const StereoFrustum::Bounds& b = frustum.getBounds(which);
        const float bounds[6] = {b.left, b.right, b.top, b.bottom, b.nearClip, b.farClip};
        std::snprintf(label, sizeof label, "bounds-%s", eyeNames[eye]);
        printFloats(label, bounds, 6);
    }
    // Printed once after the loop, since this transform takes no eye.
    Matrix4 trackerToWorld;
    frustum.getTrackerToWorldTransform(trackerToWorld);
    printMatrix("tracker-to-world", trackerToWorld);
}

// One Matrix4 is reused for the three poses, so the order of the steps matters: a pose must be
// printed or handed on before the next read overwrites it.
void printFrame(int frame, TrackerTarget& head, TrackerTarget& stylus, StereoFrustum& frustum)
{
    std::printf("frame %d\n", frame);
    Matrix4 pose;
    const bool headNew = head.getPose(pose);
    std::printf("head-new %d\n", headNew ? 1 : 0);
    printMatrix("head-pose", pose);
    // Must come before getLocalPose, which replaces the contents of pose; otherwise the frustum
    // would be given the local pose instead.
    frustum.setHeadPose(pose, common::Unit::METERS);
    head.getLocalPose(pose);
    printMatrix("head-local-pose", pose);
    std::printf("head-visible %d\n", head.isVisible() ? 1 : 0);
    const bool stylusNew = stylus.getPose(pose);
    std::printf("stylus-new %d\n", stylusNew ? 1 : 0);
    printMatrix("stylus-pose", pose);
    tracker::ITrackerCapability* buttons = stylus.getCapability(tracker::ITrackerCapability::CAPABILITY_TYPE_BUTTON);
    // A target without the button capability gives a null pointer. The count is then 0, the loop
    // below does not run and the record reads "stylus-buttons 0".
    const unsigned int count = buttons ? buttons->getNumButtons() : 0;
    std::printf("stylus-buttons %u", count);
    for (unsigned int button = 0; button < count; ++button)
        std::printf(" %d", buttons->isButtonPressed(button) ? 1 : 0);
    std::printf("\n");
    printFrustum(frustum);
}

// Needs the buffering that main turns on before the first capture. The numeric arguments must be
// the same as in session.c, or the two programs would ask for different poses.
void printPoseRing(TrackerTarget& head)
{
    TrackerTarget::PoseData poses[10];
    int count = head.getPoseBuffer(10, poses);
    std::printf("ring %d\n", count);
    for (int index = 0; index < count; ++index)
    {
        // Times are doubles, so they take 17 significant digits where floats take 9.
        std::printf("ring-time %.17g\n", poses[index].time);
        printMatrix("ring-pose", poses[index].pose);
    }
    // Overwrites the poses printed above and reuses count, so the loop below covers just what this
    // call returned. The record holds the number of poses and their times, without matrices.
    count = head.getPoseBufferRange(0.015, 0.035, 10, poses);
    std::printf("range %d", count);
    for (int index = 0; index < count; ++index)
        std::printf(" %.17g", poses[index].time);
    std::printf("\n");
    Matrix4 pose;
    head.getBufferedPose(0.02, 0.02, pose);
    printMatrix("buffered-pose", pose);
    head.getInterpolatedPose(0.015, pose);
    printMatrix("interpolated-pose", pose);
    head.getPredictedPose(0.02, pose);
    printMatrix("predicted-pose", pose);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: HVCApiSessionReference <log file>\n");
        return 2;
    }
    common::Log::create(argv[1], common::Log::ENTRY_INFO, false);
    {
        // The block ends the life of this object before the displays and the tracker are read.
        internal::Settings settings(true);
        std::printf("settings %d\n", static_cast<int>(settings.getLoadFailure()));
    }
    printDisplays();

    auto* tracking = new tracker::TrackerSystem;
    std::printf("devices %u\n", tracking->getNumTrackerDevices());
    for (unsigned int index = 0; index < tracking->getNumTrackerDevices(); ++index)
    {
        tracker::TrackerDevice& device = *tracking->getTrackerDeviceByIndex(index);
        std::printf("device %u %s plugin %s targets %u\n", index, device.getName(), device.getPluginName(),
                    device.getNumTargets());
        printMatrix("device-base", device.getBaseTransform());
    }
    // These pointers are used up to printPoseRing, so the tracker system must be released after
    // that.
    TrackerTarget* head = tracking->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    TrackerTarget* stylus = tracking->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    if (!head || !stylus)
    {
        std::printf("no default head or stylus\n");
        return 1;
    }
    printTarget("head", *head);
    printTarget("stylus", *stylus);
    const tracker::TrackerDevice& device = *head->getTrackerDevice();
    // Keeps what follows the last separator, so "/a/b/p.so" gives "p.so". Without a separator
    // find_last_of returns npos, adding 1 wraps to 0 and the whole name is kept.
    const std::string file = device.getPluginFilePath();
    std::printf("plugin-state %d reason \"%s\" file %s\n", static_cast<int>(device.getPluginState()),
                device.getPluginFailureReason(), file.substr(file.find_last_of("/\\") + 1).c_str());
    // Both calls come before the first capture, so that the frames below can fill the ring which
    // printPoseRing reads.
    head->setPoseBufferingEnabled(true);
    head->resizePoseBuffer(16);

    stereo::StereoWindow* window = nullptr;
    {
        // The pointer first comes from displays, so the window is created inside the block while
        // that object still exists. With no display a 1600 by 1200 window at the origin is used,
        // as in session.c.
        const common::DisplayInfo displays;
        const common::DisplayInfo::Display* first = displays.getDisplay(0);
        window = first ? new stereo::StereoWindow(first->x, first->y, first->width, first->height)
                       : new stereo::StereoWindow(0, 0, 1600, 1200);
    }
    auto* viewport = new stereo::StereoViewport(0, 0, 1, 1);
    window->addStereoViewport(viewport);
    // The viewport is created 1 by 1 and then told to follow the window, so the rectangle printed
    // below is not simply the constructor's arguments.
    viewport->setUsingWindowSize(true);
    StereoFrustum& frustum = *viewport->getStereoFrustum();
    frustum.setNearClip(0.05f, common::Unit::METERS);
    frustum.setFarClip(50.0f, common::Unit::METERS);
    // The separation and the stereo level are two calls here; session.c passes both in one.
    frustum.setInterPupillaryDistance(0.065f, common::Unit::METERS);
    frustum.setStereoLevel(1.0f);
    frustum.setWorldScale(2.0f);
    std::printf("viewport %d %d %u %u display %d\n", viewport->getX(), viewport->getY(), viewport->getWidth(),
                viewport->getHeight(), window->getCurrentDisplayIndex());

    for (int frame = 0; frame < FRAMES; ++frame)
    {
        // The capture comes first, since the poses printed for the frame are read from what it
        // took in.
        tracking->captureTargets();
        printFrame(frame, *head, *stylus, frustum);
    }
    printPoseRing(*head);

    // The viewport leaves the window before its own reference is dropped. The frustum was reached
    // through the viewport and must not be used from here on. The log closes last, after the
    // tracker system is released.
    window->removeStereoViewport(viewport);
    viewport->removeReference();
    window->removeReference();
    tracking->removeReference();
    common::Log::close();
    return 0;
}
