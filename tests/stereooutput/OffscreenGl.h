#pragma once

#include <holvek/offscreen/OffscreenGlContext.h>

#include <GL/glcorearb.h>

#include <string>

namespace holvek::test
{

// An OpenGL 3.3 core context of the test's own, current on the calling thread while it lives, and
// the entry points the tests call. Linux: EGL on Mesa's surfaceless platform, no X server. Windows:
// WGL on a hidden window (under wine, Mesa through wine's X11 driver).
class OffscreenGl
{
public:
    OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool isReady() const { return m_ready; }
    const std::string& problem() const { return m_problem; }

    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLBINDTEXTUREPROC BindTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
    PFNGLDRAWBUFFERPROC DrawBuffer = nullptr;
    PFNGLENABLEPROC Enable = nullptr;
    PFNGLFINISHPROC Finish = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLGENTEXTURESPROC GenTextures = nullptr;
    PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
    PFNGLISENABLEDPROC IsEnabled = nullptr;
    PFNGLPIXELSTOREIPROC PixelStorei = nullptr;
    PFNGLREADBUFFERPROC ReadBuffer = nullptr;
    PFNGLREADPIXELSPROC ReadPixels = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
    PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
    PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
    PFNGLVIEWPORTPROC Viewport = nullptr;

private:
    bool loadFunctions();

    offscreen::OffscreenGlContext m_context;
    bool m_ready = false;
    std::string m_problem;
};

} // namespace holvek::test
