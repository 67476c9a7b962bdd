#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// A window of its own over one display that shows numbered targets to be touched, as a calibration
/// asks for them: each target at its pixel with its number beside it, the one being asked for
/// highlighted, those already touched or skipped marked, and one line of instruction. The window
/// has no frame and covers the rectangle it is opened on (a display's desktop rectangle, as
/// DisplayInfo::Display gives it); it takes no keyboard focus, so the program's terminal keeps it.
///
/// The picture, in pixels of the window, with R = max(12, min(width, height) / 40):
/// - every target: a ring of radius R about its pixel, a 3 x 3 square on the pixel itself and its
///   number to the upper right, in its state's colour;
/// - TARGET_STATE_WAITING (COLOUR_WAITING): the ring two pixels wide and a thin cross of +-R;
/// - TARGET_STATE_CURRENT (COLOUR_CURRENT): the ring three pixels wide, a second thin ring of radius
///   2R and a thin cross of +-2R;
/// - TARGET_STATE_TOUCHED (COLOUR_TOUCHED): the ring and a disc of radius R / 2;
/// - TARGET_STATE_SKIPPED (COLOUR_SKIPPED): the ring and a diagonal cross two pixels wide;
/// - the instruction (COLOUR_TEXT) centred across the window at 0.3 of its height, where the
///   targets of a calibration (a tenth in from the edges, and the middle) leave room;
/// - everything else COLOUR_BACKGROUND.
///
/// The window draws itself again whenever the window system asks, as long as update() is called;
/// each change of a target or of the instruction is on the window when the call returns. Where
/// there is no window system (no X display, a server that refuses the window, a Windows session
/// without a desktop), open() answers false with the reason, which the log gets too, and the
/// program goes on without the window.
///
/// Thread safety: one thread: the one that opens the window calls every function of it (Windows
/// sends a window's messages to the thread that created it; under X the window has a connection of
/// its own).
class HV_COMMON_API TargetWindow
{
public:
    /// What a target shows.
    enum TargetState
    {
        TARGET_STATE_WAITING, ///< not asked for yet
        TARGET_STATE_CURRENT, ///< the one to touch now
        TARGET_STATE_TOUCHED, ///< touched
        TARGET_STATE_SKIPPED  ///< passed over
    };

    /// The colours of the picture, 0xRRGGBB.
    enum Colour : unsigned int
    {
        COLOUR_BACKGROUND = 0x141C26, ///< the window between the targets
        COLOUR_WAITING = 0x8A9099,    ///< TARGET_STATE_WAITING
        COLOUR_CURRENT = 0xFFD200,    ///< TARGET_STATE_CURRENT
        COLOUR_TOUCHED = 0x38C95A,    ///< TARGET_STATE_TOUCHED
        COLOUR_SKIPPED = 0xD2463C,    ///< TARGET_STATE_SKIPPED
        COLOUR_TEXT = 0xEEEEEE        ///< the instruction
    };

    /// A window not yet open, without targets.
    TargetWindow();
    /// Closes the window.
    ~TargetWindow();
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;

    /// Opens the window over the desktop rectangle (pixels) and shows the targets added so far; a
    /// window already open is closed first. False, with the reason in getFailureReason() and a
    /// warning in the log, when no window can be opened there.
    bool open(int x, int y, int width, int height);

    /// Closes the window; the targets and the instruction stay for the next open().
    void close();

    /// Whether the window is open (false after the window system took it away, see update()).
    bool isOpen() const;

    /// Why the last open() or update() failed; empty while nothing failed. Valid until the next
    /// call that changes it.
    const char* getFailureReason() const;

    /// Adds a target at a pixel of the window ((0, 0) its top left pixel), TARGET_STATE_WAITING; targets
    /// are numbered 1, 2, ... in the order they are added. Its index (the number - 1), or -1 when
    /// memory runs out.
    int addTarget(int x, int y);

    /// The targets added.
    int getNumTargets() const;

    /// Sets a target's state. False (nothing changes) for an index out of range.
    bool setTargetState(int index, TargetState state);

    /// A target's state; TARGET_STATE_WAITING for an index out of range.
    TargetState getTargetState(int index) const;

    /// Sets the line of instruction; null or empty shows none.
    void setInstruction(const char* text);

    /// Handles the window system's events for the window (draws again what it asks for) and returns
    /// at once: call it often while the window is shown (a calibration calls it with each capture).
    /// False when the window is not open; when the window system took it away (the X server went,
    /// someone destroyed the window), the window is closed, getFailureReason() says why and the log
    /// gets a warning.
    bool update();

private:
    struct Implementation;
    Implementation* m_implementation;
};

} // namespace holvek::common
