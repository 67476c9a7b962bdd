/*
 * Answers the window-system calls through WGL for the calling thread. The surface keeps the device
 * context as an integer, which the buffer swap casts back, so a swap needs a surface filled here
 * first.
 */
#include "GlSurface.h"

#include <windows.h>

namespace holvek::outside
{

bool getCurrentSurface(void* requestedContext, GlSurface& out)
{
    HGLRC context = wglGetCurrentContext();
    HDC dc = wglGetCurrentDC();
    if (!context || !dc)
        return false;
    if (requestedContext && requestedContext != static_cast<void*>(context))
        return false;
    // A device context with no window behind it, such as a memory one, gives null, and out stays
    // unchanged.
    HWND window = WindowFromDC(dc);
    RECT client{};
    POINT corner{0, 0};
    if (!window || !GetClientRect(window, &client) || !ClientToScreen(window, &corner))
        return false;
    GlSurface surface;
    surface.context = context;
    surface.drawable = reinterpret_cast<std::uintptr_t>(dc);
    surface.left = corner.x;
    surface.top = corner.y;
    surface.width = client.right - client.left;
    surface.height = client.bottom - client.top;
    out = surface;
    return true;
}

void swapSurface(const GlSurface& surface)
{
    SwapBuffers(reinterpret_cast<HDC>(surface.drawable));
}

GlFunction getGlFunction(const char* name)
{
    return reinterpret_cast<GlFunction>(wglGetProcAddress(name));
}

} // namespace holvek::outside
