/*
 * Draws one picture off screen and hands it on as a texture, as pixels in memory or as a copy in a
 * window. Drawing goes into renderbuffers that may be multisampled; these can be neither sampled
 * as a 2D texture nor read directly, so a second framebuffer holds the resolved colour. The order
 * is begin(), the caller's drawing, end(), and only then read() or blitToWindow(), which see the
 * picture of the last end(). The OpenGL context must be current throughout, including construction
 * and destruction.
 */
#include "EyeFramebuffer.h"

#include "GlApi.h"

namespace demo
{

// A request for 1 sample or fewer is stored as 0, which OpenGL takes as single-sampled storage; 4
// stays 4.
EyeFramebuffer::EyeFramebuffer(int width, int height, int samples)
    : m_width(width), m_height(height), m_samples(samples > 1 ? samples : 0)
{
    glGenRenderbuffers(2, m_buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, m_buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_buffers[1]);
    // Depth takes the same sample count as colour, since attachments that differ in it make the
    // framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The resolved picture is a texture, so that the stereo compositor can sample it.
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The texture has one level only; the default minifying filter expects mipmaps and would leave
    // it unusable for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &m_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_buffers[1]);
    m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &m_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    // Both framebuffers must be complete for m_complete to hold.
    m_complete = m_complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

EyeFramebuffer::~EyeFramebuffer()
{
    glDeleteFramebuffers(1, &m_resolveFramebuffer);
    glDeleteFramebuffers(1, &m_drawFramebuffer);
    glDeleteTextures(1, &m_texture);
    glDeleteRenderbuffers(2, m_buffers);
}

void EyeFramebuffer::begin(float red, float green, float blue)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glViewport(0, 0, m_width, m_height);
    glClearColor(red, green, blue, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EyeFramebuffer::end()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    // Resolving multisampled colour demands equal source and target sizes, so any scaling waits
    // for blitToWindow().
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image EyeFramebuffer::read() const
{
    Image image(m_width, m_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL delivers the bottom row first; the flip puts the top row first.
    image.flipRows();
    return image;
}

// x and y count from the window's lower left corner. The chosen drawBuffer stays selected for the
// window afterwards.
void EyeFramebuffer::blitToWindow(unsigned int drawBuffer, int x, int y, int width, int height) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(drawBuffer);
    glBlitFramebuffer(0, 0, m_width, m_height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace demo
