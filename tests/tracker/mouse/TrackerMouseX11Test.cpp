#include "holvek/test/MouseTestAccess.h"
#include "StylusDesk.h"

#include "holvek/common/InputInjection.h"
#include "holvek/test/XEventWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using holvek::test::XEventWindow;
using holvek::tracker::TrackerMouseSimulator;
using holvek::tracker::TrackerMouseSimulatorTestAccess;
using holvek::tracker::test::StylusDesk;

namespace
{

// The stylus drives the real X pointer through the kit's own injection; a window of the test's own
// under the whole screen sees the clicks, and the pointer is read on the test's own connection.
class StylusOnX : public StylusDesk
{
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        GTEST_SKIP() << "the X pointer exists only natively; under wine the stylus mouse is tested with its events "
                        "recorded (TrackerMouseSimulatorTest)";
#else
        StylusDesk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_window = std::make_unique<XEventWindow>(m_server->display());
        ASSERT_TRUE(m_window->isOpen()) << m_window->problem();
#endif
    }

    void startMouse(bool running)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        mouse().setButtonMapping(0, TrackerMouseSimulator::MOUSE_BUTTON_LEFT);
        mouse().setButtonMapping(1, TrackerMouseSimulator::MOUSE_BUTTON_RIGHT);
        mouse().setPoseLagTime(TrackerMouseSimulator::BUTTON_STATE_UP, TrackerMouseSimulator::MOUSE_BUTTON_ALL, 0.125);
        if (!running)
            TrackerMouseSimulatorTestAccess::stopClock(mouse());
        mouse().setEnabled(true);
    }

    void expectPointer(int x, int y)
    {
        int px = -1;
        int py = -1;
        ASSERT_TRUE(m_window->pointer(px, py));
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, y);
    }

    void expectButton(const XEventWindow::ButtonEvent& event, bool pressed, unsigned int button, int x, int y)
    {
        EXPECT_EQ(event.pressed, pressed);
        EXPECT_EQ(event.button, button);
        EXPECT_EQ(event.x, x);
        EXPECT_EQ(event.y, y);
    }

    std::unique_ptr<XEventWindow> m_window;
};

// Press and release 0.1 s apart: within the click time, the release lands on the press.
TEST_F(StylusOnX, AQuickClickReleasesWhereItPressed)
{
    aimAt(100, 100);
    aimAt(300, 200, 1);
    aimAt(320, 210, 1);
    aimAt(340, 220, 0);
    ASSERT_NO_FATAL_FAILURE(startMouse(false));
    captureUpTo(0);
    expectPointer(100, 100);
    captureUpTo(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    captureUpTo(3);
    std::vector<XEventWindow::ButtonEvent> events = m_window->takeButtonEvents();
    ASSERT_EQ(events.size(), 2u);
    expectButton(events[0], true, 1, 300, 200);
    expectButton(events[1], false, 1, 300, 200);
    // The release forces the next move: the pointer goes where the stylus points.
    expectPointer(340, 220);
}

// Press and release 0.3 s apart: the release lands on the buffered pose the release lag (8
// frames of 1/64 s) before it, which is 7 frames back.
TEST_F(StylusOnX, ALongPressReleasesWhereTheStylusPointedTheLagBefore)
{
    const int frames = 24;
    const int release = 20;
    for (int i = 0; i < frames; ++i)
        aimAt(400 + 20 * i, 500 - 10 * i, i >= 4 && i < release ? 2u : 0u);
    ASSERT_NO_FATAL_FAILURE(startMouse(true));
    captureUpTo(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    captureUpTo(frames - 1);
    std::vector<XEventWindow::ButtonEvent> events = m_window->takeButtonEvents();
    ASSERT_EQ(events.size(), 2u);
    expectButton(events[0], true, 3, 400 + 20 * 4, 500 - 10 * 4);
    expectButton(events[1], false, 3, 400 + 20 * (release - 7), 500 - 10 * (release - 7));
    expectPointer(400 + 20 * (frames - 1), 500 - 10 * (frames - 1));
}

TEST_F(StylusOnX, RelativeModeMovesThePointerByTheChangeOfTheHitPixel)
{
    aimAt(100, 100);
    aimAt(103, 98);
    aimAt(80, 130);
    ASSERT_NO_FATAL_FAILURE(startMouse(false));
    mouse().setMovementMode(TrackerMouseSimulator::MOVEMENT_MODE_RELATIVE);
    captureUpTo(0);
    expectPointer(100, 100);
    holvek::common::InputInjection::setCursorPosition(1000, 600);
    captureUpTo(1);
    expectPointer(1003, 598);
    captureUpTo(2);
    expectPointer(1003 - 23, 598 + 32);
}

// Past the simulation distance, and off every display, nothing moves and nothing clicks.
TEST_F(StylusOnX, NothingHappensPastTheSimulationDistanceOrOffEveryDisplay)
{
    aimAt(100, 100);
    aimAt(500, 400, 1, 0.6f);
    aimAt(600, 400, 0, 0.6f);
    aimOff(1);
    aimOff(0);
    aimAt(700, 300, 0, 0.4f);
    ASSERT_NO_FATAL_FAILURE(startMouse(false));
    mouse().setMaxSimulationDistance(0.5f);
    captureUpTo(0);
    expectPointer(100, 100);
    captureUpTo(2);
    expectPointer(100, 100);
    EXPECT_TRUE(m_window->takeButtonEvents().empty());
    // Off the displays the buttons still click, where the pointer is; it does not move.
    captureUpTo(4);
    std::vector<XEventWindow::ButtonEvent> events = m_window->takeButtonEvents();
    ASSERT_EQ(events.size(), 2u);
    expectButton(events[0], true, 1, 100, 100);
    expectButton(events[1], false, 1, 100, 100);
    expectPointer(100, 100);
    // Back within reach: the stylus has come onto the display, so the move is absolute at once.
    captureUpTo(5);
    expectPointer(700, 300);
}

} // namespace
