#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// A top-level window of the test's own with an RGBA (8 bits each) OpenGL context, placed without
// decoration at a desktop position and made current on the calling thread.
// Linux: GLX on the X server named by displayName, double-buffered (the shown pixels are read from
// the window by the X server). Windows: WGL, single-buffered (displayName unused), because the
// shown pixels are read back through OpenGL's front buffer, which is what a single-buffered
// context draws into; after a swap its content is undefined.
class GlWindow
{
public:
    GlWindow(const std::string& displayName, int x, int y, int width, int height);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Whether the window and its context exist and the context is current; why not, when not.
    bool isReady() const { return m_ready; }
    const std::string& problem() const { return m_problem; }

    // The context (GLXContext / HGLRC) as the pattern plug-in takes it.
    void* context() const { return m_context; }

    void makeCurrent();
    void releaseCurrent();

    // The address of an OpenGL entry point of the current context (glXGetProcAddress /
    // wglGetProcAddress), or null.
    static void* glFunction(const char* name);

    // What the window shows (the screen's pixels, not a buffer of the context) in the rectangle of
    // window pixels [x, x + width) x [y, y + height), from the top-left corner: 8-bit R, G, B per
    // pixel, row by row from the top. Empty when it cannot be read.
    std::vector<unsigned char> shownPixels(int x, int y, int width, int height) const;

private:
    bool m_ready = false;
    std::string m_problem;
    void* m_context = nullptr;
    void* m_display = nullptr;
    unsigned long long m_window = 0;
    void* m_dc = nullptr;
};

} // namespace holvek::test
