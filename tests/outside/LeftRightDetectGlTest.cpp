// The OpenGL detection plug-in, loaded as the kit loads it, drawing into a real window: on Linux a
// double-buffered GLX window on an X server of the test's own (Mesa's software renderer under Xvfb),
// on Windows a single-buffered WGL window (under wine, on the X server of the test run).
#include "GlWindow.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/PluginManager.h"
#include "holvek/stereo/ILeftRightPatternWindow.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/test/DisplayTestMachine.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/VirtualXServer.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using holvek::stereo::ILeftRightPatternWindow;
using holvek::test::GlWindow;

// The test window's place on the desktop.
const int WINDOW_X = 40;
const int WINDOW_Y = 30;
const int WINDOW_WIDTH = 200;
const int WINDOW_HEIGHT = 150;
const int SCREEN_WIDTH = 320;
const int SCREEN_HEIGHT = 240;

using Rgb = std::array<int, 3>;
const Rgb BLUE{0, 0, 255};
const Rgb BLACK{0, 0, 0};
// renderPattern(200) fills with the grey level 200 of 255: an 8-bit channel holds it exactly.
const Rgb GREY{200, 200, 200};

// Framebuffer objects (OpenGL 3.0); older headers lack the names.
const GLenum FRAMEBUFFER = 0x8D40;
const GLenum RENDERBUFFER = 0x8D41;
const GLenum COLOR_ATTACHMENT0 = 0x8CE0;
const GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
const GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;

#if defined(_WIN32)
#define HV_GL_CALL __stdcall
#else
#define HV_GL_CALL
#endif

