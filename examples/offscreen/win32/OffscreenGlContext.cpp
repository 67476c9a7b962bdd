#include <windows.h>

#include "holvek/offscreen/OffscreenGlContext.h"

#include <GL/gl.h>
#include <GL/wglext.h>

#include <cstdint>

namespace holvek::offscreen
{

namespace
{

const char* const WINDOW_CLASS = "HolvekOffscreenGl";

} // namespace

OffscreenGlContext::OffscreenGlContext(Loader load)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&windowClass); // fails harmlessly when an earlier context registered it
    // Never shown: WGL needs a device context with a pixel format, rendering goes into framebuffers.
    HWND window = CreateWindowExA(0, WINDOW_CLASS, "Holvek offscreen GL", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
    {
        m_error = "CreateWindowEx failed";
        return;
    }
    m_window = window;
    HDC dc = GetDC(window);
    m_dc = dc;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cAlphaBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    if (chosen == 0 || !SetPixelFormat(dc, chosen, &format))
    {
        m_error = "no RGBA pixel format with OpenGL (under wine: the 32-bit Mesa libraries)";
        return;
    }
    // Only a current legacy context hands out the function that makes a core one.
    HGLRC legacy = wglCreateContext(dc);
    if (!legacy || !wglMakeCurrent(dc, legacy))
    {
        m_error = "wglCreateContext failed (under wine: the 32-bit Mesa libraries)";
        if (legacy)
            wglDeleteContext(legacy);
        return;
    }
    auto createContext = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglCreateContextAttribsARB")));
    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB,    3, WGL_CONTEXT_MINOR_VERSION_ARB, 3, WGL_CONTEXT_PROFILE_MASK_ARB,
        WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    HGLRC context = createContext ? createContext(dc, nullptr, attributes) : nullptr;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (!context || !wglMakeCurrent(dc, context))
    {
        m_error = "no OpenGL 3.3 core context (wglCreateContextAttribsARB)";
        if (context)
            wglDeleteContext(context);
        return;
    }
    if (load && !load(m_error))
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        return;
    }
    m_context = context;
}

OffscreenGlContext::~OffscreenGlContext()
{
    if (m_context)
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(static_cast<HGLRC>(m_context));
    }
    if (m_dc)
        ReleaseDC(static_cast<HWND>(m_window), static_cast<HDC>(m_dc));
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
}

void* OffscreenGlContext::function(const char* name)
{
    PROC address = wglGetProcAddress(name);
    // Some drivers answer a missing function with a small number instead of null, and OpenGL 1.1's
    // own functions come from opengl32 itself, not from the context.
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    if (value <= 3 || value == static_cast<std::uintptr_t>(-1))
        address = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return reinterpret_cast<void*>(address);
}

} // namespace holvek::offscreen
