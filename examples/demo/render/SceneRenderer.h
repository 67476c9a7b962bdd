#pragma once

#include "Mesh.h"

#include <holvek/common/Matrix4.h>

#include <string>
#include <vector>

// Draws meshes with one small shader: triangles lit by one directional light plus ambient, lines and
// points in their own colour, depth-tested. Needs a current OpenGL 3.3 core context for its life.
namespace demo
{

class SceneRenderer
{
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the shader did not build; error() holds the compiler's log.
    bool valid() const { return m_program != 0; }
    const std::string& error() const { return m_error; }

    // Copies a mesh to the graphics memory; the result names it for draw() and replace().
    int upload(const Mesh& mesh);
    // New contents for an uploaded mesh (the stylus, which moves every frame).
    void replace(int mesh, const Mesh& contents);

    // Draws a mesh with the matrix from its vertices' space to clip space (the kit's row-major
    // convention for column vectors: projection * view * model). The light direction is in the
    // mesh's space, pointing towards the light. Points are drawn as squares of pointSize pixels.
    void draw(int mesh, const holvek::common::Matrix4& clipFromMesh, const holvek::common::Vector3& towardsLight,
              float pointSize = 1.0f);

private:
    struct Buffers
    {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        int triangles = 0; // vertex counts
        int lines = 0;
        int points = 0;
    };

    unsigned int m_program = 0;
    int m_clipFromMesh = -1;
    int m_towardsLight = -1;
    int m_pointSize = -1;
    std::vector<Buffers> m_meshes;
    std::string m_error;
};

} // namespace demo
