// What both backends share: the context's own description.

#include "holvek/offscreen/OffscreenGlContext.h"

#include <GL/gl.h>

namespace holvek::offscreen
{

std::string OffscreenGlContext::renderer() const
{
    if (!m_context)
        return std::string();
    return std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", OpenGL " +
           reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

} // namespace holvek::offscreen
