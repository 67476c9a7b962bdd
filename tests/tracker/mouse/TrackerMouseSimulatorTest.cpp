#include "holvek/test/MouseTestAccess.h"
#include "StylusDesk.h"

#include "holvek/common/InputInjection.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using holvek::common::InputInjection;
using holvek::tracker::TrackerMouseSimulator;
using holvek::tracker::TrackerMouseSimulatorTestAccess;
using holvek::tracker::TrackerTarget;
using holvek::tracker::test::MouseEvent;
using holvek::tracker::test::RecordedMouse;
using holvek::tracker::test::StylusDesk;

namespace
{

constexpr unsigned int ABSOLUTE_MOVE =
    InputInjection::MOUSE_EVENT_MOVE | InputInjection::MOUSE_EVENT_VIRTUAL_DESK | InputInjection::MOUSE_EVENT_ABSOLUTE;
constexpr unsigned int LEFT_DOWN = InputInjection::MOUSE_EVENT_LEFT_DOWN;
constexpr unsigned int LEFT_UP = InputInjection::MOUSE_EVENT_LEFT_UP;

// A pause longer than the click time (0.2 s) on the simulator's clock.
void waitPastTheClickTime()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The mouse's rules, with the events recorded instead of injected (so they read the same on every
// platform); relative moves still go to the system's cursor.
class StylusMouse : public StylusDesk
{
protected:
    // A mouse on the stylus: button 0 is the left button, the lags are 0, and the clock is stopped
    // unless running is set, so every release comes within the click time and absolute moves wait.
    void startMouse(bool running = false, bool stylus = true)
    {
        ASSERT_NO_FATAL_FAILURE(start(stylus));
        mouse().setButtonMapping(0, TrackerMouseSimulator::MOUSE_BUTTON_LEFT);
        if (!running)
            TrackerMouseSimulatorTestAccess::stopClock(mouse());
        mouse().setEnabled(true);
    }

    void expectMove(const MouseEvent& event, int x, int y)
    {
        EXPECT_EQ(event.flags, ABSOLUTE_MOVE);
        EXPECT_EQ(event.dx, normalizedX(x));
        EXPECT_EQ(event.dy, normalizedY(y));
    }

    void expectButton(const MouseEvent& event, unsigned int flag, int x, int y)
    {
        EXPECT_EQ(event.flags, ABSOLUTE_MOVE | flag);
        EXPECT_EQ(event.dx, normalizedX(x));
        EXPECT_EQ(event.dy, normalizedY(y));
    }

