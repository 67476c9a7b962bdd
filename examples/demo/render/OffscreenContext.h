#pragma once

#include <string>

// An OpenGL 3.3 core context that shows nothing, current on the creating thread while it lives.
// Linux: EGL on Mesa's surfaceless platform (the software renderer when there is no GPU), no window
// or X server. Windows: WGL on a hidden window (under wine, Mesa through wine's X11 driver).
// Rendering goes into framebuffer objects (EyeFramebuffer).
namespace demo
{

class OffscreenContext
{
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False when no context could be made; error() then says which step failed.
    bool valid() const { return m_context != nullptr; }
    const std::string& error() const { return m_error; }
    // GL_RENDERER and GL_VERSION, for the report.
    std::string renderer() const;

private:
    void* m_display = nullptr; // EGLDisplay
    void* m_context = nullptr; // EGLContext / HGLRC
    void* m_window = nullptr;  // the hidden HWND (WGL)
    void* m_dc = nullptr;      // its HDC (WGL)
    std::string m_error;
};

} // namespace demo
