/*
 * Puts two eye textures together into the framebuffer that is bound for drawing, in the layout of
 * the chosen format. The constructor loads the function table, checks the version and builds one
 * program as a trial; m_gl stays null if this fails, and later calls test it. compose() saves the
 * OpenGL state it touches, then either blits the eyes, when they fit their places pixel for pixel,
 * or draws one triangle per pass with a shader, and restores the state. Programs are built on
 * first use and cached by mode. The context has to be current for construction, composing and
 * destruction.
 */
#include "holvek/stereooutput/StereoCompositor.h"

#include "CompositionShader.h"
#include "GlFunctions.h"

#include "holvek/shared/NoThrow.h"

#include <cstdio>
#include <memory>
#include <string>

namespace holvek::stereooutput
{

namespace
{

using shader::Mode;

// Several formats share a mode, because the shader stretches an eye over its place whatever the
// texture's size: the half formats differ from the full ones only in the size of picture they
// expect.
Mode modeOf(StereoFormat::Type format)
{
    switch (format)
    {
    case StereoFormat::FORMAT_SIDE_BY_SIDE:
    case StereoFormat::FORMAT_SIDE_BY_SIDE_HALF:
        return shader::MODE_SIDE_BY_SIDE;
    case StereoFormat::FORMAT_TOP_BOTTOM:
    case StereoFormat::FORMAT_TOP_BOTTOM_HALF:
        return shader::MODE_TOP_BOTTOM;
    case StereoFormat::FORMAT_ROW_INTERLEAVED:
        return shader::MODE_ROWS;
    case StereoFormat::FORMAT_COLUMN_INTERLEAVED:
        return shader::MODE_COLUMNS;
    case StereoFormat::FORMAT_CHECKERBOARD:
        return shader::MODE_CHECKERBOARD;
    case StereoFormat::FORMAT_ANAGLYPH_RED_CYAN:
        return shader::MODE_ANAGLYPH_RED_CYAN;
    case StereoFormat::FORMAT_ANAGLYPH_GREY:
        return shader::MODE_ANAGLYPH_GREY;
    case StereoFormat::FORMAT_ANAGLYPH_COLOUR:
        return shader::MODE_ANAGLYPH_COLOUR;
    // QUAD_BUFFER and MONO end up here. For QUAD_BUFFER compose() adds the second eye's mode
    // itself, as a pass of its own.
    default:
        return shader::MODE_FIRST_EYE;
    }
}

// The state compose() changes, read before and put back after.
struct SavedState
{
    GLint program = 0;
    GLint vertexArray = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    // Belongs to the bound draw framebuffer rather than to the context, so it can be put back only
    // while the same framebuffer is bound. compose() keeps to that by rebinding only the read
    // framebuffer.
    GLint drawBuffer = 0;
    GLint readFramebuffer = 0;
    GLint activeTexture = 0;
    GLint textures[2] = {0, 0};
    GLint samplers[2] = {0, 0};
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    // Entry i is the state of SWITCHED_OFF[i]; the two arrays must keep the same length and order.
    GLboolean enabled[5] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
};

// Each of these could drop or alter the fragments of the covering triangle, and the scissor test
// would clip the blits as well.
const GLenum SWITCHED_OFF[5] = {GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE, GL_STENCIL_TEST};

void save(const GlFunctions& gl, SavedState& state)
{
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &state.program);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &state.vertexArray);
    gl.GetIntegerv(GL_VIEWPORT, state.viewport);
    gl.GetIntegerv(GL_DRAW_BUFFER, &state.drawBuffer);
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &state.readFramebuffer);
    // Has to be read before the loop below, which changes the active unit to reach the bindings of
    // units 0 and 1.
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &state.activeTexture);
    for (int unit = 0; unit < 2; ++unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &state.textures[unit]);
        gl.GetIntegerv(GL_SAMPLER_BINDING, &state.samplers[unit]);
    }
    gl.GetBooleanv(GL_COLOR_WRITEMASK, state.colourMask);
    for (int i = 0; i < 5; ++i)
        state.enabled[i] = gl.IsEnabled(SWITCHED_OFF[i]);
}

