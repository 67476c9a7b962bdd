#include "OffscreenGl.h"

#include <windows.h>

#include <GL/wglext.h>

#include <cstdint>

namespace holvek::test
{

namespace
{

const char* const WINDOW_CLASS = "HolvekOffscreenGlTest";

} // namespace

OffscreenGl::OffscreenGl()
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&windowClass); // fails harmlessly when an earlier context registered it
    // Never shown: the context only needs a device context with a pixel format.
    HWND window = CreateWindowExA(0, WINDOW_CLASS, "Holvek offscreen GL", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
    {
        m_problem = "CreateWindowEx failed";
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
        m_problem = "no RGBA pixel format with OpenGL (wine needs the 32-bit Mesa libraries)";
        return;
    }
    // A legacy context first: only through one does WGL hand out the function that makes a core one.
    HGLRC legacy = wglCreateContext(dc);
    if (!legacy || !wglMakeCurrent(dc, legacy))
    {
        m_problem = "wglCreateContext failed (wine needs the 32-bit Mesa libraries)";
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
        m_problem = "no OpenGL 3.3 core context (wglCreateContextAttribsARB)";
        if (context)
            wglDeleteContext(context);
        return;
    }
    m_context = context;
    m_ready = loadFunctions();
}

OffscreenGl::~OffscreenGl()
{
    wglMakeCurrent(nullptr, nullptr);
    if (m_context)
        wglDeleteContext(static_cast<HGLRC>(m_context));
    if (m_dc)
        ReleaseDC(static_cast<HWND>(m_window), static_cast<HDC>(m_dc));
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
}

void* OffscreenGl::function(const char* name)
{
    PROC address = wglGetProcAddress(name);
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    // OpenGL 1.1's own functions come from opengl32 itself, not from the context.
    if (value <= 3 || value == static_cast<std::uintptr_t>(-1))
        address = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return reinterpret_cast<void*>(address);
}

} // namespace holvek::test
