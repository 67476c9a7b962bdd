/*
 * Opens an undecorated window on the X server, draws lists of shapes in it and reports whether it
 * still exists. Opening creates the window, pixmap and graphics context, and each new list of
 * shapes then repaints the whole pixmap before it is copied to the window. Expose and
 * DestroyNotify events are handled only while pumping, so the caller has to pump regularly. Loss
 * of the connection is noted in one flag that drawing, pumping and closing check, because a lost
 * connection must not be used through Xlib again.
 */
#include "holvek/platform/DrawingWindow.h"

#include "X11Connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <map>
#include <memory>

// The drawing window under X: an override-redirect window on a connection of its own, its picture
// kept in a pixmap of the server's, so that an Expose is answered by copying rather than drawing.

namespace holvek::platform
{

struct DrawingWindow
{
    Display* display = nullptr;
    Window window = 0;
    Pixmap picture = 0;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    int width = 0;
    int height = 0;
    Colour background = 0;
    // Pixel values already obtained, so that the round trip of XAllocColor is made once per
    // colour.
    std::map<Colour, unsigned long> pixels;
    // Set by Xlib's exit handler or by the pump, and never cleared: a lost window can only be
    // closed.
    bool lost = false;
    bool destroyed = false;
};

namespace
{

constexpr char REASON_NO_DISPLAY[] = "no X display is named ($DISPLAY is not set)";
constexpr char REASON_LOST[] = "the connection to the X server was lost";
constexpr char REASON_DESTROYED[] = "the window was destroyed by another client of the X server";

// The fonts tried in turn: a larger bold one where the server has the usual font files, else the
// one every server has built in.
constexpr const char* FONTS[] = {"-misc-fixed-bold-r-normal--18-*-*-*-*-*-iso8859-1", "9x15bold", "fixed"};

// Xlib keeps the window's address for this call, so the struct must stay where it is for as long
// as the connection exists.
void onConnectionLost(Display*, void* window)
{
    static_cast<DrawingWindow*>(window)->lost = true;
}

// The pixel value of a colour in the default colormap: exact on the true-colour visuals of today's
// servers, the nearest the server has otherwise.
unsigned long pixelOf(DrawingWindow& window, Colour colour)
{
    const auto known = window.pixels.find(colour);
    if (known != window.pixels.end())
        return known->second;
    XColor wanted{};
    // X colour channels have 16 bits. Multiplying by 257 repeats the byte in both halves, so 0xFF
    // becomes 0xFFFF and 0x80 becomes 0x8080, and full intensity stays full.
    wanted.red = static_cast<unsigned short>(((colour >> 16) & 0xFF) * 257);
    wanted.green = static_cast<unsigned short>(((colour >> 8) & 0xFF) * 257);
    wanted.blue = static_cast<unsigned short>((colour & 0xFF) * 257);
    wanted.flags = DoRed | DoGreen | DoBlue;
    const int screen = DefaultScreen(window.display);
    // Used when the allocation fails: black stays black and every other colour becomes white. The
    // fallback is cached like a real result, so the colour is not asked for again.
    unsigned long pixel = colour ? WhitePixel(window.display, screen) : BlackPixel(window.display, screen);
    if (XAllocColor(window.display, DefaultColormap(window.display, screen), &wanted))
        pixel = wanted.pixel;
    window.pixels[colour] = pixel;
    return pixel;
}

// Width 1 is X's thin line (width 0), which lights the same pixels as a one-pixel GDI pen.
void setLineWidth(DrawingWindow& window, int lineWidth)
{
    XSetLineAttributes(window.display, window.gc, lineWidth > 1 ? static_cast<unsigned int>(lineWidth) : 0, LineSolid,
                       CapButt, JoinMiter);
}

void drawShape(DrawingWindow& window, const Shape& shape)
{
    Display* display = window.display;
    XSetForeground(display, window.gc, pixelOf(window, shape.colour));
    const int diameter = 2 * shape.radius;
    switch (shape.kind)
    {
    case SHAPE_LINE:
        setLineWidth(window, shape.lineWidth);
        XDrawLine(display, window.picture, window.gc, shape.x, shape.y, shape.x1, shape.y1);
        break;
    case SHAPE_RING:
        setLineWidth(window, shape.lineWidth);
        // X takes the circle's bounding box and angles in 64ths of a degree. Radius 5 around (20,
        // 20) gives the box at (15, 15) with width and height 10, and 360 * 64 is the full turn.
        XDrawArc(display, window.picture, window.gc, shape.x - shape.radius, shape.y - shape.radius,
                 static_cast<unsigned int>(diameter), static_cast<unsigned int>(diameter), 0, 360 * 64);
        break;
    case SHAPE_DISC:
        XFillArc(display, window.picture, window.gc, shape.x - shape.radius, shape.y - shape.radius,
                 static_cast<unsigned int>(diameter), static_cast<unsigned int>(diameter), 0, 360 * 64);
        break;
    case SHAPE_RECTANGLE:
        // The right and bottom edges are exclusive: (10, 10) to (30, 20) fills 20 by 10 pixels.
        // Empty or reversed rectangles are skipped, as a negative difference would turn into a
        // huge unsigned size.
        if (shape.x1 > shape.x && shape.y1 > shape.y)
            XFillRectangle(display, window.picture, window.gc, shape.x, shape.y,
                           static_cast<unsigned int>(shape.x1 - shape.x),
                           static_cast<unsigned int>(shape.y1 - shape.y));
        break;
    case SHAPE_TEXT:
        // Without a font, text is left out and the other shapes are still drawn.
        if (window.font && !shape.text.empty())
        {
            const int length = static_cast<int>(shape.text.size());
            // Centring moves the start left by half the text's width: 40 pixels of text centred on
            // 100 start at 80. The y coordinate is the baseline, not the top.
            const int x = shape.centred ? shape.x - XTextWidth(window.font, shape.text.c_str(), length) / 2 : shape.x;
            XDrawString(display, window.picture, window.gc, x, shape.y, shape.text.c_str(), length);
        }
        break;
    }
}

// Source and destination coordinates are the same, since the pixmap and the window have the same
// size and origin.
void copyOnto(DrawingWindow& window, int x, int y, int width, int height)
{
    XCopyArea(window.display, window.picture, window.window, window.gc, x, y, static_cast<unsigned int>(width),
              static_cast<unsigned int>(height), x, y);
}

// Starts from the background, so nothing of the previous picture remains. Later shapes cover
// earlier ones.
void drawPicture(DrawingWindow& window, const std::vector<Shape>& shapes)
{
    XSetForeground(window.display, window.gc, pixelOf(window, window.background));
    XFillRectangle(window.display, window.picture, window.gc, 0, 0, static_cast<unsigned int>(window.width),
                   static_cast<unsigned int>(window.height));
    for (const Shape& shape : shapes)
        drawShape(window, shape);
    copyOnto(window, 0, 0, window.width, window.height);
}

// A window whose connection was lost keeps its context and font records with the abandoned
// connection (X11Connection.h): Xlib frees them only by talking to the server. They stay reachable
// for the life of the process, as the connection does.
void abandon(DrawingWindow* window)
{
    posix::abandonConnection(window->display);
    window->pixels = {};
    posix::keepAbandoned(window);
}

std::string errorText(Display* display, unsigned char code)
{
    char text[256] = "";
    XGetErrorText(display, code, text, sizeof text);
    return text;
}

} // namespace

// Returns null with the reason set on failure. On success the caller owns the window and must give
// it to closeDrawingWindow.
DrawingWindow* openDrawingWindow(const DesktopRectangle& area, const char* title, Colour background,
                                 std::string& reason)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
    {
        reason = REASON_NO_DISPLAY;
        return nullptr;
    }
    // The deleter cleans up each early return below, whatever has been created by then. The error
    // handlers are declared later and so are gone before it runs, which is why closeDrawingWindow
    // installs its own.
    std::unique_ptr<DrawingWindow, void (*)(DrawingWindow*)> window(new DrawingWindow, closeDrawingWindow);
    window->width = area.width;
    window->height = area.height;
    window->background = background;
    window->display = XOpenDisplay(name);
    Display* display = window->display;
    if (!display)
    {
        reason = std::string("the X display \"") + name + "\" cannot be opened";
        return nullptr;
    }
    XSetIOErrorExitHandler(display, onConnectionLost, window.get());
    posix::ScopedX11ErrorHandlers errors(display);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = pixelOf(*window, background);
    attributes.border_pixel = attributes.background_pixel;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    window->window =
        XCreateWindow(display, RootWindow(display, screen), area.x, area.y, static_cast<unsigned int>(area.width),
                      static_cast<unsigned int>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XStoreName(display, window->window, title ? title : "");
    // The pixmap needs the window's depth, or XCopyArea between them is refused. The window copies
    // its depth from the root window, which has the default depth.
    window->picture =
        XCreatePixmap(display, window->window, static_cast<unsigned int>(area.width),
                      static_cast<unsigned int>(area.height), static_cast<unsigned int>(DefaultDepth(display, screen)));
    XGCValues values{};
    // Otherwise each XCopyArea would send back a NoExpose or GraphicsExpose event.
    values.graphics_exposures = False;
    window->gc = XCreateGC(display, window->window, GCGraphicsExposures, &values);
    // Requests are buffered and the ids are chosen on this side, so a nonzero window id proves
    // nothing. Only after this round trip have any refusals arrived.
    XSync(display, False);
    if (window->lost)
    {
        reason = REASON_LOST;
        return nullptr;
    }
    if (const unsigned char code = errors.firstErrorCode())
    {
        reason = "the X server refused the window (" + errorText(display, code) + ")";
        return nullptr;
    }
    // Fonts are tried after the error check, so a missing one cannot make the opening fail.
    for (const char* font : FONTS)
        if ((window->font = XLoadQueryFont(display, font)) != nullptr)
            break;
    if (window->font)
        XSetFont(display, window->gc, window->font->fid);
    XMapRaised(display, window->window);
    drawPicture(*window, {});
    XSync(display, False);
    if (window->lost)
    {
        reason = REASON_LOST;
        return nullptr;
    }
    return window.release();
}

// Accepts null. The socket is checked first because the server may have gone since the last pump,
// and then the window must be abandoned instead of closed.
void closeDrawingWindow(DrawingWindow* window)
{
    if (!window)
        return;
    if (window->display && (window->lost || posix::peekConnection(window->display) == posix::CONNECTION_CLOSED))
    {
        abandon(window);
        return;
    }
    if (window->display)
    {
        // Closing the connection takes the window, pixmap and font with it on the server; the font's
        // and the context's records in this process go with their own calls.
        posix::ScopedX11ErrorHandlers errors(window->display);
        if (window->font)
            XFreeFont(window->display, window->font);
        if (window->gc)
            XFreeGC(window->display, window->gc);
        XCloseDisplay(window->display);
    }
    delete window;
}

// Replaces the whole picture; shapes from earlier calls are not kept.
void setDrawingWindowShapes(DrawingWindow* window, const std::vector<Shape>& shapes)
{
    if (!window || window->lost)
        return;
    posix::ScopedX11ErrorHandlers errors(window->display);
    drawPicture(*window, shapes);
    // The server has drawn it when the call returns, so that no other client sees the picture before.
    XSync(window->display, False);
}

// Handles what has arrived without waiting for more. Returns false with the reason once the window
// is lost or destroyed, and on each later call; while it lives, the reason is left alone.
bool pumpDrawingWindow(DrawingWindow* window, std::string& reason)
{
    if (!window)
    {
        reason = "no window";
        return false;
    }
    if (!window->lost && !window->destroyed)
    {
        // A quiet socket is not enough to skip reading: an earlier XSync may already have moved
        // events from the socket into Xlib's queue, which XQLength counts.
        const posix::ConnectionState state = posix::peekConnection(window->display);
        if (state == posix::CONNECTION_CLOSED)
            window->lost = true;
        else if (state == posix::CONNECTION_WAITING || XQLength(window->display) > 0)
        {
            posix::ScopedX11ErrorHandlers errors(window->display);
            // XNextEvent blocks on an empty queue, hence XPending before each event. The exit
            // handler can set the lost flag during either call.
            while (!window->lost && XPending(window->display) > 0)
            {
                XEvent event;
                XNextEvent(window->display, &event);
                if (event.type == Expose && event.xexpose.window == window->window)
                    copyOnto(*window, event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
                else if (event.type == DestroyNotify && event.xdestroywindow.window == window->window)
                    window->destroyed = true;
            }
            // Sends the copies made for the last events now; otherwise they could stay in the
            // output buffer until the next request.
            if (!window->lost)
                XFlush(window->display);
        }
    }
    if (window->lost)
        reason = REASON_LOST;
    else if (window->destroyed)
        reason = REASON_DESTROYED;
    return !window->lost && !window->destroyed;
}

} // namespace holvek::platform
