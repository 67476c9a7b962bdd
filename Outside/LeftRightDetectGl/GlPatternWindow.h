#pragma once

#include "GlSurface.h"

#include "holvek/stereo/ILeftRightPatternWindow.h"

namespace holvek::outside
{

// The left/right detection pattern for an OpenGL window: each frame fills the display rectangle
// (clipped to the window) with the grey level of the value in the left eye's image and black in the
// right eye's. A quad-buffered context gets both in one frame (back left, back right); any other
// context gets them in turn, left first. The pattern draws into the window's own framebuffer in the
// application's current context and puts back every piece of state it touched.
class GlPatternWindow final : public stereo::ILeftRightPatternWindow
{
public:
    // context: the application's GLXContext / HGLRC, which must be current; null for whatever
    // context is current on the calling thread.
    bool beginPattern(int x, int y, int width, int height, void* context) override;
    // value: the grey level, 0 (black) to 255 (white); values outside are clamped.
    void renderPattern(int value) override;
    void endPattern() override;

private:
    // What the pattern changes, as the application had it.
    struct SavedState
    {
        int drawFramebuffer = 0;
        int drawBuffer = 0;
        int viewport[4] = {};
        int scissorBox[4] = {};
        unsigned char scissorTest = 0;
        float clearColor[4] = {};
        unsigned char colorMask[4] = {};
    };

    void clearTo(unsigned int buffer, float level);

    bool m_active = false;
    GlSurface m_surface;
    SavedState m_saved;
    // glBindFramebuffer, when the context has framebuffer objects.
    GlFunction m_bindFramebuffer = nullptr;
    bool m_stereo = false;
    bool m_doubleBuffered = false;
    unsigned int m_frame = 0;
    // The rectangle in the window's framebuffer (origin bottom left).
    int m_rectangle[4] = {};
};

} // namespace holvek::outside
