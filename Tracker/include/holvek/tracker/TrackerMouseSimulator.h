#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/common/Timer.h"
#include "holvek/tracker/ITrackerCapability.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerExport.h"

#include <map>

namespace holvek::tracker
{

class TrackerDevice;
class TrackerTarget;

/// Lets a stylus drive the system mouse: where the stylus points on a stereo display becomes the
/// cursor position, and its buttons become mouse presses and releases injected into the system's
/// input stream (common::InputInjection). Each TrackerSystem holds exactly one and updates it last
/// in every captureTargets; get it with TrackerSystem::getTrackerMouseSimulator.
///
/// A button event lands where the stylus pointed a configurable lag before the button changed (the
/// target's pose ring), so the small jolt of pressing does not move the click. A release within
/// 0.2 s of the press lands on the press, and absolute cursor moves wait those 0.2 s unless forced:
/// every button event, coming onto a display and enabling force the next move to be absolute.
///
/// Disabled at first, with no target and no button mapped. Not reference counted; holds one
/// reference to its target.
///
/// Thread safety: single-thread; updated by TrackerSystem::captureTargets, or on the system's
/// capture thread while that runs (then change its settings only after stopCaptureThread).
class HV_TRACKER_API TrackerMouseSimulator
{
public:
    /// The stylus buttons the simulator follows (0, 1, 2).
    static const unsigned int MAX_NUM_STYLUS_BUTTONS = 3;

    /// How the stylus moves the cursor.
    enum MovementMode : int
    {
        MOVEMENT_MODE_ABSOLUTE = 0, ///< the cursor is put on the point the stylus hits
        MOVEMENT_MODE_RELATIVE = 1  ///< the cursor moves by the change of the hit pixel
    };

    /// A mouse button a stylus button can stand for.
    enum MouseButton : int
    {
        MOUSE_BUTTON_NONE = -2, ///< a stylus button that is not mapped
        MOUSE_BUTTON_ALL = -1,  ///< all three (setPoseLagTime)
        MOUSE_BUTTON_LEFT = 0,
        MOUSE_BUTTON_RIGHT = 1,
        MOUSE_BUTTON_MIDDLE = 2
    };

    /// A button event: press or release.
    enum ButtonState : int
    {
        BUTTON_STATE_DOWN = 0,
        BUTTON_STATE_UP = 1
    };

    /// Adds a reference to target, releases the old one. A target's pose buffering is switched on
    /// (the lagged poses come from its ring) and its button capability looked up, once, here: a
    /// target whose plug-in is not loaded yet has no buttons until it is set again. The buttons are
    /// read only while the target stays on the device it was on then (the capability belongs to
    /// that device's plug-in).
    void setTrackerTarget(TrackerTarget* target);
    /// The target, or null (no reference added).
    TrackerTarget* getTrackerTarget() const;

    /// Enabling a disabled simulator makes the next move absolute, in either mode.
    ///@{
    void setEnabled(bool enabled);
    bool isEnabled() const;
    ///@}

    /// No events while the stylus is this far or farther from the display plane (metres); a negative
    /// distance means no limit (the default, -1). Not a number is refused (the limit stays).
    ///@{
    void setMaxSimulationDistance(float distance);
    float getMaxSimulationDistance() const;
    ///@}

    /// Any value other than MOVEMENT_MODE_ABSOLUTE and MOVEMENT_MODE_RELATIVE is refused with a
    /// warning in the log: the mode stays as it was.
    ///@{
    void setMovementMode(MovementMode mode);
    MovementMode getMovementMode();
    ///@}

    /// How long before a press (BUTTON_STATE_DOWN) or release (BUTTON_STATE_UP) the pose is taken
    /// that places the event, seconds; 0 at first. MOUSE_BUTTON_ALL sets the three buttons of the
    /// state. Other states or buttons, and a lag that is negative or not finite, are ignored. A lag
    /// longer than the pose ring reaches back places the event by the current pose.
    void setPoseLagTime(ButtonState state, MouseButton button, double seconds);
    /// The lag, or 0 for a state other than down or up or a button other than left, right or middle.
    double getPoseLagTime(ButtonState state, MouseButton button);

    /// Maps a stylus button (0, 1, 2) to a mouse button; MOUSE_BUTTON_NONE or any other value makes
    /// it produce nothing. Nothing is mapped at first.
    void setButtonMapping(int stylusButton, MouseButton button);
    /// The mapped button, or MOUSE_BUTTON_NONE.
    MouseButton getButtonMapping(int stylusButton);

    /// Where the stylus pointed at the latest update.
    const TrackerDisplayIntersection::IntersectionInfo& getCurrentIntersectionInfo() const;

    TrackerMouseSimulator(const TrackerMouseSimulator&) = delete;
    TrackerMouseSimulator& operator=(const TrackerMouseSimulator&) = delete;

private:
    friend class TrackerSystem;
    friend class TrackerMouseSimulatorTestAccess;

    TrackerMouseSimulator();
    // Releases the target.
    ~TrackerMouseSimulator();

    // Once per TrackerSystem::captureTargets: the state is followed on every update, also while
    // disabled or out of range, so a button changed meanwhile produces no event later.
    void update();
    void captureCurrentState();
    void capturePreviousState();
    bool isWithinSimulationRegion();
    void generateMouseEvents();
    void generateMouseButtonEvents();
    void generateMouseMoveEvents();
    void calculateButtonPressPose(double lag, common::Matrix4& pose);
    void calculateButtonReleasePose(double lag, common::Matrix4& pose);

    // The capability while the target is still on the device it was looked up on; null otherwise.
    ITrackerCapability* buttonCapability();
    // The buttons observed: below both the capability's count and MAX_NUM_STYLUS_BUTTONS.
    unsigned int observedButtons(ITrackerCapability* capability);
    // The lagged pose from the ring, or the current pose when the ring reaches not that far back.
    void bufferedPose(double lag, common::Matrix4& pose);

    TrackerTarget* m_trackerTarget;          // one reference
    ITrackerCapability* m_buttonCapability;  // owned by the plug-in
    TrackerDevice* m_buttonCapabilityDevice; // the device whose plug-in gave it; no reference
    bool m_isEnabled;
    bool m_forceAbsoluteMove;
    float m_maxSimulationDistance;
    MovementMode m_movementMode;
    std::map<int, MouseButton> m_buttonMapping;
    double m_poseLagTimes[2][3];
    common::Matrix4 m_currentPose;
    common::Matrix4 m_previousPose;
    common::Matrix4 m_buttonPressPose;
    common::Matrix4 m_buttonReleasePose;
    bool m_currentButtonStates[MAX_NUM_STYLUS_BUTTONS];
    bool m_previousButtonStates[MAX_NUM_STYLUS_BUTTONS];
    TrackerDisplayIntersection::IntersectionInfo m_currentIntersectionInfo;
    TrackerDisplayIntersection::IntersectionInfo m_previousIntersectionInfo;
    common::Timer m_timer;
    double m_currentTime;
    double m_buttonPressTime;
    double m_clickTime;
};

} // namespace holvek::tracker
