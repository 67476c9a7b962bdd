/*
 * Answers geometric questions about triangles and builds the view matrix. The point tests reduce a
 * triangle to one signed value per edge and share a single sign check. The face functions build on
 * one cross product, so the order of the points decides which way a face looks.
 */
#include "RotationMatrix.h"

#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"
#include "holvek/common/Vector4.h"

namespace holvek::common
{

namespace
{

// Cross products within this distance of zero put the point on an edge.
constexpr float POINT_IN_TRI_ZERO = 1e-3f;

// Inside unless two of the three edge values are clearly non-zero and of opposite sign, so points on
// an edge and degenerate triangles count as inside.
bool signsAgree(const float (&values)[3])
{
    bool zero[3];
    for (int i = 0; i < 3; ++i)
        zero[i] = Math::floatEqual(values[i], 0.0f, POINT_IN_TRI_ZERO);
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : pairs)
    {
        const int a = pair[0];
        const int b = pair[1];
        // Values (2, 0.0005, 3) pass because the middle one counts as zero; (2, 0.0005, -1) fail
        // on the first and last.
        if (!zero[a] && !zero[b] && Math::Sign(values[a]) != Math::Sign(values[b]))
            return false;
    }
    return true;
}

} // namespace

bool Math::pointInTri2D(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c)
{
    // Each value is twice the signed area of the triangle that p forms with an edge, so either
    // winding works. For (0, 0), (4, 0), (0, 4) and p = (1, 1) they are 4, 8 and 4.
    const float values[3] = {(b - a).crossProduct(p - a), (c - b).crossProduct(p - b), (a - c).crossProduct(p - c)};
    return signsAgree(values);
}

bool Math::pointInTri3D(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal)
{
    // With a normal at right angles to the triangle, an offset of p along it adds nothing: p is
    // tested as if projected onto the plane.
    const float values[3] = {(b - a).crossProduct(p - a).dotProduct(normal),
                             (c - b).crossProduct(p - b).dotProduct(normal),
                             (a - c).crossProduct(p - c).dotProduct(normal)};
    return signsAgree(values);
}

Vector3 Math::calculateBasicFaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    Vector3 normal = calculateBasicFaceNormalWithoutNormalize(p1, p2, p3);
    normal.normalise();
    return normal;
}

Vector3 Math::calculateBasicFaceNormalWithoutNormalize(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    // The length is twice the triangle's area, and swapping two points reverses the direction.
    return (p2 - p1).crossProduct(p3 - p1);
}

Vector4 Math::calculateFaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    const Vector3 normal = calculateBasicFaceNormal(p1, p2, p3);
    // The fourth component makes normal . p + w zero on the plane: a triangle at z = 2 facing +z
    // gives (0, 0, 1, -2).
    return Vector4(normal.x, normal.y, normal.z, -normal.dotProduct(p1));
}

Vector4 Math::calculateFaceNormalWithoutNormalize(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    const Vector3 normal = calculateBasicFaceNormalWithoutNormalize(p1, p2, p3);
    return Vector4(normal.x, normal.y, normal.z, -normal.dotProduct(p1));
}

Vector3 Math::calculateTangentSpaceVector(const Vector3& p1, const Vector3& p2, const Vector3& p3, float t1u, float t1v,
                                          float t2u, float t2v, float t3u, float t3v)
{
    const Vector3 side0 = p1 - p2;
    const Vector3 side1 = p3 - p1;
    Vector3 normal = side1.crossProduct(side0);
    normal.normalise();
    // Texture-space differences along the two sides.
    const float deltaV0 = t1v - t2v;
    const float deltaV1 = t3v - t1v;
    // This mix of the sides cancels the change in v, leaving the direction in which only u varies;
    // the binormal does the same with u cancelled.
    Vector3 tangent = side0 * deltaV1 - side1 * deltaV0;
    tangent.normalise();
    const float deltaU0 = t1u - t2u;
    const float deltaU1 = t3u - t1u;
    Vector3 binormal = side0 * deltaU1 - side1 * deltaU0;
    binormal.normalise();
    // A mirrored texture mapping flips the tangent.
    if (tangent.crossProduct(binormal).dotProduct(normal) < 0.0f)
        tangent = -tangent;
    // The result points the way u grows. With points (0, 0, 0), (1, 0, 0), (0, 1, 0) and u, v
    // equal to x, y, the tangent starts as (-1, 0, 0) and is turned to (1, 0, 0).
    return tangent;
}

Matrix4 Math::makeViewMatrix(const Vector3& position, const Quaternion& orientation, const Matrix4* reflectMatrix)
{
    // The camera's inverse: rotation transposed, translation -R^T * position.
    const Matrix3 rt = detail::rotationMatrix(orientation).Transpose();
    // This sends the camera's own position to the origin.
    const Vector3 t = -(rt * position);
    Matrix4 view(rt.m[0][0], rt.m[0][1], rt.m[0][2], t.x, //
                 rt.m[1][0], rt.m[1][1], rt.m[1][2], t.y, //
                 rt.m[2][0], rt.m[2][1], rt.m[2][2], t.z, //
                 0.0f, 0.0f, 0.0f, 1.0f);
    if (reflectMatrix != nullptr)
        view = view.concatenate(*reflectMatrix);
    return view;
}

} // namespace holvek::common
