#pragma once

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/DisplayTestMachine.h"
#include "holvek/test/VirtualXServer.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace holvek::tracker::test
{

// A desk with one stereo display and the simulated tracker: natively an X server of the test's own
// whose one output shows an accepted stereo monitor, under wine wine's own screen made
// intersectable by the test. The display lies in the tracker's x-y plane, centred on the origin, 0.4
// x 0.225 m; a stylus at (x, y, z) pointing along -z hits it at (x, y). The simulated tracker plays
// the script the test builds, one frame per capture, 1/64 s apart (so every capture buffers a pose,
// and lags that are multiples of 1/64 s meet frames exactly).
class StylusDesk : public testing::Test
{
protected:
    static constexpr double FRAME_TIME = 1.0 / 64.0;
    static constexpr float DISPLAY_WIDTH = 0.4f;
    static constexpr float DISPLAY_HEIGHT = 0.225f;

    void SetUp() override;
    void TearDown() override;

    // A frame in which the stylus, distance metres in front of the display, points at the centre
    // of a desktop pixel of the display, holding the buttons (bit i: button i).
    void aimAt(int x, int y, unsigned int buttons = 0, float distance = 0.3f);
    // The tracker plug-in of the device (HVTP_Simulated unless a test says otherwise).
    void usePlugin(const std::string& plugin) { m_plugin = plugin; }
    // Frames from now on move the head (which has no buttons) instead of the stylus.
    void useHead() { m_scriptTarget = 0; }
    // A frame in which the stylus points past the display's right edge.
    void aimOff(unsigned int buttons = 0);

    // Writes the script, creates the tracker system and gives its mouse the stylus (or the head,
    // which has no buttons).
    void start(bool stylus = true);
    // One capture per frame, up to frame index last (counted from 0).
    void captureUpTo(std::size_t last);

    // The normalised coordinates of a desktop pixel, as the intersection computes them.
    int normalizedX(int x) const;
    int normalizedY(int y) const;

    TrackerMouseSimulator& mouse() { return *m_system->getTrackerMouseSimulator(); }
    TrackerTarget* target() { return m_target; }

    holvek::test::DisplayTestMachine m_machine;
    std::unique_ptr<holvek::test::VirtualXServer> m_server;
    common::DisplayInfo::Display m_display = {};
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;

private:
    std::vector<std::string> m_frames;
    std::size_t m_captured = 0;
    int m_scriptTarget = 1;
    std::string m_plugin = "HVTP_Simulated";
    TrackerSystem* m_system = nullptr;
    TrackerTarget* m_target = nullptr;
};

// One mouse event as the kit handed it over.
struct MouseEvent
{
    int dx;
    int dy;
    unsigned int flags;
};

// Records the events the kit sends instead of injecting them; the cursor stays the system's.
class RecordedMouse
{
public:
    RecordedMouse();
    ~RecordedMouse();
    // The events since the last call.
    std::vector<MouseEvent> take();
};

} // namespace holvek::tracker::test
