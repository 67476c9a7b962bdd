/*
 * Opens an X11 window with a double-buffered GLX context and reads back the pixels the X server
 * holds for it. The constructor stores each handle as soon as it exists; a failing step puts its
 * reason in m_problem and returns before m_ready is set to true. The destructor checks what was
 * stored, so it also serves a window whose construction stopped halfway. Binding the context and
 * reading pixels need a window that became ready.
 */
#include "GlWindow.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace holvek::test
{

namespace
{

// Predicate for XIfEvent. The XPointer carries the window id itself, not an address, and comparing
// it keeps another window's map event from matching.
Bool isMapNotify(Display*, XEvent* event, XPointer window)
{
    return event->type == MapNotify && event->xmap.window == reinterpret_cast<Window>(window);
}

// The GL dispatch library loads Mesa's GLX library and its software driver when a display first
// uses GLX and unloads them when the display closes, with allocations still held by their globals;
// LeakSanitizer would report those as leaks of unknown origin. The test program keeps both loaded.
void keepGlLibrariesLoaded()
{
    // The initialiser of a local static runs once per process, so later windows skip the loading,
    // even after a failed attempt.
    static const bool kept = []
    {
        void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        Dl_info info{};
        // The symbol serves only as an address inside the library, from which dladdr finds the
        // path it was loaded from.
        void* symbol = glx ? dlsym(glx, "__glx_Main") : nullptr;
        if (symbol && dladdr(symbol, &info) && info.dli_fname)
        {
            std::string folder = info.dli_fname;
            // Keeps the slash: "/usr/lib/libGLX_mesa.so.0" becomes "/usr/lib/". Without a slash,
            // npos + 1 wraps to 0 and the folder is empty.
            folder = folder.substr(0, folder.find_last_of('/') + 1);
            dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        }
        return glx != nullptr;
    }();
    (void)kept;
}

} // namespace

GlWindow::GlWindow(const std::string& displayName, int x, int y, int width, int height)
{
    keepGlLibrariesLoaded();
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
    {
        m_problem = "cannot open X display " + displayName;
        return;
    }
    m_display = display;
    // The sizes are minimums in bits; the first two entries are flags without a value, and None
    // ends the list.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual)
    {
        m_problem = "no double-buffered RGBA visual with GLX";
        return;
    }
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes set{};
    // A window whose visual differs from its parent's needs a colormap of that visual, or the
    // server refuses to create it.
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    set.override_redirect = True; // exactly where asked, without a frame
    // Without this mask no MapNotify arrives and the wait below never ends.
    set.event_mask = StructureNotifyMask;
    Window window =
        XCreateWindow(display, root, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height), 0,
                      visual->depth, InputOutput, visual->visual, CWColormap | CWOverrideRedirect | CWEventMask, &set);
    m_window = window;
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    // Freed before the check, so the failing path releases it too.
    XFree(visual);
    if (!context)
    {
        m_problem = "glXCreateContext failed";
        return;
    }
    m_context = context;
    XMapWindow(display, window);
    XEvent event;
    // Waits until the window is mapped, as drawing to an unmapped window is lost. Events that do
    // not match stay queued.
    XIfEvent(display, &event, isMapNotify, reinterpret_cast<XPointer>(window));
    if (!glXMakeCurrent(display, window, context))
    {
        m_problem = "glXMakeCurrent failed";
        return;
    }
    m_ready = true;
}

GlWindow::~GlWindow()
{
    auto* display = static_cast<Display*>(m_display);
    if (!display)
        return;
    glXMakeCurrent(display, None, nullptr);
    if (m_context)
        glXDestroyContext(display, static_cast<GLXContext>(m_context));
    if (m_window)
        XDestroyWindow(display, static_cast<Window>(m_window));
    XCloseDisplay(display);
}

void GlWindow::makeCurrent()
{
    glXMakeCurrent(static_cast<Display*>(m_display), static_cast<Window>(m_window), static_cast<GLXContext>(m_context));
}

std::vector<unsigned char> GlWindow::shownPixels(int x, int y, int width, int height) const
{
    auto* display = static_cast<Display*>(m_display);
    // The order matters: GL rendering finishes before later X requests, then XSync waits until the
    // server has handled them all.
    glXWaitGL();
    XSync(display, False);
    // Reads the window, not the back buffer, so a frame shows up only after a swap. The rectangle
    // must lie inside the window.
    XImage* image = XGetImage(display, static_cast<Window>(m_window), x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    std::vector<unsigned char> rgb;
    if (!image)
        return rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            // A pixel of 0xFF8040 gives the bytes 255, 128 and 64.
            unsigned long pixel = XGetPixel(image, column, row);
            // A TrueColor visual of depth 24: 8 bits each at the masks' places.
            rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
            rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
            rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
        }
    XDestroyImage(image);
    return rgb;
}

void* GlWindow::glFunction(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

void GlWindow::releaseCurrent()
{
    glXMakeCurrent(static_cast<Display*>(m_display), None, nullptr);
}

} // namespace holvek::test