    RecordedMouse m_recorded;
};

TEST_F(StylusMouse, StartsDisabledWithNothingMappedAndRefusesBadValues)
{
    ASSERT_NO_FATAL_FAILURE(start());
    TrackerMouseSimulator& m = mouse();
    EXPECT_FALSE(m.isEnabled());
    EXPECT_EQ(m.getMaxSimulationDistance(), -1.0f);
    EXPECT_EQ(m.getMovementMode(), TrackerMouseSimulator::MOVEMENT_MODE_ABSOLUTE);
    EXPECT_EQ(m.getTrackerTarget(), target());
    EXPECT_TRUE(target()->isPoseBufferingEnabled());
    for (int button = -3; button < 5; ++button)
        EXPECT_EQ(m.getButtonMapping(button), TrackerMouseSimulator::MOUSE_BUTTON_NONE);
    EXPECT_EQ(m.getCurrentIntersectionInfo().displayIndex, -1);

    using M = TrackerMouseSimulator;
    m.setPoseLagTime(M::BUTTON_STATE_DOWN, M::MOUSE_BUTTON_ALL, 0.25);
    m.setPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_MIDDLE, 0.5);
    for (M::MouseButton b : {M::MOUSE_BUTTON_LEFT, M::MOUSE_BUTTON_RIGHT, M::MOUSE_BUTTON_MIDDLE})
        EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_DOWN, b), 0.25);
    EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_LEFT), 0.0);
    EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_MIDDLE), 0.5);
    // Refused: other states and buttons, negative lags and lags that are not finite.
    m.setPoseLagTime(static_cast<M::ButtonState>(2), M::MOUSE_BUTTON_ALL, 1.0);
    m.setPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_NONE, 1.0);
    m.setPoseLagTime(M::BUTTON_STATE_UP, static_cast<M::MouseButton>(3), 1.0);
    m.setPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_MIDDLE, -0.1);
    m.setPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_MIDDLE, std::numeric_limits<double>::quiet_NaN());
    m.setPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_ALL, std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_MIDDLE), 0.5);
    EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_UP, M::MOUSE_BUTTON_LEFT), 0.0);
    EXPECT_EQ(m.getPoseLagTime(static_cast<M::ButtonState>(-1), M::MOUSE_BUTTON_LEFT), 0.0);
    EXPECT_EQ(m.getPoseLagTime(M::BUTTON_STATE_DOWN, M::MOUSE_BUTTON_ALL), 0.0);

    m.setButtonMapping(1, M::MOUSE_BUTTON_RIGHT);
    m.setButtonMapping(1, M::MOUSE_BUTTON_MIDDLE);
    EXPECT_EQ(m.getButtonMapping(1), M::MOUSE_BUTTON_MIDDLE);
    m.setMaxSimulationDistance(0.5f);
    m.setMaxSimulationDistance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m.getMaxSimulationDistance(), 0.5f);
    m.setMovementMode(M::MOVEMENT_MODE_RELATIVE);
    m.setMovementMode(static_cast<M::MovementMode>(7));
    EXPECT_EQ(m.getMovementMode(), M::MOVEMENT_MODE_RELATIVE);
    m.setMovementMode(static_cast<M::MovementMode>(-1));
    EXPECT_EQ(m.getMovementMode(), M::MOVEMENT_MODE_RELATIVE);
    // A mode that is refused is said so, once per call.
    const std::string log = m_machine.log();
    EXPECT_NE(log.find("[WARN] TrackerMouseSimulator: movement mode 7 is neither absolute (0) nor relative (1); the "
                       "mode stays relative.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("movement mode -1 is neither"), std::string::npos) << log;
}

TEST_F(StylusMouse, HoldsAReferenceToItsTargetUntilTheSystemGoes)
{
    ASSERT_NO_FATAL_FAILURE(start());
    TrackerTarget* stylus = target();
    stylus->addReference();
    const int held = stylus->getReferenceCount();
    mouse().setTrackerTarget(nullptr);
    EXPECT_EQ(stylus->getReferenceCount(), held - 1);
    mouse().setTrackerTarget(stylus);
    EXPECT_EQ(stylus->getReferenceCount(), held);
    TearDown();
    // The device's and the mouse's references are gone; ours is the last.
    EXPECT_EQ(stylus->getReferenceCount(), 1);
    stylus->removeReference();
}

// Coming onto the display, and enabling, make the next move absolute in either mode; relative
// moves then shift the system cursor by the change of the hit pixel, from wherever it is.
TEST_F(StylusMouse, TheFirstMoveIsAbsoluteAndRelativeMovesShiftTheCursor)
{
    aimAt(100, 100);
    aimAt(103, 98);
    aimAt(103, 98);
    aimAt(90, 120);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setMovementMode(TrackerMouseSimulator::MOVEMENT_MODE_RELATIVE);
    captureUpTo(0);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 1u);
    expectMove(events[0], 100, 100);
    EXPECT_EQ(mouse().getCurrentIntersectionInfo().x, 100);
    EXPECT_EQ(mouse().getCurrentIntersectionInfo().displayIndex, 0);

    ASSERT_TRUE(InputInjection::setCursorPosition(500, 400));
    captureUpTo(3);
    EXPECT_TRUE(m_recorded.take().empty());
    int x = 0;
    int y = 0;
    ASSERT_TRUE(InputInjection::getCursorPosition(x, y));
    EXPECT_EQ(x, 500 + 3 - 13);
    EXPECT_EQ(y, 400 - 2 + 22);
}

TEST_F(StylusMouse, AbsoluteMovesFollowTheStylusOnceTheClickTimeIsOver)
{
    aimAt(100, 100);
    aimAt(200, 150);
    aimAt(200, 150);
    aimAt(300, 160);
    ASSERT_NO_FATAL_FAILURE(startMouse(true));
    waitPastTheClickTime();
    captureUpTo(3);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 3u);
    expectMove(events[0], 100, 100);
    expectMove(events[1], 200, 150);
    expectMove(events[2], 300, 160);
}

// A press and a release within the click time: the release lands on the press. Each button event
// forces the next move to be absolute; other absolute moves wait for the click time.
TEST_F(StylusMouse, AReleaseWithinTheClickTimeLandsOnThePress)
{
    aimAt(100, 100);
    aimAt(110, 100, 1);
    aimAt(120, 100, 1);
    aimAt(130, 100, 0);
    aimAt(140, 100, 0);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    captureUpTo(4);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 5u);
    expectMove(events[0], 100, 100);
    expectButton(events[1], LEFT_DOWN, 110, 100);
    expectMove(events[2], 110, 100);
    expectButton(events[3], LEFT_UP, 110, 100);
    expectMove(events[4], 130, 100);
}

// Each mouse button presses and releases with its own flags, whichever stylus button it is mapped to.
struct ButtonCase
{
    const char* name;
    int stylusButton;
    TrackerMouseSimulator::MouseButton button;
    unsigned int down;
    unsigned int up;
};

