#pragma once

#include "Image.h"

// The picture of one eye: a framebuffer object with colour and depth (multisampled when asked),
// resolved into a colour texture that is read back, copied to a window or handed to the stereo
// compositor. Needs a current OpenGL 3.3 context for its whole life.
namespace demo
{

class EyeFramebuffer
{
public:
    // samples 0 or 1 renders without multisampling (every pixel exactly one sample).
    EyeFramebuffer(int width, int height, int samples);
    ~EyeFramebuffer();
    EyeFramebuffer(const EyeFramebuffer&) = delete;
    EyeFramebuffer& operator=(const EyeFramebuffer&) = delete;

    bool complete() const { return m_complete; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Binds the framebuffer and its viewport and clears colour and depth.
    void begin(float red, float green, float blue);
    // Resolves the samples into the colour buffer that read() and blitToWindow() use.
    void end();
    // The resolved picture, top row first.
    Image read() const;
    // Copies the resolved picture, scaled, into the rectangle of the default framebuffer's given draw
    // buffer (GL_BACK, GL_BACK_LEFT or GL_BACK_RIGHT); x and y from the bottom left.
    void blitToWindow(unsigned int drawBuffer, int x, int y, int width, int height) const;
    // The resolved picture as a 2D texture (RGBA8, bottom row first).
    unsigned int texture() const { return m_texture; }

private:
    int m_width;
    int m_height;
    int m_samples;
    bool m_complete = false;
    unsigned int m_drawFramebuffer = 0;
    unsigned int m_resolveFramebuffer = 0;
    unsigned int m_buffers[2] = {0, 0}; // colour, depth
    unsigned int m_texture = 0;         // resolved colour
};

} // namespace demo
