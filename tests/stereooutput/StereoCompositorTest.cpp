// Each stereo format composed from two known eye pictures into a framebuffer object and read back
// (EGL with Mesa on Linux, WGL under wine on Windows). The eye pictures encode where each texel
// lies: red is 4 x column, green 4 x row (from the top), blue says which eye (64 left, 192 right),
// so every output pixel tells which eye and which place of it it was taken from.
#include "OffscreenGl.h"

#include "holvek/test/CaseName.h"

#include <holvek/stereooutput/StereoCompositor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using holvek::stereooutput::StereoCompositor;
using holvek::stereooutput::StereoFormat;
using holvek::test::OffscreenGl;

namespace
{

constexpr int OUTPUT_WIDTH = 64;
constexpr int OUTPUT_HEIGHT = 48;
constexpr int LEFT_MARK = 64;
constexpr int RIGHT_MARK = 192;
// One 8-bit level: the mean of two texels (the half formats) is rounded to a level by the
// rasteriser's fixed-point filtering, and the luma of the anaglyphs by the conversion to 8 bits.
constexpr double LEVEL = 1.0;

struct Rgba
{
    int r, g, b, a;
};

// A picture as OpenGL holds it: rows from the bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    Rgba atFromTop(int x, int y) const
    {
        const unsigned char* p = &bytes[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

Picture patternEye(int width, int height, int mark)
{
    Picture picture{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned char* p = &picture.bytes[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(4 * x);
            p[1] = static_cast<unsigned char>(4 * y);
            p[2] = static_cast<unsigned char>(mark);
            p[3] = 255;
        }
    return picture;
}

Picture solidEye(int width, int height, Rgba colour)
{
    Picture picture{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    for (std::size_t i = 0; i < picture.bytes.size(); i += 4)
    {
        picture.bytes[i] = static_cast<unsigned char>(colour.r);
        picture.bytes[i + 1] = static_cast<unsigned char>(colour.g);
        picture.bytes[i + 2] = static_cast<unsigned char>(colour.b);
        picture.bytes[i + 3] = 255;
    }
    return picture;
}

// A context, two eye textures and a framebuffer object with two colour attachments (the left and
// right buffers for QUAD_BUFFER; the other formats draw into the first).
class Composition : public testing::Test
{
protected:
    void SetUp() override
    {
        m_gl = std::make_unique<OffscreenGl>();
        if (!m_gl->isReady())
            GTEST_SKIP() << "no OpenGL 3.3 core context for the test: " << m_gl->problem();
        m_compositor = std::make_unique<StereoCompositor>();
        ASSERT_TRUE(m_compositor->isValid()) << m_compositor->getError();
        m_gl->GenTextures(4, m_textures);
        for (int i = 2; i < 4; ++i)
            upload(m_textures[i], Picture{OUTPUT_WIDTH, OUTPUT_HEIGHT, {}});
        m_gl->GenFramebuffers(1, &m_framebuffer);
        m_gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        m_gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[2], 0);
        m_gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, m_textures[3], 0);
        ASSERT_EQ(m_gl->CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        m_gl->DrawBuffer(GL_COLOR_ATTACHMENT0);
    }

    void TearDown() override
    {
        m_compositor.reset();
        if (m_gl && m_gl->isReady())
        {
            m_gl->DeleteFramebuffers(1, &m_framebuffer);
            m_gl->DeleteTextures(4, m_textures);
        }
    }

    void upload(GLuint texture, const Picture& picture)
    {
        m_gl->BindTexture(GL_TEXTURE_2D, texture);
        // The application's own filtering, which the compositor must not depend on.
        m_gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture.bytes.empty() ? nullptr : picture.bytes.data());
        m_gl->BindTexture(GL_TEXTURE_2D, 0);
    }

    void setEyes(const Picture& left, const Picture& right)
    {
        upload(m_textures[0], left);
        upload(m_textures[1], right);
    }

    bool compose(int screenX, int screenY)
    {
        return m_compositor->compose(m_textures[0], m_textures[1],
                                     StereoCompositor::Output{OUTPUT_WIDTH, OUTPUT_HEIGHT, screenX, screenY});
    }

    // Colour attachment 0 or 1 as composed.
    Picture read(int attachment)
    {
        Picture picture{OUTPUT_WIDTH, OUTPUT_HEIGHT,
                        std::vector<unsigned char>(static_cast<std::size_t>(OUTPUT_WIDTH) * OUTPUT_HEIGHT * 4)};
        m_gl->Finish();
        m_gl->ReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment));
        m_gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
        m_gl->ReadPixels(0, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes.data());
        return picture;
    }

    std::unique_ptr<OffscreenGl> m_gl;
    std::unique_ptr<StereoCompositor> m_compositor;
    GLuint m_textures[4] = {0, 0, 0, 0}; // left eye, right eye, output attachments 0 and 1
    GLuint m_framebuffer = 0;
};

// Where an output pixel comes from: the eye (true: the left one) and its place in that eye's
// picture, from the top-left, in texels (x.5 is the mean of two neighbours).
struct Source
{
    bool left;
    double x;
    double y;
};

// The format's own rule for output pixel (x, y) (from the top-left) of a framebuffer whose top-left
// pixel lies at (screenX, screenY) on the desktop, with the first eye given.
using Rule = Source (*)(int x, int y, int screenX, int screenY, bool leftFirst);

struct FormatCase
{
    const char* name;
    StereoFormat::Type format;
    StereoFormat::EyeOrder order;
    int screenX;
    int screenY;
    Rule rule;
};

Source pick(bool first, bool leftFirst, double x, double y)
{
    return Source{first == leftFirst, x, y};
}

constexpr int HALF_WIDTH = OUTPUT_WIDTH / 2;
constexpr int HALF_HEIGHT = OUTPUT_HEIGHT / 2;

const FormatCase FORMAT_CASES[] = {
    {"Mono", StereoFormat::FORMAT_MONO, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first) { return pick(true, first, x, y); }},
    {"MonoRightFirst", StereoFormat::FORMAT_MONO, StereoFormat::EYE_ORDER_RIGHT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first) { return pick(true, first, x, y); }},
    {"SideBySide", StereoFormat::FORMAT_SIDE_BY_SIDE, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first)
     { return x < HALF_WIDTH ? pick(true, first, x, y) : pick(false, first, x - HALF_WIDTH, y); }},
    {"SideBySideRightFirst", StereoFormat::FORMAT_SIDE_BY_SIDE, StereoFormat::EYE_ORDER_RIGHT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first)
     { return x < HALF_WIDTH ? pick(true, first, x, y) : pick(false, first, x - HALF_WIDTH, y); }},
    // Squeezed by exactly two: output column x is the mean of eye columns 2x and 2x + 1.
    {"SideBySideHalf", StereoFormat::FORMAT_SIDE_BY_SIDE_HALF, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first) {
         return x < HALF_WIDTH ? pick(true, first, 2 * x + 0.5, y) : pick(false, first, 2 * (x - HALF_WIDTH) + 0.5, y);
     }},
    {"TopBottom", StereoFormat::FORMAT_TOP_BOTTOM, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first)
     { return y < HALF_HEIGHT ? pick(true, first, x, y) : pick(false, first, x, y - HALF_HEIGHT); }},
    {"TopBottomHalf", StereoFormat::FORMAT_TOP_BOTTOM_HALF, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first) {
         return y < HALF_HEIGHT ? pick(true, first, x, 2 * y + 0.5)
                                : pick(false, first, x, 2 * (y - HALF_HEIGHT) + 0.5);
     }},
    {"TopBottomHalfRightFirst", StereoFormat::FORMAT_TOP_BOTTOM_HALF, StereoFormat::EYE_ORDER_RIGHT_FIRST, 0, 0,
     [](int x, int y, int, int, bool first) {
         return y < HALF_HEIGHT ? pick(true, first, x, 2 * y + 0.5)
                                : pick(false, first, x, 2 * (y - HALF_HEIGHT) + 0.5);
     }},
    // The even desktop rows take the first eye: a window one row lower swaps its own rows' eyes.
    {"RowsAtTheTop", StereoFormat::FORMAT_ROW_INTERLEAVED, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int, int screenY, bool first) { return pick((screenY + y) % 2 == 0, first, x, y); }},
    {"RowsOneRowDown", StereoFormat::FORMAT_ROW_INTERLEAVED, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 1,
     [](int x, int y, int, int screenY, bool first) { return pick((screenY + y) % 2 == 0, first, x, y); }},
    {"RowsRightFirstAboveTheDesktop", StereoFormat::FORMAT_ROW_INTERLEAVED, StereoFormat::EYE_ORDER_RIGHT_FIRST, 5, -7,
     [](int x, int y, int, int screenY, bool first) { return pick((screenY + y + 8) % 2 == 0, first, x, y); }},
    {"ColumnsAtTheLeft", StereoFormat::FORMAT_COLUMN_INTERLEAVED, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 3,
     [](int x, int y, int screenX, int, bool first) { return pick((screenX + x) % 2 == 0, first, x, y); }},
    {"ColumnsOnASecondMonitor", StereoFormat::FORMAT_COLUMN_INTERLEAVED, StereoFormat::EYE_ORDER_LEFT_FIRST, 1921, 0,
     [](int x, int y, int screenX, int, bool first) { return pick((screenX + x) % 2 == 0, first, x, y); }},
    {"ColumnsRightFirst", StereoFormat::FORMAT_COLUMN_INTERLEAVED, StereoFormat::EYE_ORDER_RIGHT_FIRST, 1, 0,
     [](int x, int y, int screenX, int, bool first) { return pick((screenX + x) % 2 == 0, first, x, y); }},
    {"Checkerboard", StereoFormat::FORMAT_CHECKERBOARD, StereoFormat::EYE_ORDER_LEFT_FIRST, 0, 0,
     [](int x, int y, int sx, int sy, bool first) { return pick((sx + x + sy + y) % 2 == 0, first, x, y); }},
    {"CheckerboardMovedDiagonally", StereoFormat::FORMAT_CHECKERBOARD, StereoFormat::EYE_ORDER_LEFT_FIRST, 1, 1,
     [](int x, int y, int sx, int sy, bool first) { return pick((sx + x + sy + y) % 2 == 0, first, x, y); }},
    {"CheckerboardMovedAcross", StereoFormat::FORMAT_CHECKERBOARD, StereoFormat::EYE_ORDER_LEFT_FIRST, 1, 0,
     [](int x, int y, int sx, int sy, bool first) { return pick((sx + x + sy + y) % 2 == 0, first, x, y); }},
};

