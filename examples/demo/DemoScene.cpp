#include "DemoScene.h"

#include <holvek/common/Math.h>
#include <holvek/common/Radian.h>

#include <algorithm>
#include <cmath>

using holvek::common::Matrix3;
using holvek::common::Radian;
using holvek::common::Vector3;

namespace demo
{

namespace
{

constexpr float GRID = 0.05f;
// Grid lines float this far off their wall so that the depth test keeps them in front of it.
constexpr float LIFT = 0.0005f;

const Vector3 WALL(0.62f, 0.66f, 0.72f);
const Vector3 BACK_WALL(0.50f, 0.55f, 0.64f);
const Vector3 GRID_LINE(0.10f, 0.22f, 0.40f);
const Vector3 EDGE(0.95f, 0.95f, 0.30f);

// Lines across a wall every GRID metres: the wall spans corner + s*u + t*v for s, t in [0, 1].
void addGrid(Mesh& mesh, const Vector3& corner, const Vector3& u, const Vector3& v, const Vector3& inwards)
{
    const Vector3 lift = inwards * LIFT;
    const int uLines = static_cast<int>(std::floor(u.length() / GRID + 0.5f));
    const int vLines = static_cast<int>(std::floor(v.length() / GRID + 0.5f));
    for (int i = 0; i <= uLines; ++i)
    {
        const Vector3 along = u * (static_cast<float>(i) / static_cast<float>(uLines));
        mesh.addLine(corner + along + lift, corner + along + v + lift, GRID_LINE);
    }
    for (int i = 0; i <= vLines; ++i)
    {
        const Vector3 along = v * (static_cast<float>(i) / static_cast<float>(vLines));
        mesh.addLine(corner + along + lift, corner + along + u + lift, GRID_LINE);
    }
}

// A wall whose front side faces into the box, with its grid.
void addWall(Mesh& mesh, const Vector3& corner, const Vector3& u, const Vector3& v, const Vector3& colour)
{
    mesh.addQuad(corner, u, v, colour);
    addGrid(mesh, corner, u, v, u.crossProduct(v).normalisedCopy());
}

Matrix3 turned(float yawDegrees, float pitchDegrees)
{
    Matrix3 r;
    r.FromEulerAnglesZYX(Radian(0.0f), Radian(yawDegrees * holvek::common::Math::fDeg2Rad()),
                         Radian(pitchDegrees * holvek::common::Math::fDeg2Rad()));
    return r;
}

} // namespace

Mesh buildScene(float width, float height)
{
    Mesh mesh;
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    const float d = SCENE_DEPTH;

    // The box: each wall from a corner with two edges whose cross product points inwards.
    addWall(mesh, Vector3(-w, -h, -d), Vector3(width, 0, 0), Vector3(0, height, 0), BACK_WALL); // back
    addWall(mesh, Vector3(-w, -h, 0), Vector3(width, 0, 0), Vector3(0, 0, -d), WALL);           // floor
    addWall(mesh, Vector3(-w, h, -d), Vector3(width, 0, 0), Vector3(0, 0, d), WALL);            // ceiling
    addWall(mesh, Vector3(-w, -h, -d), Vector3(0, height, 0), Vector3(0, 0, d), WALL);          // left
    addWall(mesh, Vector3(w, -h, 0), Vector3(0, height, 0), Vector3(0, 0, -d), WALL);           // right

    // The display's edge, where the box meets the display plane: zero parallax.
    mesh.addLine(Vector3(-w, -h, LIFT), Vector3(w, -h, LIFT), EDGE);
    mesh.addLine(Vector3(w, -h, LIFT), Vector3(w, h, LIFT), EDGE);
    mesh.addLine(Vector3(w, h, LIFT), Vector3(-w, h, LIFT), EDGE);
    mesh.addLine(Vector3(-w, h, LIFT), Vector3(-w, -h, LIFT), EDGE);

    // Posts standing on the floor along the right wall, one every 5 cm into the depth.
    for (int i = 0; i < 5; ++i)
    {
        const float z = -0.025f - 0.05f * static_cast<float>(i);
        const float tall = 0.05f + 0.015f * static_cast<float>(i);
        mesh.addCylinder(Vector3(w - 0.05f, -h, z), Vector3(w - 0.05f, -h + tall, z), 0.008f,
                         Vector3(0.85f, 0.45f, 0.15f));
    }
    // A ball low at the back and a crate on the floor in the middle depth.
    mesh.addSphere(Vector3(0.09f, -h + 0.045f, -0.19f), 0.045f, Vector3(0.25f, 0.45f, 0.90f));
    mesh.addBox(Vector3(-0.12f, -h + 0.03f, -0.12f), Vector3(0.04f, 0.03f, 0.04f), turned(25.0f, 0.0f),
                Vector3(0.55f, 0.40f, 0.25f));

    // Cut by the display plane: half behind, half in front.
    mesh.addBox(Vector3(-0.02f, 0.035f, 0.0f), Vector3(0.035f, 0.035f, 0.035f), turned(35.0f, 20.0f),
                Vector3(0.95f, 0.80f, 0.20f));

    // In front of the display, towards the viewer.
    mesh.addSphere(Vector3(0.12f, 0.03f, 0.07f), 0.03f, Vector3(0.90f, 0.20f, 0.20f));
    mesh.addBox(Vector3(-0.17f, -0.06f, 0.05f), Vector3(0.02f, 0.02f, 0.02f), turned(-30.0f, 40.0f),
                Vector3(0.25f, 0.80f, 0.35f));
    return mesh;
}

Mesh buildStylus(const Vector3& tip, const Vector3& direction, float width, float height)
{
    Mesh mesh;
    const Vector3 along = direction.normalisedCopy();
    mesh.addCylinder(tip - along * 0.14f, tip - along * 0.01f, 0.006f, Vector3(0.20f, 0.20f, 0.22f));
    mesh.addCylinder(tip - along * 0.01f, tip, 0.003f, Vector3(0.85f, 0.85f, 0.85f));

    // How far the ray runs: through the display opening to where it leaves the box behind it.
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    float length = 0.35f;
    if (along.z < 0.0f && tip.z > 0.0f)
    {
        const float toPlane = -tip.z / along.z;
        const Vector3 hit = tip + along * toPlane;
        if (std::fabs(hit.x) <= w && std::fabs(hit.y) <= h)
        {
            // Leaving the box: the first of its back wall and side walls along the ray.
            float exit = (-SCENE_DEPTH - tip.z) / along.z;
            if (along.x != 0.0f)
                exit = std::min(exit, ((along.x > 0.0f ? w : -w) - tip.x) / along.x);
            if (along.y != 0.0f)
                exit = std::min(exit, ((along.y > 0.0f ? h : -h) - tip.y) / along.y);
            length = exit;
            mesh.addSphere(hit, 0.004f, Vector3(1.0f, 1.0f, 1.0f), 12, 6);
        }
    }
    mesh.addCylinder(tip, tip + along * length, 0.0012f, Vector3(0.30f, 1.0f, 0.55f), 8);
    return mesh;
}

} // namespace demo
