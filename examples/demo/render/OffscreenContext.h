#pragma once

#include <string>

// An OpenGL 3.3 core context without any window or X server: EGL on Mesa's surfaceless platform
// (the software renderer when there is no GPU), current on the creating thread while it lives.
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
    void* m_display = nullptr;
    void* m_context = nullptr;
    std::string m_error;
};

} // namespace demo