// Relies on compose() having disabled all five capabilities: only those that were on are enabled
// again, and the others are already off.
void restore(const GlFunctions& gl, const SavedState& state)
{
    for (int i = 0; i < 5; ++i)
        if (state.enabled[i])
            gl.Enable(SWITCHED_OFF[i]);
    gl.ColorMask(state.colourMask[0], state.colourMask[1], state.colourMask[2], state.colourMask[3]);
    for (int unit = 0; unit < 2; ++unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.textures[unit]));
        // BindSampler takes the plain unit number, 0 or 1, whereas ActiveTexture takes GL_TEXTURE0
        // plus that number.
        gl.BindSampler(static_cast<GLuint>(unit), static_cast<GLuint>(state.samplers[unit]));
    }
    // Comes after the loop, which leaves unit 1 active.
    gl.ActiveTexture(static_cast<GLenum>(state.activeTexture));
    gl.DrawBuffer(static_cast<GLenum>(state.drawBuffer));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(state.readFramebuffer));
    gl.Viewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    gl.BindVertexArray(static_cast<GLuint>(state.vertexArray));
    gl.UseProgram(static_cast<GLuint>(state.program));
}

// Compiles one stage; 0 and the compiler's log when it fails.
GLuint compile(const GlFunctions& gl, GLenum stage, const char* const* sources, int count, std::string& log)
{
    GLuint shader = gl.CreateShader(stage);
    // The null length array tells OpenGL that each source is a null-terminated string; the pieces
    // are compiled as if joined.
    gl.ShaderSource(shader, count, sources, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    // Room for 1023 characters and the terminator; a longer log is cut off.
    char text[1024] = {0};
    gl.GetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

// Leaves either a usable compositor or a null m_gl with a message in m_error. The local unique_ptr
// owns the table through the first checks, so their early returns free it.
StereoCompositor::StereoCompositor()
{
    shared::noThrow(
        [&]
        {
            std::unique_ptr<GlFunctions> gl(new GlFunctions);
            std::string missing;
            if (!loadGlFunctions(*gl, missing))
            {
                fail(("the stereo compositor needs " + missing + " (OpenGL 3.3 core)").c_str());
                return;
            }
            GLint major = 0;
            GLint minor = 0;
            gl->GetIntegerv(GL_MAJOR_VERSION, &major);
            gl->GetIntegerv(GL_MINOR_VERSION, &minor);
            // Folds the version into one number: 3.3 gives 33 and passes, 3.2 gives 32 and is
            // refused, 4.0 gives 40 and passes.
            if (major * 10 + minor < 33)
            {
                char text[128];
                std::snprintf(text, sizeof text, "the stereo compositor needs OpenGL 3.3, the context has %d.%d",
                              static_cast<int>(major), static_cast<int>(minor));
                fail(text);
                return;
            }
            // Ownership moves to the raw member before the trial build, because program() calls
            // OpenGL through m_gl.
            m_gl = gl.release();
            // Compiling the simplest mode now shows a shader problem at construction instead of at
            // the first frame. program() has already stored the message when it returns 0 after a
            // failed compile or link.
            if (!program(shader::MODE_FIRST_EYE))
            {
                delete m_gl;
                m_gl = nullptr;
                return;
            }
            // The compositor's own sampling, whatever the application set on its textures.
            for (GLuint* sampler : {&m_linearSampler, &m_nearestSampler})
            {
                // Neither filter uses mipmaps, so an eye texture needs only its level 0. Clamping
                // to the edge keeps linear filtering from blending in texels of the opposite
                // border.
                const GLint filter = sampler == &m_linearSampler ? GL_LINEAR : GL_NEAREST;
                m_gl->GenSamplers(1, sampler);
                m_gl->SamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, filter);
                m_gl->SamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, filter);
                m_gl->SamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                m_gl->SamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            }
            // The core profile draws nothing without a vertex array, even one with no attributes.
            m_gl->GenVertexArrays(1, &m_vertexArray);
            // Used by the blit path alone, which attaches the eye textures to it as the source.
            m_gl->GenFramebuffers(1, &m_readFramebuffer);
        });
    // Catches the case where the work above was cut short before fail() could store a reason; a
    // message that is already there is kept.
    if (!m_gl && !m_error[0])
        fail("the stereo compositor ran out of memory");
}