class FormatComposition : public Composition, public testing::WithParamInterface<FormatCase>
{
};

// Every output pixel holds the eye and the place its format names.
TEST_P(FormatComposition, EveryPixelComesFromTheEyeAndPlaceTheFormatSays)
{
    const FormatCase& c = GetParam();
    int eyeWidth = 0;
    int eyeHeight = 0;
    StereoFormat::getEyeSize(c.format, OUTPUT_WIDTH, OUTPUT_HEIGHT, eyeWidth, eyeHeight);
    setEyes(patternEye(eyeWidth, eyeHeight, LEFT_MARK), patternEye(eyeWidth, eyeHeight, RIGHT_MARK));
    ASSERT_TRUE(m_compositor->setFormat(c.format));
    ASSERT_TRUE(m_compositor->setEyeOrder(c.order));
    ASSERT_TRUE(compose(c.screenX, c.screenY)) << m_compositor->getError();
    const Picture output = read(0);
    const bool leftFirst = c.order == StereoFormat::EYE_ORDER_LEFT_FIRST;
    int wrong = 0;
    for (int y = 0; y < OUTPUT_HEIGHT; ++y)
        for (int x = 0; x < OUTPUT_WIDTH; ++x)
        {
            const Source expected = c.rule(x, y, c.screenX, c.screenY, leftFirst);
            const Rgba got = output.atFromTop(x, y);
            const bool matches = got.b == (expected.left ? LEFT_MARK : RIGHT_MARK) &&
                                 std::fabs(got.r - 4 * expected.x) <= LEVEL &&
                                 std::fabs(got.g - 4 * expected.y) <= LEVEL;
            if (!matches && ++wrong <= 5)
                ADD_FAILURE() << "output pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                              << got.b << "): eye texel (" << got.r / 4.0 << ", " << got.g / 4.0 << ") of the "
                              << (got.b == LEFT_MARK ? "left" : "right") << " eye; expected (" << expected.x << ", "
                              << expected.y << ") of the " << (expected.left ? "left" : "right");
        }
    EXPECT_EQ(wrong, 0) << "pixels from the wrong eye or place";
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatComposition, testing::ValuesIn(FORMAT_CASES), holvek::test::CaseName());

