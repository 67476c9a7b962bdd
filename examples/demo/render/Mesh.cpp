/*
 * Breaks shapes down into flat vertex lists, where three entries make a triangle, two a line and
 * one a point; no vertex is shared through an index. Boxes are built from quads, and quads,
 * spheres and cylinders all end in addTriangle(). Shapes are appended until clear(), with
 * positions already in the caller's space.
 */
#include "Mesh.h"

#include <cmath>

namespace demo
{

namespace
{

using holvek::common::Vector3;

Vertex vertex(const Vector3& p, const Vector3& n, const Vector3& c)
{
    return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.x, c.y, c.z}};
}

constexpr float TWO_PI = 6.28318530718f;
constexpr float PI = 3.14159265359f;

} // namespace

// The order of the corners sets the winding, which is not checked against the normals. Flat faces
// pass one normal three times; round shapes pass one for each corner, so that shading runs
// smoothly across the edges.
void Mesh::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& na, const Vector3& nb,
                       const Vector3& nc, const Vector3& colour)
{
    m_triangles.push_back(vertex(a, na, colour));
    m_triangles.push_back(vertex(b, nb, colour));
    m_triangles.push_back(vertex(c, nc, colour));
}

void Mesh::addQuad(const Vector3& corner, const Vector3& u, const Vector3& v, const Vector3& colour)
{
    // The edges must not be parallel, because their cross product then has no direction. Swapping
    // u and v turns the face round.
    const Vector3 n = u.crossProduct(v).normalisedCopy();
    addTriangle(corner, corner + u, corner + u + v, n, n, n, colour);
    addTriangle(corner, corner + u + v, corner + v, n, n, n, colour);
}

void Mesh::addBox(const Vector3& centre, const Vector3& half, const Matrix3& rotation, const Vector3& colour)
{
    // These are half edges, so the faces double them. The rotation must not mirror, or the faces
    // would point inwards.
    const Vector3 x = rotation * Vector3(half.x, 0.0f, 0.0f);
    const Vector3 y = rotation * Vector3(0.0f, half.y, 0.0f);
    const Vector3 z = rotation * Vector3(0.0f, 0.0f, half.z);
    // Each face from its corner with two edges whose cross product points out of the box.
    addQuad(centre + x - y - z, y * 2.0f, z * 2.0f, colour); // +x
    // Unrotated and with half extents of 1, (0, 0, 2) x (0, 2, 0) = (-4, 0, 0), which points out
    // along -x.
    addQuad(centre - x - y - z, z * 2.0f, y * 2.0f, colour); // -x
    addQuad(centre - x + y - z, z * 2.0f, x * 2.0f, colour); // +y
    addQuad(centre - x - y - z, x * 2.0f, z * 2.0f, colour); // -y
    addQuad(centre - x - y + z, x * 2.0f, y * 2.0f, colour); // +z
    addQuad(centre - x - y - z, y * 2.0f, x * 2.0f, colour); // -z
}

void Mesh::addSphere(const Vector3& centre, float radius, const Vector3& colour, int slices, int stacks)
{
    auto normalAt = [&](int slice, int stack)
    {
        // Stack 0 is the pole at +y and the last stack the pole at -y; with 16 stacks, stack 8
        // lies on the equator.
        const float theta = PI * static_cast<float>(stack) / static_cast<float>(stacks);
        const float phi = TWO_PI * static_cast<float>(slice) / static_cast<float>(slices);
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice)
        {
            // Each unit normal also serves as the direction from the centre to its point.
            const Vector3 n00 = normalAt(slice, stack);
            const Vector3 n10 = normalAt(slice + 1, stack);
            const Vector3 n01 = normalAt(slice, stack + 1);
            const Vector3 n11 = normalAt(slice + 1, stack + 1);
            const Vector3 p00 = centre + n00 * radius;
            const Vector3 p10 = centre + n10 * radius;
            const Vector3 p01 = centre + n01 * radius;
            const Vector3 p11 = centre + n11 * radius;
            // At the poles one triangle of each pair collapses to no area: this one in the first
            // stack, the next one in the last. The defaults of 32 slices and 16 stacks add 32 * 16
            // * 2 = 1024 triangles.
            addTriangle(p00, p10, p11, n00, n10, n11, colour);
            addTriangle(p00, p11, p01, n00, n11, n01, colour);
        }
}

void Mesh::addCylinder(const Vector3& a, const Vector3& b, float radius, const Vector3& colour, int slices)
{
    // a and b must differ, or the tube has no axis.
    const Vector3 axis = (b - a).normalisedCopy();
    const Vector3 side = axis.perpendicular();
    // side, other and axis form a right-handed set, on which the outward winding of the wall and
    // the caps depends.
    const Vector3 other = axis.crossProduct(side);
    for (int i = 0; i < slices; ++i)
    {
        const float p0 = TWO_PI * static_cast<float>(i) / static_cast<float>(slices);
        const float p1 = TWO_PI * static_cast<float>(i + 1) / static_cast<float>(slices);
        const Vector3 n0 = side * std::cos(p0) + other * std::sin(p0);
        const Vector3 n1 = side * std::cos(p1) + other * std::sin(p1);
        // Two triangles make the wall of this slice, with normals pointing away from the axis.
        addTriangle(a + n0 * radius, a + n1 * radius, b + n1 * radius, n0, n1, n1, colour);
        addTriangle(a + n0 * radius, b + n1 * radius, b + n0 * radius, n0, n1, n0, colour);
        // The caps are fans around b and a with flat normals; the one at a runs the other way
        // round because it faces along -axis.
        addTriangle(b, b + n0 * radius, b + n1 * radius, axis, axis, axis, colour);
        addTriangle(a, a + n1 * radius, a + n0 * radius, -axis, -axis, -axis, colour);
    }
}

void Mesh::addLine(const Vector3& a, const Vector3& b, const Vector3& colour)
{
    m_lines.push_back(vertex(a, Vector3::ZERO(), colour));
    m_lines.push_back(vertex(b, Vector3::ZERO(), colour));
}

void Mesh::addPoint(const Vector3& p, const Vector3& colour)
{
    m_points.push_back(vertex(p, Vector3::ZERO(), colour));
}

void Mesh::clear()
{
    // The vectors keep their capacity, so refilling the mesh can reuse the memory.
    m_triangles.clear();
    m_lines.clear();
    m_points.clear();
}

} // namespace demo
