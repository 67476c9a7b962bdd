#include "OffscreenGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace holvek::test
{

namespace
{

bool hasExtension(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* p = list ? std::strstr(list, name) : nullptr; p; p = std::strstr(p + length, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

// EGL hands every caller the same display for a platform; it is initialised once and never
// terminated, so that no other user loses it.
EGLDisplay surfacelessDisplay()
{
    static EGLDisplay display = []
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless") ||
            !getPlatformDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        return candidate != EGL_NO_DISPLAY && eglInitialize(candidate, nullptr, nullptr) ? candidate : EGL_NO_DISPLAY;
    }();
    return display;
}

} // namespace

OffscreenGl::OffscreenGl()
{
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
    {
        m_problem = "no EGL surfaceless display (Mesa's libegl-mesa0)";
        return;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglBindAPI(EGL_OPENGL_API)
                             ? eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes)
                             : EGL_NO_CONTEXT;
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        m_problem = "no OpenGL 3.3 core context through EGL";
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        return;
    }
    m_display = display;
    m_context = context;
    m_ready = loadFunctions();
}

OffscreenGl::~OffscreenGl()
{
    if (!m_context)
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    eglReleaseThread();
}

void* OffscreenGl::function(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace holvek::test
