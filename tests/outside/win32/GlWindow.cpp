/*
 * Opens a frameless window with a WGL context and reads its pixels back through OpenGL's front
 * buffer. The constructor stores each handle once it exists and, on failure, leaves a reason in
 * m_problem without setting m_ready to true. The destructor then releases what was stored, in
 * reverse order. Reading pixels relies on the window's context being current in the calling
 * thread.
 */
#include "GlWindow.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace holvek::test
{

namespace
{

const char* const WINDOW_CLASS = "HolvekGlTestWindow";

void registerClass()
{
    // Set only on success, so a failed registration is tried again for the next window, while a
    // second registration of the same name, which would fail, is avoided.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA windowClass{};
    // Gives each window a device context of its own, which keeps its pixel format for the window's
    // lifetime.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WINDOW_CLASS;
    registered = RegisterClassA(&windowClass) != 0;
}

} // namespace

GlWindow::GlWindow(const std::string&, int x, int y, int width, int height)
{
    registerClass();
    HWND window = CreateWindowExA(WS_EX_TOPMOST, WINDOW_CLASS, "Holvek GL test", WS_POPUP | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window)
    {
        m_problem = "CreateWindowEx failed";
        return;
    }
    m_window = reinterpret_cast<unsigned long long>(window);
    HDC dc = GetDC(window);
    m_dc = dc;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    int chosen = ChoosePixelFormat(dc, &format);
    // The format must be set before wglCreateContext, and a window accepts it only once.
    if (chosen == 0 || !SetPixelFormat(dc, chosen, &format))
    {
        m_problem = "no RGBA pixel format with OpenGL (wine needs the 32-bit Mesa libraries)";
        return;
    }
    HGLRC context = wglCreateContext(dc);
    if (!context)
    {
        m_problem = "wglCreateContext failed (wine needs the 32-bit Mesa libraries)";
        return;
    }
    m_context = context;
    if (!wglMakeCurrent(dc, context))
    {
        m_problem = "wglMakeCurrent failed";
        return;
    }
    m_ready = true;
}

GlWindow::~GlWindow()
{
    // The context is unbound before it is deleted and before its device context is released.
    wglMakeCurrent(nullptr, nullptr);
    if (m_context)
        wglDeleteContext(static_cast<HGLRC>(m_context));
    HWND window = reinterpret_cast<HWND>(m_window);
    if (m_dc)
        ReleaseDC(window, static_cast<HDC>(m_dc));
    if (window)
        DestroyWindow(window);
}

void GlWindow::makeCurrent()
{
    wglMakeCurrent(static_cast<HDC>(m_dc), static_cast<HGLRC>(m_context));
}

std::vector<unsigned char> GlWindow::shownPixels(int x, int y, int width, int height) const
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    RECT client{};
    GetClientRect(reinterpret_cast<HWND>(m_window), &client);
    glFinish();
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // The previous read buffer is put back after the read, so the caller's choice survives.
    glReadBuffer(GL_FRONT);
    // Rows are packed without padding: at width 5 a row takes 15 bytes, where the default
    // alignment of 4 would step by 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: read, then turn the rows over.
    std::vector<unsigned char> bottomUp(rgb.size());
    // Turns a top-based y into OpenGL's bottom-based one: with a client height of 100, y 10 and
    // height 20, reading starts at row 70.
    glReadPixels(x, client.bottom - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // With height 3, output row 0 comes from row 2 of the buffer and output row 2 from row 0.
    for (int row = 0; row < height; ++row)
        std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowBytes),
                  bottomUp.begin() + static_cast<std::ptrdiff_t>((height - row) * rowBytes),
                  rgb.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    return rgb;
}

void* GlWindow::glFunction(const char* name)
{
    // Answers only while a context is current, and gives null for the functions of OpenGL 1.1,
    // which the system library exports directly.
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

void GlWindow::releaseCurrent()
{
    wglMakeCurrent(nullptr, nullptr);
}

} // namespace holvek::test
