#pragma once

#include <string>

namespace holvek::offscreen
{

// An OpenGL 3.3 core context that shows nothing, current on the creating thread while it lives.
// Linux: EGL on Mesa's surfaceless platform (the software renderer when there is no GPU), no window
// or X server. Windows: WGL on a hidden window (under wine, Mesa through wine's X11 driver).
// Rendering goes into framebuffer objects. The demo, the stereo output tests and their benchmark
// share it.
class OffscreenGlContext
{
public:
    // Called once the context is current, to load what its user needs; false (with the reason in
    // error) gives the context up again.
    using Loader = bool (*)(std::string& error);

    explicit OffscreenGlContext(Loader load = nullptr);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    // False when no context could be made; error() then says which step failed.
    bool valid() const { return m_context != nullptr; }
    const std::string& error() const { return m_error; }
    // GL_RENDERER and GL_VERSION, for a report.
    std::string renderer() const;

    // The address of an entry point of the current context, or null.
    static void* function(const char* name);

private:
    void* m_display = nullptr; // EGLDisplay
    void* m_context = nullptr; // EGLContext / HGLRC
    void* m_window = nullptr;  // the hidden HWND (WGL)
    void* m_dc = nullptr;      // its HDC (WGL)
    std::string m_error;
};

} // namespace holvek::offscreen