// QUAD_BUFFER: the first eye into the left buffer, the second into the right one, each whole.
TEST_F(Composition, QuadBufferDrawsEachEyeIntoItsOwnBuffer)
{
    setEyes(patternEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, LEFT_MARK), patternEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, RIGHT_MARK));
    for (StereoFormat::EyeOrder order : {StereoFormat::EYE_ORDER_LEFT_FIRST, StereoFormat::EYE_ORDER_RIGHT_FIRST})
    {
        SCOPED_TRACE(StereoFormat::getName(order));
        ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_QUAD_BUFFER));
        ASSERT_TRUE(m_compositor->setEyeOrder(order));
        ASSERT_TRUE(m_compositor->canCompose());
        ASSERT_TRUE(compose(0, 0)) << m_compositor->getError();
        const int firstMark = order == StereoFormat::EYE_ORDER_LEFT_FIRST ? LEFT_MARK : RIGHT_MARK;
        const int secondMark = firstMark == LEFT_MARK ? RIGHT_MARK : LEFT_MARK;
        const Picture leftBuffer = read(0);
        const Picture rightBuffer = read(1);
        for (int y = 0; y < OUTPUT_HEIGHT; y += 7)
            for (int x = 0; x < OUTPUT_WIDTH; x += 5)
            {
                const Rgba l = leftBuffer.atFromTop(x, y);
                const Rgba r = rightBuffer.atFromTop(x, y);
                ASSERT_EQ(l.b, firstMark) << x << ", " << y;
                ASSERT_EQ(r.b, secondMark) << x << ", " << y;
                ASSERT_EQ(l.r, 4 * x);
                ASSERT_EQ(r.g, 4 * y);
            }
    }
}