// The deletions act on the context that is current, so it must be the one the objects were created
// in. Without a table nothing was created that needs deleting.
StereoCompositor::~StereoCompositor()
{
    if (!m_gl)
        return;
    m_gl->DeleteVertexArrays(1, &m_vertexArray);
    m_gl->DeleteFramebuffers(1, &m_readFramebuffer);
    m_gl->DeleteSamplers(1, &m_linearSampler);
    m_gl->DeleteSamplers(1, &m_nearestSampler);
    for (GLuint name : m_programs)
        if (name)
            m_gl->DeleteProgram(name);
    delete m_gl;
}

bool StereoCompositor::isValid() const
{
    return m_gl != nullptr;
}

const char* StereoCompositor::getError() const
{
    return m_error;
}

StereoFormat::Type StereoCompositor::getFormat() const
{
    return m_format;
}

StereoFormat::EyeOrder StereoCompositor::getEyeOrder() const
{
    return m_eyeOrder;
}

// Takes effect at the next compose(), which also builds the program if the mode has not been used
// yet. A refused value leaves the format as it was.
bool StereoCompositor::setFormat(StereoFormat::Type format)
{
    if (!StereoFormat::isValid(format))
        return false;
    m_format = format;
    return true;
}

bool StereoCompositor::setEyeOrder(StereoFormat::EyeOrder order)
{
    if (!StereoFormat::isValid(order))
        return false;
    m_eyeOrder = order;
    return true;
}

// For QUAD_BUFFER the answer depends on the framebuffer bound for drawing at the moment of the
// call, so ask with the real target bound. The window needs a stereo pixel format, a framebuffer
// object something at colour attachment 1. The other formats need only a working compositor.
bool StereoCompositor::canCompose() const
{
    if (!m_gl)
        return false;
    if (m_format != StereoFormat::FORMAT_QUAD_BUFFER)
        return true;
    GLint framebuffer = 0;
    m_gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer == 0)
    {
        GLboolean stereo = GL_FALSE;
        m_gl->GetBooleanv(GL_STEREO, &stereo);
        return stereo == GL_TRUE;
    }
    GLint type = GL_NONE;
    m_gl->GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

