/*
 * Turns the pose and buttons of one tracker target into mouse input. Each update() reads the
 * target, intersects its pose with the displays and, while enabled and near enough, compares this
 * capture with the previous one to send button changes first and cursor moves second. Clicks use a
 * pose from the target's buffer, a set lag back, while moves use the current one. Button and move
 * steps share the time of the last press and a flag that makes the next move absolute.
 */
#include "holvek/tracker/TrackerMouseSimulator.h"

#include "PluginCall.h"

#include "holvek/common/InputInjection.h"
#include "holvek/common/Log.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cmath>

namespace holvek::tracker
{

using common::InputInjection;
using common::Log;
using common::Matrix4;
using IntersectionInfo = TrackerDisplayIntersection::IntersectionInfo;

namespace
{

// How long after a press a release still lands on the press, and absolute moves wait, seconds.
constexpr double CLICK_TIME = 0.2;

// Coordinates sent with these flags are a normalized position, not a distance, so they go with
// normalizedX and normalizedY and not with pixels.
constexpr unsigned int ABSOLUTE_MOVE =
    InputInjection::MOUSE_EVENT_MOVE | InputInjection::MOUSE_EVENT_VIRTUAL_DESK | InputInjection::MOUSE_EVENT_ABSOLUTE;

// Guards an array index and a shift: a button outside left to middle would read past the three
// lags of a state and give a wrong flag.
bool isMouseButton(TrackerMouseSimulator::MouseButton button)
{
    return button >= TrackerMouseSimulator::MOUSE_BUTTON_LEFT && button <= TrackerMouseSimulator::MOUSE_BUTTON_MIDDLE;
}

bool isButtonState(TrackerMouseSimulator::ButtonState state)
{
    return state == TrackerMouseSimulator::BUTTON_STATE_DOWN || state == TrackerMouseSimulator::BUTTON_STATE_UP;
}

// The press flag of a button is 2 << 2b, its release flag 4 << 2b: left 0x2/0x4, right 0x8/0x10,
// middle 0x20/0x40.
unsigned int buttonFlag(TrackerMouseSimulator::MouseButton button, bool pressed)
{
    return (pressed ? 2u : 4u) << (2 * static_cast<unsigned int>(button));
}

} // namespace

TrackerMouseSimulator::TrackerMouseSimulator()
    : m_trackerTarget(nullptr), m_buttonCapability(nullptr), m_buttonCapabilityDevice(nullptr), m_isEnabled(false),
      m_forceAbsoluteMove(false), m_maxSimulationDistance(-1.0f),
      m_movementMode(MOVEMENT_MODE_ABSOLUTE), m_poseLagTimes{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
      m_currentPose(Matrix4::IDENTITY()), m_previousPose(Matrix4::IDENTITY()), m_buttonPressPose(Matrix4::IDENTITY()),
      m_buttonReleasePose(Matrix4::IDENTITY()), m_currentButtonStates{}, m_previousButtonStates{}, m_currentTime(0.0),
      m_buttonPressTime(0.0), m_clickTime(CLICK_TIME)
{
    // Update and press times both come from this timer, so their difference can be compared with
    // m_clickTime directly.
    m_timer.start();
}

TrackerMouseSimulator::~TrackerMouseSimulator()
{
    if (m_trackerTarget)
        m_trackerTarget->removeReference();
}

// Holds one reference on the target while it is set; null detaches the simulator. The new
// reference is taken before the old one is dropped, so setting the same target again cannot
// destroy it.
void TrackerMouseSimulator::setTrackerTarget(TrackerTarget* target)
{
    if (target)
        target->addReference();
    if (m_trackerTarget)
        m_trackerTarget->removeReference();
    m_trackerTarget = target;
    // The cached capability came from the old target, so it must go even when no new target
    // follows.
    m_buttonCapability = nullptr;
    m_buttonCapabilityDevice = nullptr;
    if (!target)
        return;
    // Lagged clicks read the target's pose buffer; without recorded poses they would fall back to
    // the current pose.
    target->setPoseBufferingEnabled(true);
    m_buttonCapability = target->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
    // buttonCapability() compares this with the target's device later, to notice that the target
    // has left it.
    m_buttonCapabilityDevice = target->getTrackerDevice();
}

TrackerTarget* TrackerMouseSimulator::getTrackerTarget() const
{
    return m_trackerTarget;
}

void TrackerMouseSimulator::setEnabled(bool enabled)
{
    // Only the change from off to on forces an absolute move: other input may have moved the
    // cursor meanwhile, and a relative step would start from there.
    if (enabled && !m_isEnabled)
        m_forceAbsoluteMove = true;
    m_isEnabled = enabled;
}

bool TrackerMouseSimulator::isEnabled() const
{
    return m_isEnabled;
}

void TrackerMouseSimulator::setMaxSimulationDistance(float distance)
{
    // Not a number compares false with every distance and would silently stop the mouse.
    if (std::isnan(distance))
        return;
    m_maxSimulationDistance = distance;
}

float TrackerMouseSimulator::getMaxSimulationDistance() const
{
    return m_maxSimulationDistance;
}

void TrackerMouseSimulator::setMovementMode(MovementMode mode)
{
    if (mode == MOVEMENT_MODE_ABSOLUTE || mode == MOVEMENT_MODE_RELATIVE)
    {
        m_movementMode = mode;
        return;
    }
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING,
                 "TrackerMouseSimulator: movement mode %d is neither absolute (0) nor relative (1); the mode stays %s.",
                 static_cast<int>(mode), m_movementMode == MOVEMENT_MODE_ABSOLUTE ? "absolute" : "relative");
}

TrackerMouseSimulator::MovementMode TrackerMouseSimulator::getMovementMode()
{
    return m_movementMode;
}

// Negative, infinite and NaN lags are ignored. MOUSE_BUTTON_ALL fills one state only: with
// BUTTON_STATE_UP and 0.1, the three release lags become 0.1 and the press lags stay.
void TrackerMouseSimulator::setPoseLagTime(ButtonState state, MouseButton button, double seconds)
{
    if (!isButtonState(state) || !std::isfinite(seconds) || seconds < 0.0)
        return;
    if (button == MOUSE_BUTTON_ALL)
    {
        for (double& lag : m_poseLagTimes[state])
            lag = seconds;
    }
    else if (isMouseButton(button))
    {
        m_poseLagTimes[state][button] = seconds;
    }
}

double TrackerMouseSimulator::getPoseLagTime(ButtonState state, MouseButton button)
{
    return isButtonState(state) && isMouseButton(button) ? m_poseLagTimes[state][button] : 0.0;
}

// The button is stored unchecked; generateMouseButtonEvents() sends nothing for one outside left
// to middle.
void TrackerMouseSimulator::setButtonMapping(int stylusButton, MouseButton button)
{
    // Out of memory: the button stays as it was.
    shared::noThrow([&] { m_buttonMapping[stylusButton] = button; });
}

TrackerMouseSimulator::MouseButton TrackerMouseSimulator::getButtonMapping(int stylusButton)
{
    // A lookup with operator[] would insert an entry for each button asked about.
    auto found = m_buttonMapping.find(stylusButton);
    return found == m_buttonMapping.end() ? MOUSE_BUTTON_NONE : found->second;
}

const IntersectionInfo& TrackerMouseSimulator::getCurrentIntersectionInfo() const
{
    return m_currentIntersectionInfo;
}

void TrackerMouseSimulator::update()
{
    captureCurrentState();
    if (m_isEnabled && isWithinSimulationRegion())
    {
        // Only the events read the time, so a capture without a stylus mouse reads no clock.
        m_currentTime = m_timer.getElapsedSeconds();
        generateMouseEvents();
    }
    // Runs while disabled or out of range too. A button pressed then and still held when events
    // resume shows no change, so no late press is sent.
    capturePreviousState();
}

// Button reads go through here and not straight to the field. Once dropped, the capability is
// looked up again only by setTrackerTarget().
ITrackerCapability* TrackerMouseSimulator::buttonCapability()
{
    // Off its device the capability may be gone with the device's plug-in, and a plug-in that failed
    // is asked nothing more: never asked again.
    if (m_buttonCapability && (m_trackerTarget->getTrackerDevice() != m_buttonCapabilityDevice ||
                               m_buttonCapabilityDevice->hasPluginRaised()))
    {
        m_buttonCapability = nullptr;
        m_buttonCapabilityDevice = nullptr;
    }
    return m_buttonCapability;
}

unsigned int TrackerMouseSimulator::observedButtons(ITrackerCapability* capability)
{
    // A failed call counts as no buttons. A count above the size of the state arrays is cut to it,
    // so the loops over the buttons stay inside them.
    const unsigned int count =
        detail::callPlugin(m_buttonCapabilityDevice, "getNumButtons", 0u, [&] { return capability->getNumButtons(); });
    return count < MAX_NUM_STYLUS_BUTTONS ? count : MAX_NUM_STYLUS_BUTTONS;
}

void TrackerMouseSimulator::captureCurrentState()
{
    if (!m_trackerTarget)
        return;
    // False only means no new pose: the last composed one serves.
    m_trackerTarget->getPose(m_currentPose);
    if (ITrackerCapability* capability = buttonCapability())
    {
        // The count is asked anew for each button, and a failed read counts as not pressed.
        for (unsigned int i = 0; i < observedButtons(capability); ++i)
            m_currentButtonStates[i] = detail::callPlugin(m_buttonCapabilityDevice, "isButtonPressed", false,
                                                          [&] { return capability->isButtonPressed(i); });
    }
    // Done with or without a button capability, since cursor moves need only the pose.
    TrackerDisplayIntersection::intersect(m_currentPose, m_currentIntersectionInfo);
}

void TrackerMouseSimulator::capturePreviousState()
{
    if (!m_trackerTarget)
        return;
    m_previousPose = m_currentPose;
    // States past the capability's count are never written, so copying all of them is the same.
    for (unsigned int i = 0; i < MAX_NUM_STYLUS_BUTTONS; ++i)
        m_previousButtonStates[i] = m_currentButtonStates[i];
    m_previousIntersectionInfo = m_currentIntersectionInfo;
}

bool TrackerMouseSimulator::isWithinSimulationRegion()
{
    // A negative limit means no limit. Otherwise the test is strict: a limit of 0.5 lets a
    // distance of 0.4 through and stops 0.5.
    return m_maxSimulationDistance < 0.0f || m_maxSimulationDistance > m_currentIntersectionInfo.distance;
}

void TrackerMouseSimulator::generateMouseEvents()
{
    // Buttons go first because they set what the move step reads: the press time, which holds
    // ordinary moves back, and the flag that lets one move through.
    generateMouseButtonEvents();
    generateMouseMoveEvents();
}

void TrackerMouseSimulator::generateMouseButtonEvents()
{
    if (!m_trackerTarget)
        return;
    ITrackerCapability* capability = buttonCapability();
    if (!capability)
        return;
    // Only a difference from the previous capture sends an event, so a held button is pressed once
    // and not on each update.
    for (unsigned int i = 0; i < observedButtons(capability); ++i)
    {
        const MouseButton button = getButtonMapping(static_cast<int>(i));
        if (!isMouseButton(button) || m_currentButtonStates[i] == m_previousButtonStates[i])
            continue;
        IntersectionInfo lagged;
        const bool pressed = m_currentButtonStates[i];
        if (pressed)
        {
            // This also records the press time, which a later release compares with the click
            // time.
            calculateButtonPressPose(m_poseLagTimes[BUTTON_STATE_DOWN][button], m_buttonPressPose);
            TrackerDisplayIntersection::intersect(m_buttonPressPose, lagged);
        }
        else
        {
            calculateButtonReleasePose(m_poseLagTimes[BUTTON_STATE_UP][button], m_buttonReleasePose);
            TrackerDisplayIntersection::intersect(m_buttonReleasePose, lagged);
        }
        unsigned int flags = buttonFlag(button, pressed);
        int dx = 0;
        int dy = 0;
        // Off all displays the event carries the button flag alone with a zero offset, so the
        // button acts where the cursor already is.
        if (m_currentIntersectionInfo.displayIndex != -1)
        {
            // The stylus is on a display but the lagged pose was not: the click goes where the user
            // sees the cursor now, not to the desktop's corner.
            const IntersectionInfo& at = lagged.displayIndex != -1 ? lagged : m_currentIntersectionInfo;
            // Position and button travel in one event. A right press gives 2 << 2, which is 0x8,
            // joined with the move flags.
            flags |= ABSOLUTE_MOVE;
            dx = at.normalizedX;
            dy = at.normalizedY;
        }
        InputInjection::sendMouseEvent(dx, dy, flags);
        // The click may have put the cursor at the lagged point, so the next move has to set the
        // position outright.
        m_forceAbsoluteMove = true;
    }
}

void TrackerMouseSimulator::generateMouseMoveEvents()
{
    const IntersectionInfo& current = m_currentIntersectionInfo;
    const IntersectionInfo& previous = m_previousIntersectionInfo;
    if (current.displayIndex == -1)
        return;
    // Coming from off the displays, there is no previous point from which to measure a relative
    // step.
    if (previous.displayIndex == -1)
        m_forceAbsoluteMove = true;
    // A still stylus sends nothing, which leaves the cursor free for another mouse. A forced move
    // stays pending until the point changes.
    if (current.normalizedX == previous.normalizedX && current.normalizedY == previous.normalizedY)
        return;
    // In absolute mode with a press at 10.0 s, the flag lets the first move through; further ones
    // at 10.1 s are held back and one at 10.3 s passes.
    if ((m_currentTime - m_buttonPressTime >= m_clickTime && m_movementMode == MOVEMENT_MODE_ABSOLUTE) ||
        m_forceAbsoluteMove)
    {
        InputInjection::sendMouseEvent(current.normalizedX, current.normalizedY, ABSOLUTE_MOVE);
        m_forceAbsoluteMove = false;
        return;
    }
    // An absolute move inside the click time is dropped, not queued. The next one sent carries the
    // full position, so nothing adds up wrongly.
    if (m_movementMode != MOVEMENT_MODE_RELATIVE)
        return;
    int cursorX = 0;
    int cursorY = 0;
    if (!InputInjection::getCursorPosition(cursorX, cursorY))
        return;
    // The step is added to the cursor's real position, so other mice keep their effect: from x
    // 1210 to 1215 with the cursor at 300, it goes to 305.
    const int dx = current.x - previous.x;
    const int dy = current.y - previous.y;
    if (dx != 0 || dy != 0)
        InputInjection::setCursorPosition(cursorX + dx, cursorY + dy);
}

void TrackerMouseSimulator::calculateButtonPressPose(double lag, Matrix4& pose)
{
    bufferedPose(lag, pose);
    m_buttonPressTime = m_currentTime;
}

void TrackerMouseSimulator::calculateButtonReleasePose(double lag, Matrix4& pose)
{
    // A quick click releases at its press point, so a small shake does not become a drag. Pressed
    // at 10.0 s, a release at 10.1 s reuses the press pose and one at 10.5 s takes its own lagged
    // pose.
    if (m_currentTime - m_buttonPressTime < m_clickTime)
        pose = m_buttonPressPose;
    else
        bufferedPose(lag, pose);
}

void TrackerMouseSimulator::bufferedPose(double lag, Matrix4& pose)
{
    // A ring that reaches not that far back (too short, or just switched on) would leave the pose of
    // an earlier click here.
    if (!m_trackerTarget->getBufferedPose(lag, lag, pose))
        pose = m_currentPose;
}

} // namespace holvek::tracker