// Where there is no right buffer, QUAD_BUFFER refuses and draws nothing: the application falls
// back to another format (the demo: side by side).
TEST_F(Composition, QuadBufferWithoutARightBufferRefusesAndDrawsNothing)
{
    GLuint single = 0;
    m_gl->GenFramebuffers(1, &single);
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, single);
    m_gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[3], 0);
    setEyes(solidEye(8, 8, {255, 0, 0, 255}), solidEye(8, 8, {0, 0, 255, 255}));
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_QUAD_BUFFER));
    EXPECT_FALSE(m_compositor->canCompose());
    EXPECT_FALSE(compose(0, 0));
    EXPECT_NE(std::string(m_compositor->getError()).find("QUAD_BUFFER needs a stereo window"), std::string::npos);
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_SIDE_BY_SIDE));
    EXPECT_TRUE(m_compositor->canCompose());
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_gl->DeleteFramebuffers(1, &single);
}

// Into a multisampled framebuffer, as an application with a multisampled window composes: OpenGL 3.3
// allows no copy into one, so the compositor draws even where the eyes fit texel for pixel, and the
// resolved pixels are the eyes' own.
TEST_F(Composition, EyesThatFitAreDrawnIntoAMultisampledFramebuffer)
{
    setEyes(patternEye(HALF_WIDTH, OUTPUT_HEIGHT, LEFT_MARK), patternEye(HALF_WIDTH, OUTPUT_HEIGHT, RIGHT_MARK));
    GLuint samples = 0;
    GLuint multisampled = 0;
    m_gl->GenRenderbuffers(1, &samples);
    m_gl->BindRenderbuffer(GL_RENDERBUFFER, samples);
    m_gl->RenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, OUTPUT_WIDTH, OUTPUT_HEIGHT);
    m_gl->GenFramebuffers(1, &multisampled);
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, multisampled);
    m_gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, samples);
    ASSERT_EQ(m_gl->CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_SIDE_BY_SIDE));
    ASSERT_TRUE(compose(0, 0)) << m_compositor->getError();
    // Resolved into attachment 0 of the fixture's framebuffer, then read.
    m_gl->BindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    m_gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    m_gl->BlitFramebuffer(0, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT, 0, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_gl->DeleteFramebuffers(1, &multisampled);
    m_gl->DeleteRenderbuffers(1, &samples);
    const Picture output = read(0);
    for (int y = 0; y < OUTPUT_HEIGHT; ++y)
        for (int x = 0; x < OUTPUT_WIDTH; ++x)
        {
            const Rgba got = output.atFromTop(x, y);
            const bool left = x < HALF_WIDTH;
            ASSERT_EQ(got.b, left ? LEFT_MARK : RIGHT_MARK) << x << ", " << y;
            ASSERT_EQ(got.r, 4 * (left ? x : x - HALF_WIDTH)) << x << ", " << y;
            ASSERT_EQ(got.g, 4 * y) << x << ", " << y;
        }
}

