#pragma once

#include "holvek/stereooutput/StereoFormat.h"
#include "holvek/stereooutput/StereoOutputExport.h"

namespace holvek::stereooutput
{

struct GlFunctions;

/// Composes the two eye pictures, each an OpenGL 2D texture (RGBA, bottom row first as OpenGL
/// renders it), into the current draw framebuffer in one stereo format. Needs an OpenGL 3.3 core
/// context current on the calling thread for its whole life, from construction to destruction.
///
/// Each eye texture covers its place in the output whatever its size (linear filtering; at the size
/// StereoFormat::getEyeSize gives, every output pixel is one eye texel, or the mean of two for the
/// half formats). Each format's shader program is built on its first use; where the eyes fit their
/// places one to one in a framebuffer without multisampling, QUAD_BUFFER, SIDE_BY_SIDE, TOP_BOTTOM
/// and MONO copy them instead (glBlitFramebuffer), which gives the same pixels for less work. The
/// interleaved formats count rows and columns on the desktop: the caller passes where the
/// framebuffer's top-left pixel lies on the screen.
///
/// The GL state it changes while composing (program, vertex array, viewport, draw buffer, the read
/// framebuffer, the textures and samplers of units 0 and 1, the active unit, depth test, blending,
/// scissor test, face culling, stencil test, colour mask) is restored before compose() returns.
///
/// Thread safety: single-thread: every call, construction and destruction included, on the thread
/// whose OpenGL context is current (the context the compositor was made in); nothing here takes a
/// lock.
class HV_STEREO_OUTPUT_API StereoCompositor
{
public:
    /// Where the output goes: the size of the current draw framebuffer, in pixels, and the desktop
    /// position of its top-left pixel (for the row, column and checkerboard parity).
    struct Output
    {
        int width;   ///< pixels
        int height;  ///< pixels
        int screenX; ///< desktop column of the framebuffer's top-left pixel
        int screenY; ///< desktop row of the framebuffer's top-left pixel
    };

    /// Builds the first shader program. isValid() says whether that worked.
    StereoCompositor();
    /// Deletes the programs, samplers and vertex array: the same context must be current.
    ~StereoCompositor();
    StereoCompositor(const StereoCompositor&) = delete;
    StereoCompositor& operator=(const StereoCompositor&) = delete;

    /// False when no OpenGL 3.3 context was current or the program did not build; getError() says why.
    bool isValid() const;
    /// The last failure, in words; empty when nothing failed.
    const char* getError() const;

    /// The format and eye order compose() uses; QUAD_BUFFER and LEFT_FIRST until set.
    StereoFormat::Type getFormat() const;
    /// @copydoc getFormat
    StereoFormat::EyeOrder getEyeOrder() const;
    /// False, with no change, for a value outside the list.
    bool setFormat(StereoFormat::Type format);
    /// @copydoc setFormat
    bool setEyeOrder(StereoFormat::EyeOrder order);

    /// Whether compose() can draw the current format into the current draw framebuffer: QUAD_BUFFER
    /// needs the default framebuffer of a stereo window (GL_STEREO) or a framebuffer object with
    /// colour attachments 0 and 1 (the left and right pictures); every other format needs nothing.
    bool canCompose() const;

    /// Draws the pair into the current draw framebuffer, covering the output rectangle from (0, 0).
    /// QUAD_BUFFER draws the first eye into GL_BACK_LEFT and the second into GL_BACK_RIGHT (of a
    /// framebuffer object: GL_COLOR_ATTACHMENT0 and 1). False, drawing nothing, when the compositor
    /// is not valid, a texture name is 0, the output is empty or canCompose() is false.
    bool compose(unsigned int leftTexture, unsigned int rightTexture, const Output& output);

private:
    static constexpr int MODE_COUNT = 10;

    void fail(const char* text);
    /// The program of a mode, built on first use; 0 (and the reason in getError()) when it did not build.
    unsigned int program(int mode);
    /// Whether each eye texture covers its place in the output texel for pixel, so that the nearest
    /// texel is the exact one and filtering would only cost time.
    bool eyesFitExactly(unsigned int firstEye, unsigned int secondEye, int mode, const Output& output) const;

    GlFunctions* m_gl = nullptr;
    unsigned int m_programs[MODE_COUNT] = {0};
    int m_sizeLocations[MODE_COUNT] = {0};
    int m_originLocations[MODE_COUNT] = {0};
    unsigned int m_vertexArray = 0;
    unsigned int m_linearSampler = 0;
    unsigned int m_nearestSampler = 0;
    unsigned int m_readFramebuffer = 0; // an eye texture as the source of a copy
    StereoFormat::Type m_format = StereoFormat::FORMAT_QUAD_BUFFER;
    StereoFormat::EyeOrder m_eyeOrder = StereoFormat::EYE_ORDER_LEFT_FIRST;
    char m_error[512] = {0};
};

} // namespace holvek::stereooutput
