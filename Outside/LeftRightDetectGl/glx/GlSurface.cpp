#include "GlSurface.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace holvek::outside
{

namespace
{

// Set by the error handler while a geometry query runs.
bool g_queryFailed = false;

int recordError(Display*, XErrorEvent*)
{
    g_queryFailed = true;
    return 0;
}

// Position on the root window and size of an X window. A GLX drawable that is no window (a
// pbuffer, a GLXWindow id) makes the query fail with an X error, which is caught here instead of
// ending the process.
bool queryWindow(Display* display, GLXDrawable drawable, GlSurface& out)
{
    XSync(display, False);
    g_queryFailed = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(recordError);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    int left = 0;
    int top = 0;
    Window child = 0;
    bool ok = XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) != 0;
    ok = ok && XTranslateCoordinates(display, drawable, root, 0, 0, &left, &top, &child) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!ok || g_queryFailed)
        return false;
    out.left = left;
    out.top = top;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

} // namespace

bool getCurrentSurface(void* requestedContext, GlSurface& out)
{
    GLXContext context = glXGetCurrentContext();
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!context || !display || !drawable)
        return false;
    if (requestedContext && requestedContext != static_cast<void*>(context))
        return false;
    GlSurface surface;
    surface.context = context;
    surface.display = display;
    surface.drawable = drawable;
    if (!queryWindow(display, drawable, surface))
        return false;
    out = surface;
    return true;
}

void swapSurface(const GlSurface& surface)
{
    glXSwapBuffers(static_cast<Display*>(surface.display), static_cast<GLXDrawable>(surface.drawable));
}

GlFunction getGlFunction(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

} // namespace holvek::outside