// Draws into the currently bound draw framebuffer, from its pixel (0, 0). A failure returns before
// any drawing and leaves a reason in m_error; without a table the constructor's message stays.
// Success clears the message.
bool StereoCompositor::compose(unsigned int leftTexture, unsigned int rightTexture, const Output& output)
{
    if (!m_gl)
        return false;
    if (leftTexture == 0 || rightTexture == 0 || output.width <= 0 || output.height <= 0)
    {
        fail("compose: an eye texture is 0 or the output is empty");
        return false;
    }
    if (!canCompose())
    {
        fail("compose: QUAD_BUFFER needs a stereo window (left and right back buffers) or a framebuffer object "
             "with colour attachments 0 and 1");
        return false;
    }
    const bool quadBuffer = m_format == StereoFormat::FORMAT_QUAD_BUFFER;
    const int mode = modeOf(m_format);
    // Built before the state is saved, so a failure here can return with nothing to restore;
    // program() puts the current program back itself.
    const GLuint programs[2] = {program(quadBuffer ? shader::MODE_FIRST_EYE : mode),
                                quadBuffer ? program(shader::MODE_SECOND_EYE) : 0};
    if (!programs[0] || (quadBuffer && !programs[1]))
        return false;
    const GlFunctions& gl = *m_gl;
    SavedState state;
    save(gl, state);
    for (GLenum capability : SWITCHED_OFF)
        gl.Disable(capability);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const bool leftFirst = m_eyeOrder == StereoFormat::EYE_ORDER_LEFT_FIRST;
    // The eye order is settled here once: from now on index 0 is the first eye, and neither the
    // shader nor the blits know left from right.
    const GLuint eyes[2] = {leftFirst ? leftTexture : rightTexture, leftFirst ? rightTexture : leftTexture};
    // save() left unit 1 active. eyesFitExactly() binds the eyes to the active unit, and units 0
    // and 1 are both restored later.
    gl.ActiveTexture(GL_TEXTURE0);
    const bool exact = eyesFitExactly(eyes[0], eyes[1], mode, output);
    GLint sampleBuffers = 0;
    gl.GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    GLint framebuffer = 0;
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // QUAD_BUFFER and MONO draw the first eye's mode (and QUAD_BUFFER the second's) over the whole output.
    const bool copies =
        exact && sampleBuffers == 0 &&
        (mode == shader::MODE_FIRST_EYE || mode == shader::MODE_SIDE_BY_SIDE || mode == shader::MODE_TOP_BOTTOM);
    // The window's buffers and the attachments of a framebuffer object have different names, and
    // DrawBuffer rejects the wrong kind. Only the QUAD_BUFFER branches use them; other formats
    // draw to the buffer the application selected.
    const GLenum buffers[2] = {framebuffer == 0 ? GLenum(GL_BACK_LEFT) : GLenum(GL_COLOR_ATTACHMENT0),
                               framebuffer == 0 ? GLenum(GL_BACK_RIGHT) : GLenum(GL_COLOR_ATTACHMENT1)};
    if (copies)
    {
        // Each eye into its rectangle, texel for pixel; the halves split as the shader splits them.
        const int splitX = output.width / 2;
        // OpenGL counts rows from the bottom, so the first eye, on top, starts at this row. With a
        // height of 1081 the bottom gets 540 rows and the top 541.
        const int bottomRows = output.height / 2;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
        // Source and destination have equal size, so nothing is scaled. For the second eye side by
        // side in 1920 x 1080, texels (0, 0)-(960, 1080) go to pixels (960, 0)-(1920, 1080).
        auto copy = [&](GLuint texture, int x0, int y0, int x1, int y1)
        {
            gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            gl.BlitFramebuffer(0, 0, x1 - x0, y1 - y0, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        };
        if (quadBuffer)
        {
            gl.DrawBuffer(buffers[0]);
            copy(eyes[0], 0, 0, output.width, output.height);
            gl.DrawBuffer(buffers[1]);
            copy(eyes[1], 0, 0, output.width, output.height);
        }
        else if (mode == shader::MODE_SIDE_BY_SIDE)
        {
            copy(eyes[0], 0, 0, splitX, output.height);
            copy(eyes[1], splitX, 0, output.width, output.height);
        }
        else if (mode == shader::MODE_TOP_BOTTOM)
        {
            copy(eyes[0], 0, bottomRows, output.width, output.height);
            copy(eyes[1], 0, 0, output.width, bottomRows);
        }
        else
            copy(eyes[0], 0, 0, output.width, output.height);
        // The application's texture is not held by the compositor between frames.
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        restore(gl, state);
        m_error[0] = '\0';
        return true;
    }
    // With an exact fit, nearest sampling returns each texel unchanged. The half formats need
    // linear: squeezing 1920 texels into 960 pixels puts every sample midway between two texels,
    // which averages the pair.
    const GLuint sampler = exact ? m_nearestSampler : m_linearSampler;
    for (int unit = 0; unit < 2; ++unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.BindTexture(GL_TEXTURE_2D, eyes[unit]);
        // A sampler object overrides the texture's own filter and wrap settings, so the
        // application's texture is left unmodified.
        gl.BindSampler(static_cast<GLuint>(unit), sampler);
    }
    gl.BindVertexArray(m_vertexArray);
    gl.Viewport(0, 0, output.width, output.height);
    // Uniform values belong to a program, so they are set after UseProgram and with that mode's
    // own locations. Modes that do not use the origin may have location -1, which OpenGL silently
    // ignores.
    auto draw = [&](int modeToDraw, GLuint name)
    {
        gl.UseProgram(name);
        gl.Uniform2f(m_sizeLocations[modeToDraw], static_cast<float>(output.width), static_cast<float>(output.height));
        gl.Uniform2i(m_originLocations[modeToDraw], output.screenX, output.screenY);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    };
    if (quadBuffer)
    {
        gl.DrawBuffer(buffers[0]);
        draw(shader::MODE_FIRST_EYE, programs[0]);
        gl.DrawBuffer(buffers[1]);
        draw(shader::MODE_SECOND_EYE, programs[1]);
    }
    else
        draw(mode, programs[0]);
    restore(gl, state);
    m_error[0] = '\0';
    return true;
}

// Returns the cached program of the mode, or builds it. The mode indexes the arrays unchecked and
// must be below MODE_COUNT. A failure is not cached, so the next call tries again.
unsigned int StereoCompositor::program(int mode)
{
    if (m_programs[mode])
        return m_programs[mode];
    return shared::noThrow(0u,
                           [&]() -> unsigned int
                           {
                               const GlFunctions& gl = *m_gl;
                               std::string log;
                               // GLSL wants #version ahead of everything else, so it is put here
                               // together with the mode, and the shared fragment text has no
                               // version line.
                               const std::string header =
                                   "#version 330 core\n#define MODE " + std::to_string(mode) + "\n";
                               const char* fragmentSources[2] = {header.c_str(), shader::FRAGMENT};
                               const GLuint vertex = compile(gl, GL_VERTEX_SHADER, &shader::VERTEX, 1, log);
                               // If the vertex stage failed, the fragment stage is skipped, so the
                               // log still holds the vertex stage's message.
                               const GLuint fragment =
                                   vertex ? compile(gl, GL_FRAGMENT_SHADER, fragmentSources, 2, log) : 0;
                               if (!fragment)
                               {
                                   if (vertex)
                                       gl.DeleteShader(vertex);
                                   fail(("the stereo compositor's shader did not compile: " + log).c_str());
                                   return 0;
                               }
                               const GLuint name = gl.CreateProgram();
                               gl.AttachShader(name, vertex);
                               gl.AttachShader(name, fragment);
                               gl.LinkProgram(name);
                               // A shader that is attached is only marked for deletion and goes
                               // away with its program, so the stages need no cleanup later.
                               gl.DeleteShader(vertex);
                               gl.DeleteShader(fragment);
                               GLint linked = GL_FALSE;
                               gl.GetProgramiv(name, GL_LINK_STATUS, &linked);
                               if (!linked)
                               {
                                   char text[1024] = {0};
                                   gl.GetProgramInfoLog(name, sizeof text, nullptr, text);
                                   gl.DeleteProgram(name);
                                   fail((std::string("the stereo compositor's shader did not link: ") + text).c_str());
                                   return 0;
                               }
                               GLint previous = 0;
                               gl.GetIntegerv(GL_CURRENT_PROGRAM, &previous);
                               gl.UseProgram(name);
                               // The numbers match the texture units on which compose() binds
                               // eyes[0] and eyes[1]. They stay in the program, so setting them
                               // once is enough.
                               gl.Uniform1i(gl.GetUniformLocation(name, "firstEye"), 0);
                               gl.Uniform1i(gl.GetUniformLocation(name, "secondEye"), 1);
                               gl.UseProgram(static_cast<GLuint>(previous));
                               m_sizeLocations[mode] = gl.GetUniformLocation(name, "size");
                               m_originLocations[mode] = gl.GetUniformLocation(name, "origin");
                               // Stored last, once the locations are known, so a cached program
                               // always has its locations too.
                               m_programs[mode] = name;
                               return name;
                           });
}

// Tells whether both eyes have exactly the size of their places. It changes the 2D texture binding
// of the active unit, so the caller must have saved it. At an output width of 1921, side by side
// expects 960 for the first eye and 961 for the second; two eyes of 960 would not count as exact.
bool StereoCompositor::eyesFitExactly(unsigned int firstEye, unsigned int secondEye, int mode,
                                      const Output& output) const
{
    // The place of each eye in the output: a half for the split formats, the whole output otherwise.
    int places[2][2] = {{output.width, output.height}, {output.width, output.height}};
    if (mode == shader::MODE_SIDE_BY_SIDE)
    {
        places[0][0] = output.width / 2;
        places[1][0] = output.width - output.width / 2;
    }
    else if (mode == shader::MODE_TOP_BOTTOM)
    {
        places[0][1] = output.height - output.height / 2;
        places[1][1] = output.height / 2;
    }
    const GLuint eyes[2] = {firstEye, secondEye};
    bool exact = true;
    for (int eye = 0; eye < 2; ++eye)
    {
        GLint width = 0;
        GLint height = 0;
        m_gl->BindTexture(GL_TEXTURE_2D, eyes[eye]);
        m_gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        m_gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        exact = exact && width == places[eye][0] && height == places[eye][1];
    }
    return exact;
}

// Works in the fixed m_error buffer without allocating, so it can report running out of memory.
// Text that is too long is cut and still terminated.
void StereoCompositor::fail(const char* text)
{
    std::snprintf(m_error, sizeof m_error, "%s", text);
}

} // namespace holvek::stereooutput
