#pragma once

#include "holvek/platform/Input.h"

#include <string>
#include <vector>

// A borderless window of its own over a rectangle of the desktop, showing a picture of a few flat
// shapes: what the kit shows on a display without a graphics API (the calibration targets). The
// window keeps its picture and shows it again by itself whenever the window system asks for it
// (Expose, WM_PAINT), as long as the thread that opened it pumps its events.
//
// Every function is called from the thread that opened the window: Windows delivers a window's
// messages to the thread that created it, and under X the window has a connection of its own that
// no other thread touches.
//
// POSIX: a connection of its own to the X display named by $DISPLAY; an override-redirect window
// (no window manager places, frames or moves it), raised above the others when opened, drawn with
// Xlib's core requests (lines, arcs, rectangles, the server's "fixed" font) into a pixmap that is
// copied onto the window. A server that goes away ends nothing but the window: the next pump answers
// false. Windows: a WS_POPUP window, topmost and never activated (the keyboard stays where it was),
// drawn with GDI into a memory bitmap that WM_PAINT copies onto the window.

namespace holvek::platform
{

// A colour, 0xRRGGBB.
using Colour = unsigned int;

enum ShapeKind
{
    SHAPE_LINE,      // from (x, y) to (x1, y1), lineWidth pixels wide
    SHAPE_RING,      // a circle of radius about (x, y), lineWidth pixels wide
    SHAPE_DISC,      // a filled circle of radius about (x, y)
    SHAPE_RECTANGLE, // the filled pixels x..x1-1, y..y1-1
    SHAPE_TEXT       // one line of text whose baseline starts at (x, y), or is centred on x when centred
};

// One shape; coordinates are pixels of the window, (0, 0) its top left pixel.
struct Shape
{
    ShapeKind kind = SHAPE_LINE;
    Colour colour = 0;
    int x = 0;
    int y = 0;
    int x1 = 0;
    int y1 = 0;
    int radius = 0;
    int lineWidth = 1;
    bool centred = false;
    std::string text;
};

struct DrawingWindow;

// Opens the window over area (desktop pixels; the caller makes sure it is not empty), filled with
// background and named title (which a task list may show), and draws it at once. Null with the
// reason in reason when there is no window system to open it on (POSIX: no $DISPLAY, a server that
// does not answer or refuses the window; Windows: RegisterClassExA or CreateWindowExA failing, with
// the system's message).
DrawingWindow* openDrawingWindow(const DesktopRectangle& area, const char* title, Colour background,
                                 std::string& reason);

// Closes the window; harmless with null.
void closeDrawingWindow(DrawingWindow* window);

// Replaces the picture: the background, then the shapes in their order (later ones on top), drawn
// onto the window before the call returns (POSIX: the server has drawn it, XSync; Windows: WM_PAINT
// has run, UpdateWindow).
void setDrawingWindowShapes(DrawingWindow* window, const std::vector<Shape>& shapes);

// Handles the events that are waiting (redraws what the window system asks for) and returns at
// once. False, with the reason, once the window is gone: the X server went away, or the window was
// destroyed by someone else.
bool pumpDrawingWindow(DrawingWindow* window, std::string& reason);

} // namespace holvek::platform
