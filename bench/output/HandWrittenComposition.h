#pragma once

#include <holvek/stereooutput/StereoFormat.h>

#include <GL/glcorearb.h>

// The peer of the stereo compositor: each format written by hand as an engineer would for one
// display, with the simplest GL for it: framebuffer blits for the buffer, half and mono formats
// (the eye textures read through framebuffers of their own), and one small shader per format for
// the interleaved and anaglyph ones. Needs a current OpenGL 3.3 core context.
class HandWrittenComposition
{
public:
    HandWrittenComposition(GLuint leftTexture, GLuint rightTexture);
    ~HandWrittenComposition();

    // Into the bound draw framebuffer (colour attachments 0 and 1 for QUAD_BUFFER), left eye first.
    void compose(holvek::stereooutput::StereoFormat::Type format, int width, int height, int eyeWidth, int eyeHeight,
                 int screenX, int screenY);

private:
    GLuint program(const char* body);

    GLuint m_readFramebuffers[2] = {0, 0};
    GLuint m_textures[2] = {0, 0};
    GLuint m_vertexArray = 0;
    GLuint m_rows = 0;
    GLuint m_columns = 0;
    GLuint m_checkerboard = 0;
    GLuint m_redCyan = 0;
    GLuint m_grey = 0;
    GLuint m_colour = 0;
};
