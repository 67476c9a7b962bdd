#include "holvek/platform/Input.h"

#include "DisplaySnapshot.h"
#include "X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Mouse input under X: XTest events and the pointer of the root window, on one connection per
// thread (an Xlib connection must not be shared between threads without XInitThreads, which only
// the application may call).

namespace holvek::platform
{

namespace
{

constexpr char REASON_NO_DISPLAY[] = "no X display is named ($DISPLAY is not set)";
constexpr char REASON_NO_SERVER[] = "the X display named by $DISPLAY cannot be opened";
constexpr char REASON_NO_XTEST[] = "the X server has no XTEST extension";
constexpr char REASON_LOST[] = "the connection to the X server was lost";

using ScopedErrorHandlers = posix::ScopedX11ErrorHandlers;

// The bounding rectangle of the desktop's displays and the origin; width 0 without any display.
DesktopRectangle boundingRectangle(const posix::DisplaySnapshot& snapshot)
{
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
    bool any = false;
    for (const posix::OutputRecord& record : snapshot)
    {
        if (!(record.adapter.stateFlags & DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP) || !record.hasMonitor ||
            !record.hasMode || record.mode.width <= 0 || record.mode.height <= 0)
            continue;
        any = true;
        left = std::min<long long>(left, record.mode.x);
        top = std::min<long long>(top, record.mode.y);
        right = std::max<long long>(right, static_cast<long long>(record.mode.x) + record.mode.width);
        bottom = std::max<long long>(bottom, static_cast<long long>(record.mode.y) + record.mode.height);
    }
    if (!any)
        return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// The calling thread's connection to the X display named by $DISPLAY.
class InputConnection
{
public:
    InputConnection() = default;
    ~InputConnection() { close(); }
    InputConnection(const InputConnection&) = delete;
    InputConnection& operator=(const InputConnection&) = delete;

    // The open connection for the display $DISPLAY names now, or null with the reason. A display
    // that cannot be opened is tried again on the next call: a server may come (back) at any time.
    Display* open(const char*& reason)
    {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name)
        {
            close();
            reason = REASON_NO_DISPLAY;
            return nullptr;
        }
        if (m_display && (m_name != name || isLost()))
            close();
        if (!m_display)
        {
            m_display = XOpenDisplay(name);
            if (!m_display)
            {
                reason = REASON_NO_SERVER;
                return nullptr;
            }
            m_name = name;
            // A server that goes away must not end the process either: the connection is only
            // marked lost and replaced on the next call.
            XSetIOErrorExitHandler(m_display, onConnectionLost, this);
            int eventBase = 0;
            int errorBase = 0;
            int major = 0;
            int minor = 0;
            ScopedErrorHandlers errors(m_display);
            m_hasXTest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
            refreshDesktop();
        }
        return m_display;
    }

    bool hasXTest() const { return m_hasXTest; }
    bool isLostNow() const { return m_lost; }

    // The rectangle absolute coordinates cover: the enumerated displays, else the whole screen.
    const DesktopRectangle& desktop() const { return m_desktop; }

    void refreshDesktop()
    {
        m_desktop = boundingRectangle(posix::takeDisplaySnapshot());
        if (m_desktop.width <= 0 || m_desktop.height <= 0)
        {
            int screen = DefaultScreen(m_display);
            m_desktop = {0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
        }
    }

private:
    static void onConnectionLost(Display*, void* connection)
    {
        static_cast<InputConnection*>(connection)->m_lost = true;
    }

    // Whether the server closed the connection (X11Connection.h: seen without Xlib). Data waiting
    // on a live connection (error replies; events are never asked for) is read and dropped.
    bool isLost()
    {
        if (m_lost)
            return true;
        const posix::ConnectionState state = posix::peekConnection(m_display);
        if (state == posix::CONNECTION_CLOSED)
        {
            m_lost = true;
            return true;
        }
        if (state == posix::CONNECTION_QUIET)
            return false;
        ScopedErrorHandlers errors(m_display);
        while (!m_lost && XPending(m_display) > 0)
        {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        return m_lost;
    }

    void close()
    {
        if (m_display && (m_lost || isLost()))
        {
            posix::abandonConnection(m_display);
        }
        else if (m_display)
        {
            ScopedErrorHandlers errors(m_display);
            XCloseDisplay(m_display);
        }
        m_display = nullptr;
        m_lost = false;
        m_hasXTest = false;
    }

    Display* m_display = nullptr;
    std::string m_name;
    bool m_lost = false;
    bool m_hasXTest = false;
    DesktopRectangle m_desktop = {0, 0, 0, 0};
};

InputConnection& threadConnection()
{
    thread_local InputConnection connection;
    return connection;
}

struct ButtonFlags
{
    unsigned int down;
    unsigned int up;
    unsigned int button;
};

// Windows' three buttons and X's numbers for them.
constexpr ButtonFlags BUTTONS[] = {
    {MOUSE_INPUT_LEFT_DOWN, MOUSE_INPUT_LEFT_UP, 1},
    {MOUSE_INPUT_RIGHT_DOWN, MOUSE_INPUT_RIGHT_UP, 3},
    {MOUSE_INPUT_MIDDLE_DOWN, MOUSE_INPUT_MIDDLE_UP, 2},
};

} // namespace

DesktopRectangle getVirtualDesktop()
{
    const char* reason = nullptr;
    InputConnection& connection = threadConnection();
    if (connection.open(reason))
    {
        connection.refreshDesktop();
        return connection.desktop();
    }
    return boundingRectangle(posix::takeDisplaySnapshot());
}

InputResult sendMouseInput(const MouseInput& input, const char*& reason)
{
    InputConnection& connection = threadConnection();
    Display* display = connection.open(reason);
    if (!display)
        return INPUT_UNAVAILABLE;
    if (!connection.hasXTest())
    {
        reason = REASON_NO_XTEST;
        return INPUT_UNAVAILABLE;
    }
    ScopedErrorHandlers errors(display);
    if (input.flags & MOUSE_INPUT_MOVE)
    {
        if (input.flags & MOUSE_INPUT_ABSOLUTE)
        {
            const DesktopRectangle& desktop = connection.desktop();
            XTestFakeMotionEvent(display, -1, desktop.x + normalizedToPixel(input.dx, desktop.width),
                                 desktop.y + normalizedToPixel(input.dy, desktop.height), CurrentTime);
        }
        else
        {
            XTestFakeRelativeMotionEvent(display, input.dx, input.dy, CurrentTime);
        }
    }
    for (const ButtonFlags& button : BUTTONS)
    {
        if (input.flags & button.down)
            XTestFakeButtonEvent(display, button.button, True, CurrentTime);
        if (input.flags & button.up)
            XTestFakeButtonEvent(display, button.button, False, CurrentTime);
    }
    // Waits until the server has taken the events in, so that they are in the input stream when the
    // call returns, as with SendInput.
    XSync(display, False);
    if (connection.isLostNow())
    {
        reason = REASON_LOST;
        return INPUT_FAILED;
    }
    return INPUT_SENT;
}

bool getCursorPosition(int& x, int& y)
{
    const char* reason = nullptr;
    Display* display = threadConnection().open(reason);
    if (!display)
        return false;
    ScopedErrorHandlers errors(display);
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &buttons) ||
        threadConnection().isLostNow())
        return false;
    x = rootX;
    y = rootY;
    return true;
}

bool setCursorPosition(int x, int y)
{
    const char* reason = nullptr;
    Display* display = threadConnection().open(reason);
    if (!display)
        return false;
    ScopedErrorHandlers errors(display);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    return !threadConnection().isLostNow();
}

} // namespace holvek::platform