const ButtonCase BUTTON_CASES[] = {
    {"Left", 0, TrackerMouseSimulator::MOUSE_BUTTON_LEFT, InputInjection::MOUSE_EVENT_LEFT_DOWN,
     InputInjection::MOUSE_EVENT_LEFT_UP},
    {"Right", 1, TrackerMouseSimulator::MOUSE_BUTTON_RIGHT, InputInjection::MOUSE_EVENT_RIGHT_DOWN,
     InputInjection::MOUSE_EVENT_RIGHT_UP},
    {"Middle", 2, TrackerMouseSimulator::MOUSE_BUTTON_MIDDLE, InputInjection::MOUSE_EVENT_MIDDLE_DOWN,
     InputInjection::MOUSE_EVENT_MIDDLE_UP},
    {"MiddleOnTheFirstStylusButton", 0, TrackerMouseSimulator::MOUSE_BUTTON_MIDDLE,
     InputInjection::MOUSE_EVENT_MIDDLE_DOWN, InputInjection::MOUSE_EVENT_MIDDLE_UP},
};

class StylusMouseButton : public StylusMouse, public testing::WithParamInterface<ButtonCase>
{
};

TEST_P(StylusMouseButton, PressesAndReleasesWithItsOwnFlags)
{
    const ButtonCase& c = GetParam();
    const unsigned int held = 1u << c.stylusButton;
    aimAt(100, 100);
    aimAt(110, 100, held);
    aimAt(110, 100, 0);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setButtonMapping(0, TrackerMouseSimulator::MOUSE_BUTTON_NONE);
    mouse().setButtonMapping(c.stylusButton, c.button);
    captureUpTo(2);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 4u);
    expectMove(events[0], 100, 100);
    expectButton(events[1], c.down, 110, 100);
    expectMove(events[2], 110, 100);
    expectButton(events[3], c.up, 110, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, StylusMouseButton, testing::ValuesIn(BUTTON_CASES), holvek::test::CaseName());

// Past the click time each event takes the buffered pose that lies the lag before: with frames
// 1/64 s apart and a lag of 8 frames, the first frame after the one 8 frames back, 7 frames back.
TEST_F(StylusMouse, ButtonEventsLandWhereTheStylusPointedTheLagBefore)
{
    const int frames = 30;
    const int press = 12;
    const int release = 25;
    for (int i = 0; i < frames; ++i)
        aimAt(100 + 10 * i, 200 + 5 * i, i >= press && i < release ? 1u : 0u);
    ASSERT_NO_FATAL_FAILURE(startMouse(true));
    mouse().setPoseLagTime(TrackerMouseSimulator::BUTTON_STATE_DOWN, TrackerMouseSimulator::MOUSE_BUTTON_LEFT, 0.125);
    mouse().setPoseLagTime(TrackerMouseSimulator::BUTTON_STATE_UP, TrackerMouseSimulator::MOUSE_BUTTON_LEFT, 0.125);
    captureUpTo(press);
    waitPastTheClickTime();
    captureUpTo(frames - 1);
    std::vector<MouseEvent> buttons;
    for (const MouseEvent& event : m_recorded.take())
    {
        if (event.flags != ABSOLUTE_MOVE)
            buttons.push_back(event);
    }
    ASSERT_EQ(buttons.size(), 2u);
    expectButton(buttons[0], LEFT_DOWN, 100 + 10 * (press - 7), 200 + 5 * (press - 7));
    expectButton(buttons[1], LEFT_UP, 100 + 10 * (release - 7), 200 + 5 * (release - 7));
}

// The ring holds 1.5 s; a lag of 5 s finds no pose that old. The press then goes where the stylus
// points, not to the pose an earlier click left behind.
TEST_F(StylusMouse, ALagLongerThanTheRingPlacesTheEventByTheCurrentPose)
{
    for (int i = 0; i < 20; ++i)
        aimAt(600 + i, 300, i == 19 ? 1u : 0u);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setPoseLagTime(TrackerMouseSimulator::BUTTON_STATE_DOWN, TrackerMouseSimulator::MOUSE_BUTTON_ALL, 5.0);
    captureUpTo(19);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_GE(events.size(), 2u);
    expectButton(events[events.size() - 2], LEFT_DOWN, 619, 300);
}

// The lagged pose missed the display, the current one hits it: the click goes where the user sees
// the cursor.
TEST_F(StylusMouse, AClickWhoseLaggedPoseMissedLandsOnTheCurrentHit)
{
    for (int i = 0; i < 10; ++i)
        aimOff();
    aimAt(700, 500, 1);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setPoseLagTime(TrackerMouseSimulator::BUTTON_STATE_DOWN, TrackerMouseSimulator::MOUSE_BUTTON_LEFT, 0.125);
    captureUpTo(10);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 2u);
    expectButton(events[0], LEFT_DOWN, 700, 500);
    expectMove(events[1], 700, 500);
}