// The framebuffer-object calls of the current context, or none.
struct FramebufferCalls
{
    void(HV_GL_CALL* genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void(HV_GL_CALL* bindFramebuffer)(GLenum, GLuint) = nullptr;
    void(HV_GL_CALL* deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void(HV_GL_CALL* genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void(HV_GL_CALL* bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void(HV_GL_CALL* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void(HV_GL_CALL* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    void(HV_GL_CALL* deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    GLenum(HV_GL_CALL* checkFramebufferStatus)(GLenum) = nullptr;

    template <typename Function> static void find(Function& function, const char* name)
    {
        void* address = GlWindow::glFunction(name);
        static_assert(sizeof function == sizeof address, "function and object pointers differ in size");
        std::memcpy(&function, &address, sizeof function);
    }

    // Only a context of version 3 or later has them all (a GLX or WGL address exists for any name).
    bool load()
    {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version || std::atoi(version) < 3)
            return false;
        find(genFramebuffers, "glGenFramebuffers");
        find(bindFramebuffer, "glBindFramebuffer");
        find(deleteFramebuffers, "glDeleteFramebuffers");
        find(genRenderbuffers, "glGenRenderbuffers");
        find(bindRenderbuffer, "glBindRenderbuffer");
        find(renderbufferStorage, "glRenderbufferStorage");
        find(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        find(deleteRenderbuffers, "glDeleteRenderbuffers");
        find(checkFramebufferStatus, "glCheckFramebufferStatus");
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers && bindRenderbuffer &&
               renderbufferStorage && framebufferRenderbuffer && deleteRenderbuffers && checkFramebufferStatus;
    }
};

// The state an application had before the pattern, as far as the pattern may touch it.
struct GlState
{
    GLint viewport[4];
    GLint scissorBox[4];
    GLboolean scissorTest;
    GLfloat clearColor[4];
    GLboolean colorMask[4];
    GLint drawBuffer;
    GLint drawFramebuffer;

    static GlState current()
    {
        GlState s{};
        glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
        glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask);
        glGetIntegerv(GL_DRAW_BUFFER, &s.drawBuffer);
        return s;
    }
};

void expectSameState(const GlState& actual, const GlState& expected)
{
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual.viewport[i], expected.viewport[i]);
        EXPECT_EQ(actual.scissorBox[i], expected.scissorBox[i]);
        // Read back as stored: the same float comes back exactly.
        EXPECT_EQ(actual.clearColor[i], expected.clearColor[i]);
        EXPECT_EQ(actual.colorMask[i], expected.colorMask[i]);
    }
    EXPECT_EQ(actual.scissorTest, expected.scissorTest);
    EXPECT_EQ(actual.drawBuffer, expected.drawBuffer);
    EXPECT_EQ(actual.drawFramebuffer, expected.drawFramebuffer);
}

// An application's state that differs from every value the pattern sets.
void setApplicationState()
{
    glViewport(1, 2, 30, 40);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 5, 6);
    glClearColor(0.25f, 0.5f, 0.75f, 0.125f);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glDrawBuffer(GL_FRONT);
}

// The application's frame, all blue, in the buffer that the next frame shows.
void drawApplicationFrame()
{
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Every pixel that the window shows in [x, x + width) x [y, y + height) (window pixels from the
// top-left corner) has the colour.
void expectShown(const GlWindow& window, int x, int y, int width, int height, const Rgb& colour)
{
    const std::vector<unsigned char> pixels = window.shownPixels(x, y, width, height);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3) << "the window's pixels cannot be read";
    int wrong = 0;
    Rgb first{};
    for (std::size_t i = 0; i < pixels.size(); i += 3)
    {
        const Rgb pixel{pixels[i], pixels[i + 1], pixels[i + 2]};
        if (pixel != colour && wrong++ == 0)
            first = pixel;
    }
    EXPECT_EQ(wrong, 0) << "pixels of another colour in " << width << " x " << height << " at (" << x << ", " << y
                        << "), the first (" << first[0] << ", " << first[1] << ", " << first[2] << ")";
}

class GlPattern : public testing::Test
{
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        m_window = std::make_unique<GlWindow>("", WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
        if (!m_window->isReady())
            GTEST_SKIP() << "no OpenGL context: " << m_window->problem();
#else
        m_server = std::make_unique<holvek::test::VirtualXServer>(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(m_server->isRunning()) << m_server->problem();
        m_window = std::make_unique<GlWindow>(m_server->display(), WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
        ASSERT_TRUE(m_window->isReady()) << m_window->problem();
#endif
        m_pattern = m_plugins.load("HVSP_LeftRightDetectGl");
        ASSERT_NE(m_pattern, nullptr) << "the plug-in is built beside the tests";
    }

    void TearDown() override
    {
        m_window.reset();
    }

    std::unique_ptr<holvek::test::VirtualXServer> m_server;
    std::unique_ptr<GlWindow> m_window;
    holvek::common::PluginManager<ILeftRightPatternWindow> m_plugins;
    ILeftRightPatternWindow* m_pattern = nullptr;
};

// One pattern frame fills the display rectangle (inside the window here) with the grey level and
// leaves the rest of the application's frame; the next frame is the right eye's, black; the end puts
// back the application's state.
TEST_F(GlPattern, FramesAlternateGreyAndBlackOverTheRectangleAndTheStateComesBack)
{
    drawApplicationFrame();
    setApplicationState();
    const GlState before = GlState::current();

    // Desktop (60, 50), 100 x 80: window pixels (20, 20) to (119, 99).
    ASSERT_TRUE(m_pattern->beginPattern(WINDOW_X + 20, WINDOW_Y + 20, 100, 80, nullptr));
    m_pattern->renderPattern(200);
    expectShown(*m_window, 20, 20, 100, 80, GREY);
    // The columns and rows just outside keep the application's frame.
    expectShown(*m_window, 19, 20, 1, 80, BLUE);
    expectShown(*m_window, 120, 20, 1, 80, BLUE);
    expectShown(*m_window, 20, 19, 100, 1, BLUE);
    expectShown(*m_window, 20, 100, 100, 1, BLUE);

    m_pattern->renderPattern(200);
    expectShown(*m_window, 20, 20, 100, 80, BLACK);
    m_pattern->endPattern();
    expectSameState(GlState::current(), before);
}

// An application that renders into a framebuffer object of its own: the pattern still goes to the
// window, and the application's framebuffer and its draw buffer come back bound.
TEST_F(GlPattern, TheApplicationsFramebufferObjectStaysBoundAroundThePattern)
{
    FramebufferCalls gl;
    if (!gl.load())
        GTEST_SKIP() << "the context has no framebuffer objects (OpenGL " << glGetString(GL_VERSION) << ")";
    drawApplicationFrame();
    GLuint framebuffer = 0;
    GLuint colour = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(RENDERBUFFER, colour);
    gl.renderbufferStorage(RENDERBUFFER, GL_RGBA8, 64, 64);
    gl.bindFramebuffer(FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, colour);
    ASSERT_EQ(gl.checkFramebufferStatus(FRAMEBUFFER), FRAMEBUFFER_COMPLETE);
    glDrawBuffer(COLOR_ATTACHMENT0);
    const GlState before = GlState::current();
    EXPECT_EQ(before.drawFramebuffer, static_cast<GLint>(framebuffer));

    ASSERT_TRUE(m_pattern->beginPattern(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, nullptr));
    m_pattern->renderPattern(200);
    m_pattern->endPattern();
    expectSameState(GlState::current(), before);
    gl.bindFramebuffer(FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &framebuffer);
    gl.deleteRenderbuffers(1, &colour);
    expectShown(*m_window, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GREY);
}

// A display larger than the window: the pattern covers the whole window.
TEST_F(GlPattern, ADisplayRectangleLargerThanTheWindowFillsIt)
{
    ASSERT_TRUE(m_pattern->beginPattern(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, m_window->context()));
    m_pattern->renderPattern(200);
    expectShown(*m_window, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GREY);
    m_pattern->endPattern();
}

TEST_F(GlPattern, RefusesWithoutTheContextOrOutsideTheWindow)
{
    setApplicationState();
    const GlState before = GlState::current();
    int notAContext = 0;
    EXPECT_FALSE(m_pattern->beginPattern(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, &notAContext)) << "not the current one";
    EXPECT_FALSE(m_pattern->beginPattern(WINDOW_X + WINDOW_WIDTH, 0, 50, 50, nullptr)) << "beside the window";
    EXPECT_FALSE(m_pattern->beginPattern(WINDOW_X, WINDOW_Y, 0, 10, nullptr)) << "empty";
    expectSameState(GlState::current(), before);
    m_window->releaseCurrent();
    EXPECT_FALSE(m_pattern->beginPattern(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, nullptr)) << "no current context";
    m_window->makeCurrent();
}

// The whole chain: the kit finds the display under the window as an accepted stereo display (by its
// EDID identity), the stand-in client detects at the first pass, and the application's window shows
// the pattern.
TEST_F(GlPattern, TheKitSynchronisesAnOpenGlWindowThroughThePlugin)
{
    holvek::test::DisplayTestMachine machine;
#if defined(_WIN32)
    std::string identity;
    {
        holvek::common::DisplayInfo driver;
        const holvek::common::DisplayInfo::Display* first = driver.getDisplay(0);
        if (first && std::strlen(first->manufacturerCode) == 3 && std::strlen(first->modelNumber) == 4)
            identity = std::string(first->manufacturerCode) + first->modelNumber;
    }
    if (identity.empty())
        GTEST_SKIP() << "the display driver reports no EDID identity for its monitor, so the kit finds no "
                        "accepted stereo display";
#else
    const std::string identity = "HVK1234";
    holvek::test::EdidDescription edid; // HVK, product 0x1234
    ASSERT_TRUE(m_server->setOutputEdid(holvek::test::makeEdid(edid))) << m_server->problem();
    machine.environment().set("DISPLAY", m_server->display());
#endif
    machine.environment().set("HOLVEK_SYSTEM_CLIENT_HARDWARE", "1");
    machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", "1");
    machine.writeSettings(
        "<?xml version=\"1.0\" ?><Settings><Hardware><DisplayHolvekEdids><DisplayHolvekEdid string=\"" + identity +
        "\" /></DisplayHolvekEdids></Hardware></Settings>\n");
    drawApplicationFrame();
    setApplicationState();
    const GlState before = GlState::current();

    auto* window = new holvek::stereo::StereoWindow(WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
    ASSERT_NE(window->getCurrentDisplay(), nullptr);
    EXPECT_TRUE(window->getCurrentDisplay()->isHolvekDisplay);
    holvek::stereo::StereoLeftRightDetect::initialize(window, holvek::stereo::StereoLeftRightDetect::WINDOW_TYPE_GL,
                                                      m_window->context());
    holvek::stereo::StereoLeftRightDetect::shutdown();
    window->removeReference();

    expectShown(*m_window, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GREY);
    expectSameState(GlState::current(), before);
    EXPECT_EQ(machine.log().find("[WARN]"), std::string::npos) << machine.log();
}

} // namespace
