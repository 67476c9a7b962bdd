/*
 * Supplies a head and a stylus pose for each frame, either computed from a HeadPath or captured
 * through a TrackerSystem, and can write the computed path as a script for the simulated tracker.
 * A script has to be written before the DemoTracking that plays it is constructed, because the
 * constructor publishes its path in the environment and then looks up the targets. Waiting for the
 * head and capturing share one flag, which decides whether the resting pose still stands in for
 * the head.
 */
#include "DemoTracking.h"

#include <holvek/common/Matrix3.h>
#include <holvek/common/Quaternion.h>
#include <holvek/tracker/TrackerDevice.h>
#include <holvek/tracker/TrackerSystem.h>
#include <holvek/tracker/TrackerTarget.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Quaternion;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;

namespace demo
{

namespace
{

// The simulated tracker's target ids: the head 0, the stylus 1.
constexpr int HEAD_ID = 0;
constexpr int STYLUS_ID = 1;

// The plug-in library of the target's device, without folder or extension.
std::string pluginOf(const TrackerTarget* target)
{
    // A missing target or one on no device yields an empty name, so headIsSimulated() is then
    // false.
    if (!target || !target->getTrackerDevice())
        return std::string();
    return std::filesystem::path(target->getTrackerDevice()->getPluginName()).stem().string();
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool writeSample(std::FILE* file, double time, int id, const Matrix4& pose)
{
    Matrix3 rotation;
    pose.extract3x3Matrix(rotation);
    // The rotation goes out as a quaternion, w first, and the position comes from the matrix's
    // fourth column. Nine significant digits carry a float through text unchanged.
    const Quaternion q(rotation);
    return std::fprintf(file, "%.4f %d  %.9g %.9g %.9g  %.9g %.9g %.9g %.9g\n", time, id, pose[0][3], pose[1][3],
                        pose[2][3], q.w, q.x, q.y, q.z) > 0;
}

void setScriptVariable(const std::string& path)
{
#if defined(_WIN32)
    // An empty value removes the variable on Windows, which matches the unsetenv branch below.
    _putenv_s("HOLVEK_SIMULATED_TRACKER_SCRIPT", path.c_str());
#else
    if (path.empty())
        unsetenv("HOLVEK_SIMULATED_TRACKER_SCRIPT");
    else
        setenv("HOLVEK_SIMULATED_TRACKER_SCRIPT", path.c_str(), 1);
#endif
}

} // namespace

bool PathPoses::next(int frame, Matrix4& head, Matrix4& stylus)
{
    constexpr int HALF_SWEEP = 240;
    int step = frame;
    int steps = m_frames;
    // With no frame count the path runs there and back: frame 239 gives step 239, frame 240 gives
    // 239 again, and frames 479 and 480 both give 0. Otherwise frames past the end stay on the
    // last step.
    if (m_frames == 0)
    {
        const int phase = frame % (2 * HALF_SWEEP);
        step = phase < HALF_SWEEP ? phase : 2 * HALF_SWEEP - 1 - phase;
        steps = HALF_SWEEP;
    }
    else if (step >= m_frames)
        step = m_frames - 1;
    head = m_path.headPose(step, steps);
    stylus = m_path.stylusPose(step, steps);
    return true;
}

bool writeTrackerScript(const std::string& path, const HeadPath& headPath, int frames)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
    if (!file)
        return false;
    bool ok = std::fprintf(file.get(), "# The demo's path in display space: time, target id, position (m), "
                                       "orientation (w x y z)\n") > 0;
    // HeadPath gives tracker-space poses, so each is taken back to display space before it is
    // written.
    const Matrix4 toDisplay = headPath.display().displayFromTracker();
    for (int frame = 0; frame < frames && ok; ++frame)
    {
        const double time = frame / 60.0;
        ok = writeSample(file.get(), time, HEAD_ID, toDisplay * headPath.headPose(frame, frames)) &&
             writeSample(file.get(), time, STYLUS_ID, toDisplay * headPath.stylusPose(frame, frames));
    }
    // release() keeps the deleter from closing the file a second time. The close comes first in
    // the condition so that it happens even after a failed write, and its result counts because
    // buffered text may only reach the disk then.
    return std::fclose(file.release()) == 0 && ok;
}

DemoTracking::DemoTracking(const std::string& scriptPath)
{
    // This has to precede the target lookup, which can start the plug-in that reads the variable.
    setScriptVariable(scriptPath);
    m_system = new TrackerSystem;
    m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    m_stylus = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    if (!m_head)
        m_why = m_system->getNumTrackerDevices() == 0 ? "the settings name no tracker device"
                                                      : "the settings name no head target, or it is on no device";
    else if (!m_head->getTrackerDevice() || !m_head->getTrackerDevice()->isEnabled())
    {
        // The text is built while m_head is still set, since headPlugin() reads it; clearing
        // m_head afterwards is what makes ready() false.
        m_why = "the head target's device did not start (is its plug-in " + headPlugin() +
                " beside the program? the kit's log says why)";
        m_head = nullptr;
    }
}

DemoTracking::~DemoTracking()
{
    m_system->removeReference();
}

std::string DemoTracking::describe() const
{
    if (!m_head)
        return m_why;
    std::string text = std::string("device \"") + m_head->getTrackerDevice()->getName() + "\", head target \"" +
                       m_head->getName() + "\"";
    // A device shared by both targets is named once; a stylus on no device is left out.
    if (m_stylus && m_stylus->getTrackerDevice() == m_head->getTrackerDevice())
        text += std::string(", stylus target \"") + m_stylus->getName() + "\"";
    else if (m_stylus && m_stylus->getTrackerDevice())
        text += std::string("; device \"") + m_stylus->getTrackerDevice()->getName() + "\", stylus target \"" +
                m_stylus->getName() + "\"";
    return text;
}

std::string DemoTracking::headPlugin() const
{
    return pluginOf(m_head);
}

std::string DemoTracking::stylusPlugin() const
{
    return pluginOf(m_stylus);
}

bool DemoTracking::waitForHead(double seconds)
{
    if (!m_head)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Matrix4 pose;
    while (!m_headHasPose)
    {
        // The deadline is checked after the capture, so even a wait of 0 seconds tries once.
        m_head->getTrackerDevice()->captureTargets();
        m_headHasPose = m_head->getPose(pose);
        if (m_headHasPose || std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_headHasPose;
}

bool DemoTracking::capture(Matrix4& head, Matrix4& stylus)
{
    m_system->captureTargets();
    const bool moved = m_head && m_head->getPose(head);
    // Once set, the flag stays set, so a later frame without a new pose does not jump back to the
    // resting pose.
    m_headHasPose = m_headHasPose || moved;
    if (!m_headHasPose)
        head = m_restingHead;
    if (m_stylus)
        m_stylus->getPose(stylus);
    return moved;
}

} // namespace demo
