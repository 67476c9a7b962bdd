/*
 * Covers an X screen with an input-only window and reports the button events and pointer position
 * the server delivers. The constructor sets m_display only once the window is mapped, so a null
 * m_display marks an object that failed to open, and the other methods return early on it. Button
 * events wait in Xlib's queue until takeButtonEvents() empties it.
 */
#include "holvek/test/XEventWindow.h"

#include <X11/Xlib.h>

namespace holvek::test
{

namespace
{

Display* display(void* handle)
{
    return static_cast<Display*>(handle);
}

} // namespace

XEventWindow::XEventWindow(const std::string& name)
{
    Display* connection = XOpenDisplay(name.c_str());
    if (!connection)
    {
        m_problem = "cannot open the X display " + name;
        return;
    }
    int screen = DefaultScreen(connection);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from redirecting the map request, so the window stays at 0, 0 in full
    // size without a frame.
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    Window window = XCreateWindow(connection, RootWindow(connection, screen), 0, 0,
                                  static_cast<unsigned int>(DisplayWidth(connection, screen)),
                                  static_cast<unsigned int>(DisplayHeight(connection, screen)), 0, CopyFromParent,
                                  InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(connection, window);
    // Mapping is asynchronous, and a click injected before MapNotify could miss the window.
    // StructureNotifyMask above is what makes this event arrive.
    for (;;)
    {
        XEvent event;
        XWindowEvent(connection, window, StructureNotifyMask, &event);
        if (event.type == MapNotify)
            break;
    }
    m_display = connection;
    m_window = window;
}

XEventWindow::~XEventWindow()
{
    if (!m_display)
        return;
    XDestroyWindow(display(m_display), m_window);
    XCloseDisplay(display(m_display));
}

std::vector<XEventWindow::ButtonEvent> XEventWindow::takeButtonEvents()
{
    std::vector<ButtonEvent> events;
    if (!m_display)
        return events;
    Display* connection = display(m_display);
    // False keeps the queued events; True would throw away the very clicks to be returned.
    XSync(connection, False);
    while (XPending(connection) > 0)
    {
        XEvent event;
        XNextEvent(connection, &event);
        // Other events, such as later structure notifications, are taken off the queue and
        // dropped.
        if (event.type == ButtonPress || event.type == ButtonRelease)
            events.push_back(
                {event.type == ButtonPress, event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root});
    }
    return events;
}

bool XEventWindow::pointer(int& x, int& y)
{
    if (!m_display)
        return false;
    Display* connection = display(m_display);
    Window root = None;
    Window child = None;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // XQueryPointer also returns False when the pointer is on another screen of the display.
    return XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &x, &y, &windowX, &windowY,
                         &buttons) == True;
}

} // namespace holvek::test
