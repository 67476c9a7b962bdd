#include "CompositionShader.h"

namespace holvek::stereooutput::shader
{

// One triangle twice the output's size, so that its inside covers every pixel once.
const char* const VERTEX = R"(#version 330 core
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// gl_FragCoord counts from the bottom-left pixel's centre (x + 0.5, y + 0.5), as the eye textures
// do; the desktop counts rows from the top. The first eye takes the left and the top half, the even
// desktop rows and columns and the even squares; the halves split at the integer middle. The mode is
// a constant of each program (the FRAGMENT text follows a line "#define MODE <mode>"), so that every
// program holds only its own format's arithmetic.
const char* const FRAGMENT = R"(
uniform sampler2D firstEye;
uniform sampler2D secondEye;
uniform vec2 size;
uniform ivec2 origin;
out vec4 colour;

float luma(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 p = gl_FragCoord.xy;
    vec2 uv = p / size;
#if MODE == 0
    colour = texture(firstEye, uv);
#elif MODE == 1
    colour = texture(secondEye, uv);
#elif MODE == 2
    float split = floor(size.x * 0.5);
    colour = p.x < split ? texture(firstEye, vec2(p.x / split, uv.y))
                         : texture(secondEye, vec2((p.x - split) / (size.x - split), uv.y));
#elif MODE == 3
    float bottom = floor(size.y * 0.5);
    colour = p.y >= bottom ? texture(firstEye, vec2(uv.x, (p.y - bottom) / (size.y - bottom)))
                           : texture(secondEye, vec2(uv.x, p.y / bottom));
#elif MODE <= 6
    int column = origin.x + int(p.x);
    int row = origin.y + (int(size.y) - 1 - int(p.y));
#if MODE == 4
    int parity = row;
#elif MODE == 5
    int parity = column;
#else
    int parity = row + column;
#endif
    colour = (parity & 1) == 0 ? texture(firstEye, uv) : texture(secondEye, uv);
#else
    vec3 first = texture(firstEye, uv).rgb;
    vec3 second = texture(secondEye, uv).rgb;
#if MODE == 7
    colour = vec4(luma(first), second.g, second.b, 1.0);
#elif MODE == 8
    colour = vec4(luma(first), luma(second), luma(second), 1.0);
#else
    colour = vec4(first.r, second.g, second.b, 1.0);
#endif
#endif
}
)";

} // namespace holvek::stereooutput::shader
