/*
 * Makes an OpenGL 3.3 core context current with no surface, on a display the process shares. The
 * constructor runs in stages, and each needs the one before: display, extensions, API, context,
 * make current, loader. A stage that fails leaves its reason in m_error and undoes what this
 * object made, never the display. The destructor releases only a context that passed them all.
 */
#include "holvek/offscreen/OffscreenGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace holvek::offscreen
{

namespace
{

// Call it right after the failed step: eglGetError reports only the thread's latest EGL call and
// resets the code.
std::string eglFailure(const char* step)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole names only. Looking for EGL_KHR_image in "EGL_KHR_image_base EGL_KHR_image", the
// first hit is followed by '_' and skipped, the second ends the list and counts. A null list holds
// nothing.
bool hasExtension(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* p = list ? std::strstr(list, name) : nullptr; p; p = std::strstr(p + length, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

// One EGL display for the process. EGL hands out the same display for the same platform to every
// caller, so terminating it would pull it from under any other user; it is initialised once and
// lives until the process ends (Mesa's driver stays loaded with it).
EGLDisplay surfacelessDisplay(std::string& error)
{
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    // The first outcome is final: a failure is repeated to later callers without another try, and
    // a success empties error.
    if (display != EGL_NO_DISPLAY || !failure.empty())
    {
        error = failure;
        return display;
    }
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") || !getPlatformDisplay)
        failure = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless; Mesa's libegl-mesa0)";
    else
    {
        EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (candidate == EGL_NO_DISPLAY)
            failure = eglFailure("eglGetPlatformDisplayEXT");
        else if (!eglInitialize(candidate, &major, &minor))
            failure = eglFailure("eglInitialize");
        else
            display = candidate;
    }
    error = failure;
    return display;
}

} // namespace

OffscreenGlContext::OffscreenGlContext(Loader load)
{
    EGLDisplay display = surfacelessDisplay(m_error);
    if (display == EGL_NO_DISPLAY)
        return;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_no_config_context") ||
        !hasExtension(extensions, "EGL_KHR_surfaceless_context"))
    {
        m_error = "the EGL display cannot make a context without a surface";
        return;
    }
    // The bound API is per thread and starts as OpenGL ES; eglCreateContext follows it.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        m_error = eglFailure("eglBindAPI(EGL_OPENGL_API)");
        return;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        m_error = eglFailure("eglCreateContext (OpenGL 3.3 core)");
        return;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        // Taken before eglDestroyContext, which would replace the error code.
        m_error = eglFailure("eglMakeCurrent");
        eglDestroyContext(display, context);
        return;
    }
    if (load && !load(m_error))
    {
        // A context still current is only marked for deletion, so it is unbound first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        return;
    }
    // Stored last, so valid() is false after every early return and the destructor then does
    // nothing.
    m_display = display;
    m_context = context;
}

OffscreenGlContext::~OffscreenGlContext()
{
    if (!m_context)
        return;
    // This unbinds on the calling thread only, so destroy the object on the thread that created
    // it.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    eglReleaseThread();
}

void* OffscreenGlContext::function(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace holvek::offscreen
