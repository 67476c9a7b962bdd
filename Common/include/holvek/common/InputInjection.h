#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// Mouse input for the operating system's input stream, and the system cursor: what the stylus
/// mouse moves and clicks with, open to applications too. Events go to a replaceable handler; the
/// default one injects them into the system (SendInput on Windows, the XTest extension under X).
/// Where the system takes no injected input (no X server, no XTest), the default handler drops the
/// event and logs why once, until injection works again.
///
/// Thread safety: any thread: the handler is swapped atomically, and under X each thread talks to
/// the display over its own connection.
class HV_COMMON_API InputInjection
{
public:
    /// The flags of one mouse event, with the values of Windows' MOUSEEVENTF_ flags.
    enum MouseEventFlag : unsigned int
    {
        MOUSE_EVENT_MOVE = 0x0001,
        MOUSE_EVENT_LEFT_DOWN = 0x0002,
        MOUSE_EVENT_LEFT_UP = 0x0004,
        MOUSE_EVENT_RIGHT_DOWN = 0x0008,
        MOUSE_EVENT_RIGHT_UP = 0x0010,
        MOUSE_EVENT_MIDDLE_DOWN = 0x0020,
        MOUSE_EVENT_MIDDLE_UP = 0x0040,
        /// With MOUSE_EVENT_ABSOLUTE: the coordinates cover the whole virtual desktop. Pixel p of an
        /// edge of size pixels is floor(p * 65535 / size), as TrackerDisplayIntersection gives it,
        /// and lands on p itself on every platform.
        MOUSE_EVENT_VIRTUAL_DESK = 0x4000,
        /// dx, dy are normalised coordinates, 0 at the left (top) edge, MAX_NORMALIZED_COORDINATE at
        /// the right (bottom) edge; without it a move is relative, in pixels.
        MOUSE_EVENT_ABSOLUTE = 0x8000
    };

    /// The largest normalised coordinate: the right or bottom edge of the virtual desktop.
    static const int MAX_NORMALIZED_COORDINATE = 65535;

    /// Receives one mouse event; answers whether it reached the system.
    typedef bool (*MouseEventHandler)(int dx, int dy, unsigned int flags);

    /// The bounding rectangle of every display of the desktop, pixels (all zero without a display).
    /// Takes a new look at the displays on every call: for set-up time, not per frame.
    static void getVirtualDesktop(int& x, int& y, int& width, int& height);

    /// Hands one mouse event to the handler: a move (when flagged) first, then the button changes.
    /// The handler's answer; false when the handler is null.
    static bool sendMouseEvent(int dx, int dy, unsigned int flags);

    /// Replaces the handler; null drops every event.
    static void setMouseEventHandler(MouseEventHandler handler);

    /// Restores the handler that injects into the system.
    static void resetMouseEventHandler();

    /// The cursor's desktop pixel; false (x, y unchanged) when it cannot be read.
    static bool getCursorPosition(int& x, int& y);

    /// Moves the cursor onto a desktop pixel; false when the system refuses.
    static bool setCursorPosition(int x, int y);

    /// The default handler: injects the event into the system.
    static bool injectIntoSystem(int dx, int dy, unsigned int flags);
};

} // namespace holvek::common
