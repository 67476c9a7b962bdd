#pragma once

#include "HeadPath.h"

#include <holvek/common/Matrix4.h>

#include <string>

namespace holvek::tracker
{
class TrackerSystem;
class TrackerTarget;
} // namespace holvek::tracker

// The demo's head and stylus, as an application gets them: a TrackerSystem built from the settings'
// tracker section, its default head and primary targets, one capture a frame. Settings.xml names the
// simulated tracker (the plug-in HVTP_Simulated), which plays a script when one is given and moves on
// its own otherwise; Settings-opentrack.xml takes the head from opentrack (HVTP_OpentrackUdp).
namespace demo
{

// Where each frame's head and stylus poses (tracker space, metres) come from.
class PoseSource
{
public:
    virtual ~PoseSource() = default;
    // False when the head did not move this frame (the poses are then the last ones).
    virtual bool next(int frame, holvek::common::Matrix4& head, holvek::common::Matrix4& stylus) = 0;
};

// The demo's own path without a tracker: frames positions, the last one staying (frames 0: the
// head sweeps left to right and back every 480 frames).
class PathPoses : public PoseSource
{
public:
    PathPoses(const HeadPath& path, int frames) : m_path(path), m_frames(frames) {}
    bool next(int frame, holvek::common::Matrix4& head, holvek::common::Matrix4& stylus) override;

private:
    HeadPath m_path;
    int m_frames;
};

// Writes the demo's path (frames head and stylus poses) as a script for the simulated tracker: one
// frame a capture, 1/60 s apart. The simulated tracker reports poses in a frame of its own centred on
// the display (x right, y up, z towards the viewer), which the settings' base transform of its device
// places in tracker space; so the script holds the path in display space. False when the file cannot
// be written.
bool writeTrackerScript(const std::string& path, const HeadPath& headPath, int frames);

class DemoTracking : public PoseSource
{
public:
    // scriptPath empty: the simulated tracker's own motion. Otherwise the tracker plays that script
    // (the plug-in reads HOLVEK_SIMULATED_TRACKER_SCRIPT when the head target first starts it).
    explicit DemoTracking(const std::string& scriptPath);
    ~DemoTracking();
    DemoTracking(const DemoTracking&) = delete;
    DemoTracking& operator=(const DemoTracking&) = delete;

    // False when the settings name no head target or its plug-in did not start; why() says which.
    bool ready() const { return m_head != nullptr; }
    const std::string& why() const { return m_why; }
    // A line for the report: the device and targets in use.
    std::string describe() const;
    // The plug-in library of the head's device, without folder or extension ("HVTP_Simulated");
    // empty when there is no head.
    std::string headPlugin() const;
    std::string stylusPlugin() const;
    // Whether the head comes from the simulated tracker, the one plug-in that plays the demo's script.
    bool headIsSimulated() const { return headPlugin() == "HVTP_Simulated"; }

    // The pose the head keeps until its device delivers the first one (the identity otherwise: the
    // tracker origin, which is no seat for a viewer).
    void setRestingHead(const holvek::common::Matrix4& pose) { m_restingHead = pose; }
    // Captures the head's device alone (the other devices' scripts stay where they are) until the
    // head has a pose or seconds have passed; true when it has one. For a tracker fed from outside,
    // whose first pose comes some moments after its device starts.
    bool waitForHead(double seconds);

    // Captures every device and reads the poses (tracker space, metres). False when the head had no
    // new pose this frame (the pose is then the last one); the stylus keeps its last pose likewise.
    bool capture(holvek::common::Matrix4& head, holvek::common::Matrix4& stylus);
    bool next(int, holvek::common::Matrix4& head, holvek::common::Matrix4& stylus) override
    {
        return capture(head, stylus);
    }
    bool hasStylus() const { return m_stylus != nullptr; }
    // The default primary target (the stylus), or null: for reports of where it points.
    holvek::tracker::TrackerTarget* stylusTarget() const { return m_stylus; }

private:
    holvek::tracker::TrackerSystem* m_system = nullptr;
    holvek::tracker::TrackerTarget* m_head = nullptr;
    holvek::tracker::TrackerTarget* m_stylus = nullptr;
    holvek::common::Matrix4 m_restingHead = holvek::common::Matrix4::IDENTITY();
    bool m_headHasPose = false;
    std::string m_why;
};

} // namespace demo