struct AnaglyphCase
{
    const char* name;
    StereoFormat::Type format;
    StereoFormat::EyeOrder order;
    Rgba expected; // from the left eye (200, 40, 10) and the right eye (20, 180, 230)
};

// Luma (Rec. 601) of the left eye: 0.299 * 200 + 0.587 * 40 + 0.114 * 10 = 84.42; of the right:
// 0.299 * 20 + 0.587 * 180 + 0.114 * 230 = 137.88.
const AnaglyphCase ANAGLYPH_CASES[] = {
    {"RedCyan", StereoFormat::FORMAT_ANAGLYPH_RED_CYAN, StereoFormat::EYE_ORDER_LEFT_FIRST, {84, 180, 230, 255}},
    {"RedCyanRightFirst",
     StereoFormat::FORMAT_ANAGLYPH_RED_CYAN,
     StereoFormat::EYE_ORDER_RIGHT_FIRST,
     {138, 40, 10, 255}},
    {"Grey", StereoFormat::FORMAT_ANAGLYPH_GREY, StereoFormat::EYE_ORDER_LEFT_FIRST, {84, 138, 138, 255}},
    {"Colour", StereoFormat::FORMAT_ANAGLYPH_COLOUR, StereoFormat::EYE_ORDER_LEFT_FIRST, {200, 180, 230, 255}},
};

class AnaglyphComposition : public Composition, public testing::WithParamInterface<AnaglyphCase>
{
};

TEST_P(AnaglyphComposition, MixesTheChannelsOfBothEyes)
{
    const AnaglyphCase& c = GetParam();
    setEyes(solidEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, {200, 40, 10, 255}),
            solidEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, {20, 180, 230, 255}));
    ASSERT_TRUE(m_compositor->setFormat(c.format));
    ASSERT_TRUE(m_compositor->setEyeOrder(c.order));
    ASSERT_TRUE(compose(0, 0)) << m_compositor->getError();
    const Picture output = read(0);
    for (int y = 0; y < OUTPUT_HEIGHT; ++y)
        for (int x = 0; x < OUTPUT_WIDTH; ++x)
        {
            const Rgba got = output.atFromTop(x, y);
            ASSERT_LE(std::abs(got.r - c.expected.r), LEVEL) << x << ", " << y;
            ASSERT_LE(std::abs(got.g - c.expected.g), LEVEL) << x << ", " << y;
            ASSERT_LE(std::abs(got.b - c.expected.b), LEVEL) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Anaglyphs, AnaglyphComposition, testing::ValuesIn(ANAGLYPH_CASES), holvek::test::CaseName());

