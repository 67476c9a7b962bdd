#include "GlPatternWindow.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace holvek::outside
{

namespace
{

#if defined(_WIN32)
#define HV_GL_CALL __stdcall
#else
#define HV_GL_CALL
#endif

// Framebuffer objects (OpenGL 3.0, ARB_framebuffer_object); older headers lack the names.
const GLenum DRAW_FRAMEBUFFER = 0x8CA9;
const GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
using BindFramebufferFunction = void(HV_GL_CALL*)(GLenum target, GLuint framebuffer);

// Whether the current context has glBindFramebuffer with separate draw and read bindings. Asked of
// the context because the window system hands out an address for any name.
bool hasFramebufferObjects()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::atoi(version) >= 3)
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

void bindDrawFramebuffer(GlFunction function, GLuint framebuffer)
{
    if (!function)
        return;
    BindFramebufferFunction bind = nullptr;
    static_assert(sizeof bind == sizeof function, "function pointers differ in size");
    std::memcpy(&bind, &function, sizeof bind);
    bind(DRAW_FRAMEBUFFER, framebuffer);
}

// The part of [start, start + length) that lies in [0, limit): its start and length (length 0 when
// nothing does).
void clip(int start, int length, int limit, int& outStart, int& outLength)
{
    long long begin = std::max<long long>(start, 0);
    long long end = std::min<long long>(static_cast<long long>(start) + length, limit);
    outStart = static_cast<int>(begin);
    outLength = end > begin ? static_cast<int>(end - begin) : 0;
}

} // namespace

bool GlPatternWindow::beginPattern(int x, int y, int width, int height, void* context)
{
    if (m_active)
        endPattern();
    GlSurface surface;
    if (!getCurrentSurface(context, surface) || width <= 0 || height <= 0)
        return false;
    // The display rectangle in the window's coordinates, then in the framebuffer's (origin bottom left).
    int left = 0;
    int top = 0;
    int clippedWidth = 0;
    int clippedHeight = 0;
    clip(x - surface.left, width, surface.width, left, clippedWidth);
    clip(y - surface.top, height, surface.height, top, clippedHeight);
    if (clippedWidth == 0 || clippedHeight == 0)
        return false; // the window shows no part of the display: no pattern can be seen

    m_surface = surface;
    m_bindFramebuffer = hasFramebufferObjects() ? getGlFunction("glBindFramebuffer") : nullptr;
    SavedState saved;
    if (m_bindFramebuffer)
    {
        glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &saved.drawFramebuffer);
        bindDrawFramebuffer(m_bindFramebuffer, 0);
    }
    // The draw buffer belongs to the framebuffer: the window's is read once it is bound.
    glGetIntegerv(GL_DRAW_BUFFER, &saved.drawBuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, saved.scissorBox);
    saved.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved.clearColor);
    glGetBooleanv(GL_COLOR_WRITEMASK, saved.colorMask);
    m_saved = saved;

    GLboolean stereo = GL_FALSE;
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_STEREO, &stereo);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    m_stereo = stereo == GL_TRUE;
    m_doubleBuffered = doubleBuffered == GL_TRUE;

    m_rectangle[0] = left;
    m_rectangle[1] = surface.height - (top + clippedHeight);
    m_rectangle[2] = clippedWidth;
    m_rectangle[3] = clippedHeight;
    glViewport(m_rectangle[0], m_rectangle[1], m_rectangle[2], m_rectangle[3]);
    glScissor(m_rectangle[0], m_rectangle[1], m_rectangle[2], m_rectangle[3]);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_frame = 0;
    m_active = true;
    return true;
}

void GlPatternWindow::clearTo(unsigned int buffer, float level)
{
    glDrawBuffer(buffer);
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlPatternWindow::renderPattern(int value)
{
    if (!m_active)
        return;
    const float grey = static_cast<float>(std::clamp(value, 0, 255)) / 255.0f;
    if (m_stereo)
    {
        clearTo(m_doubleBuffered ? GL_BACK_LEFT : GL_FRONT_LEFT, grey);
        clearTo(m_doubleBuffered ? GL_BACK_RIGHT : GL_FRONT_RIGHT, 0.0f);
    }
    else
    {
        // One eye per frame, the left eye's first.
        clearTo(m_doubleBuffered ? GL_BACK : GL_FRONT, m_frame % 2 == 0 ? grey : 0.0f);
    }
    ++m_frame;
    if (m_doubleBuffered)
        swapSurface(m_surface);
    else
        glFlush();
}

void GlPatternWindow::endPattern()
{
    if (!m_active)
        return;
    m_active = false;
    const SavedState& saved = m_saved;
    glColorMask(saved.colorMask[0], saved.colorMask[1], saved.colorMask[2], saved.colorMask[3]);
    glClearColor(saved.clearColor[0], saved.clearColor[1], saved.clearColor[2], saved.clearColor[3]);
    if (saved.scissorTest)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glScissor(saved.scissorBox[0], saved.scissorBox[1], saved.scissorBox[2], saved.scissorBox[3]);
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    glDrawBuffer(static_cast<GLenum>(saved.drawBuffer));
    if (m_bindFramebuffer)
        bindDrawFramebuffer(m_bindFramebuffer, static_cast<GLuint>(saved.drawFramebuffer));
}

} // namespace holvek::outside
