#pragma once

// Mouse input injected into the operating system's input stream, and the system cursor, asked the
// way Windows is asked. Each function names the Windows call it stands for.
//
// POSIX: the X display named by $DISPLAY, reached through one connection per thread that is opened
// on first use and opened again when $DISPLAY names another display or the server went away (a
// display that does not open is tried again on the next call). Injection goes through the XTest
// extension. Without an X server, or without XTest, nothing is
// injected and the functions say why. The README ("Mouse input") gives the mapping.

namespace holvek::platform
{

// A rectangle on the desktop, pixels.
struct DesktopRectangle
{
    int x;
    int y;
    int width;
    int height;
};

// GetSystemMetrics(SM_XVIRTUALSCREEN), (SM_YVIRTUALSCREEN), (SM_CXVIRTUALSCREEN),
// (SM_CYVIRTUALSCREEN): the bounding rectangle of every display of the desktop.
// POSIX: the bounding rectangle of the displays the display layer enumerates (Display.h: the RandR
// outputs of the X screen, or the DRM connectors without X) together with the desktop origin, where
// X's root window starts; the whole X screen when RandR reports no display; all zero without any
// display. Every call takes a new look at the displays: meant for set-up time, not per frame.
DesktopRectangle getVirtualDesktop();

// dwFlags of MOUSEINPUT.
constexpr unsigned int MOUSE_INPUT_MOVE = 0x0001;         // MOUSEEVENTF_MOVE
constexpr unsigned int MOUSE_INPUT_LEFT_DOWN = 0x0002;    // MOUSEEVENTF_LEFTDOWN
constexpr unsigned int MOUSE_INPUT_LEFT_UP = 0x0004;      // MOUSEEVENTF_LEFTUP
constexpr unsigned int MOUSE_INPUT_RIGHT_DOWN = 0x0008;   // MOUSEEVENTF_RIGHTDOWN
constexpr unsigned int MOUSE_INPUT_RIGHT_UP = 0x0010;     // MOUSEEVENTF_RIGHTUP
constexpr unsigned int MOUSE_INPUT_MIDDLE_DOWN = 0x0020;  // MOUSEEVENTF_MIDDLEDOWN
constexpr unsigned int MOUSE_INPUT_MIDDLE_UP = 0x0040;    // MOUSEEVENTF_MIDDLEUP
constexpr unsigned int MOUSE_INPUT_VIRTUAL_DESK = 0x4000; // MOUSEEVENTF_VIRTUALDESK
constexpr unsigned int MOUSE_INPUT_ABSOLUTE = 0x8000;     // MOUSEEVENTF_ABSOLUTE

// The largest normalised absolute coordinate: 0 is the left (top) edge of the virtual desktop,
// 65535 its right (bottom) edge.
constexpr int MOUSE_INPUT_NORMALIZED_MAX = 65535;

// The kit's normalised coordinates: pixel p of a desktop edge of size pixels is
// n = floor(p * 65535 / size). This gives it back: the first pixel whose own n is at least the
// given one, ceil(n * size / 65535), kept on the last pixel (0 for an edge of no size), so a pixel
// turned into normalised coordinates comes back as itself.
inline int normalizedToPixel(int normalized, int size)
{
    if (size <= 0)
        return 0;
    long long n =
        normalized < 0 ? 0 : (normalized > MOUSE_INPUT_NORMALIZED_MAX ? MOUSE_INPUT_NORMALIZED_MAX : normalized);
    long long pixel = (n * size + MOUSE_INPUT_NORMALIZED_MAX - 1) / MOUSE_INPUT_NORMALIZED_MAX;
    return static_cast<int>(pixel < size ? pixel : size - 1);
}

// The fields of MOUSEINPUT the kit sets; mouseData, time and dwExtraInfo are 0.
struct MouseInput
{
    int dx;
    int dy;
    unsigned int flags;
};

enum InputResult
{
    INPUT_SENT,        // the event is in the input stream
    INPUT_UNAVAILABLE, // this machine or session cannot take injected input (reason says why)
    INPUT_FAILED       // the call failed (reason says how)
};

// SendInput(1, &input, sizeof(INPUT)) of one INPUT_MOUSE. A move comes before the buttons.
// With MOUSE_INPUT_ABSOLUTE and MOUSE_INPUT_VIRTUAL_DESK, dx and dy are the kit's normalised
// coordinates over the virtual desktop and land on the pixel normalizedToPixel gives back.
// Windows: Windows itself takes n to pixel floor(n * size / 65536), one pixel short of the kit's
// for most pixels, so the coordinates are first turned into Windows' own, ceil(p * 65536 / size);
// without MOUSE_INPUT_VIRTUAL_DESK they go to SendInput as they are (the primary display).
// POSIX: the pixel is a root-window pixel of the virtual desktop as getVirtualDesktop gave it
// when the connection opened; without MOUSE_INPUT_VIRTUAL_DESK the coordinates still cover the
// whole virtual desktop. A move without MOUSE_INPUT_ABSOLUTE moves the pointer by dx, dy pixels
// (XTest's relative motion). Left, right and middle are X buttons 1, 3 and 2.
// Where the result is not INPUT_SENT, reason receives a fixed text saying why (never freed); it
// is left alone otherwise.
InputResult sendMouseInput(const MouseInput& input, const char*& reason);

// GetCursorPos: the cursor's desktop pixel. False (x, y unchanged) when it cannot be read.
// POSIX: XQueryPointer on the root window; false without an X server.
bool getCursorPosition(int& x, int& y);

// SetCursorPos: moves the cursor onto a desktop pixel (the system keeps it on the desktop).
// POSIX: XWarpPointer on the root window; false without an X server.
bool setCursorPosition(int x, int y);

} // namespace holvek::platform
