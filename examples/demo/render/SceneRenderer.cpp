/*
 * Keeps each mesh in a vertex buffer of its own, ordered triangles, lines, points, and draws it
 * with one shader program. The constructor builds the program, or leaves the log in m_error and
 * m_program at 0. upload() records the vertex layout, then passes the contents to replace(), which
 * fills the buffer and notes the three vertex counts; draw() turns those counts into the ranges of
 * its draw calls. Mesh ids are indices into m_meshes, which only grows, so an id keeps its meaning
 * for the renderer's life.
 */
#include "SceneRenderer.h"

#include "GlApi.h"

#include <cstddef>

namespace demo
{

namespace
{

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 colour;
uniform mat4 clipFromMesh;
uniform float pointSize;
out vec3 vertexNormal;
out vec3 vertexColour;
void main()
{
    gl_Position = clipFromMesh * vec4(position, 1.0);
    gl_PointSize = pointSize;
    vertexNormal = normal;
    vertexColour = colour;
}
)";

// A zero normal marks unlit geometry (lines, points).
const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec3 vertexNormal;
in vec3 vertexColour;
uniform vec3 towardsLight;
out vec4 fragmentColour;
void main()
{
    float lit = 1.0;
    if (dot(vertexNormal, vertexNormal) > 0.25)
        lit = 0.45 + 0.55 * max(dot(normalize(vertexNormal), towardsLight), 0.0);
    fragmentColour = vec4(vertexColour * lit, 1.0);
}
)";

// Returns 0 with the log in error when the source does not compile. The failed shader is deleted
// here, so the caller has only a non-zero result to delete.
unsigned int compile(unsigned int type, const char* source, std::string& error)
{
    const unsigned int shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Packs the three parts end to end. With 6 triangle, 2 line and 3 point vertices the buffer holds
// 11, and the parts start at vertices 0, 6 and 8. draw() relies on this order.
void fill(unsigned int buffer, const Mesh& mesh)
{
    const std::size_t size = sizeof(Vertex);
    const std::size_t total = mesh.triangles().size() + mesh.lines().size() + mesh.points().size();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Null data only reserves storage. It is sized anew on each call, so a mesh may grow or shrink
    // between calls.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * size), nullptr, GL_DYNAMIC_DRAW);
    std::size_t offset = 0;
    for (const std::vector<Vertex>* part : {&mesh.triangles(), &mesh.lines(), &mesh.points()})
    {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * size),
                        static_cast<GLsizeiptr>(part->size() * size), part->data());
        offset += part->size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace

SceneRenderer::SceneRenderer()
{
    const unsigned int vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER, m_error);
    // The fragment shader is skipped after a vertex failure, so m_error keeps the log of the stage
    // that failed.
    const unsigned int fragment = vertex ? compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, m_error) : 0;
    if (!fragment)
    {
        // glDeleteShader ignores 0, so this works whichever of the two shaders failed.
        glDeleteShader(vertex);
        return;
    }
    const unsigned int program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them once the program is gone.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        m_error = log;
        glDeleteProgram(program);
        return;
    }
    // Set only after a successful link, because valid() and the destructor go by it.
    m_program = program;
    m_clipFromMesh = glGetUniformLocation(program, "clipFromMesh");
    m_towardsLight = glGetUniformLocation(program, "towardsLight");
    m_pointSize = glGetUniformLocation(program, "pointSize");
}

SceneRenderer::~SceneRenderer()
{
    for (Buffers& buffers : m_meshes)
    {
        glDeleteVertexArrays(1, &buffers.vertexArray);
        glDeleteBuffers(1, &buffers.vertexBuffer);
    }
    if (m_program)
        glDeleteProgram(m_program);
}

int SceneRenderer::upload(const Mesh& mesh)
{
    Buffers buffers;
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.vertexBuffer);
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Each pointer call stores the buffer now bound to GL_ARRAY_BUFFER in the bound vertex array,
    // so both binds must come first. Locations 0, 1 and 2 match the layout qualifiers in
    // VERTEX_SHADER.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    for (unsigned int attribute = 0; attribute < 3; ++attribute)
        glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);
    // Stored before it has contents, because replace() finds the buffers by index. The first mesh
    // gets id 0.
    m_meshes.push_back(buffers);
    const int id = static_cast<int>(m_meshes.size()) - 1;
    replace(id, mesh);
    return id;
}

// The buffer keeps its name when refilled, so the vertex array set up by upload() still fits. The
// index is not checked: it must come from upload().
void SceneRenderer::replace(int mesh, const Mesh& contents)
{
    Buffers& buffers = m_meshes[static_cast<std::size_t>(mesh)];
    fill(buffers.vertexBuffer, contents);
    buffers.triangles = static_cast<int>(contents.triangles().size());
    buffers.lines = static_cast<int>(contents.lines().size());
    buffers.points = static_cast<int>(contents.points().size());
}

void SceneRenderer::draw(int mesh, const holvek::common::Matrix4& clipFromMesh,
                         const holvek::common::Vector3& towardsLight, float pointSize)
{
    const Buffers& buffers = m_meshes[static_cast<std::size_t>(mesh)];
    glUseProgram(m_program);
    // The kit's matrices are row-major: GL transposes them into its column-major layout.
    glUniformMatrix4fv(m_clipFromMesh, 1, GL_TRUE, &clipFromMesh.m[0][0]);
    // The fragment shader uses this vector in a dot product without normalising it, so its length
    // would scale the brightness.
    const holvek::common::Vector3 light = towardsLight.normalisedCopy();
    glUniform3f(m_towardsLight, light.x, light.y, light.z);
    glUniform1f(m_pointSize, pointSize);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets lines and points show over triangles drawn earlier at the same depth.
    glDepthFunc(GL_LEQUAL);
    // Without this GL ignores the gl_PointSize the vertex shader writes.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(buffers.vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, buffers.triangles);
    // Starts where the triangles end: with 6 triangle and 2 line vertices, lines begin at vertex 6
    // and points at 8.
    glDrawArrays(GL_LINES, buffers.triangles, buffers.lines);
    glDrawArrays(GL_POINTS, buffers.triangles + buffers.lines, buffers.points);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace demo
