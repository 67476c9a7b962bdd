#pragma once

#include <holvek/common/Matrix3.h>
#include <holvek/common/Vector3.h>

#include <vector>

// Geometry for the renderer, built on the processor: lit triangles, unlit lines and unlit points,
// each vertex with its position, normal and colour, in whatever space the caller chooses (the demo
// uses display space: metres from the display centre, x right, y up, z towards the viewer).
namespace demo
{

struct Vertex
{
    float position[3];
    float normal[3]; // zero for lines and points: drawn unlit
    float colour[3];
};

class Mesh
{
public:
    using Vector3 = holvek::common::Vector3;
    using Matrix3 = holvek::common::Matrix3;

    // A parallelogram from a corner and two edges; its front side faces along u x v.
    void addQuad(const Vector3& corner, const Vector3& u, const Vector3& v, const Vector3& colour);
    // A box with its faces outwards: centre, half extents along the rotated axes.
    void addBox(const Vector3& centre, const Vector3& halfExtents, const Matrix3& rotation, const Vector3& colour);
    void addSphere(const Vector3& centre, float radius, const Vector3& colour, int slices = 32, int stacks = 16);
    // A closed tube from a to b.
    void addCylinder(const Vector3& a, const Vector3& b, float radius, const Vector3& colour, int slices = 16);
    void addLine(const Vector3& a, const Vector3& b, const Vector3& colour);
    void addPoint(const Vector3& p, const Vector3& colour);

    void clear();

    const std::vector<Vertex>& triangles() const { return m_triangles; }
    const std::vector<Vertex>& lines() const { return m_lines; }
    const std::vector<Vertex>& points() const { return m_points; }

private:
    void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& na, const Vector3& nb,
                     const Vector3& nc, const Vector3& colour);

    std::vector<Vertex> m_triangles;
    std::vector<Vertex> m_lines;
    std::vector<Vertex> m_points;
};

} // namespace demo