// The channels come from the same place in both eyes: a pattern keeps its columns and rows.
TEST_F(Composition, AnaglyphKeepsEachPixelInPlace)
{
    setEyes(patternEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, LEFT_MARK), patternEye(OUTPUT_WIDTH, OUTPUT_HEIGHT, RIGHT_MARK));
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_ANAGLYPH_COLOUR));
    ASSERT_TRUE(compose(0, 0));
    const Picture output = read(0);
    for (int y = 0; y < OUTPUT_HEIGHT; ++y)
        for (int x = 0; x < OUTPUT_WIDTH; ++x)
        {
            const Rgba got = output.atFromTop(x, y);
            ASSERT_EQ(got.r, 4 * x) << "left eye's red at " << x << ", " << y;
            ASSERT_EQ(got.g, 4 * y) << "right eye's green at " << x << ", " << y;
            ASSERT_EQ(got.b, RIGHT_MARK) << "right eye's blue at " << x << ", " << y;
        }
}

// What the application had set stays set: composing changes no state it can see.
TEST_F(Composition, LeavesTheApplicationsStateAsItWas)
{
    setEyes(solidEye(8, 8, {255, 0, 0, 255}), solidEye(8, 8, {0, 0, 255, 255}));
    m_gl->Viewport(3, 4, 20, 10);
    m_gl->Enable(GL_DEPTH_TEST);
    m_gl->Enable(GL_SCISSOR_TEST);
    m_gl->BindTexture(GL_TEXTURE_2D, m_textures[3]);
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_QUAD_BUFFER));
    ASSERT_TRUE(compose(0, 0));
    GLint viewport[4] = {0, 0, 0, 0};
    GLint texture = 0;
    GLint drawBuffer = 0;
    m_gl->GetIntegerv(GL_VIEWPORT, viewport);
    m_gl->GetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    m_gl->GetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 4);
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 10);
    EXPECT_EQ(static_cast<GLuint>(texture), m_textures[3]);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    EXPECT_TRUE(m_gl->IsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(m_gl->IsEnabled(GL_SCISSOR_TEST));

    // Eyes that fit their halves are copied through a framebuffer of the compositor's own: the
    // application's read framebuffer is bound again afterwards.
    setEyes(solidEye(HALF_WIDTH, OUTPUT_HEIGHT, {255, 0, 0, 255}),
            solidEye(HALF_WIDTH, OUTPUT_HEIGHT, {0, 0, 255, 255}));
    ASSERT_TRUE(m_compositor->setFormat(StereoFormat::FORMAT_SIDE_BY_SIDE));
    ASSERT_TRUE(compose(0, 0));
    GLint reading = 0;
    m_gl->GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    EXPECT_EQ(static_cast<GLuint>(reading), m_framebuffer);
    const Picture output = read(0);
    EXPECT_EQ(output.atFromTop(HALF_WIDTH - 1, 0).r, 255);
    EXPECT_EQ(output.atFromTop(HALF_WIDTH, 0).b, 255);
}

TEST(StereoCompositorWithoutContext, IsNotValidAndSaysWhy)
{
    StereoCompositor compositor;
    EXPECT_FALSE(compositor.isValid());
    EXPECT_NE(std::string(compositor.getError()).find("needs a current OpenGL context"), std::string::npos)
        << compositor.getError();
    EXPECT_FALSE(compositor.compose(1, 2, StereoCompositor::Output{4, 4, 0, 0}));
}

} // namespace
