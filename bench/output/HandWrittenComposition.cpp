/*
 * Combines a left and a right eye texture into one stereo picture in whatever draw framebuffer is
 * bound. The constructor wraps each texture in a read framebuffer and builds the shader programs,
 * so it needs a current context, as do the other methods. compose then either blits the eyes and
 * returns, or picks a program and draws one triangle that samples both textures. The textures stay
 * the caller's: they must outlive the object, and the destructor leaves them alone.
 */
#include "HandWrittenComposition.h"

#include <string>

using holvek::stereooutput::StereoFormat;

namespace
{

// One triangle covers the output with no vertex buffer: IDs 0, 1 and 2 give (-1, -1), (3, -1) and
// (-1, 3), which encloses the whole clip square.
const char* const VERTEX = R"(#version 330 core
void main()
{
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)";

// The eyes are the output's size: each pixel reads its own texel.
const char* const HEADER = R"(#version 330 core
uniform sampler2D leftEye;
uniform sampler2D rightEye;
uniform ivec2 origin;
uniform int height;
out vec4 colour;
)";

} // namespace

HandWrittenComposition::HandWrittenComposition(GLuint leftTexture, GLuint rightTexture)
    : m_textures{leftTexture, rightTexture}
{
    glGenFramebuffers(2, m_readFramebuffers);
    for (int eye = 0; eye < 2; ++eye)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffers[eye]);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[eye], 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // A core profile refuses to draw without a bound vertex array, even though this one holds no
    // attributes.
    glGenVertexArrays(1, &m_vertexArray);
    // gl_FragCoord counts from the bottom, but row counts from the top of the desktop. With height
    // 1080 and origin.y 1, the top pixel (p.y 1079) gets row 1, which is odd and so shows the
    // right eye.
    const char* const pick = R"(
void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    int row = origin.y + height - 1 - p.y;
    colour = (PARITY & 1) == 0 ? texelFetch(leftEye, p, 0) : texelFetch(rightEye, p, 0);
}
)";
    const std::string pickText = pick;
    // The 6 is the length of the placeholder. The inserted text lands unbracketed before "& 1",
    // which works because + binds tighter than & in GLSL; an operator that binds looser would need
    // brackets.
    auto withParity = [&](const char* parity)
    {
        std::string text = pickText;
        text.replace(text.find("PARITY"), 6, parity);
        return text;
    };
    m_rows = program(withParity("row").c_str());
    m_columns = program(withParity("origin.x + p.x").c_str());
    m_checkerboard = program(withParity("origin.x + p.x + row").c_str());
    m_redCyan = program(R"(
void main()
{
    vec3 l = texelFetch(leftEye, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 r = texelFetch(rightEye, ivec2(gl_FragCoord.xy), 0).rgb;
    colour = vec4(dot(l, vec3(0.299, 0.587, 0.114)), r.g, r.b, 1.0);
}
)");
    m_grey = program(R"(
void main()
{
    vec3 l = texelFetch(leftEye, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 r = texelFetch(rightEye, ivec2(gl_FragCoord.xy), 0).rgb;
    float rightLuma = dot(r, vec3(0.299, 0.587, 0.114));
    colour = vec4(dot(l, vec3(0.299, 0.587, 0.114)), rightLuma, rightLuma, 1.0);
}
)");
    m_colour = program(R"(
void main()
{
    vec3 l = texelFetch(leftEye, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 r = texelFetch(rightEye, ivec2(gl_FragCoord.xy), 0).rgb;
    colour = vec4(l.r, r.g, r.b, 1.0);
}
)");
}

HandWrittenComposition::~HandWrittenComposition()
{
    for (GLuint p : {m_rows, m_columns, m_checkerboard, m_redCyan, m_grey, m_colour})
        glDeleteProgram(p);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteFramebuffers(2, m_readFramebuffers);
}

// The body must not carry its own #version, because HEADER supplies it and it has to come first.
GLuint HandWrittenComposition::program(const char* body)
{
    const std::string fragmentText = std::string(HEADER) + body;
    const char* fragmentSource = fragmentText.c_str();
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertex, 1, &VERTEX, nullptr);
    glCompileShader(vertex);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(program);
    // Sampler units are program state, so setting them once is enough; they must match the units
    // compose binds.
    glUniform1i(glGetUniformLocation(program, "leftEye"), 0);
    glUniform1i(glGetUniformLocation(program, "rightEye"), 1);
    glUseProgram(0);
    return program;
}

void HandWrittenComposition::compose(StereoFormat::Type format, int width, int height, int eyeWidth, int eyeHeight,
                                     int screenX, int screenY)
{
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    // A copy texel for pixel where the sizes match, filtered where the half formats squeeze.
    auto blit = [&](int eye, int x0, int y0, int x1, int y1)
    {
        // For example, a 1920 x 1080 eye sent to a 960 x 1080 half is filtered linearly.
        const GLenum filter = x1 - x0 == eyeWidth && y1 - y0 == eyeHeight ? GL_NEAREST : GL_LINEAR;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffers[eye]);
        glBlitFramebuffer(0, 0, eyeWidth, eyeHeight, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, filter);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    };
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    switch (format)
    {
    case StereoFormat::FORMAT_QUAD_BUFFER:
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        blit(0, 0, 0, width, height);
        glDrawBuffer(GL_COLOR_ATTACHMENT1);
        blit(1, 0, 0, width, height);
        // Puts drawing back on the first attachment, since the other formats write to whichever
        // buffer is selected.
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        return;
    case StereoFormat::FORMAT_MONO:
        blit(0, 0, 0, width, height);
        return;
    case StereoFormat::FORMAT_SIDE_BY_SIDE:
    case StereoFormat::FORMAT_SIDE_BY_SIDE_HALF:
        // With an odd width the right eye takes the spare column: 1921 splits into 960 and 961.
        blit(0, 0, 0, halfWidth, height);
        blit(1, halfWidth, 0, width, height);
        return;
    case StereoFormat::FORMAT_TOP_BOTTOM:
    case StereoFormat::FORMAT_TOP_BOTTOM_HALF:
        // GL's y grows upwards, so the left eye's upper half starts at height - halfHeight.
        blit(0, 0, height - halfHeight, width, height);
        blit(1, 0, 0, width, height - halfHeight);
        return;
    default:
        break;
    }
    GLuint chosen = format == StereoFormat::FORMAT_ROW_INTERLEAVED      ? m_rows
                    : format == StereoFormat::FORMAT_COLUMN_INTERLEAVED ? m_columns
                    : format == StereoFormat::FORMAT_CHECKERBOARD       ? m_checkerboard
                    : format == StereoFormat::FORMAT_ANAGLYPH_RED_CYAN  ? m_redCyan
                    : format == StereoFormat::FORMAT_ANAGLYPH_GREY      ? m_grey
                                                                        : m_colour;
    glUseProgram(chosen);
    // The anaglyph programs don't use origin or height; their location is then -1, which glUniform
    // silently ignores.
    glUniform2i(glGetUniformLocation(chosen, "origin"), screenX, screenY);
    glUniform1i(glGetUniformLocation(chosen, "height"), height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_textures[0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_textures[1]);
    glBindVertexArray(m_vertexArray);
    // Starting at 0, 0 makes gl_FragCoord match the texel coordinates the shaders fetch.
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}
