#pragma once

// What the pattern needs from the window system: the calling thread's current OpenGL context, where
// its window lies on the desktop, and the buffer swap. GLX on X11 (glx/), WGL on Windows (wgl/).

#include <cstdint>

namespace holvek::outside
{

struct GlSurface
{
    void* context = nullptr;     // GLXContext / HGLRC
    void* display = nullptr;     // the X Display (GLX only)
    std::uintptr_t drawable = 0; // the X drawable (GLX) or the HDC (WGL)
    int left = 0;                // the drawable's top-left corner on the desktop, pixels
    int top = 0;
    int width = 0; // the drawable's size, pixels
    int height = 0;
};

// The current context of the calling thread and its drawable. False when no context is current,
// when requestedContext is not null and is not the current one, or when the drawable's place on the
// desktop cannot be found.
bool getCurrentSurface(void* requestedContext, GlSurface& out);

// Shows the back buffer of a double-buffered drawable.
void swapSurface(const GlSurface& surface);

// The address of an OpenGL entry point of the current context, or null.
using GlFunction = void (*)();
GlFunction getGlFunction(const char* name);

} // namespace holvek::outside