TEST_F(StylusMouse, OffEveryDisplayButtonsCarryNoPositionAndNothingMoves)
{
    aimOff();
    aimOff(1);
    aimOff(1);
    aimOff(0);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    captureUpTo(3);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].flags, LEFT_DOWN);
    EXPECT_EQ(events[1].flags, LEFT_UP);
    for (const MouseEvent& event : events)
    {
        EXPECT_EQ(event.dx, 0);
        EXPECT_EQ(event.dy, 0);
    }
    EXPECT_EQ(mouse().getCurrentIntersectionInfo().displayIndex, -1);
}

// Stylus button 1 is not mapped, button 2 is mapped to no button: neither makes an event.
TEST_F(StylusMouse, UnmappedButtonsMakeNoEvents)
{
    aimAt(100, 100);
    aimAt(100, 100, 2);
    aimAt(100, 100, 6);
    aimAt(100, 100, 0);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setButtonMapping(2, TrackerMouseSimulator::MOUSE_BUTTON_NONE);
    captureUpTo(3);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 1u);
    expectMove(events[0], 100, 100);
}

struct DistanceCase
{
    const char* name;
    float limit;
    float distance;
    bool events;
};

const DistanceCase DISTANCE_CASES[] = {
    {"PastTheLimit", 0.5f, 0.6f, false},
    {"WithinTheLimit", 0.5f, 0.4f, true},
    {"NoLimit", -1.0f, 2.5f, true},
};

class StylusMouseDistance : public StylusMouse, public testing::WithParamInterface<DistanceCase>
{
};

TEST_P(StylusMouseDistance, MakesEventsOnlyWithinTheSimulationDistance)
{
    const DistanceCase& c = GetParam();
    aimAt(100, 100, 0, c.distance);
    aimAt(200, 100, 1, c.distance);
    aimAt(300, 100, 0, c.distance);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setMaxSimulationDistance(c.limit);
    captureUpTo(2);
    EXPECT_EQ(m_recorded.take().size(), c.events ? 5u : 0u);
    EXPECT_NEAR(mouse().getCurrentIntersectionInfo().distance, c.distance, 1e-6f); // float rounding of the script
}

INSTANTIATE_TEST_SUITE_P(Cases, StylusMouseDistance, testing::ValuesIn(DISTANCE_CASES), holvek::test::CaseName());

// The buttons are followed while the mouse is off: a press made then is no event later.
TEST_F(StylusMouse, WhileDisabledTheStateIsFollowedAndNothingIsMadeUpLater)
{
    aimAt(100, 100);
    aimAt(200, 100, 1);
    aimAt(300, 100, 1);
    aimAt(400, 100, 1);
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setEnabled(false);
    captureUpTo(2);
    EXPECT_TRUE(m_recorded.take().empty());
    mouse().setEnabled(true);
    captureUpTo(3);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 1u);
    expectMove(events[0], 400, 100);
}

// The head target has no buttons: it still drives the cursor, and the button bits of its script
// make no clicks.
TEST_F(StylusMouse, ATargetWithoutButtonsOnlyMovesTheCursor)
{
    useHead();
    aimAt(100, 100, 1);
    aimAt(200, 100, 0);
    ASSERT_NO_FATAL_FAILURE(startMouse(false, false));
    captureUpTo(1);
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 1u);
    expectMove(events[0], 100, 100);
}

// A stylus with five buttons: only the first three are observed.
TEST_F(StylusMouse, OnlyTheFirstThreeOfMoreButtonsAreObserved)
{
    usePlugin("HVTP_TestButtons");
    ASSERT_NO_FATAL_FAILURE(startMouse());
    mouse().setButtonMapping(3, TrackerMouseSimulator::MOUSE_BUTTON_RIGHT);
    mouse().setButtonMapping(4, TrackerMouseSimulator::MOUSE_BUTTON_MIDDLE);
    captureUpTo(0);
    m_machine.environment().set("HOLVEK_TEST_BUTTONS", "0x1f");
    captureUpTo(1);
    m_machine.environment().set("HOLVEK_TEST_BUTTONS", "0x18");
    captureUpTo(2);
    m_machine.environment().set("HOLVEK_TEST_BUTTONS", "0");
    captureUpTo(3);
    // The plug-in's stylus points at the display's centre.
    const int x = m_display.x + (m_display.width - 1) / 2;
    const int y = m_display.y + (m_display.height - 1) / 2;
    std::vector<MouseEvent> events = m_recorded.take();
    ASSERT_EQ(events.size(), 3u);
    expectMove(events[0], x, y);
    expectButton(events[1], LEFT_DOWN, x, y);
    expectButton(events[2], LEFT_UP, x, y);
}

} // namespace
