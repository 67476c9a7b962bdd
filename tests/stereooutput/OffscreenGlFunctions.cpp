/*
 * Fills the table of OpenGL entry points when the object is constructed, and turns a missing
 * context or a missing function into a not-ready state with one message saying why.
 */
#include "OffscreenGl.h"

namespace holvek::test
{

OffscreenGl::OffscreenGl()
{
    // Entry points are looked up only once the context member, constructed before this body runs,
    // reports itself valid; otherwise they all stay null.
    if (m_context.valid())
        m_ready = loadFunctions();
    else
        m_problem = m_context.error();
}

bool OffscreenGl::loadFunctions()
{
    bool complete = true;
    auto load = [&](auto& entry, const char* name)
    {
        // The entry is taken by reference, so decltype names a reference type, which must be
        // stripped to give the pointer type to cast to.
        entry =
            reinterpret_cast<std::remove_reference_t<decltype(entry)>>(offscreen::OffscreenGlContext::function(name));
        // Only the first missing name is reported; later lookups still run, but cannot overwrite
        // the message.
        if (!entry && complete)
        {
            m_problem = std::string("the context has no ") + name;
            complete = false;
        }
    };
    load(BindFramebuffer, "glBindFramebuffer");
    load(BindRenderbuffer, "glBindRenderbuffer");
    load(BlitFramebuffer, "glBlitFramebuffer");
    load(BindTexture, "glBindTexture");
    load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    load(DeleteFramebuffers, "glDeleteFramebuffers");
    load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    load(DeleteTextures, "glDeleteTextures");
    load(DrawBuffer, "glDrawBuffer");
    load(Enable, "glEnable");
    load(Finish, "glFinish");
    load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(FramebufferTexture2D, "glFramebufferTexture2D");
    load(GenFramebuffers, "glGenFramebuffers");
    load(GenRenderbuffers, "glGenRenderbuffers");
    load(GenTextures, "glGenTextures");
    load(GetIntegerv, "glGetIntegerv");
    load(IsEnabled, "glIsEnabled");
    load(PixelStorei, "glPixelStorei");
    load(ReadBuffer, "glReadBuffer");
    load(ReadPixels, "glReadPixels");
    load(RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    load(TexImage2D, "glTexImage2D");
    load(TexParameteri, "glTexParameteri");
    load(Viewport, "glViewport");
    return complete;
}

} // namespace holvek::test
